// Colonisation of unowned state definitions: who may start and invest, the race between colonisers, the
// daily progress that hands the land to the winner, and the upgrade of colonial states to regular ones.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/state.hpp"
#include "gamerules/events/events.hpp"
#include "gamerules/nations/nations.hpp"
#include "gamerules/provinces/province_support.hpp"
#include "gamerules/provinces/provinces.hpp"
#include "queries/demographics.hpp"
#include "queries/province_kinds.hpp"

namespace provinces {

namespace {

// The reach of a naval base, in distance units per level.
inline constexpr float naval_base_reach_per_level = 160.3f;

// Looks through the wars n takes part in for w. A null w gives false before the search, so with no
// crisis war set this test holds nobody back.
bool takes_part_in_war(sys::state const& ws, dcon::nation_id n, dcon::war_id w) {
	auto const& c = ws.container;
	if(!w)
		return false;
	for(auto part : c.war_participant_of_nation(n))
		if(c.war_participant.war[part] == w)
			return true;
	return false;
}

// The nation's rank allows colonising and it is not tied up in the crisis over the state.
bool rank_and_crisis_allow(sys::state const& ws, dcon::nation_id n, dcon::state_definition_id d) {
	auto const& c = ws.container;
	uint16_t const rank = c.nation.rank[n];
	// A lower number is a better rank: with a limit of 16, rank 16 passes and rank 17 does not.
	// Rank 0 passes whatever the limit is.
	if(rank > uint16_t(int32_t(ws.defines.colonial_rank)) && rank != 0)
		return false;
	// The state the crisis is about is closed to every nation, not only to those in the crisis.
	// Both callers turn away a null d beforehand, so a null crisis colony cannot match here.
	if(d == ws.crisis_state.colony)
		return false;
	return !takes_part_in_war(ws, n, ws.crisis_state.war);
}

// True when owner is n itself or a nation whose direct overlord is n; a subject of a subject does
// not count. A null owner gives false, so unowned land never counts as a border.
bool owned_by_or_subject_of(sys::state const& ws, dcon::nation_id owner, dcon::nation_id n) {
	auto const& c = ws.container;
	return owner && (owner == n || c.overlord.ruler[owner] == n);
}


// Gives the landing point for the naval range test, or a null id when the state has no unowned
// coastal province. Callers must test for null before measuring a distance to it.
dcon::province_id first_unowned_coastal(sys::state const& ws, dcon::state_definition_id d) {
	auto const& c = ws.container;
	for(auto p : c.abstract_state_membership_of_state(d))
		if(!c.province_ownership.nation[p] && c.province.is_coast.get(p))
			return p;
	return dcon::province_id{};
}

// A naval base that n owns and controls reaches the target province.
bool naval_base_reaches(sys::state const& ws, dcon::nation_id n, dcon::province_id target) {
	auto const& c = ws.container;
	for(auto p : c.province_ownership_of_nation(n)) {
		// A base in a province that somebody else controls gives no reach, even while n still owns
		// it.
		if(c.province_control.nation[p] != n)
			continue;
		uint8_t const level = building_level(ws, p, economy::province_building_type::naval_base);
		// Reach grows in step with level: a level 2 base covers 320.6 units. The level test keeps
		// a province without a base from passing at distance zero.
		if(level > 0 && distance(ws, p, target) <= float(level) * naval_base_reach_per_level)
			return true;
	}
	return false;
}

// The tests both forms of the start test share: stage, land, rank, crisis, life rating and room.
bool basic_start_tests(sys::state const& ws, dcon::nation_id n, dcon::state_definition_id d) {
	auto const& c = ws.container;
	if(!n || !d)
		return false;
	uint8_t const stage = c.state_definition.colonization_stage[d];
	// New colonisers may join only at stage 0 or 1. From stage 2 on the field is closed to
	// newcomers.
	if(stage > 1)
		return false;
	auto const members = c.abstract_state_membership_of_state(d);
	// The first province stands for the whole state in the land test, and the empty test has to
	// come first so that front() has something to return.
	if(members.empty() || !is_land(ws, dcon::province_id(members.front())))
		return false;
	if(!rank_and_crisis_allow(ws, n, d))
		return false;

	bool any_unowned = false;
	uint8_t best_life = 0;
	// Only unowned provinces count towards the life rating, and the best of them decides. With
	// unowned ratings of 20 and 35 and an owned province at 40, the value tested is 35.
	for(auto p : members) {
		if(c.province_ownership.nation[p])
			continue;
		any_unowned = true;
		best_life = std::max(best_life, c.province.life_rating[p]);
	}
	if(!any_unowned)
		return false;
	// The national modifier is added to the required rating, so a negative modifier lowers the bar
	// and a positive one raises it.
	if(float(best_life) < nations::national_modifier(ws, n, sys::national_mod_offsets::colonial_life_rating) +
			ws.defines.colonial_liferating)
		return false;

	auto const colonies = c.colonization_of_state(d);
	// A state holds at most four colonisers through this test, and the loop below keeps a nation
	// from entering twice. The rest of the code relies on that when it looks up a nation's single
	// row.
	if(colonies.size() >= 4)
		return false;
	for(auto k : colonies)
		if(c.colonization.colonizer[k] == n)
			return false;
	return true;
}

// Points the next investment costs at the coloniser's current level; stage 1 and 2 only.
int32_t investment_cost(sys::state const& ws, uint8_t stage, uint8_t level) {
	if(stage == 1)
		return int32_t(ws.defines.colonization_interest_cost);
	if(level <= 4)
		return int32_t(ws.defines.colonization_influence_cost);
	// Levels above 4 pay a surcharge for each level beyond it. At level 6 the cost is the
	// influence cost plus twice the extra guard cost; the sum is made in floating point and
	// truncated once at the end.
	return int32_t(float(level - 4) * ws.defines.colonization_extra_guard_cost + ws.defines.colonization_influence_cost);
}

// Finds n's row in the race for d. The result is a null id when n is not taking part, which
// callers use as the test for membership.
dcon::colonization_id colonization_of(sys::state const& ws, dcon::nation_id n, dcon::state_definition_id d) {
	auto const& c = ws.container;
	for(auto k : c.colonization_of_state(d))
		if(c.colonization.colonizer[k] == n)
			return k;
	return dcon::colonization_id{};
}

// The list is fetched again on each pass because every deletion changes it. A view taken once
// before the loop could go stale.
void delete_all_colonizations(sys::state& ws, dcon::state_definition_id d) {
	auto& c = ws.container;
	while(!c.colonization_of_state(d).empty())
		c.delete_colonization(c.colonization_of_state(d).back());
}

// Caps the sum at 65535, the most the stored field can hold, where a plain cast would wrap round
// to a small number.
uint16_t saturating_points(uint32_t points) {
	return uint16_t(std::min<uint32_t>(points, UINT16_MAX));
}

} // namespace

// Walks out from the unowned provinces of d and looks for a neighbour held by n or by a direct
// subject of n. Owned provinces of the state are not used as starting points.
bool is_adjacent_for_colony(sys::state const& ws, dcon::nation_id n, dcon::state_definition_id d) {
	auto const& c = ws.container;
	for(auto p : c.abstract_state_membership_of_state(d)) {
		if(c.province_ownership.nation[p])
			continue;
		for(auto adjacency : c.province_adjacency_of_connected_provinces(p)) {
			auto const a = c.province_adjacency_get_connected_provinces(adjacency, 0);
			// An adjacency joins two provinces and p may be stored at either end, so the end that
			// is not p is the neighbour.
			auto const other = a == p ? c.province_adjacency_get_connected_provinces(adjacency, 1) : a;
			if(owned_by_or_subject_of(ws, c.province_ownership.nation[other], n))
				return true;
		}
	}
	return false;
}

bool is_colonizing(sys::state const& ws, dcon::nation_id n, dcon::state_definition_id d) noexcept {
	return n && d && colonization_of(ws, n, d);
}

// Access comes either from a shared border or from a naval base in range of the state's unowned
// coast. The base is looked for only when there is no border, and a nation with no central ports
// skips that search.
bool can_start_colony(sys::state const& ws, dcon::nation_id n, dcon::state_definition_id d) {
	if(!basic_start_tests(ws, n, d))
		return false;
	bool const adjacent = is_adjacent_for_colony(ws, n, d);
	if(!adjacent) {
		auto const target = first_unowned_coastal(ws, d);
		if(!target || ws.container.nation.central_ports[n] == 0 || !naval_base_reaches(ws, n, target))
			return false;
	}
	// A bordering nation pays the initial cost plus the neighbor modifier, one that comes by sea
	// the initial cost alone.
	float const cost = ws.defines.colonization_interest_cost_initial +
		(adjacent ? ws.defines.colonization_interest_cost_neighbor_modifier : 0.0f);
	return nations::free_colonial_points(ws, n) >= int32_t(cost);
}

// The same decision as can_start_colony, but the caller supplies the free points and the coastal
// target, so neither is worked out again here. The points test runs first because it is the
// cheapest.
bool can_start_colony_with_budget(sys::state const& ws, dcon::nation_id n, dcon::state_definition_id d,
	int32_t free_points, dcon::province_id coastal_target, bool& adjacent) {
	// Cleared first so that every early refusal leaves the caller with a defined value.
	adjacent = false;
	if(free_points < int32_t(ws.defines.colonization_interest_cost_initial +
						 ws.defines.colonization_interest_cost_neighbor_modifier))
		return false;
	if(!basic_start_tests(ws, n, d))
		return false;
	adjacent = is_adjacent_for_colony(ws, n, d);
	// The price for a bordering nation was already tested at the top, so no further points test is
	// needed.
	if(adjacent)
		return true;
	if(!coastal_target || ws.container.nation.central_ports[n] == 0 || !naval_base_reaches(ws, n, coastal_target))
		return false;
	// If the initial cost were 80 and the neighbor modifier -50, a nation with 40 points would
	// pass the first test but be refused here unless it had a border.
	return free_points >= int32_t(ws.defines.colonization_interest_cost_initial);
}

// Investing needs a row of one's own and at least one rival; a lone coloniser has nobody to outbid
// and instead waits for update_colonization to advance the stage.
bool can_invest_in_colony(sys::state const& ws, dcon::nation_id n, dcon::state_definition_id d) {
	auto const& c = ws.container;
	if(!n || !d)
		return false;
	uint8_t const stage = c.state_definition.colonization_stage[d];
	if(stage > 2 || !rank_and_crisis_allow(ws, n, d))
		return false;
	auto const mine = colonization_of(ws, n, d);
	if(!mine || c.colonization_of_state(d).size() < 2)
		return false;
	// The waiting time ends on the day it is reached: after an investment on day 100 with a wait
	// of 30 days, day 130 is allowed.
	if(ws.current_date < c.colonization.last_investment[mine] + int32_t(ws.defines.colonization_days_between_investment))
		return false;
	// Must come before the cost lookup, since investment_cost treats any stage other than 1 as
	// stage 2.
	if(stage == 0)
		return false;
	return nations::free_colonial_points(ws, n) >= investment_cost(ws, stage, c.colonization.level[mine]);
}

// Raises n's level by one, books the points and moves the stage on when the lead is large enough.
// It checks only that n has a row; points, waiting time and rank are the business of
// can_invest_in_colony, which has to be asked first.
void increase_colonial_investment(sys::state& ws, dcon::nation_id n, dcon::state_definition_id d) {
	auto& c = ws.container;
	auto const mine = colonization_of(ws, n, d);
	if(!mine)
		return;
	uint8_t const stage = c.state_definition.colonization_stage[d];

	dcon::colonization_id rival;
	uint8_t rival_level = 0;
	for(auto k : c.colonization_of_state(d)) {
		if(k == mine)
			continue;
		// Picks the strongest other coloniser. On equal levels the later row wins.
		if(!rival || c.colonization.level[k] >= rival_level) {
			rival = k;
			rival_level = c.colonization.level[k];
		}
	}

	uint8_t const level = c.colonization.level[mine];
	if(stage == 1 || stage == 2) {
		// The cost is taken at the level before the raise, matching what can_invest_in_colony
		// tested. A negative cost becomes 0, as the unsigned cast below would turn it into a huge
		// number.
		int32_t const cost = std::max(investment_cost(ws, stage, level), 0);
		c.colonization.points_invested[mine] = saturating_points(uint32_t(c.colonization.points_invested[mine]) + uint32_t(cost));
	}
	uint8_t const new_level = saturating_add(level, 1);
	c.colonization.level[mine] = new_level;
	c.colonization.last_investment[mine] = ws.current_date;

	int32_t const lead = int32_t(ws.defines.colonization_interest_lead);
	if(stage == 1) {
		// Stage 1 is a race to a fixed level, whatever the rivals have. With a lead of 4, going
		// from level 3 to 4 opens stage 2.
		if(int32_t(new_level) >= lead) {
			c.state_definition.colonization_stage[d] = 2;
			if(c.colonization_of_state(d).size() >= 3) {
				auto const rival_nation = rival ? c.colonization.colonizer[rival] : dcon::nation_id{};
				for(auto k : c.colonization_of_state(d)) {
					auto const who = c.colonization.colonizer[k];
					if(who != n && who != rival_nation) {
						// The deletion changes the list being walked, so the loop has to stop at
						// once.
						c.delete_colonization(k);
						break;
					}
				}
			}
		}
	} else if(stage == 2) {
		// Stage 2 is won by distance from the strongest rival: with a lead of 4 and a rival at
		// level 5, n needs level 9.
		if(int32_t(new_level) >= lead + int32_t(rival_level)) {
			c.state_definition.colonization_stage[d] = 3;
			while(c.colonization_of_state(d).size() > 1) {
				auto const list = c.colonization_of_state(d);
				// Takes whichever of the first two rows is not n's, so n's row survives as the
				// only one. The list is read anew after each deletion.
				c.delete_colonization(list.front() == mine ? list[1] : list.front());
			}
		}
	}
}

// Runs one step for each state definition. Land already fully owned ends the race, a contested
// stage 2 heats up, a lone coloniser left unchallenged reaches stage 3, and stage 3 hands over the
// land or lapses. Most branches leave with continue, so a state takes at most one of these steps
// per run.
void update_colonization(sys::state& ws) {
	auto& c = ws.container;
	for(auto d : c.state_definition_range()) {
		auto const colonies = c.colonization_of_state(d);
		size_t const k = colonies.size();
		// A reference, so assigning to stage changes the stored value of the state.
		uint8_t& stage = c.state_definition.colonization_stage[d];

		if(k >= 1) {
			bool all_owned = true;
			for(auto p : c.abstract_state_membership_of_state(d))
				if(!c.province_ownership.nation[p]) {
					all_owned = false;
					break;
				}
			if(all_owned) {
				delete_all_colonizations(ws, d);
				stage = 0;
				continue;
			}
		}
		if(k >= 2 && stage == 2) {
			uint8_t highest = 0;
			bool troubled = false;
			for(auto row : colonies) {
				highest = std::max(highest, c.colonization.level[row]);
				auto const who = c.colonization.colonizer[row];
				auto const disarmed = c.nation.disarmed_until[who];
				// A nation still counts as disarmed on the last day itself; a null date means it
				// is not disarmed.
				troubled = troubled || c.nation.is_at_war.get(who) || (disarmed && !(disarmed < ws.current_date));
			}
			// The temperature rises by a daily amount plus an amount for the highest level among
			// the colonisers, not for the sum of their levels. The war and crisis terms are added
			// once each, however many colonisers are at war, and the result stays between 0 and
			// 100.
			float t = c.state_definition.colonization_temperature[d] + ws.defines.colonization_influence_temperature_per_day +
				float(highest) * ws.defines.colonization_influence_temperature_per_level;
			if(troubled)
				t += ws.defines.at_war_tension_decay;
			if(ws.crisis_state.type != 0)
				t += ws.defines.tension_while_crisis;
			c.state_definition.colonization_temperature[d] = std::clamp(t, 0.0f, 100.0f);
			continue;
		}
		if(k == 0) {
			stage = 0;
			continue;
		}
		// At least one row exists here, because the case of none has just left the loop.
		auto const first = colonies.front();
		auto const last = c.colonization.last_investment[first];
		if(k == 1 && !(ws.current_date < last + int32_t(ws.defines.colonization_days_for_initial_investment))) {
			stage = 3;
			// Restarting the date opens the stage 3 window, which is counted from it. The land
			// itself can change hands on the next run at the earliest.
			c.colonization.last_investment[first] = ws.current_date;
			continue;
		}
		if(stage == 3) {
			// The window counts months as 31 days, so 6 months make 186 days. Inside it a computer
			// coloniser receives the land straight away.
			if(ws.current_date < last + int32_t(ws.defines.colonization_months_to_colonize) * 31) {
				auto const colonizer = c.colonization.colonizer[first];
				// A player finishes the colony by command.
				if(c.nation.is_player_controlled.get(colonizer))
					continue;
				for(auto p : c.abstract_state_membership_of_state(d)) {
					if(c.province_ownership.nation[p])
						continue;
					// A full state table leaves the land unowned; the colonisation ends all the same.
					(void)change_province_owner(ws, p, colonizer);
				}
				c.state_definition.colonization_temperature[d] = 0.0f;
				stage = 0;
				delete_all_colonizations(ws, d);
			} else {
				// Past the window the claim lapses: the rows go and the state is open again at
				// stage 0, with no province changing owner.
				stage = 0;
				delete_all_colonizations(ws, d);
			}
		}
	}
}

// The same neighbour test as in is_adjacent_for_colony, made from the owned provinces of a state
// instance instead of from unowned land.
bool state_borders_nation(sys::state const& ws, dcon::nation_id n, dcon::state_instance_id s) noexcept {
	auto const& c = ws.container;
	return any_owned_province(ws, s, [&](dcon::province_id p) {
		for(auto adjacency : c.province_adjacency_of_connected_provinces(p)) {
			auto const a = c.province_adjacency_get_connected_provinces(adjacency, 0);
			auto const other = a == p ? c.province_adjacency_get_connected_provinces(adjacency, 1) : a;
			if(owned_by_or_subject_of(ws, c.province_ownership.nation[other], n))
				return true;
		}
		return false;
	});
}

// The price is the owner's province count times the base cost, scaled by the distance between the
// state's capital and the nation's. It is 0 for a null state and for a state with even one
// province that is not overseas.
float colony_upgrade_cost(sys::state const& ws, dcon::state_instance_id s) {
	auto const& c = ws.container;
	if(!s)
		return 0.0f;
	auto const owner = c.state_ownership.nation[s];
	int32_t count = 0;
	bool central = false;
	for(auto p : c.abstract_state_membership_of_state(c.state_instance.definition[s])) {
		// The definition may also contain provinces of other owners, which belong neither to the
		// count nor to the overseas test.
		if(c.province_ownership.nation[p] != owner)
			continue;
		++count;
		central = central || !is_overseas(ws, p);
	}
	if(central)
		return 0.0f;
	float const x = distance(ws, c.state_instance.capital[s], c.nation.capital[owner]) /
		ws.defines.colonization_colony_state_distance;
	// Distance only ever raises the price. Three provinces at 2.5 times the reference distance
	// cost 7.5 base costs; at half that distance they cost 3.
	return float(count) * ws.defines.colonization_create_state_cost * std::max(1.0f, x);
}

bool can_upgrade_colony_to_state(sys::state const& ws, dcon::state_instance_id s) {
	auto const& c = ws.container;
	// The colonial flag of the capital province stands for the whole state.
	if(!s || !c.province.is_colonial.get(c.state_instance.capital[s]))
		return false;
	auto const& totals = c.state_instance.demographics;
	auto const total_key = demographics::key(demographics::total);
	// A missing total reads as zero population, which the next test refuses before it divides.
	float const population = total_key.value <= totals.key_count() ? totals.get(s, total_key) : 0.0f;
	// An empty state has no administration to speak of.
	if(!(population > 0.0f) ||
		!(state_bureaucrat_population(ws, s) / population >= ws.defines.state_creation_admin_limit))
		return false;
	float const cost = colony_upgrade_cost(ws, s);
	// A free upgrade passes even when the owner's free points are negative.
	return cost == 0.0f || cost <= float(nations::free_colonial_points(ws, c.state_ownership.nation[s]));
}

// Clears the colonial status of n's provinces in the state, grants prestige, fires the events and
// then refreshes the nation's colonial flag. It does not repeat the tests of
// can_upgrade_colony_to_state, so callers have to make them first.
void upgrade_colonial_state(sys::state& ws, dcon::nation_id n, dcon::state_instance_id s) {
	auto& c = ws.container;
	if(!n || !s)
		return;
	for(auto p : c.abstract_state_membership_of_state(c.state_instance.definition[s])) {
		if(c.province_ownership.nation[p] != n)
			continue;
		c.province.is_colonial.set(p, false);
		auto const mods = c.province.current_modifiers.get(p);
		uint32_t kept = 0;
		// Drops the timed modifiers and keeps the permanent ones in their order. The write
		// position never passes the read position, so no entry is overwritten before it is read.
		for(uint32_t i = 0; i < mods.size(); ++i)
			if(!mods[i].expiration)
				mods[kept++] = mods[i];
		c.province.current_modifiers.resize(p, kept);
	}

	float p = (1.0f + nations::national_modifier(ws, n, sys::national_mod_offsets::colonial_prestige)) *
		ws.defines.colony_to_state_prestige_gain;
	// The general prestige modifier enlarges gains only. A gain of 2 with modifiers of 0.5 and 0.1
	// gives 3, then 3.3; a negative amount is applied as it is.
	if(p > 0.0f)
		p = p * (1.0f + nations::national_modifier(ws, n, sys::national_mod_offsets::prestige));
	c.nation.prestige[n] = std::clamp(c.nation.prestige[n] + p, 0.0f, 2147483648.0f);

	// The colony-to-state on-actions (then the one that frees slaves) fire for n with s as the event's state.
	event::fire_fixed_event(ws, ws.national_definitions.on_colony_to_state, s.index(), event::slot_type::state, n, -1,
		event::slot_type::none);
	event::fire_fixed_event(ws, ws.national_definitions.on_colony_to_state_free_slaves, s.index(), event::slot_type::state,
		n, -1, event::slot_type::none);

	// Looks through all of n's provinces, since a colony in another state keeps the nation
	// colonial. It has to follow the clearing of the flags above, or the upgraded provinces would
	// still count.
	bool colonial = false;
	for(auto q : c.province_ownership_of_nation(n))
		colonial = colonial || c.province.is_colonial.get(q);
	c.nation.is_colonial_nation.set(n, colonial);
}

void upgrade_computer_colonies(sys::state& ws) {
	auto const& c = ws.container;
	// The size is read again on each pass and each id is checked, because an upgrade fires events
	// while the walk is under way.
	for(uint32_t i = 0; i < c.state_instance_size(); ++i) {
		auto const si = dcon::state_instance_id::from_index(i);
		if(!c.state_instance_is_valid(si))
			continue;
		auto const capital = c.state_instance.capital[si];
		auto const owner = c.state_ownership.nation[si];
		// The null tests come first, so the flags are looked up only for a real capital and owner.
		if(!capital || !owner || !c.province.is_colonial.get(capital) || c.nation.is_player_controlled.get(owner))
			continue;
		if(can_upgrade_colony_to_state(ws, si))
			upgrade_colonial_state(ws, owner, si);
	}
}

} // namespace provinces
