// A small hand-filled world for the unit services: three nations, eight land provinces in two
// states and a sea, pop types with the designated soldiers, slaves and officers, leader traits and
// unit types from the two base types on. Every number a test reads is set here or in the test.
#pragma once
#include <cstdint>
#include "core/make_state.hpp"
#include <memory>

#include "core/container_sizing.hpp"
#include "core/state.hpp"
#include "parsing/definitions/modifier_keys.hpp"
#include "tests/support/ids.hpp"

namespace units_test {

using test_ids::nth;
using test_ids::nation;
using test_ids::prov;
using test_ids::unit;
using test_ids::pop_type;

inline constexpr int32_t nation_count = 3;    // nation 2 owns nothing
inline constexpr int32_t province_count = 10; // 0-7 land, 8-9 sea
// Marks where land ends and sea begins. The owner and state tables in make_world have one entry
// for each land province, so their literal size of 8 has to change together with this value.
inline constexpr int32_t first_sea = 8;

// Pop types.
inline constexpr int32_t soldiers = 0;
inline constexpr int32_t farmers = 1;
inline constexpr int32_t slaves = 2;
inline constexpr int32_t officers = 3; // middle strata
// One past the last pop type. make_world creates this many rows in order, which is what lets the
// constants above serve as indices.
inline constexpr int32_t pop_type_count = 4;

// Unit types.
inline constexpr int32_t army_base = 0;
inline constexpr int32_t navy_base = 1;
inline constexpr int32_t infantry = 2;
inline constexpr int32_t irregular = 3;
inline constexpr int32_t cavalry = 4; // locked unless unlocked for a nation
inline constexpr int32_t battleship = 5; // a capital ship
inline constexpr int32_t frigate = 6;

// Returns a reference into the container, so a test sets a modifier by assigning to the call. The
// offset is passed as the raw value of the key, unlike the building key below, which is made from
// an index.
inline float& national(sys::state& ws, dcon::nation_id n, sys::national_mod_offsets m) {
	return ws.container.nation.modifier_values.get(n, dcon::national_modifier_value_key(uint8_t(m)));
}
inline float& provincial(sys::state& ws, dcon::province_id p, sys::provincial_mod_offsets m) {
	return ws.container.province.modifier_values.get(p, dcon::provincial_modifier_value_key(uint8_t(m)));
}
inline uint8_t& building(sys::state& ws, dcon::province_id p, economy::province_building_type b) {
	return ws.container.province.building_level.get(p, dcon::province_building_type_key::from_index(int32_t(b)));
}

// Writes the pop's own row and its province; no totals are recounted here. Culture 0 is the
// primary culture of the three nations, so the accepted flag is simply culture == 0. Culture 1 is
// the one other value to pass, because make_world creates two.
inline dcon::pop_id add_pop(sys::state& ws, int32_t p, int32_t type, float size, int32_t culture = 0) {
	auto& c = ws.container;
	auto const pop = c.create_pop();
	c.pop_set_province(pop, prov(p));
	c.pop.poptype[pop] = pop_type(type);
	c.pop.size[pop] = size;
	c.pop.culture[pop] = nth<dcon::culture_id>(culture);
	c.pop.is_primary_or_accepted_culture.set(pop, culture == 0);
	return pop;
}

inline dcon::army_id add_army(sys::state& ws, dcon::nation_id n, int32_t p, int32_t regiments, float strength = 1.0f) {
	auto& c = ws.container;
	auto const a = c.create_army();
	c.army_control_set_controller(a, n);
	c.army_set_location(a, prov(p));
	for(int32_t i = 0; i < regiments; ++i) {
		auto const r = c.create_regiment();
		c.regiment.type[r] = unit(infantry);
		c.regiment.strength[r] = strength;
		c.regiment_set_army(r, a);
	}
	return a;
}

// Makes one ship for each list entry, in list order and at full strength, so a repeated type gives
// separate ships and an empty list gives a navy without ships.
inline dcon::navy_id add_navy(sys::state& ws, dcon::nation_id n, int32_t p, std::initializer_list<int32_t> ship_types) {
	auto& c = ws.container;
	auto const v = c.create_navy();
	c.navy_control_set_controller(v, n);
	c.navy_set_location(v, prov(p));
	for(int32_t t : ship_types) {
		auto const s = c.create_ship();
		c.ship.type[s] = unit(t);
		c.ship.strength[s] = 1.0f;
		c.ship_set_navy(s, v);
	}
	return v;
}

// Nation 0 owns provinces 0-3 (state 0, capital 0) and 4-5 (state 1); nation 1 owns 6-7 (state 2).
// Province 3 is controlled by nation 1. Provinces 0-3 are cores of nation 0. Sea 8-9.
inline std::unique_ptr<sys::state> make_world() {
	auto ws = sys::make_state();
	auto& c = ws->container;
	for(int32_t i = 0; i < 2; ++i)
		(void)c.create_culture();
	for(int32_t i = 0; i < pop_type_count; ++i)
		(void)c.create_pop_type();
	for(int32_t i = 0; i < 3; ++i)
		(void)c.create_national_identity();
	for(int32_t i = 0; i < nation_count; ++i)
		(void)c.create_nation();
	for(int32_t i = 0; i < province_count; ++i)
		(void)c.create_province();
	for(int32_t i = 0; i < 3; ++i)
		(void)c.create_state_definition();
	for(int32_t i = 0; i < 3; ++i)
		(void)c.create_state_instance();
	// Traits 1-3 personalities (1 = no_personality), 4-6 backgrounds (4 = no_background).
	for(int32_t i = 0; i < 6; ++i)
		c.leader_trait.morale[c.create_leader_trait()] = float(i) * 0.1f;

	ws->province_definitions.first_sea_province = prov(first_sea);
	auto& cd = ws->culture_definitions;
	cd.soldiers = pop_type(soldiers);
	cd.slaves = pop_type(slaves);
	cd.officers = pop_type(officers);
	cd.officer_leadership_points = 2;
	c.pop_type.strata[pop_type(officers)] = 1;
	c.pop_type.research_optimum[pop_type(officers)] = 0.2f;

	auto& md = ws->military_definitions;
	md.army_base_type = unit(army_base);
	md.navy_base_type = unit(navy_base);
	md.infantry = unit(infantry);
	md.irregular = unit(irregular);
	// nth counts from 0, so index 3 is trait 4, the first background, and the same trait serves as
	// no_background. It is not neutral: the loop above gave it a morale of 0.3, while
	// no_personality at index 0 has 0.
	md.first_background_trait = nth<dcon::leader_trait_id>(3);
	md.no_personality = nth<dcon::leader_trait_id>(0);
	md.no_background = nth<dcon::leader_trait_id>(3);
	md.unit_definitions.resize(7);
	for(int32_t t = 0; t < 7; ++t) {
		auto& d = md.unit_definitions[size_t(t)];
		d.is_land = t == army_base || (t >= infantry && t <= cavalry);
		d.active = t != cavalry;
		d.capital = t == battleship;
		// The figures follow from the type's index. Infantry (2) gets defence 3, attack 5 and
		// build time 20; battleship (5) gets hull 6, gun power 11 and build time 50.
		d.defence_or_hull = float(t + 1);
		d.attack_or_gun_power = float(2 * t + 1);
		d.discipline_or_evasion = t == irregular ? 0.5f : 1.0f;
		d.build_time = 10 * t;
		d.supply_consumption = 1.0f;
	}
	md.unit_definitions[battleship].supply_consumption_score = 5;
	md.unit_definitions[frigate].supply_consumption_score = 1;

	ws->start_date = 0;
	// The raw date 10950, far enough from 0 that a test can go back years and stay above it.
	ws->current_date = sys::date(uint32_t(365 * 30));

	int32_t const owner_of[8] = {0, 0, 0, 0, 0, 0, 1, 1};
	int32_t const state_of[8] = {0, 0, 0, 0, 1, 1, 2, 2};
	for(int32_t p = 0; p < 8; ++p) {
		auto const pid = prov(p);
		c.province_ownership_set_nation(pid, nation(owner_of[p]));
		c.province_control_set_nation(pid, nation(p == 3 ? 1 : owner_of[p]));
		c.province_set_state(pid, nth<dcon::state_definition_id>(state_of[p]));
		c.province.state_membership[pid] = nth<dcon::state_instance_id>(state_of[p]);
		// The flag is set directly, not worked out from core rows: 4 and 5 lack it, while 6 and 7
		// have it although the cores created below cover only 0 to 3. A test that needs both to
		// agree sets both.
		c.province.is_owner_core.set(pid, p < 4 || p >= 6);
	}
	for(int32_t s = 0; s < 3; ++s) {
		auto const sid = nth<dcon::state_instance_id>(s);
		c.state_instance_set_nation(sid, nation(s == 2 ? 1 : 0));
		c.state_instance.definition[sid] = nth<dcon::state_definition_id>(s);
		c.state_instance.capital[sid] = prov(s == 0 ? 0 : s == 1 ? 4 : 6);
	}
	c.nation.capital[nation(0)] = prov(0);
	c.nation.capital[nation(1)] = prov(6);
	for(int32_t n = 0; n < nation_count; ++n) {
		(void)c.try_create_identity_holder(nation(n), nth<dcon::national_identity_id>(n));
		c.nation.primary_culture[nation(n)] = nth<dcon::culture_id>(0);
		// Counted from the ownership links, so this has to follow the province loop above. It
		// gives 6, 2 and 0.
		c.nation.owned_province_count[nation(n)] = uint16_t(c.province_ownership_of_nation(nation(n)).size());
		c.nation.effective_land_spending[nation(n)] = 1.0f;
		c.nation.effective_naval_spending[nation(n)] = 1.0f;
	}
	// Identity 0 is held by nation 0 through the link made above, which ties these cores to that
	// nation.
	for(int32_t p = 0; p < 4; ++p)
		(void)c.create_core(prov(p), nth<dcon::national_identity_id>(0));
	// A chain of land adjacencies 0-1-2-...-7, and province 0 on the sea.
	for(int32_t p = 0; p < 7; ++p)
		(void)c.create_province_adjacency(prov(p), prov(p + 1));
	// The one adjacency given a type here; the seven land links keep the default. Province 9 gets
	// no link, so it stays cut off unless a test connects it.
	c.province_adjacency.type[c.create_province_adjacency(prov(0), prov(first_sea))] = 4;
	// Runs after the last row is created, so that the sizing sees the whole world.
	dcon::size_all_arrays(*ws);
	return ws;
}

} // namespace units_test
