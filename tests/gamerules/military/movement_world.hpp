// A small hand-filled world for movement and sieges: four nations (nation 3 owns nothing), eight
// land provinces in a chain and two seas, unit types with round speeds and siege and reconnaissance
// values, and helpers to place units, give them paths and start wars. Every number a test reads is
// set here or in the test.
#pragma once
#include <cstdint>
#include "core/make_state.hpp"
#include <initializer_list>
#include <memory>
#include <vector>

#include "core/container_sizing.hpp"
#include "core/state.hpp"
#include "gamerules/military/movement.hpp"
#include "parsing/definitions/modifier_keys.hpp"
#include "tests/support/ids.hpp"

namespace movement_test {

inline constexpr int32_t nation_count = 4;
inline constexpr int32_t land_count = 8;
inline constexpr int32_t sea_a = 8; // off provinces 0 and 1
inline constexpr int32_t sea_b = 9; // off province 5
inline constexpr int32_t province_count = 10;
inline constexpr float step_distance = 100.0f; // every land adjacency of the chain

// Unit types.
inline constexpr int32_t army_base = 0;
inline constexpr int32_t navy_base = 1;
inline constexpr int32_t infantry = 2;  // speed 4
inline constexpr int32_t engineers = 3; // support, speed 2, siege 2.5
inline constexpr int32_t cavalry = 4;   // speed 6, reconnaissance 1.5
inline constexpr int32_t transport = 5; // speed 5
inline constexpr int32_t frigate = 6;   // light ship, speed 8
inline constexpr int32_t immobile = 7;  // a land unit of speed 0
inline constexpr int32_t unit_type_count = 8;

using test_ids::nation;
using test_ids::prov;
using test_ids::unit;

inline float& provincial(sys::state& ws, dcon::province_id p, sys::provincial_mod_offsets m) {
	return ws.container.province.modifier_values.get(p, dcon::provincial_modifier_value_key(uint8_t(m)));
}
inline uint8_t& building(sys::state& ws, dcon::province_id p, economy::province_building_type b) {
	return ws.container.province.building_level.get(p, dcon::province_building_type_key::from_index(int32_t(b)));
}

inline dcon::army_id add_army(sys::state& ws, dcon::nation_id n, int32_t p, std::initializer_list<int32_t> types,
	float strength = 1.0f) {
	auto& c = ws.container;
	auto const a = c.create_army();
	c.army_control_set_controller(a, n);
	c.army_set_location(a, prov(p));
	for(int32_t t : types) {
		auto const r = c.create_regiment();
		c.regiment.type[r] = unit(t);
		c.regiment.strength[r] = strength;
		c.regiment_set_army(r, a);
	}
	return a;
}

inline dcon::navy_id add_navy(sys::state& ws, dcon::nation_id n, int32_t p, std::initializer_list<int32_t> types) {
	auto& c = ws.container;
	auto const v = c.create_navy();
	c.navy_control_set_controller(v, n);
	c.navy_set_location(v, prov(p));
	for(int32_t t : types) {
		auto const s = c.create_ship();
		c.ship.type[s] = unit(t);
		c.ship.strength[s] = 1.0f;
		c.ship_set_navy(s, v);
	}
	return v;
}

// Stores the provinces to visit (in travel order) as the unit's path and dates its first step.
inline void send(sys::state& ws, dcon::army_id a, std::initializer_list<int32_t> steps) {
	std::vector<dcon::province_id> reversed;
	for(auto it = steps.end(); it != steps.begin();)
		reversed.push_back(prov(*--it));
	ws.container.army.path.assign(a, reversed);
	ws.container.army.arrival_time[a] = military::army_arrival_time(ws, a, reversed.back());
}
inline void send(sys::state& ws, dcon::navy_id v, std::initializer_list<int32_t> steps) {
	std::vector<dcon::province_id> reversed;
	for(auto it = steps.end(); it != steps.begin();)
		reversed.push_back(prov(*--it));
	ws.container.navy.path.assign(v, reversed);
	ws.container.navy.arrival_time[v] = military::navy_arrival_time(ws, v, reversed.back());
}

// The provinces still to visit, in travel order.
inline std::vector<int32_t> path_of(sys::state const& ws, dcon::army_id a) {
	std::vector<int32_t> out;
	auto const steps = ws.container.army.path.get(a);
	for(auto it = steps.end(); it != steps.begin();)
		out.push_back((--it)->index());
	return out;
}

// Runs the daily movement step on each of the next `days` days.
inline void run_days(sys::state& ws, int32_t days) {
	for(int32_t i = 0; i < days; ++i) {
		ws.current_date += 1;
		military::update_movement(ws);
	}
}

// A war of attacker against defender.
inline dcon::war_id make_war(sys::state& ws, int32_t attacker, int32_t defender) {
	auto& c = ws.container;
	auto const w = c.create_war();
	c.war_participant.is_attacker.set(c.create_war_participant(w, nation(attacker)), true);
	c.war_participant.is_attacker.set(c.create_war_participant(w, nation(defender)), false);
	c.nation.is_at_war.set(nation(attacker), true);
	c.nation.is_at_war.set(nation(defender), true);
	return w;
}

// Nation 0 owns and controls 0-3, nation 1 owns 4-5, nation 2 owns 6-7 (all cores of their owners).
// Land adjacencies 0-1-...-7 of distance 100; province 0 and 1 are ports on sea 8, province 5 on sea 9;
// the seas touch. Every nation has every unit type's base statistics.
inline std::unique_ptr<sys::state> make_world() {
	auto ws = sys::make_state();
	auto& c = ws->container;
	for(int32_t i = 0; i < nation_count; ++i)
		(void)c.create_national_identity();
	for(int32_t i = 0; i < nation_count; ++i)
		(void)c.create_nation();
	for(int32_t i = 0; i < province_count; ++i)
		(void)c.create_province();
	// Traits: 0 no_personality, 1 a fast personality, 2 no_background, 3 a slow background.
	for(int32_t i = 0; i < 4; ++i)
		(void)c.create_leader_trait();
	c.leader_trait.speed[dcon::leader_trait_id::from_index(1)] = 0.25f;
	c.leader_trait.speed[dcon::leader_trait_id::from_index(3)] = -0.5f;

	ws->province_definitions.first_sea_province = prov(sea_a);
	auto& md = ws->military_definitions;
	md.army_base_type = unit(army_base);
	md.navy_base_type = unit(navy_base);
	md.infantry = unit(infantry);
	md.no_personality = dcon::leader_trait_id::from_index(0);
	md.no_background = dcon::leader_trait_id::from_index(2);
	md.first_background_trait = dcon::leader_trait_id::from_index(2);
	md.unit_definitions.resize(unit_type_count);
	auto define = [&](int32_t t, military::unit_type cls, bool land, float speed) {
		auto& d = md.unit_definitions[size_t(t)];
		d.type = cls;
		d.is_land = land;
		d.maximum_speed = speed;
		d.defence_or_hull = 1.0f;
		d.attack_or_gun_power = 1.0f;
		d.discipline_or_evasion = 1.0f;
	};
	define(army_base, military::unit_type::infantry, true, 0.0f);
	define(navy_base, military::unit_type::light_ship, false, 0.0f);
	define(infantry, military::unit_type::infantry, true, 4.0f);
	define(engineers, military::unit_type::support, true, 2.0f);
	md.unit_definitions[engineers].siege_or_torpedo_attack = 2.5f;
	define(cavalry, military::unit_type::cavalry, true, 6.0f);
	md.unit_definitions[cavalry].reconnaissance_or_fire_range = 1.5f;
	define(transport, military::unit_type::transport, false, 5.0f);
	define(frigate, military::unit_type::light_ship, false, 8.0f);
	define(immobile, military::unit_type::infantry, true, 0.0f);

	ws->economy_definitions.building_definitions[size_t(economy::province_building_type::railroad)].infrastructure =
		0.16f;
	ws->defines.pop_size_per_regiment = 1000.0f;
	ws->defines.engineer_unit_ratio = 0.1f;
	ws->defines.recon_unit_ratio = 0.1f;
	ws->defines.recon_siege_effect = 0.1f;
	ws->defines.siege_brigades_min = 1.0f;
	ws->defines.siege_brigades_max = 13.0f;
	ws->defines.siege_brigades_bonus = 0.25f;
	ws->defines.reduction_after_defeat = 4.0f;

	ws->start_date = 0;
	ws->current_date = sys::date(uint32_t(1000));

	int32_t const owner_of[land_count] = {0, 0, 0, 0, 1, 1, 2, 2};
	for(int32_t p = 0; p < land_count; ++p) {
		c.province_ownership_set_nation(prov(p), nation(owner_of[p]));
		c.province_control_set_nation(prov(p), nation(owner_of[p]));
	}
	for(int32_t n = 0; n < nation_count; ++n) {
		(void)c.try_create_identity_holder(nation(n), dcon::national_identity_id::from_index(n));
		c.nation.owned_province_count[nation(n)] = uint16_t(c.province_ownership_of_nation(nation(n)).size());
	}
	for(int32_t p = 0; p < land_count; ++p)
		(void)c.create_core(prov(p), dcon::national_identity_id::from_index(owner_of[p]));
	for(int32_t p = 0; p + 1 < land_count; ++p)
		c.province_adjacency.distance[c.create_province_adjacency(prov(p), prov(p + 1))] = step_distance;
	for(int32_t p : {0, 1}) {
		auto const adj = c.create_province_adjacency(prov(p), prov(sea_a));
		c.province_adjacency.type[adj] = 4;
		c.province_adjacency.distance[adj] = 50.0f;
		c.province.port_to[prov(p)] = prov(sea_a);
	}
	auto const adj5 = c.create_province_adjacency(prov(5), prov(sea_b));
	c.province_adjacency.type[adj5] = 4;
	c.province_adjacency.distance[adj5] = 50.0f;
	c.province.port_to[prov(5)] = prov(sea_b);
	c.province_adjacency.distance[c.create_province_adjacency(prov(sea_a), prov(sea_b))] = 200.0f;

	dcon::size_all_arrays(*ws);
	for(int32_t n = 0; n < nation_count; ++n)
		for(int32_t t = 0; t < unit_type_count; ++t)
			c.nation.unit_stats.get(nation(n), unit(t)) = md.unit_definitions[size_t(t)];
	return ws;
}

} // namespace movement_test
