// A small world for the naval battles, on top of the war services' world: nation 0 attacks nation 1
// (nation 4 joins the attack), ship types of the three fighting classes with statistics per nation,
// admiral traits, and the sea provinces 12 and 13 beside the ports 0 (nation 0) and 3 (nation 1).
#pragma once
#include <cstdint>
#include <initializer_list>
#include <span>

#include "core/container_sizing.hpp"
#include "gamerules/military/naval_battles.hpp"
#include "gamerules/military/wars.hpp"
#include "tests/gamerules/military/war_world.hpp"
#include "tests/support/ids.hpp"

namespace naval_test {

using war_test::nation;
using war_test::prov;

// Unit types.
inline constexpr int32_t army_base = 0;
inline constexpr int32_t navy_base = 1;
inline constexpr int32_t battleship = 2; // big ship
inline constexpr int32_t cruiser = 3;    // light ship
inline constexpr int32_t transport = 4;
inline constexpr int32_t infantry = 5;
inline constexpr int32_t unit_type_count = 6;

// Leader traits: 0 no_personality, 1 no_background, 2 a personality, 3 a background.
inline constexpr int32_t bold = 2;
inline constexpr int32_t seasoned = 3;

inline constexpr int32_t sea = 12;
inline constexpr int32_t other_sea = 13;

using test_ids::unit;
using test_ids::trait;
inline dcon::ship_id ship_of(military::ship_in_battle const& s) {
	return dcon::ship_id(dcon::ship_id::value_base_t(s.ship));
}

struct world : war_test::world {
	dcon::war_id war;

	world() {
		auto& c = con();
		auto& s = state();
		auto& md = s.military_definitions;
		md.army_base_type = unit(army_base);
		md.navy_base_type = unit(navy_base);
		md.unit_definitions.resize(unit_type_count);
		military::unit_type const classes[unit_type_count] = {military::unit_type::infantry,
			military::unit_type::big_ship, military::unit_type::big_ship, military::unit_type::light_ship,
			military::unit_type::transport, military::unit_type::infantry};
		int32_t const scores[unit_type_count] = {0, 0, 5, 2, 1, 0};
		for(int32_t t = 0; t < unit_type_count; ++t) {
			auto& d = md.unit_definitions[size_t(t)];
			d.is_land = t == army_base || t == infantry;
			d.type = classes[t];
			d.supply_consumption_score = scores[t];
		}
		for(int32_t i = 0; i < 4; ++i)
			(void)c.create_leader_trait();
		md.no_personality = trait(0);
		md.no_background = trait(1);
		md.first_background_trait = trait(1);
		c.leader_trait.attack[trait(bold)] = 2.0f;
		c.leader_trait.defense[trait(bold)] = 1.0f;
		c.leader_trait.organisation[trait(bold)] = 0.5f;
		c.leader_trait.experience[trait(seasoned)] = 1.0f;
		c.leader_trait.defense[trait(seasoned)] = 0.75f;
		dcon::size_all_arrays(s);

		// Statistics: speed, hull, gun power, torpedo attack, fire range per type, the same for every nation.
		for(int32_t n = 0; n < war_test::nation_count; ++n) {
			set_stats(n, battleship, 10.0f, 30.0f, 20.0f, 0.0f, 1.0f);
			set_stats(n, cruiser, 20.0f, 10.0f, 5.0f, 4.0f, 0.5f);
			set_stats(n, transport, 15.0f, 5.0f, 0.0f, 0.0f, 0.1f);
		}
		// Ports: province 0 (nation 0) opens to sea 12, province 3 (nation 1) to sea 13.
		c.province.port_to[prov(0)] = prov(sea);
		c.province.port_to[prov(3)] = prov(other_sea);
		c.province_adjacency.type[c.create_province_adjacency(prov(0), prov(sea))] = 4;
		c.province_adjacency.type[c.create_province_adjacency(prov(3), prov(other_sea))] = 4;
		(void)c.create_province_adjacency(prov(sea), prov(other_sea));

		// The war is a bare one: its nations are player-run, so no computer adds goals to it.
		player_run({0, 1, 4});
		war = military::create_war(s, nation(0), nation(1), dcon::cb_type_id{}, {}, {}, {});
		military::add_to_war(s, war, nation(4), true, false);
	}

	void set_stats(int32_t n, int32_t type, float speed, float hull, float gun, float torpedo, float range) {
		auto& st = con().nation.unit_stats.get(nation(n), unit(type));
		st.maximum_speed = speed;
		st.defence_or_hull = hull;
		st.attack_or_gun_power = gun;
		st.siege_or_torpedo_attack = torpedo;
		st.reconnaissance_or_fire_range = range;
	}

	dcon::navy_id add_navy(int32_t n, int32_t p, std::initializer_list<int32_t> types) {
		auto& c = con();
		auto const v = c.create_navy();
		c.navy_set_controller(v, nation(n));
		c.navy_set_location(v, prov(p));
		for(int32_t t : types) {
			auto const s = c.create_ship();
			c.ship.type[s] = unit(t);
			c.ship.strength[s] = 1.0f;
			c.ship.org[s] = 1.0f;
			c.ship_set_navy(s, v);
		}
		return v;
	}
	dcon::leader_id add_admiral(int32_t n, int32_t personality, int32_t background) {
		auto& c = con();
		auto const l = c.create_leader();
		c.leader.is_admiral.set(l, true);
		c.leader.personality[l] = trait(personality);
		c.leader.background[l] = trait(background);
		c.leader_set_nation(l, nation(n));
		return l;
	}
	// An army of the nation carried by the navy, with the given number of infantry regiments.
	dcon::army_id add_carried_army(int32_t n, dcon::navy_id v, int32_t regiments) {
		auto& c = con();
		auto const a = c.create_army();
		c.army_control_set_controller(a, nation(n));
		c.army_set_location(a, c.navy_get_location(v));
		c.army_set_navy(a, v);
		for(int32_t i = 0; i < regiments; ++i) {
			auto const r = c.create_regiment();
			c.regiment.type[r] = unit(infantry);
			c.regiment.strength[r] = 1.0f;
			c.regiment_set_army(r, a);
		}
		return a;
	}
	// A battle in the sea province of the fixture's war, made by hand: no navies yet.
	dcon::naval_battle_id make_battle(bool war_attacker_is_attacker, uint8_t dice, int32_t age_days = 0) {
		auto& c = con();
		auto const b = c.create_naval_battle();
		c.naval_battle.war_attacker_is_attacker.set(b, war_attacker_is_attacker);
		c.naval_battle.start_date[b] = state().current_date + (-age_days);
		c.naval_battle.dice_rolls[b] = dice;
		c.naval_battle_set_war(b, war);
		c.naval_battle_set_location(b, prov(sea));
		return b;
	}
	std::span<military::ship_in_battle> slots(dcon::naval_battle_id b) {
		return con().naval_battle.slots.get(b);
	}
};

} // namespace naval_test
