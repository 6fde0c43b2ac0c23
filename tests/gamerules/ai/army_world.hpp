// A small hand-filled world for the computer players' armies: a row of land provinces split between
// nations, an island of two provinces, two seas, land and naval unit types, leader traits and helpers
// to place armies and navies and to start wars. Every number a test checks is set here or in the test.
//
//   row:    0 1 2 | 3 4 | 5      nation 0 owns 0-2 (capital 0), nation 1 owns 3-4 (capital 4),
//   island: 6 7                  nation 2 owns 5 (capital 5); nation 0 owns the island 6-7;
//   seas:   8 (ports 0, 1, 6), 9 (port 5), adjacent to each other; nation 3 owns nothing.
//   Neighbours in the row and on the island are one grid step (3.6 degrees) apart: within the
//   default gathering, threat and target radii of each other; two steps apart they are not.
#pragma once
#include <cstdint>
#include "core/make_state.hpp"
#include "core/map_state.hpp"
#include <initializer_list>
#include <memory>
#include <vector>

#include "core/container_sizing.hpp"
#include "core/definitions/game_definitions.hpp"
#include "core/state.hpp"
#include "gamerules/provinces/paths.hpp"
#include "parsing/definitions/modifier_keys.hpp"
#include "tests/support/ids.hpp"

namespace army_test {

inline constexpr int32_t nation_count = 4;
inline constexpr int32_t row_count = 6;
inline constexpr int32_t island_a = 6;
inline constexpr int32_t island_b = 7;
inline constexpr int32_t sea_west = 8; // ports 0, 1 and 6
inline constexpr int32_t sea_east = 9; // port 5
inline constexpr int32_t province_count = 10;

// Unit types by index.
inline constexpr int32_t army_base = 0;
inline constexpr int32_t infantry = 1;  // speed 4
inline constexpr int32_t cavalry = 2;   // speed 6
inline constexpr int32_t artillery = 3; // support
inline constexpr int32_t engineers = 4; // special
inline constexpr int32_t navy_base = 5;
inline constexpr int32_t transport = 6;
inline constexpr int32_t frigate = 7;
inline constexpr int32_t unit_type_count = 8;

// Leader traits by index.
inline constexpr int32_t no_personality = 0;
inline constexpr int32_t bold = 1;
inline constexpr int32_t no_background = 2;
inline constexpr int32_t veteran = 3;

using test_ids::nation;
using test_ids::prov;
using test_ids::unit;
using test_ids::trait;

struct world {
	std::unique_ptr<sys::state> state = sys::make_state();
	sys::state& ws = *state;
	dcon::data_container& c = ws.container;
	dcon::rebel_faction_id rebels;

	world() {
		for(int32_t i = 0; i < nation_count; ++i)
			(void)c.create_nation();
		for(int32_t i = 0; i < nation_count; ++i)
			(void)c.create_national_identity();
		for(int32_t i = 0; i < province_count; ++i)
			(void)c.create_province();
		for(int32_t i = 0; i < 4; ++i)
			(void)c.create_leader_trait();
		ws.province_definitions.first_sea_province = prov(sea_west);
		ws.current_date = sys::date(uint32_t(1000));
		ws.game_seed = 0xa2a1u;

		auto& md = ws.military_definitions;
		md.army_base_type = unit(army_base);
		md.navy_base_type = unit(navy_base);
		md.infantry = unit(infantry);
		md.no_personality = trait(no_personality);
		md.no_background = trait(no_background);
		md.first_background_trait = trait(no_background);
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
		define(infantry, military::unit_type::infantry, true, 4.0f);
		define(cavalry, military::unit_type::cavalry, true, 6.0f);
		define(artillery, military::unit_type::support, true, 2.0f);
		define(engineers, military::unit_type::special, true, 2.0f);
		define(navy_base, military::unit_type::light_ship, false, 0.0f);
		define(transport, military::unit_type::transport, false, 5.0f);
		define(frigate, military::unit_type::light_ship, false, 8.0f);

		int32_t const owner_of[island_b + 1] = {0, 0, 0, 1, 1, 2, 0, 0};
		for(int32_t p = 0; p <= island_b; ++p) {
			c.province_ownership_set_nation(prov(p), nation(owner_of[p]));
			c.province_control_set_nation(prov(p), nation(owner_of[p]));
			c.province.connected_region_id[prov(p)] = uint16_t(p < row_count ? 1 : 2);
		}
		int32_t const capital[nation_count] = {0, 4, 5, -1};
		for(int32_t n = 0; n < nation_count; ++n) {
			(void)c.try_create_identity_holder(nation(n), dcon::national_identity_id::from_index(n));
			if(capital[n] >= 0)
				c.nation.capital[nation(n)] = prov(capital[n]);
			c.nation.owned_province_count[nation(n)] = uint16_t(c.province_ownership_of_nation(nation(n)).size());
			c.nation.effective_land_spending[nation(n)] = 1.0f;
		}

		auto link = [&](int32_t a, int32_t b, uint8_t type) {
			auto const adj = c.create_province_adjacency(prov(a), prov(b));
			c.province_adjacency.type[adj] = type;
			c.province_adjacency.distance[adj] = 100.0f;
		};
		for(int32_t p = 0; p + 1 < row_count; ++p)
			link(p, p + 1, 0);
		link(island_a, island_b, 0);
		for(int32_t p : {0, 1, island_a}) {
			link(p, sea_west, 4);
			c.province.port_to[prov(p)] = prov(sea_west);
			c.province.is_coast.set(prov(p), true);
		}
		link(5, sea_east, 4);
		c.province.port_to[prov(5)] = prov(sea_east);
		c.province.is_coast.set(prov(5), true);
		link(sea_west, sea_east, 0);

		ws.world_map.size_x = 3600;
		ws.world_map.size_y = 1800;
		for(int32_t p = 0; p < row_count; ++p)
			c.province.mid_point[prov(p)] = glm::vec2(1000.0f + 36.0f * float(p), 900.0f);
		c.province.mid_point[prov(island_a)] = glm::vec2(1000.0f, 972.0f);
		c.province.mid_point[prov(island_b)] = glm::vec2(1036.0f, 972.0f);
		c.province.mid_point[prov(sea_west)] = glm::vec2(1018.0f, 936.0f);
		c.province.mid_point[prov(sea_east)] = glm::vec2(1180.0f, 936.0f);

		rebels = c.create_rebel_faction();
		c.rebel_faction_set_ruler(rebels, nation(0));

		dcon::size_all_arrays(ws);
		provinces::compute_globe_positions(ws);
		for(int32_t n = 0; n < nation_count; ++n)
			for(int32_t t = 0; t < unit_type_count; ++t)
				c.nation.unit_stats.get(nation(n), unit(t)) = md.unit_definitions[size_t(t)];
	}

	float& national(int32_t n, sys::national_mod_offsets m) {
		return c.nation.modifier_values.get(nation(n), dcon::national_modifier_value_key(uint8_t(m)));
	}
	float& provincial(int32_t p, sys::provincial_mod_offsets m) {
		return c.province.modifier_values.get(prov(p), dcon::provincial_modifier_value_key(uint8_t(m)));
	}
	uint8_t& fort(int32_t p) {
		return c.province.building_level.get(prov(p),
			dcon::province_building_type_key::from_index(int32_t(economy::province_building_type::fort)));
	}

	// An army of the nation (-1: of the rebel faction) in the province, one regiment per listed unit
	// type, each at the given strength and organisation; on defence with no post.
	dcon::army_id army(int32_t n, int32_t p, std::initializer_list<int32_t> types, float strength = 1.0f,
		float org = 1.0f) {
		auto const a = c.create_army();
		if(n >= 0)
			c.army_control_set_controller(a, nation(n));
		else
			c.army_rebel_control_set_controller(a, rebels);
		c.army_set_location(a, prov(p));
		for(int32_t t : types) {
			auto const r = c.create_regiment();
			c.regiment.type[r] = unit(t);
			c.regiment.strength[r] = strength;
			c.regiment.org[r] = org;
			c.regiment_set_army(r, a);
		}
		c.army.ai_activity[a] = 1;
		return a;
	}
	dcon::navy_id navy(int32_t n, int32_t p, std::initializer_list<int32_t> types, uint8_t activity = 6) {
		auto const v = c.create_navy();
		c.navy_control_set_controller(v, nation(n));
		c.navy_set_location(v, prov(p));
		for(int32_t t : types) {
			auto const s = c.create_ship();
			c.ship.type[s] = unit(t);
			c.ship.strength[s] = 1.0f;
			c.ship_set_navy(s, v);
		}
		c.navy.ai_activity[v] = activity;
		return v;
	}
	dcon::leader_id general(int32_t n, dcon::army_id a, int32_t personality, int32_t background) {
		auto const l = c.create_leader();
		c.leader_set_nation(l, nation(n));
		c.leader.personality[l] = trait(personality);
		c.leader.background[l] = trait(background);
		c.army_set_general(a, l);
		return l;
	}
	dcon::war_id war(int32_t attacker, int32_t defender) {
		auto const w = c.create_war();
		c.war_participant.is_attacker.set(c.create_war_participant(w, nation(attacker)), true);
		c.war_participant.is_attacker.set(c.create_war_participant(w, nation(defender)), false);
		c.war.primary_attacker[w] = nation(attacker);
		c.war.primary_defender[w] = nation(defender);
		c.nation.is_at_war.set(nation(attacker), true);
		c.nation.is_at_war.set(nation(defender), true);
		return w;
	}
	void ally(int32_t a, int32_t b) {
		c.diplomatic_relation.are_allied.set(c.create_diplomatic_relation(nation(a), nation(b)), true);
	}
	// The provinces still to visit, in travel order.
	std::vector<int32_t> path_of(dcon::army_id a) const {
		std::vector<int32_t> out;
		auto const steps = c.army.path.get(a);
		for(size_t i = steps.size(); i-- > 0;)
			out.push_back(steps[i].index());
		return out;
	}
	std::vector<int32_t> path_of(dcon::navy_id v) const {
		std::vector<int32_t> out;
		auto const steps = c.navy.path.get(v);
		for(size_t i = steps.size(); i-- > 0;)
			out.push_back(steps[i].index());
		return out;
	}
};

} // namespace army_test
