// Industrial and military scores, the overall and per-category rankings, and the list of great powers
// with its grace period.
#include "gamerules/events/events.hpp"
#include "gamerules/nations/nations.hpp"
#include "gamerules/notifications/notifications.hpp"
#include "text/lines.hpp"
#include "queries/demographics.hpp"
#include "gamerules/narrowing.hpp"
#include "platform/parallel.hpp"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace nations {

namespace {

// A factory counts at least this share of its workforce filled in the industrial score ...
inline constexpr float least_worker_share = 0.05f;
// ... and its levels count this much each.
inline constexpr float factory_level_score = 4.0f;
// The industrial score keeps this share of its old value ...
inline constexpr float industrial_score_kept = 0.9f;
// ... and takes this share of the new one.
inline constexpr float industrial_score_new = 0.1f;
// The supply consumption factor of the military score counts at least this.
inline constexpr float least_supply_factor = 0.1f;
// The army's part of the military score is divided by this.
inline constexpr float army_score_divisor = 7.0f;

float total_score(sys::state const& s, dcon::nation_id n) {
	auto const& con = s.container;
	return float(con.nation.industrial_score[n] + con.nation.military_score[n]) + prestige_score(s, n);
}

// Ranking vectors hold one entry per nation slot; a vector the refresh has not sized yet grows once.
void ensure_ranking_size(std::vector<dcon::nation_id>& v) {
	constexpr size_t slots = dcon::detail::nation_kind::capacity;
	if(v.size() < slots)
		v.resize(slots);
}

// Higher value first, then the higher id first: the order of every category ranking.
template<typename V>
bool ranks_before(bool civ_a, bool civ_b, V va, V vb, dcon::nation_id a, dcon::nation_id b) {
	if(civ_a != civ_b)
		return civ_a;
	if(va != vb)
		return va > vb;
	return a.value > b.value;
}

void dissolve_influence_of(sys::state& s, dcon::nation_id g) {
	auto& con = s.container;
	for(auto rows = con.gp_relationship_of_great_power(g); !rows.empty(); rows = con.gp_relationship_of_great_power(g)) {
		auto const r = rows.back();
		auto const t = con.gp_relationship.influence_target[r];
		if(con.nation.in_sphere_of[t] == g)
			con.nation.in_sphere_of[t] = dcon::nation_id{};
		con.delete_gp_relationship(r);
	}
}

} // namespace

state_industry state_industrial_score(sys::state const& s, dcon::nation_id n, dcon::state_instance_id st) {
	auto const& con = s.container;
	auto const primary = s.culture_definitions.primary_factory_worker;
	auto const secondary = s.culture_definitions.secondary_factory_worker;
	state_industry r;
	if(primary)
		r.workers += con.state_instance.demographics.get(st, demographics::to_employment_key(s, primary));
	if(secondary)
		r.workers += con.state_instance.demographics.get(st, demographics::to_employment_key(s, secondary));
	for(auto p : con.abstract_state_membership_of_state(con.state_instance.definition[st])) {
		if(con.province_ownership.nation[p] != n)
			continue;
		for(auto f : con.factory_location_of_province(p)) {
			float const level = float(con.factory.level[f]);
			r.levels += level;
			r.workforce += level * float(con.factory_type.base_workforce[con.factory.building_type[f]]);
		}
	}
	if(r.workforce > 0.0f)
		r.score = std::max(least_worker_share, std::min(r.workers / r.workforce, 1.0f)) * factory_level_score * r.levels;
	return r;
}

void update_industrial_scores(sys::state& s) {
	auto& con = s.container;
	for(auto n : con.nation_range()) {
		float score = 0.0f;
		if(con.nation.owned_province_count[n] != 0) {
			for(auto st : con.state_ownership_of_nation(n)) {
				auto const r = state_industrial_score(s, n, st);
				if(r.workforce > 0.0f)
					score += r.score;
			}
			score += get_foreign_investment_made(s, n) * s.defines.investment_score_factor;
		}
		uint16_t const old = con.nation.industrial_score[n];
		con.nation.industrial_score[n] = old == 0 ? narrowing::to_u16(score) : narrowing::to_u16(industrial_score_kept * float(old) + industrial_score_new * score);
	}
}

void update_military_scores(sys::state& s) {
	auto& con = s.container;
	uint32_t const slots = con.nation_size();
	for(uint32_t i = 0; i < slots; ++i) {
		auto const n = dcon::nation_id::from_index(int32_t(i));
		int32_t const active = con.nation.active_regiments[n];
		int32_t const recruitable = con.nation.recruitable_regiments[n];
		float const disarmed = s.current_date < con.nation.disarmed_until[n] ? s.defines.disarmament_army_hit : 1.0f;
		float const supply = std::max(1.0f + national_modifier(s, n, sys::national_mod_offsets::supply_consumption), least_supply_factor);
		float const leaders = float(con.leader_loyalty_of_nation(n).size());
		float const score = float(std::min(recruitable, 4 * active)) * con.nation.averge_land_unit_score[n] * supply *
			disarmed / army_score_divisor + con.nation.capital_ship_score[n] +
			std::max(leaders * s.defines.bramo_military_score_leadership_factor, float(active));
		// Nearest whole number, halves to even (the default rounding mode).
		con.nation.military_score[n] = narrowing::to_u16(std::nearbyint(score));
	}
}

namespace {
// Rebuilds nations_by_rank and nation.rank.
void rank_overall(sys::state& s) {
	auto& con = s.container;
	auto& list = s.nations_by_rank;
	ensure_ranking_size(list);
	// Each nation's sort keys, worked out once.
	struct rank_keys {
		bool owns;
		bool civilized;
		bool free;
		float total;
	};
	thread_local std::vector<rank_keys> keys;
	keys.resize(con.nation_size());
	size_t count = 0;
	for(auto n : con.nation_range()) {
		list[count++] = n;
		keys[n.index()] = rank_keys{con.nation.owned_province_count[n] != 0, con.nation.is_civilized.get(n),
			!con.nation_get_ruler(n), total_score(s, n)};
	}
	std::sort(list.begin(), list.begin() + count, [&](dcon::nation_id a, dcon::nation_id b) {
		auto const& ka = keys[a.index()];
		auto const& kb = keys[b.index()];
		if(ka.owns != kb.owns)
			return ka.owns;
		if(ka.civilized != kb.civilized)
			return ka.civilized;
		if(ka.free != kb.free)
			return ka.free;
		if(ka.total != kb.total)
			return ka.total > kb.total;
		return a.value > b.value;
	});
	if(count < list.size())
		list[count] = dcon::nation_id{};
	for(size_t i = 0; i < count; ++i)
		con.nation.rank[list[i]] = uint16_t(i + 1);
}
} // namespace

void update_rankings(sys::state& s) {
	rank_overall(s);
}

namespace {
// The nations that own land, ranked by one category as ranks_before orders them (the civilised
// first); each nation's value and civilisation are read once, not in every comparison. Sets each
// listed nation's rank through rank_of.
template<typename V, typename Value, typename Rank>
void rank_category(sys::state& s, std::vector<dcon::nation_id>& list, Value const& value_of, Rank const& rank_of) {
	auto& con = s.container;
	ensure_ranking_size(list);
	struct keys {
		bool civilized;
		V value;
	};
	thread_local std::vector<keys> keys_of_thread;
	auto& by_nation = keys_of_thread;
	by_nation.resize(con.nation_size());
	size_t count = 0;
	for(auto n : con.nation_range()) {
		if(con.nation.owned_province_count[n] == 0)
			continue;
		list[count++] = n;
		by_nation[n.index()] = keys{ con.nation.is_civilized.get(n), value_of(n) };
	}
	std::sort(list.begin(), list.begin() + count, [&](dcon::nation_id a, dcon::nation_id b) {
		auto const& ka = by_nation[a.index()];
		auto const& kb = by_nation[b.index()];
		return ranks_before(ka.civilized, kb.civilized, ka.value, kb.value, a, b);
	});
	for(size_t i = 0; i < count; ++i)
		rank_of(list[i]) = uint16_t(i + 1);
}

void rank_industrial(sys::state& s) {
	auto& con = s.container;
	rank_category<uint16_t>(s, s.nations_by_industrial_score, [&](dcon::nation_id n) { return con.nation.industrial_score[n]; },
		[&](dcon::nation_id n) -> uint16_t& { return con.nation.industrial_rank[n]; });
}
void rank_military(sys::state& s) {
	auto& con = s.container;
	rank_category<uint16_t>(s, s.nations_by_military_score, [&](dcon::nation_id n) { return con.nation.military_score[n]; },
		[&](dcon::nation_id n) -> uint16_t& { return con.nation.military_rank[n]; });
}
void rank_prestige(sys::state& s) {
	auto& con = s.container;
	rank_category<float>(s, s.nations_by_prestige, [&](dcon::nation_id n) { return prestige_score(s, n); },
		[&](dcon::nation_id n) -> uint16_t& { return con.nation.prestige_rank[n]; });
}
} // namespace

// The three lists read the same scores and write their own list and rank column each, so they are
// sorted side by side.
void update_ranking_lists(sys::state& s) {
	parallel::invoke({ [&] { rank_industrial(s); }, [&] { rank_military(s); }, [&] { rank_prestige(s); } });
}

// The overall ranking reads the same scores as the lists and none of their ranks, and the lists read
// no overall rank: all four are sorted side by side, the overall one (of every nation) the longest.
void update_all_rankings(sys::state& s) {
	parallel::invoke({ [&] { rank_overall(s); }, [&] { rank_industrial(s); }, [&] { rank_military(s); },
		[&] { rank_prestige(s); } });
}

void update_great_powers(sys::state& s) {
	auto& con = s.container;
	uint32_t const wanted = great_nations_count(s);
	int64_t const grace = narrowing::to_int32(s.defines.greatness_days);
	bool changed = false;

	auto& powers = s.great_powers;
	for(size_t i = powers.size(); i-- > 0;) {
		auto const g = powers[i].nation;
		if(con.nation.rank[g] <= wanted) {
			powers[i].last_greatness = s.current_date;
			continue;
		}
		bool const grace_over = int64_t(s.current_date.to_raw_value()) - int64_t(powers[i].last_greatness.to_raw_value()) > grace;
		if(!grace_over && con.nation.owned_province_count[g] != 0)
			continue;
		powers[i] = powers.back();
		powers.pop_back();
		changed = true;
		con.nation.is_great_power.set(g, false);
		event::fire_fixed_event(s, s.national_definitions.on_lost_great_nation, g.index(), event::slot_type::nation, g, -1,
			event::slot_type::none);
		dissolve_influence_of(s, g);
		notification::post(s, notification::message_type::lose_great_power, "msg_lost_gp_title",
			[who = notification::identity_at_posting(s, g)](sys::state& st, text::layout_base& w) {
				text::add_line_with_variable(st, w, "msg_lost_gp_1", text::variable::x, who);
			},
			g);
	}

	auto const& ranked = s.nations_by_rank;
	for(size_t i = 0; i < wanted && i < ranked.size() && powers.size() < wanted; ++i) {
		auto const c = ranked[i];
		if(!c)
			break;
		if(con.nation.is_great_power.get(c) || con.nation.owned_province_count[c] == 0)
			continue;
		con.nation.is_great_power.set(c, true);
		sys::great_nation entry;
		entry.last_greatness = s.current_date;
		entry.nation = c;
		powers.push_back(entry);
		changed = true;
		con.nation_set_state(c, dcon::state_instance_id{});
		con.nation.in_sphere_of[c] = dcon::nation_id{};
		for(auto rows = con.gp_relationship_of_influence_target(c); !rows.empty(); rows = con.gp_relationship_of_influence_target(c))
			con.delete_gp_relationship(rows.back());
		event::fire_fixed_event(s, s.national_definitions.on_new_great_nation, c.index(), event::slot_type::nation, c, -1,
			event::slot_type::none);
		notification::post(s, notification::message_type::become_great_power, "msg_new_gp_title",
			[who = notification::identity_at_posting(s, c)](sys::state& st, text::layout_base& w) {
				text::add_line_with_variable(st, w, "msg_new_gp_1", text::variable::x, who);
			},
			c);
	}

	if(changed) {
		std::sort(powers.begin(), powers.end(), [&](sys::great_nation const& a, sys::great_nation const& b) {
			auto const ra = con.nation.rank[a.nation];
			auto const rb = con.nation.rank[b.nation];
			if(ra != rb)
				return ra < rb;
			return a.nation.value > b.nation.value;
		});
	}
}

dcon::nation_id get_nth_great_power(sys::state const& s, uint16_t n) {
	auto const& con = s.container;
	uint32_t count = 0;
	for(auto c : s.nations_by_rank) {
		if(!c)
			break;
		if(con.nation.is_great_power.get(c)) {
			if(count == n)
				return c;
			++count;
		}
	}
	return dcon::nation_id{};
}

} // namespace nations
