// Ownership, control and cores of provinces: the changes of owner and controller with their side
// effects on states, pops, units, factories and buildings, the core rows and the resource good.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/state.hpp"
#include "gamerules/events/events.hpp"
#include "gamerules/culture/reforms.hpp"
#include "gamerules/military/land_battles.hpp"
#include "gamerules/military/movement.hpp"
#include "gamerules/nations/crisis.hpp"
#include "gamerules/provinces/province_support.hpp"
#include "gamerules/provinces/provinces.hpp"
#include "queries/demographics.hpp"
#include "queries/nation_queries.hpp"
#include "gamerules/rebels/rebels.hpp"

namespace provinces {

namespace {

// Deletes rows of a kind whose deletion moves its last row into the hole: highest id first, so that no
// row still to be deleted is moved before its turn.
template<typename Id, typename Delete>
void delete_rows(std::vector<Id>& rows, Delete&& del) {
	// Sorting also puts equal ids side by side, which std::unique needs. Rows 2, 5, 5, 3 become 5,
	// 3, 2; had row 2 gone first in a table ending at 5, row 5 would have moved into its place and
	// the later ids would name the wrong rows.
	std::sort(rows.begin(), rows.end(), [](Id a, Id b) { return a.value > b.value; });
	rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
	for(auto r : rows)
		del(r);
	rows.clear();
}

// Counts a base still being built as well as a finished one, because a construction is enough to
// reserve the state's single naval base.
bool has_naval_base_or_construction(sys::state const& ws, dcon::province_id p) {
	auto const& c = ws.container;
	if(building_level(ws, p, economy::province_building_type::naval_base) > 0)
		return true;
	for(auto b : c.province_building_construction_of_province(p))
		if(c.province_building_construction.type[b] == uint8_t(economy::province_building_type::naval_base))
			return true;
	return false;
}

// Linear search of the nation's states. A null definition gives a null id, which
// change_province_owner takes as the need for a new state instance.
dcon::state_instance_id state_of_definition(sys::state const& ws, dcon::nation_id n, dcon::state_definition_id d) {
	auto const& c = ws.container;
	if(!d)
		return dcon::state_instance_id{};
	for(auto s : c.state_ownership_of_nation(n))
		if(c.state_instance.definition[s] == d)
			return s;
	return dcon::state_instance_id{};
}

// Every factory elsewhere in the new owner's part of the state whose type P also has is merged into P's
// factory; then P loses factories from the front of its list until the state holds no more than the
// state's factory limit.
void merge_state_factories(sys::state& ws, dcon::province_id p, dcon::nation_id owner, dcon::state_definition_id d) {
	auto& c = ws.container;
	std::vector<dcon::factory_id> doomed;
	// Counts the factories that stay elsewhere in the state because P has none of their type;
	// together with P's own they are held against the limit.
	int32_t remaining = 0;
	for(auto other : c.abstract_state_membership_of_state(d)) {
		if(other == p || c.province_ownership.nation[other] != owner)
			continue;
		for(auto f : c.factory_location_of_province(other)) {
			auto const type = c.factory.building_type[f];
			bool merged = false;
			for(auto mine : c.factory_location_of_province(p)) {
				if(c.factory.building_type[mine] == type) {
					// The level moves to P's first factory of that type and stops at the counter's
					// maximum instead of wrapping. Several factories of one type elsewhere all add
					// to the same one.
					c.factory.level[mine] = saturating_add(c.factory.level[mine], c.factory.level[f]);
					doomed.push_back(f);
					merged = true;
					break;
				}
			}
			if(!merged)
				++remaining;
		}
	}
	delete_rows(doomed, [&](dcon::factory_id f) { c.delete_factory(f); });

	// Read only after the deletions above, since each may have moved a factory row and so changed
	// the ids in P's list.
	auto const own = c.factory_location_of_province(p);
	int32_t const count = int32_t(own.size());
	int32_t const limit = int32_t(ws.defines.factories_per_state);
	// Only P's factories are given up, so the excess is capped at their count. With a limit of 8,
	// 3 in P and 7 elsewhere, min(3, 2) removes 2; with 10 elsewhere, min(3, 5) removes all 3.
	int32_t const excess = std::min(count, count + remaining - limit);
	if(excess > 0) {
		doomed.assign(own.begin(), own.begin() + excess);
		delete_rows(doomed, [&](dcon::factory_id f) { c.delete_factory(f); });
	}
}

// The pop's regiments follow the province to its new owner: those of armies that cannot be split off now
// are lost, the others each form a new army of the new owner standing in the province.
void hand_over_regiments(sys::state& ws, dcon::pop_id pop, dcon::province_id p, dcon::nation_id n) {
	auto& c = ws.container;
	std::vector<dcon::regiment_id> regiments(c.regiment_source_of_pop(pop).begin(), c.regiment_source_of_pop(pop).end());
	for(auto r : regiments) {
		auto const army = c.army_membership.army[r];
		// Retreating, aboard a navy, in a battle or under rebel control: such an army is not
		// split. A regiment with no army at all is not stuck and gets a new army below.
		bool const stuck = army && (c.army.is_retreating.get(army) || c.army_transport.navy[army] ||
			c.army_battle_participation.battle[army] || c.army_rebel_control.controller[army]);
		if(stuck) {
			// A lost regiment keeps its row here and only has its strength set to zero.
			c.regiment.strength[r] = 0.0f;
			continue;
		}
		auto const fresh = c.create_army();
		if(!fresh) { // no free army row: the regiment is lost rather than left with the old owner
			c.regiment.strength[r] = 0.0f;
			continue;
		}
		// Controller, location and membership are set before the arrival call, so that it meets a
		// complete army. Each regiment gets its own: a pop with three free regiments yields three
		// armies.
		c.army_control_set_controller(fresh, n);
		c.army_location_set_location(fresh, p);
		c.army_membership_set_army(r, fresh);
		military::army_arrives_in_province(ws, fresh, p, military::crossing_type::none);
	}
}

// Detaches a pop from the politics and armies of the old owner. Its land constructions are only
// gathered here; the caller deletes those of all pops together, because a deletion moves rows and
// would upset the lists being walked.
void release_pop(sys::state& ws, dcon::pop_id pop, dcon::province_id p, dcon::nation_id n,
	std::vector<dcon::province_land_construction_id>& constructions) {
	auto& c = ws.container;
	rebel::remove_pop_from_movement(ws, pop);
	rebel::remove_pop_from_faction(ws, pop);
	hand_over_regiments(ws, pop, p, n);
	for(auto k : c.province_land_construction_of_pop(pop))
		constructions.push_back(k);
}

void decrement(uint16_t& counter) {
	// The running counters may already be behind the next recount (a province left to no controller);
	// they never wrap.
	if(counter > 0)
		--counter;
}

} // namespace

// Both tests must hold: another continent than the owner's capital and no connection to it by
// region. A province on another continent but in the capital's connected region is not overseas.
// The answer depends on the current owner, and the callers here check that there is one first.
bool is_overseas(sys::state const& ws, dcon::province_id p) noexcept {
	auto const& c = ws.container;
	auto const capital = c.nation.capital[c.province_ownership.nation[p]];
	return c.province.continent[p] != c.province.continent[capital] &&
		c.province.connected_region_id[p] != c.province.connected_region_id[capital];
}

// Prefers the identity's own capital if the nation owns it, then the most populous core, then the
// most populous other province. Returns null only for a null nation or one without land.
dcon::province_id pick_capital(sys::state const& ws, dcon::nation_id n) noexcept {
	auto const& c = ws.container;
	if(!n)
		return dcon::province_id{};
	auto const identity = dcon::national_identity_id(c.identity_holder_of_nation(n));
	auto const owned = c.province_ownership_of_nation(n);
	if(owned.empty())
		return dcon::province_id{};
	if(auto const home = c.national_identity.capital[identity]; home && c.province_ownership.nation[home] == n)
		return home;

	dcon::province_id best;
	bool best_core = false;
	float best_population = 0.0f;
	for(auto p : owned) {
		bool const core = identity && c.find_core(p, identity);
		float const population = c.province.demographics.get(p, demographics::key(demographics::total));
		// The first core found displaces any non-core, and no non-core can displace a core. From a
		// non-core of 500 people and cores of 100 and 300, the choice goes 500, 100, 300. Equal
		// populations keep the earlier province.
		if((core && !best_core) || (core == best_core && population > best_population)) {
			best = p;
			best_core = core;
			best_population = population;
		}
	}
	// A nation that owns land always has a capital, even when all of it is empty and foreign.
	return best ? best : dcon::province_id(owned.front());
}

// Changes the controller alone; the owner stays. The counters are stepped from the old controller
// and old rebel faction, so both must still be in place until the counting is done.
void set_province_controller(sys::state& ws, dcon::province_id p, dcon::nation_id n) {
	auto& c = ws.container;
	auto const previous = c.province_control.nation[p];
	if(previous == n)
		return;
	c.province.last_control_change[p] = ws.current_date;
	if(auto const owner = c.province_ownership.nation[p]; owner) {
		bool const overseas = is_overseas(ws, p);
		if(c.province_rebel_control.rebel_faction[p]) {
			decrement(c.nation.rebel_controlled_count[owner]);
			if(!overseas)
				decrement(c.nation.central_rebel_controlled[owner]);
		}
		if(previous == owner) {
			// Occupation is counted only when control leaves or returns to the owner. A change
			// from one occupier to another matches neither branch and leaves the count as it is.
			c.nation.occupied_count[owner] = saturating_increment(c.nation.occupied_count[owner]);
			if(c.province.is_blockaded.get(p) && !overseas)
				decrement(c.nation.central_blockaded[owner]);
		} else if(n == owner) {
			decrement(c.nation.occupied_count[owner]);
		}
	}
	c.province_rebel_control_set_rebel_faction(p, dcon::rebel_faction_id{});
	c.province_control_set_nation(p, n);
	ws.military_access_changed = 1; // black flags are recomputed from it
}

// Moves the province to n, or leaves it unowned when n is null. Returns true at once if n already
// owns it, and false only when no state instance can be created. The old state and old owner are
// settled late, after the ownership row has changed, because those steps look at what the old side
// still holds.
bool change_province_owner(sys::state& ws, dcon::province_id p, dcon::nation_id n) {
	auto& c = ws.container;
	auto const old_owner = c.province_ownership.nation[p];
	if(n == old_owner)
		return true;
	// Kept from the start, since the membership is overwritten below while the old state still has
	// to be cleaned up near the end.
	auto const old_state = c.province.state_membership[p];
	auto const definition = c.abstract_state_membership.state[p];

	// A new state instance is taken before anything changes, so that a full table refuses the move whole.
	dcon::state_instance_id target_state = n ? state_of_definition(ws, n, definition) : dcon::state_instance_id{};
	bool const new_state = n && !target_state;
	if(new_state) {
		target_state = c.create_state_instance();
		if(!target_state)
			return false;
	}

	ws.province_ownership_changed = 1;
	ws.province_statistics_dirty = 1;
	c.province.current_modifiers.resize(p, 0);

	// Worked out before the province's flag is rewritten, and used only if a new state is founded:
	// it is colonial if the province already was, had no owner, or passes from an uncivilised
	// nation to a civilised one.
	bool const colonial = c.province.is_colonial.get(p) || !old_owner ||
		(!c.nation.is_civilized.get(old_owner) && n && c.nation.is_civilized.get(n));
	// Only a finished base travels with the province; constructions are deleted further down. That
	// is why the flag of the old state is cleared for either, but the new state's is set for a
	// built base alone.
	bool const naval_base = building_level(ws, p, economy::province_building_type::naval_base) > 0;
	if(old_state && has_naval_base_or_construction(ws, p))
		c.state_instance.naval_base_is_taken.set(old_state, false);

	std::vector<dcon::province_land_construction_id> land_constructions;
	if(n) {
		// Must be read before the slave flag is overwritten by that of the state the province
		// joins.
		bool const check_slaves = !old_owner || c.province.is_slave.get(p);
		if(!new_state) {
			// A province joining an existing state takes over the colonial and slave flags of that
			// state's capital, so the state stays uniform.
			auto const capital = c.state_instance.capital[target_state];
			c.province.is_colonial.set(p, c.province.is_colonial.get(capital));
			c.province.is_slave.set(p, c.province.is_slave.get(capital));
			if(naval_base) {
				// The state may hold one naval base: if it has one already, the incoming
				// province's base is razed, otherwise it takes the free place.
				if(c.state_instance.naval_base_is_taken.get(target_state))
					set_building_level(ws, p, economy::province_building_type::naval_base, 0);
				else
					c.state_instance.naval_base_is_taken.set(target_state, true);
			}
		} else {
			c.state_instance.definition[target_state] = definition;
			c.state_ownership_set_nation(target_state, n);
			c.state_instance.capital[target_state] = p;
			c.province.is_colonial.set(p, colonial);
			c.province.is_slave.set(p, false);
			if(colonial)
				c.nation.is_colonial_nation.set(n, true);
			if(naval_base)
				c.state_instance.naval_base_is_taken.set(target_state, true);
		}
		// The slaves of a province taken from nobody or from slavery, judged while it still has its old state.
		if(check_slaves)
			culture::fix_slaves_in_province(ws, n, p);
		// Works although the province still belongs to the old owner: the merge skips P itself and
		// looks only at other provinces the new owner already holds.
		if(definition)
			merge_state_factories(ws, p, n, definition);
		c.province.state_membership[p] = target_state;
		// conquer_province reads these flags afterwards to choose whose militancy rises, so they
		// must reflect the new owner by the time this function returns.
		for(auto pop : c.pop_location_of_province(p))
			c.pop.is_primary_or_accepted_culture.set(pop, nations::nation_accepts_culture(ws, n, c.pop.culture[pop]));
		c.nation.owned_province_count[n] = saturating_increment(c.nation.owned_province_count[n]);
		for(auto pop : c.pop_location_of_province(p))
			release_pop(ws, pop, p, n, land_constructions);
		delete_rows(land_constructions, [&](dcon::province_land_construction_id k) { c.delete_province_land_construction(k); });
		c.province_ownership_set_nation(p, n);
	} else {
		c.province.state_membership[p] = dcon::state_instance_id{};
		// Keys count from 1, so the last one equals key_count and the loop includes it.
		for(uint32_t k = 1; k <= c.province.building_level.key_count(); ++k)
			c.province.building_level.get(p, dcon::province_building_type_key(k)) = 0;
		// A copy, because each deletion changes the province's own list of factories.
		std::vector<dcon::factory_id> factories(c.factory_location_of_province(p).begin(), c.factory_location_of_province(p).end());
		delete_rows(factories, [&](dcon::factory_id f) { c.delete_factory(f); });
		for(auto pop : c.pop_location_of_province(p))
			c.pop.is_primary_or_accepted_culture.set(pop, false);
		c.province_ownership_set_nation(p, dcon::nation_id{});
	}

	// A rebel hold, foreign occupation or half-finished siege ends with the transfer: the new
	// owner is controller at once.
	c.province_rebel_control_set_rebel_faction(p, dcon::rebel_faction_id{});
	c.province.last_control_change[p] = ws.current_date;
	c.province_control_set_nation(p, n);
	c.province.siege_progress[p] = 0.0f;
	military::eject_ships(ws, p);
	// Armies in battle or aboard a navy keep the flag they have; the others are flagged if their
	// controller has no access to the province under its new holder.
	for(auto army : c.army_location_of_location(p)) {
		if(c.army_battle_participation.battle[army] || c.army_transport.navy[army])
			continue;
		c.army.black_flag.set(army, !has_access_to_province(ws, c.army_control.controller[army], p));
	}

	auto const identity = dcon::national_identity_id(c.identity_holder_of_nation(n));
	c.province.is_owner_core.set(p, n && identity && c.find_core(p, identity));

	if(old_state) {
		// The province already has its new owner, so the search finds only what the old side
		// keeps. If nothing is left the state is deleted. If the lost province was its capital,
		// the last one listed takes over: of 4, 5 and 6, losing 4 makes 6 the capital.
		auto const old_state_owner = c.state_ownership.nation[old_state];
		dcon::province_id last;
		for(auto q : c.abstract_state_membership_of_state(c.state_instance.definition[old_state]))
			if(c.province_ownership.nation[q] == old_state_owner)
				last = q;
		if(!last) {
			// A liberation crisis over this state ends first.
			if(ws.crisis_state.state == old_state)
				nations::cleanup_crisis(ws);
			c.delete_state_instance(old_state);
		} else if(c.state_instance.capital[old_state] == p) {
			c.state_instance.capital[old_state] = last;
		}
	}

	if(old_owner) {
		// The test for a landless nation reads the real ownership list, not this counter, which
		// may lag behind. The nation is only marked here, not deleted.
		decrement(c.nation.owned_province_count[old_owner]);
		if(c.province_ownership_of_nation(old_owner).empty())
			c.nation.marked_for_gc.set(old_owner, true);
	}

	c.province.naval_rally_point.set(p, false);
	c.province.land_rally_point.set(p, false);
	{
		std::vector<dcon::province_building_construction_id> rows(c.province_building_construction_of_province(p).begin(),
			c.province_building_construction_of_province(p).end());
		delete_rows(rows, [&](dcon::province_building_construction_id k) { c.delete_province_building_construction(k); });
		std::vector<dcon::province_naval_construction_id> ships(c.province_naval_construction_of_province(p).begin(),
			c.province_naval_construction_of_province(p).end());
		delete_rows(ships, [&](dcon::province_naval_construction_id k) { c.delete_province_naval_construction(k); });
	}

	for(auto adjacency : c.province_adjacency_of_connected_provinces(p)) {
		auto const a = c.province_adjacency_get_connected_provinces(adjacency, 0);
		auto const other = a == p ? c.province_adjacency_get_connected_provinces(adjacency, 1) : a;
		// Only the ownership bit changes; the border's other bits are kept. When the province
		// becomes unowned, an unowned neighbour counts as the same owner and the bit is cleared.
		uint8_t& type = c.province_adjacency.type[adjacency];
		if(c.province_ownership.nation[other] != n)
			type = uint8_t(type | adjacency_different_owners);
		else
			type = uint8_t(type & ~adjacency_different_owners);
	}

	// Rebel armies standing here lose their faction, belong to no nation and are set to retreat.
	for(auto army : c.army_location_of_location(p)) {
		if(c.army_rebel_control.controller[army]) {
			c.army_control_set_controller(army, dcon::nation_id{});
			c.army_rebel_control_set_controller(army, dcon::rebel_faction_id{});
			c.army.is_retreating.set(army, true);
		}
	}

	// A state taken from another nation fires the state-conquest on-action, the new state as primary.
	if(new_state && old_owner)
		event::fire_fixed_event(ws, ws.national_definitions.on_state_conquest, target_state.index(), event::slot_type::state,
			n, -1, event::slot_type::none);
	return true;
}

// Adds the effects of conquest to a change of owner: research points, militancy and nationalism. A
// refused change has none of them, nor has a null n, which only takes the owner away. If n already
// owns the province the change succeeds and the effects still apply.
bool conquer_province(sys::state& ws, dcon::province_id p, dcon::nation_id n) {
	auto& c = ws.container;
	// Read first, because the change of owner may rewrite the flag.
	bool const was_colonial = c.province.is_colonial.get(p);
	if(!change_province_owner(ws, p, n))
		return false;
	if(!n)
		return true;

	// The modifier only switches the reward on; its size does not scale it.
	if(nations::national_modifier(ws, n, sys::national_mod_offsets::research_points_on_conquer) > 0.0f) {
		float const total = c.province.demographics.get(p, demographics::key(demographics::total));
		if(total > 0.0f) {
			float sum = 0.0f;
			for(auto t : c.pop_type_range()) {
				float const points = c.pop_type.research_points[t];
				if(!(points > 0.0f))
					continue;
				// The type's share of the population measured against its optimum. With 10 of 1000
				// people and an optimum of 0.02 this is 0.5, so half the type's points count;
				// above the optimum the ratio stops at 1. For a zero optimum this quotient is not
				// used.
				float const share = c.province.demographics.get(p, demographics::to_key(ws, t)) /
					(total * c.pop_type.research_optimum[t]);
				// A zero optimum counts as fully staffed whenever the type lives here.
				float const ratio = c.pop_type.research_optimum[t] > 0.0f ? std::min(share, 1.0f)
					: (c.province.demographics.get(p, demographics::to_key(ws, t)) > 0.0f ? 1.0f : 0.0f);
				sum += ratio * points;
			}
			c.nation.research_points[n] += sum * ws.defines.research_points_on_conquer_mult *
				(1.0f + nations::national_modifier(ws, n, sys::national_mod_offsets::research_points_modifier));
		}
	}

	auto const identity = dcon::national_identity_id(c.identity_holder_of_nation(n));
	// Pops resent conquest only where the province was neither a colony nor a core of the
	// conqueror, and only if their culture is not accepted. The result stays within 0 to 10.
	if(!was_colonial && !(identity && c.find_core(p, identity))) {
		for(auto pop : c.pop_location_of_province(p)) {
			if(c.pop.is_primary_or_accepted_culture.get(pop))
				continue;
			float const militancy = c.pop.militancy[pop] + ws.defines.mil_hit_from_conquest;
			c.pop.militancy[pop] = std::clamp(militancy, 0.0f, 10.0f);
		}
	}
	// Set outright, not added to what was there, and also for cores and colonies.
	// decay_nationalism takes 0.083 a month, about 1 a year: a start of 10 reaches 0 on the 121st
	// step.
	c.province.nationalism[p] = ws.defines.years_of_nationalism;
	return true;
}

// Succeeds if the core exists afterwards, so adding one twice is harmless. False means a null id
// or that no row could be created.
bool add_core(sys::state& ws, dcon::province_id p, dcon::national_identity_id identity) {
	auto& c = ws.container;
	if(!p || !identity)
		return false;
	if(!c.find_core(p, identity) && !c.create_core_if_absent(p, identity))
		return false;
	// Keeps is_owner_core in step between changes of owner: it tells whether the identity of the
	// present owner has a core here, so cores of other identities leave it alone.
	auto const holder = c.identity_holder.nation[identity];
	if(holder && c.province_ownership.nation[p] == holder)
		c.province.is_owner_core.set(p, true);
	return true;
}

void remove_core(sys::state& ws, dcon::province_id p, dcon::national_identity_id identity) {
	auto& c = ws.container;
	auto const core = c.find_core(p, identity);
	if(!core)
		return;
	c.delete_core(core);
	auto const holder = c.identity_holder.nation[identity];
	if(holder && holder == c.province_ownership.nation[p])
		c.province.is_owner_core.set(p, false);
}

// The good is always replaced, but pops change only when production switches between mine and
// non-mine: farmers become laborers for a mine, laborers become farmers otherwise. Pops of other
// types are untouched.
void set_rgo(sys::state& ws, dcon::province_id p, dcon::commodity_id good) {
	auto& c = ws.container;
	auto const old = c.province.rgo[p];
	c.province.rgo[p] = good;
	bool const was_mine = c.commodity.is_mine.get(old);
	bool const is_mine = c.commodity.is_mine.get(good);
	if(was_mine == is_mine)
		return;
	auto const farmers = ws.culture_definitions.farmers;
	auto const laborers = ws.culture_definitions.laborers;
	auto const from = is_mine ? farmers : laborers;
	auto const to = is_mine ? laborers : farmers;
	for(auto pop : c.pop_location_of_province(p))
		if(c.pop.poptype[pop] == from)
			c.pop.poptype[pop] = to;
}

} // namespace provinces
