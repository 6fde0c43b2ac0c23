// A world for the research rules, on the war services' six nations (nation 5 owns nothing): two
// technology folders (army, industry), five unit types (the two base types, two land types and a
// ship), three factory types, two crimes, two rebel types and three commodities, and a handful of
// technologies and inventions whose effects touch every table.
//
//   tech_full   folder 0 (army), cost 1000, year 1836: modifier (+0.5 prestige, +0.25 army research
//               bonus), plurality 0.1, railroad and fort levels, 3 colonial points, factory type 0,
//               unit type 2, goods lists on commodities 1 and 2, a unit modifier on unit type 3
//   tech_army   folder 1 (industry): a unit modifier on the army base type (every land type from the
//               third on) and one on the navy base type, factory type 1
//   tech_plain  folder 0, no effects
//   inv_gas     gas attack and defence, crime 1, rebel organisation for every rebel type and for
//               rebel type 2, factory type 1, goods on all four lists, a unit modifier on unit type 4
//   inv_shared  shared prestige 10, plurality 0.5, naval base level, colonial points, its own modifier
//   inv_plain   no effects
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/container_sizing.hpp"
#include "core/state.hpp"
#include "gamerules/military/units.hpp"
#include "gamerules/modifiers/modifiers.hpp"
#include "script/trigger/codes.hpp"
#include "script/trigger/store.hpp"
#include "tests/gamerules/military/war_world.hpp"
#include "tests/support/ids.hpp"

namespace research_test {

using war_test::nation;
using war_test::nation_count;

using test_ids::unit;
inline constexpr auto factory = &test_ids::factory_type;
using test_ids::crime;
using test_ids::good;
using test_ids::rebels;
inline dcon::province_building_type_key building(economy::province_building_type t) {
	return dcon::province_building_type_key::from_index(int32_t(t));
}

inline sys::unit_modifier unit_mod(int32_t type, int32_t build_time, int32_t org, float speed, float attack) {
	sys::unit_modifier m;
	m.type = unit(type);
	m.build_time = build_time;
	m.default_organisation = org;
	m.maximum_speed = speed;
	m.attack_or_gun_power = attack;
	return m;
}
inline sys::commodity_modifier goods_mod(int32_t commodity, float amount) {
	sys::commodity_modifier m;
	m.type = good(commodity).value;
	m.amount = amount;
	return m;
}

struct world : war_test::world {
	dcon::technology_id tech_full;
	dcon::technology_id tech_army;
	dcon::technology_id tech_plain;
	dcon::invention_id inv_gas;
	dcon::invention_id inv_shared;
	dcon::invention_id inv_plain;
	dcon::modifier_id tech_modifier;
	dcon::modifier_id shared_modifier;

	world() {
		auto& c = con();
		auto& s = state();
		s.culture_definitions.tech_folders.resize(2);
		s.culture_definitions.tech_folders[0].category = culture::tech_category::army;
		s.culture_definitions.tech_folders[1].category = culture::tech_category::industry;
		s.culture_definitions.crimes.resize(2);
		for(int32_t i = 0; i < 3; ++i)
			(void)c.create_factory_type();
		for(int32_t i = 0; i < 2; ++i)
			(void)c.create_rebel_type();
		for(int32_t i = 0; i < 3; ++i)
			(void)c.create_commodity();

		// army_base, navy_base, infantry, cavalry, frigate
		auto& defs = s.military_definitions.unit_definitions;
		defs.resize(5);
		bool const land[5] = {true, false, true, true, false};
		for(int32_t i = 0; i < 5; ++i) {
			defs[size_t(i)].is_land = land[i];
			if(i >= 2) {
				defs[size_t(i)].build_time = 100 + i;
				defs[size_t(i)].default_organisation = 30;
				defs[size_t(i)].maximum_speed = 4.0f + float(i);
				defs[size_t(i)].attack_or_gun_power = 2.0f;
			}
		}
		s.military_definitions.army_base_type = unit(0);
		s.military_definitions.navy_base_type = unit(1);

		tech_modifier = modifier({{sys::national_mod_offsets::prestige, 0.5f},
			{sys::national_mod_offsets::army_tech_research_bonus, 0.25f}});
		shared_modifier = modifier({{sys::national_mod_offsets::prestige, 0.125f}});

		tech_full = c.create_technology();
		tech_army = c.create_technology();
		tech_plain = c.create_technology();
		inv_gas = c.create_invention();
		inv_shared = c.create_invention();
		inv_plain = c.create_invention();
		for(auto t : {tech_full, tech_army, tech_plain}) {
			c.technology.cost[t] = 1000;
			c.technology.year[t] = 1836;
		}
		dcon::size_all_arrays(s);

		c.technology.modifier[tech_full] = tech_modifier;
		c.technology.plurality[tech_full] = 0.1f;
		c.technology.increase_building.set(tech_full, building(economy::province_building_type::railroad), true);
		c.technology.increase_building.set(tech_full, building(economy::province_building_type::fort), true);
		c.technology.colonial_points[tech_full] = 3;
		c.technology.activate_building.set(tech_full, factory(0), true);
		c.technology.activate_unit.set(tech_full, unit(2), true);
		c.technology.rgo_goods_output.push_back(tech_full, goods_mod(1, 0.25f));
		c.technology.rgo_goods_output.push_back(tech_full, goods_mod(1, 0.125f));
		c.technology.factory_goods_output.push_back(tech_full, goods_mod(2, 0.5f));
		c.technology.rgo_size.push_back(tech_full, goods_mod(0, 1.5f));
		c.technology.modified_units.push_back(tech_full, unit_mod(3, -10, 5, 0.5f, 1.0f));

		c.technology.folder_index[tech_army] = 1;
		c.technology.activate_building.set(tech_army, factory(1), true);
		c.technology.modified_units.push_back(tech_army, unit_mod(0, 2, 1, 0.25f, 0.75f));
		c.technology.modified_units.push_back(tech_army, unit_mod(1, 3, 0, 0.0f, 1.25f));

		c.invention.enable_gas_attack.set(inv_gas, true);
		c.invention.enable_gas_defense.set(inv_gas, true);
		c.invention.activate_crime.set(inv_gas, crime(1), true);
		c.invention.activate_building.set(inv_gas, factory(1), true);
		c.invention.activate_unit.set(inv_gas, unit(4), true);
		c.invention.rgo_goods_output.push_back(inv_gas, goods_mod(0, 0.5f));
		c.invention.rgo_size.push_back(inv_gas, goods_mod(1, 0.25f));
		c.invention.factory_goods_output.push_back(inv_gas, goods_mod(2, 0.75f));
		c.invention.factory_goods_throughput.push_back(inv_gas, goods_mod(2, 0.375f));
		c.invention.rebel_org.push_back(inv_gas, sys::rebel_org_modifier{0.5f, 0});
		c.invention.rebel_org.push_back(inv_gas, sys::rebel_org_modifier{0.25f, rebels(1).value});
		c.invention.modified_units.push_back(inv_gas, unit_mod(4, 1, 2, 1.5f, 0.5f));

		c.invention.shared_prestige[inv_shared] = 10.0f;
		c.invention.plurality[inv_shared] = 0.5f;
		c.invention.increase_building.set(inv_shared, building(economy::province_building_type::naval_base), true);
		c.invention.colonial_points[inv_shared] = 7;
		c.invention.modifier[inv_shared] = shared_modifier;

		for(int32_t n = 0; n < nation_count; ++n)
			c.nation.is_civilized.set(nation(n), true);
		military::reset_unit_stats(s);
	}

	dcon::modifier_id modifier(std::vector<std::pair<sys::national_mod_offsets, float>> const& entries) {
		auto const m = con().create_modifier();
		auto& v = con().modifier.national_values[m];
		uint32_t i = 0;
		for(auto [slot, value] : entries) {
			v.offsets[i] = uint8_t(slot);
			v.values[i++] = value;
		}
		return m;
	}

	// A chance of `base` for every nation, plus `extra` for civilised ones.
	dcon::value_modifier_key chance(float base, float extra = 0.0f) {
		auto& s = state();
		sys::value_modifier_description d;
		d.factor = 1.0f;
		d.base = base;
		d.first_segment_offset = uint16_t(s.value_modifier_segments.size());
		if(extra != 0.0f) {
			sys::value_modifier_segment seg;
			seg.factor = extra;
			seg.condition = civilized();
			s.value_modifier_segments.push_back(seg);
			d.segments_count = 1;
		}
		s.value_modifiers.push_back(d);
		return dcon::value_modifier_key(uint16_t(s.value_modifiers.size()));
	}
	// The nation is civilised.
	dcon::trigger_key civilized() {
		return sys::commit_trigger_data(state(),
			{uint16_t(trigger::codes::civilized_nation | trigger::association_eq | trigger::no_payload)});
	}

	float national_value(int32_t n, sys::national_mod_offsets slot) {
		return con().nation.modifier_values.get(nation(n), dcon::national_modifier_value_key(uint8_t(slot)));
	}
};

} // namespace research_test
