// A small world for the land battle tests: four nations, six land provinces in a row and a sea,
// one war, a rebel faction, leader traits and four land unit types. Every number a test checks is
// set here or in the test.
//
//   provinces 0 1 2 | 3 4 5   (one grid step apart, adjacent in a chain; 6 is sea; a larger world
//   may be asked for, split in halves the same way)
//   nation 0 owns 0-2, nation 1 owns 3-5, nations 2 and 3 own nothing
//   war: attackers 0 and 2, defender 1; nation 3 takes no part
//   a rebel faction rising in nation 1
#pragma once
#include <cstdint>
#include "core/make_state.hpp"
#include "core/map_state.hpp"
#include <initializer_list>
#include <memory>
#include <span>

#include "core/container_sizing.hpp"
#include "core/definitions/game_definitions.hpp"
#include "core/state.hpp"
#include "gamerules/provinces/paths.hpp"
#include "parsing/definitions/modifier_keys.hpp"
#include "tests/support/ids.hpp"

namespace land_test {

inline constexpr int32_t nation_count = 4;

// Unit types by index.
inline constexpr int32_t army_base = 0;
inline constexpr int32_t infantry = 1;
inline constexpr int32_t cavalry = 2;
inline constexpr int32_t artillery = 3; // support
inline constexpr int32_t engineers = 4; // special
inline constexpr int32_t unit_type_count = 5;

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
	int32_t land_count;
	dcon::war_id war;
	dcon::rebel_faction_id rebels;

	// `land` land provinces in a row: nation 0 owns the first half, nation 1 the rest.
	explicit world(int32_t land = 6) : land_count(land) {
		for(int32_t i = 0; i < nation_count; ++i)
			(void)c.create_nation();
		for(int32_t i = 0; i < land_count + 1; ++i)
			(void)c.create_province();
		for(int32_t i = 0; i < 4; ++i)
			(void)c.create_leader_trait();
		ws.province_definitions.first_sea_province = prov(land_count);
		ws.current_date = sys::date(uint32_t(2000));
		ws.game_seed = 0x5eedu;

		auto& md = ws.military_definitions;
		md.army_base_type = unit(army_base);
		md.infantry = unit(infantry);
		md.no_personality = trait(no_personality);
		md.no_background = trait(no_background);
		md.first_background_trait = trait(no_background);
		md.unit_definitions.resize(unit_type_count);
		military::unit_type const classes[unit_type_count] = {military::unit_type::infantry, military::unit_type::infantry,
			military::unit_type::cavalry, military::unit_type::support, military::unit_type::special};
		float const maneuvers[unit_type_count] = {0.0f, 1.0f, 2.0f, 0.0f, 0.0f};
		for(int32_t t = 0; t < unit_type_count; ++t) {
			md.unit_definitions[size_t(t)].type = classes[t];
			md.unit_definitions[size_t(t)].maneuver = maneuvers[t];
		}

		auto& d = ws.defines;
		d.base_combat_width = 4.0f;
		d.base_military_tactics = 0.5f;
		d.exp_gain_div = 0.1f;
		d.gas_attack_modifier = 3.0f;

		ws.world_map.size_x = 3600;
		ws.world_map.size_y = 1800;
		for(int32_t p = 0; p < land_count + 1; ++p)
			c.province.mid_point[prov(p)] = glm::vec2(1000.0f + 36.0f * float(p), 900.0f);
		for(int32_t p = 0; p + 1 < land_count; ++p)
			(void)c.create_province_adjacency(prov(p), prov(p + 1));
		c.province_adjacency.type[c.create_province_adjacency(prov(0), prov(land_count))] = 4;
		for(int32_t p = 0; p < land_count; ++p) {
			auto const owner = nation(p < land_count / 2 ? 0 : 1);
			c.province_ownership_set_nation(prov(p), owner);
			c.province_control_set_nation(prov(p), owner);
		}

		war = c.create_war();
		c.war_participant.is_attacker.set(c.create_war_participant(war, nation(0)), true);
		c.war_participant.is_attacker.set(c.create_war_participant(war, nation(2)), true);
		c.war_participant.is_attacker.set(c.create_war_participant(war, nation(1)), false);
		c.war.primary_attacker[war] = nation(0);
		c.war.primary_defender[war] = nation(1);

		rebels = c.create_rebel_faction();
		c.rebel_faction_set_ruler(rebels, nation(1));

		dcon::size_all_arrays(ws);
		provinces::compute_globe_positions(ws);
		for(int32_t n = 0; n < nation_count; ++n) {
			for(int32_t t = 0; t < unit_type_count; ++t) {
				auto& s = stats(n, t);
				s.attack_or_gun_power = 2.0f;
				s.defence_or_hull = 1.0f;
				s.support = 1.0f;
				s.discipline_or_evasion = 1.0f;
			}
		}
	}

	sys::unit_variable_stats& stats(int32_t n, int32_t type) {
		return c.nation.unit_stats.get(nation(n), unit(type));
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

	// An army of the nation (-1: of the rebel faction) in the province with one regiment per listed
	// unit type, each at the given strength and organisation 30.
	dcon::army_id army(int32_t n, int32_t p, std::initializer_list<int32_t> types, float strength = 1.0f) {
		return army(n, p, std::span<int32_t const>(types.begin(), types.size()), strength);
	}
	dcon::army_id army(int32_t n, int32_t p, std::span<int32_t const> types, float strength = 1.0f) {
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
			c.regiment.org[r] = 30.0f;
			c.regiment_set_army(r, a);
		}
		return a;
	}
	dcon::regiment_id regiment(dcon::army_id a, size_t i) const {
		return c.army_membership_of_army(a)[i];
	}
	dcon::leader_id general(int32_t n, dcon::army_id a, int32_t personality, int32_t background) {
		auto const l = c.create_leader();
		c.leader_set_nation(l, nation(n));
		if(personality >= 0)
			c.leader.personality[l] = trait(personality);
		if(background >= 0)
			c.leader.background[l] = trait(background);
		c.army_set_general(a, l);
		return l;
	}
};

} // namespace land_test
