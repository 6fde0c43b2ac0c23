// Influence of great powers over other nations: the level scale, the daily gain, the adjustment by
// effects, and foreign investment.
#include "gamerules/nations/nations.hpp"
#include "queries/demographics.hpp"
#include "queries/military_queries.hpp"

#include <algorithm>
#include <cmath>

namespace nations {

namespace influence {

namespace {

// Position of each stored level (0 to 5) in the order hostile < opposed < neutral < cordial <
// friendly < in sphere, and back.
constexpr uint8_t order_of_level[6] = {2, 1, 0, 3, 4, 5};
// This must stay the exact inverse of the table above, since a step goes from stored level to
// position, moves by one and comes back through here.
constexpr uint8_t level_at_order[6] = {level_hostile, level_opposed, level_neutral, level_cordial, level_friendly,
	level_in_sphere};

} // namespace

// Moves the level one position up and keeps the other bits of the status. Stored level 0 sits at
// position 2, so it goes to position 3 and comes back as level_cordial; the top position stays
// where it is.
uint8_t increase_level(uint8_t status) noexcept {
	uint8_t const level = status & level_mask;
	// The masked value indexes a table of six entries, so a larger one is handed back untouched
	// rather than read past the end.
	if(level > level_in_sphere)
		return status;
	uint8_t const pos = std::min<uint8_t>(uint8_t(order_of_level[level] + 1), 5);
	return uint8_t((status & ~level_mask) | level_at_order[pos]);
}

uint8_t decrease_level(uint8_t status) noexcept {
	uint8_t const level = status & level_mask;
	if(level > level_in_sphere)
		return status;
	// The bottom position is tested before subtracting, because 0 - 1 in a uint8_t would wrap to
	// 255 and index far outside the table.
	uint8_t const pos = order_of_level[level] == 0 ? uint8_t(0) : uint8_t(order_of_level[level] - 1);
	return uint8_t((status & ~level_mask) | level_at_order[pos]);
}

// Strict comparison by position, so equal levels give false. Both arguments must be bare levels: a
// status with a higher bit set exceeds level_in_sphere and also gives false.
bool is_greater_level(uint8_t a, uint8_t b) noexcept {
	if(a > level_in_sphere || a == level_hostile || b > level_in_sphere)
		return false;
	return order_of_level[b] < order_of_level[a];
}

} // namespace influence

namespace {

// The strength that weighs influence: scores and prestige of the nation.
float influence_strength(sys::state const& s, dcon::nation_id n) {
	auto const& con = s.container;
	return float(con.nation.military_score[n] + con.nation.industrial_score[n]) + prestige_score(s, n);
}

float relation_value(sys::state const& s, dcon::nation_id a, dcon::nation_id b) {
	auto const rel = s.container.find_diplomatic_relation(a, b);
	return rel ? s.container.diplomatic_relation.value[rel] : 0.0f;
}

float foreign_investment_in(sys::state const& s, dcon::nation_id investor, dcon::nation_id target) {
	// The relationship is looked up with the target first and the investor second, the same order
	// adjust_foreign_investment creates it in.
	auto const row = s.container.find_unilateral_relationship(target, investor);
	return row ? s.container.unilateral_relationship.foreign_investment[row] : 0.0f;
}

// Influence is in [0, max_influence]; a missing or negative maximum keeps it at 0.
float influence_limit(sys::state const& s) {
	float const m = s.defines.max_influence;
	return m > 0.0f ? m : 0.0f;
}

} // namespace

// Reads the status of r directly, so r must be an existing relationship. Priority is not looked at
// here; callers weigh it separately.
bool can_accumulate_influence_with(sys::state const& s, dcon::nation_id g, dcon::nation_id t, dcon::gp_relationship_id r) {
	auto const& con = s.container;
	if((con.gp_relationship.status[r] & influence::is_banned) != 0)
		return false;
	if(military::has_truce_with(s, g, t) || military::are_at_war(s, g, t))
		return false;
	if(con.gp_relationship.influence[r] < s.defines.max_influence)
		return true;
	// At the maximum there is still a use for more influence while another power holds some here,
	// because update_influence takes the excess from a rival.
	for(auto other : con.gp_relationship_of_influence_target(t)) {
		if(other != r && con.gp_relationship.influence[other] > 0.0f)
			return true;
	}
	return false;
}

bool borders_sphere_member(sys::state const& s, dcon::nation_id g, dcon::nation_id t) {
	auto const& con = s.container;
	for(auto adj : con.nation_adjacency_of_connected_nations(t)) {
		auto const a = con.nation_adjacency_get_connected_nations(adj, 0);
		// An adjacency has no direction, so t may be either end; the other end is the neighbour.
		auto const other = a == t ? con.nation_adjacency_get_connected_nations(adj, 1) : a;
		if(other && other != t && con.nation.in_sphere_of[other] == g)
			return true;
	}
	return false;
}

// The sum of priorities that g's daily base is split by. Relationships that cannot accumulate are
// left out, so their part goes to the rest: priorities 1, 2 and 3 give 6, and if the last is
// banned the others split by 3.
int32_t influence_total_weight(sys::state const& s, dcon::nation_id g) {
	auto const& con = s.container;
	int32_t total_weight = 0;
	for(auto r : con.gp_relationship_of_great_power(g)) {
		if(can_accumulate_influence_with(s, g, con.gp_relationship.influence_target[r], r))
			total_weight += influence::get_priority(con.gp_relationship.status[r]);
	}
	return total_weight;
}

// Splits the base by priority, then scales that share once by the sum of the bonuses. With a base
// of 2, priority 3 and total weight 6 the share is 1; bonuses of 0.75 and -0.25 make the gain 1.5.
influence_terms influence_gain_terms(sys::state const& s, dcon::nation_id g, dcon::nation_id t, dcon::gp_relationship_id r,
		int32_t total_weight) {
	auto const& con = s.container;
	influence_terms out;
	out.base = s.defines.base_greatpower_daily_influence *
		(1.0f + national_modifier(s, g, sys::national_mod_offsets::influence_modifier)) *
		(1.0f + national_modifier(s, g, sys::national_mod_offsets::influence));
	uint8_t const status = r ? con.gp_relationship.status[r] : uint8_t(0);
	int32_t const priority = influence::get_priority(status);
	if(priority != 0 && total_weight > 0)
		out.share = out.base * float(priority) / float(total_weight);

	float* d = out.bonus;
	if((status & influence::is_discredited) != 0)
		d[0] = s.defines.discredit_influence_gain_factor;
	if(con.find_nation_adjacency(g, t))
		d[1] = s.defines.neighbour_bonus_influence_percent;
	if(borders_sphere_member(s, g, t))
		d[2] = s.defines.sphere_neighbour_bonus_influence_percent;
	if(con.province.continent[con.nation.capital[g]] != con.province.continent[con.nation.capital[t]])
		d[3] = s.defines.other_continent_bonus_influence_percent;
	if(con.nation_get_ruler(t) == g)
		d[4] = s.defines.puppet_bonus_influence_percent;
	// A divisor define of 0 (missing from the data) adds nothing rather than an infinity.
	if(s.defines.relation_influence_modifier > 0.0f)
		d[5] = relation_value(s, g, t) / s.defines.relation_influence_modifier;
	// The bonus follows g's part of all investment in t: 30 out of 120 gives a quarter of the
	// define.
	float const invested = get_foreign_investment_received(s, t);
	if(invested > 0.0f)
		d[6] = foreign_investment_in(s, g, t) * s.defines.investment_influence_defense / invested;
	// Once over the limit the whole population counts, not just the part above it, so the term
	// starts with a jump.
	float const t_population = con.nation.demographics.get(t, demographics::key(demographics::total));
	if(t_population > s.defines.large_population_limit && s.defines.large_population_influence_penalty_chunk > 0.0f)
		d[7] = t_population * s.defines.large_population_influence_penalty / s.defines.large_population_influence_penalty_chunk;
	// A target half as strong as g gives 0.5; one as strong or stronger gives 0, not a negative
	// term.
	float const g_strength = influence_strength(s, g);
	if(g_strength > 0.0f)
		d[8] = std::max(0.0f, 1.0f - influence_strength(s, t) / g_strength);

	float bonus = 0.0f;
	for(float term : out.bonus)
		bonus += term;
	// Bonuses summing below -1 would turn the gain into a loss, so it stops at 0.
	out.gain = std::max(0.0f, out.share * (1.0f + bonus));
	return out;
}

void update_influence(sys::state& s) {
	auto& con = s.container;
	for(auto r : con.gp_relationship_range()) {
		// The date is matched exactly, so this has to run on the expiry day itself. Both flags
		// share that date, and clearing them before the weights are summed lets the relationship
		// count the same day.
		if(con.gp_relationship.penalty_expires_date[r] == s.current_date)
			con.gp_relationship.status[r] &= uint8_t(~(influence::is_banned | influence::is_discredited));
	}

	float const max_influence = s.defines.max_influence;
	for(auto const& entry : s.great_powers) {
		auto const g = entry.nation;
		if(!con.nation.is_great_power.get(g))
			continue;

		int32_t const total_weight = influence_total_weight(s, g);
		if(total_weight == 0)
			continue;

		for(auto r : con.gp_relationship_of_great_power(g)) {
			auto const t = con.gp_relationship.influence_target[r];
			if(!can_accumulate_influence_with(s, g, t, r))
				continue;
			if(influence::get_priority(con.gp_relationship.status[r]) == 0)
				continue;

			float& inf = con.gp_relationship.influence[r];
			inf += influence_gain_terms(s, g, t, r, total_weight).gain;
			// With a maximum of 100, reaching 102 stores 100 and takes 2 from the strongest rival
			// over t. Only that one rival pays, and whatever it cannot cover is lost. Powers later
			// in the list see the reduced value.
			if(inf > max_influence) {
				float const excess = inf - max_influence;
				inf = max_influence;
				dcon::gp_relationship_id rival;
				for(auto other : con.gp_relationship_of_influence_target(t)) {
					if(other == r || !(con.gp_relationship.influence[other] > 0.0f))
						continue;
					if(!rival || con.gp_relationship.influence[other] > con.gp_relationship.influence[rival])
						rival = other;
				}
				if(rival)
					con.gp_relationship.influence[rival] = std::max(0.0f, con.gp_relationship.influence[rival] - excess);
			}
		}
	}
}

// Applies a one-off change and turns any overflow past either end into level changes. The
// influence and status of g are worked on as local copies and stored at the end, while sphere
// membership and a rival holder's status change at once.
void adjust_influence(sys::state& s, dcon::nation_id g, dcon::nation_id t, float delta) {
	auto& con = s.container;
	if(g == t || !g || !t)
		return;
	if(con.nation.owned_province_count[g] == 0 || con.nation.owned_province_count[t] == 0)
		return;
	if(con.nation.is_great_power.get(t) || !con.nation.is_great_power.get(g))
		return;
	auto rel = con.find_gp_relationship(t, g);
	if(!rel)
		rel = con.create_gp_relationship(t, g);
	if(!rel) // the relationship table is full
		return;

	float inf = con.gp_relationship.influence[rel] + delta;
	uint8_t status = con.gp_relationship.status[rel];
	float const limit = influence_limit(s);

	// Each step buys back (or pays for) one level. A step that does not move the influence (a cost
	// define of 0 or less, or one lost in a huge value) ends its loop; the clamp below settles the rest.
	while(inf < 0.0f) {
		bool const in_sphere = con.nation.in_sphere_of[t] == g;
		float const next = inf + (in_sphere ? s.defines.addtosphere_influence_cost : s.defines.increaseopinion_influence_cost);
		if(!(next > inf))
			break;
		// Leaving the sphere goes with the level drop below, so membership and level move
		// together.
		if(in_sphere)
			con.nation.in_sphere_of[t] = dcon::nation_id{};
		inf = next;
		status = influence::decrease_level(status);
	}
	while(inf > limit) {
		auto const holder = con.nation.in_sphere_of[t];
		// Another power's hold on t has to be paid off first. That step lowers the holder's level
		// and leaves g's own alone; g can rise only on a later pass, if influence is still over
		// the limit.
		if(holder && holder != g) {
			float const next = inf - s.defines.removefromsphere_influence_cost;
			if(!(next < inf))
				break;
			inf = next;
			con.nation.in_sphere_of[t] = dcon::nation_id{};
			if(auto const other = con.find_gp_relationship(t, holder); other)
				con.gp_relationship.status[other] = influence::decrease_level(con.gp_relationship.status[other]);
		} else {
			// Rising from friendly means entering the sphere, which has its own cost. With a limit
			// of 100, influence 130 and a cost of 50, t joins g and 80 is left.
			bool const joins = (status & influence::level_mask) == influence::level_friendly;
			float const next =
				inf - (joins ? s.defines.addtosphere_influence_cost : s.defines.increaseopinion_influence_cost);
			if(!(next < inf))
				break;
			inf = next;
			if(joins)
				con.nation.in_sphere_of[t] = g;
			status = influence::increase_level(status);
		}
	}
	// NaN fails both loop conditions and std::clamp would pass it through, so it is caught here.
	con.gp_relationship.influence[rel] = std::isnan(inf) ? 0.0f : std::clamp(inf, 0.0f, limit);
	con.gp_relationship.status[rel] = status;
}

void adjust_foreign_investment(sys::state& s, dcon::nation_id investor, dcon::nation_id target, float delta) {
	auto& con = s.container;
	if(!investor || !target)
		return;
	auto row = con.find_unilateral_relationship(target, investor);
	if(!row)
		row = con.create_unilateral_relationship(target, investor);
	if(!row) // the relationship table is full
		return;
	// Withdrawing more than was invested leaves 0: 50 with a delta of -80 does not become a debt.
	con.unilateral_relationship.foreign_investment[row] =
		std::max(0.0f, con.unilateral_relationship.foreign_investment[row] + delta);
}

} // namespace nations
