// What the condition codes 563 to 738 read, added to the condition-test world: building levels,
// named-key rows (issues, reforms, stockpiles, flags, inventions, party loyalty, pop shares),
// religions, regiments, armies with and without controller or general, factories, a construction,
// relations, dates around the war-loss and disarmament boundaries, capitals and continents.
#pragma once
#include <cstdint>
#include <limits>

#include "core/container_sizing.hpp"
#include "core/definitions/game_definitions.hpp"
#include "core/state.hpp"

namespace eval_test {

// Fills an existing world with rows from a fixed-seed generator, then adds hand-placed rows that
// tests name by index. The world must already hold the nations, provinces, states, pops,
// identities and rebel factions used by number below. All draws share one sequence, so adding,
// removing or moving a draw changes every random value after it.
inline void add_object_rows(sys::state& ws) {
	auto& c = ws.container;
	// The seed must not be zero: shifts and xors of zero give zero, and the sequence would never
	// leave it.
	uint64_t x = 0x243F6A8885A308D3ull;
	auto next = [&]() {
		x ^= x << 13;
		x ^= x >> 7;
		x ^= x << 17;
		return uint32_t(x >> 16);
	};
	// Gives 0 to n - 1; n must not be zero, since it is a divisor.
	auto below = [&](uint32_t n) { return int32_t(next() % n); };
	// About one draw in eight is 0 and one in eight NaN; the rest run from 0.00 to 1.99 in steps
	// of a hundredth. Scaling by the callers leaves NaN as NaN, so comparisons meet it in many
	// columns.
	auto value = [&]() {
		switch(below(8)) {
		case 0:
			return 0.0f;
		case 1:
			return std::numeric_limits<float>::quiet_NaN();
		default:
			return float(below(200)) / 100.0f;
		}
	};
	int32_t const nations = int32_t(c.nation_size());
	int32_t const provinces = int32_t(c.province_size());
	int32_t const states = int32_t(c.state_instance_size());
	int32_t const pops = int32_t(c.pop_size());
	auto nation = [](int32_t i) { return dcon::nation_id::from_index(i); };
	auto province = [](int32_t i) { return dcon::province_id::from_index(i); };

	for(int32_t i = 0; i < 3; ++i) {
		(void)c.create_issue();
		(void)c.create_reform();
		(void)c.create_invention();
		(void)c.create_factory_type();
		(void)c.create_modifier();
		(void)c.create_political_party();
	}
	for(int32_t i = 0; i < 4; ++i) {
		auto const o = c.create_reform_option();
		// The parents are reforms 0, 1, 2 and 0 in turn, so one reform has two options and the
		// others one each.
		c.reform_option.parent_reform[o] = dcon::reform_id::from_index(i % 3);
	}
	for(int32_t i = 0; i < 3; ++i)
		c.political_party.ideology[dcon::political_party_id::from_index(i)] = dcon::ideology_id(uint8_t(i));
	// Party loyalty is kept per ideology, pop shares per ideology and issue option.
	for(int32_t i = 0; i < 3; ++i)
		(void)c.create_ideology();
	(void)c.create_issue_option();
	for(auto name : {"flag_a", "flag_b", "flag_c"})
		ws.province_definitions.flag_variable_names.push_back(ws.add_key_win1252(name));
	// This comes after the definitions and flag names have been created and before the keyed rows
	// are written, because the number of keys in those rows follows from these counts.
	dcon::size_all_arrays(ws);

	for(int32_t n = 0; n < nations; ++n) {
		auto const id = nation(n);
		for(uint32_t k = 0; k < 8; ++k)
			c.nation.max_building_level.get(id, dcon::province_building_type_key::from_index(int32_t(k))) = uint8_t(below(3));
		for(uint32_t k = 1; k <= 3; ++k) {
			// Raw rows are indexed by id value, where 0 is the empty id, so nation slot n is
			// element n + 1. A drawn value of 0 likewise means that no option is chosen.
			c.nation.issues.values(k)[n + 1] = dcon::issue_option_id(uint16_t(below(3)));
			c.nation.reforms.values(k)[n + 1] = dcon::reform_option_id(uint16_t(below(5)));
			c.nation.stockpiles.values(k)[n + 1] = value() * 10.0f;
			c.nation.flag_variables.set(id, dcon::national_flag_key(k), below(2) == 0);
			c.nation.active_inventions.set(id, dcon::invention_id(uint16_t(k)), below(2) == 0);
		}
		// The xor flips one bit for about half the nations and leaves the other rule bits as they
		// were.
		c.nation.combined_issue_rules[id] ^= below(2) ? 0x40u : 0u;
		c.nation.national_value[id] = dcon::modifier_id(uint16_t(below(3)));
		c.nation.war_exhaustion[id] = value() * 50.0f;
		c.nation.religion[id] = dcon::religion_id(uint8_t(below(3)));
		c.nation.dominant_religion[id] = dcon::religion_id(uint8_t(below(3)));
		c.nation.plurality[id] = value();
		c.nation.active_regiments[id] = uint16_t(below(3));
		c.nation.military_score[id] = uint16_t(below(3));
		c.nation.industrial_score[id] = uint16_t(below(3));
		// The draw is shifted to the range -2 to 2, so negative taxes occur too.
		c.nation.rich_tax[id] = int8_t(below(5) - 2);
		c.nation.middle_tax[id] = int8_t(below(5) - 2);
		c.nation.poor_tax[id] = int8_t(below(5) - 2);
		c.nation.ruling_party[id] = dcon::political_party_id(uint16_t(below(4)));
		c.nation.is_bankrupt.set(id, below(2) == 0);
		// Days since the last loss and until the end of disarmament, around the boundaries.
		int32_t const lost_days_ago[] = {-1, 1825, 1826, 10, 0, 3000};
		int32_t const disarmed_days[] = {0, 1, -1, 5, -1, 0};
		// A negative entry stands for an unset date, not for a day in the future. Nations 1 and 2
		// get losses 1825 and 1826 days ago, the two sides of the boundary for a recent loss.
		c.nation.last_war_loss[id] = lost_days_ago[n % 6] < 0 ? sys::date{} : ws.current_date + (-lost_days_ago[n % 6]);
		// Here -1 again means no date, while 0 is today and 1 is tomorrow. Disarmament that ends
		// today is already over, so nations 0 and 1 fall on different sides.
		c.nation.disarmed_until[id] = disarmed_days[n % 6] < 0 ? sys::date{} : ws.current_date + disarmed_days[n % 6];
		sys::dated_modifier const mods[] = {{sys::date{}, uint16_t(below(3)), 0}, {sys::date{}, uint16_t(below(4)), 0}};
		// Only the first 0, 1 or 2 entries of the array are assigned, so some nations have no
		// modifier at all.
		c.nation.current_modifiers.assign(id, std::span<sys::dated_modifier const>(mods, size_t(below(3))));
	}
	for(int32_t p = 0; p < provinces; ++p) {
		auto const id = province(p);
		for(uint32_t k = 0; k < 8; ++k)
			c.province.building_level.get(id, dcon::province_building_type_key::from_index(int32_t(k))) = uint8_t(below(4) / 2);
		for(uint32_t k = 1; k <= 3; ++k) {
			c.province.flag_variables.set(id, dcon::province_flag_key(k), below(2) == 0);
			c.province.party_loyalty.values(k)[p + 1] = value() * 10.0f;
		}
		// About a third of the provinces get a port, to one of provinces 10 to 13. The second draw
		// happens only for those, so the number of draws varies by province.
		c.province.port_to[id] = below(3) == 0 ? province(10 + below(4)) : dcon::province_id{};
		c.province.dominant_culture[id] = dcon::culture_id(uint16_t(below(5)));
		c.province.continent[id] = dcon::modifier_id(uint16_t(below(3)));
		c.province.connected_region_id[id] = uint16_t(below(3));
		c.province.is_colonial.set(id, below(2) == 0);
		c.province.is_owner_core.set(id, below(2) == 0);
	}
	// Province 8, capital of state 4, lies apart from the (missing) capital of its owner.
	c.province.continent[province(8)] = dcon::modifier_id(uint16_t(2));
	// The loop draws only 0 to 2 for this field, so 7 matches no other province. The line must
	// stay after the loop, which would overwrite it.
	c.province.connected_region_id[province(8)] = 7;
	// Culture group 1 (culture 2) has the identity of nation 2 as its union.
	c.culture_group_set_identity(dcon::culture_group_id::from_index(1), dcon::national_identity_id::from_index(2));
	for(int32_t s = 0; s < states; ++s) {
		auto const id = dcon::state_instance_id::from_index(s);
		c.state_instance.dominant_culture[id] = dcon::culture_id(uint16_t(below(5)));
		c.state_instance.flashpoint_tension[id] = value() * 100.0f;
		c.state_instance.owner_focus[id] = dcon::national_focus_id(uint8_t(below(3)));
	}
	for(int32_t q = 0; q < pops; ++q)
		for(uint32_t k = 1; k <= 4; ++k)
			c.pop.demographics.values(k)[q + 1] = value();
	for(auto r : {0, 1})
		c.rebel_faction.religion[dcon::rebel_faction_id::from_index(r)] = dcon::religion_id(uint8_t(below(3)));
	for(int32_t i = 0; i < 7; ++i)
		c.national_identity.primary_culture[dcon::national_identity_id::from_index(i)] = dcon::culture_id(uint16_t(below(5)));

	// Armies: provinces, controllers (one without) and one general.
	int32_t const army_province[] = {0, 3, 3, 6, 8, 2};
	// Read together with the list of provinces: army 1 of nation 2 and army 2 without controller
	// both stand in province 3. Here -1 means no controller.
	int32_t const army_controller[] = {0, 2, -1, 3, 4, 1};
	auto const general = c.create_leader();
	for(int32_t a = 0; a < 6; ++a) {
		auto const army = c.create_army();
		c.army_set_location(army, province(army_province[a]));
		c.army_control_set_controller(army, army_controller[a] < 0 ? dcon::nation_id{} : nation(army_controller[a]));
		// Only army 1 has a general, so province 3 has a led army while province 0 has one without
		// a leader.
		if(a == 1)
			c.army_set_general(army, general);
	}
	// Factories in provinces of nations 0 and 2, and a construction in state 3.
	int32_t const factory_province[] = {1, 4, 9};
	for(int32_t i = 0; i < 3; ++i) {
		auto const f = c.create_factory();
		c.factory_set_province(f, province(factory_province[i]));
		// The factories in provinces 1 and 9 have type 0 and the one in province 4 has type 1.
		c.factory.building_type[f] = dcon::factory_type_id::from_index(i % 2);
	}
	(void)c.create_state_building_construction(dcon::state_instance_id::from_index(3), nation(3));
	// Relations, one-way by value: 0-1 positive, 2-0 negative.
	c.diplomatic_relation.value[c.create_diplomatic_relation(nation(0), nation(1))] = 50.0f;
	c.diplomatic_relation.value[c.create_diplomatic_relation(nation(2), nation(0))] = -120.0f;
	// A second region, wholly owned by nation 0.
	auto const region = c.create_region();
	for(int32_t p : {0, 7})
		(void)c.create_region_membership(province(p), region);
}

} // namespace eval_test
