// Every table the research rules write, read out of a world for comparison: integers and bits must
// match exactly, floats within a relative tolerance (the rebuild adds in another order than play did).
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/state.hpp"

namespace research_test {

struct snapshot {
	std::vector<int64_t> exact;   // integers and bits, with what each is in `exact_names`
	std::vector<std::string> exact_names;
	std::vector<float> inexact;
	std::vector<std::string> inexact_names;

	void integer(std::string const& name, int64_t v) {
		exact.push_back(v);
		exact_names.push_back(name);
	}
	void real(std::string const& name, float v) {
		inexact.push_back(v);
		inexact_names.push_back(name);
	}
};

// The derived tables of every nation slot (`saved_too`: the saved values the rules also change).
inline snapshot take_snapshot(sys::state const& s, bool saved_too, bool modifier_values) {
	auto const& c = s.container;
	snapshot out;
	for(uint32_t r = 0; r < c.nation_size(); ++r) {
		auto const n = dcon::nation_id::from_index(int32_t(r));
		std::string const at = "nation " + std::to_string(r) + ": ";
		for(uint32_t k = 1; k <= c.nation.max_building_level.key_count(); ++k)
			out.integer(at + "building level " + std::to_string(k), c.nation.max_building_level.values(k)[n.value]);
		for(uint32_t k = 0; k < c.nation.active_building.key_count(); ++k)
			out.integer(at + "factory type " + std::to_string(k),
				c.nation.active_building.get(n, dcon::factory_type_id::from_index(int32_t(k))));
		for(uint32_t k = 0; k < c.nation.active_unit.key_count(); ++k)
			out.integer(at + "unit type " + std::to_string(k),
				c.nation.active_unit.get(n, dcon::unit_type_id::from_index(int32_t(k))));
		for(uint32_t k = 0; k < c.nation.active_crime.key_count(); ++k)
			out.integer(at + "crime " + std::to_string(k), c.nation.active_crime.get(n, dcon::crime_id::from_index(int32_t(k))));
		out.integer(at + "gas attack", c.nation.has_gas_attack.get(n));
		out.integer(at + "gas defense", c.nation.has_gas_defense.get(n));
		out.integer(at + "rule bits", c.nation.combined_issue_rules[n]);
		for(uint32_t k = 1; k <= c.nation.rgo_goods_output.key_count(); ++k) {
			std::string const g = std::to_string(k);
			out.real(at + "rgo output " + g, c.nation.rgo_goods_output.values(k)[n.value]);
			out.real(at + "factory output " + g, c.nation.factory_goods_output.values(k)[n.value]);
			out.real(at + "rgo size " + g, c.nation.rgo_size.values(k)[n.value]);
			out.real(at + "throughput " + g, c.nation.factory_goods_throughput.values(k)[n.value]);
		}
		for(uint32_t k = 1; k <= c.nation.rebel_org_modifier.key_count(); ++k)
			out.real(at + "rebel org " + std::to_string(k), c.nation.rebel_org_modifier.values(k)[n.value]);
		if(c.nation_is_valid(n)) {
			// The base types' own rows are left out: play adds their modifiers to the real unit types
			// directly, the rebuild gathers them on the base rows first.
			for(uint32_t k = 0; k < c.nation.unit_stats.key_count(); ++k) {
				auto const type = dcon::unit_type_id::from_index(int32_t(k));
				if(type == s.military_definitions.army_base_type || type == s.military_definitions.navy_base_type)
					continue;
				auto const& u = c.nation.unit_stats.get(n, dcon::unit_type_id::from_index(int32_t(k)));
				std::string const t = at + "unit " + std::to_string(k) + " ";
				out.integer(t + "build time", u.build_time);
				out.integer(t + "organisation", u.default_organisation);
				float const fields[8] = {u.maximum_speed, u.defence_or_hull, u.attack_or_gun_power, u.supply_consumption,
					u.support, u.siege_or_torpedo_attack, u.reconnaissance_or_fire_range, u.discipline_or_evasion};
				for(int32_t f = 0; f < 8; ++f)
					out.real(t + "field " + std::to_string(f), fields[f]);
			}
		}
		if(modifier_values)
			for(uint32_t k = 1; k <= c.nation.modifier_values.key_count(); ++k)
				out.real(at + "modifier slot " + std::to_string(k), c.nation.modifier_values.values(k)[n.value]);
		if(saved_too) {
			out.integer(at + "technologies", [&] {
				int64_t bits = 0;
				for(uint32_t t = 0; t < c.technology_size(); ++t)
					bits |= int64_t(c.nation.active_technologies.get(n, dcon::technology_id::from_index(int32_t(t)))) << t;
				return bits;
			}());
			out.integer(at + "inventions", [&] {
				int64_t bits = 0;
				for(uint32_t t = 0; t < c.invention_size(); ++t)
					bits |= int64_t(c.nation.active_inventions.get(n, dcon::invention_id::from_index(int32_t(t)))) << t;
				return bits;
			}());
			out.integer(at + "colonial points", c.nation.permanent_colonial_points[n]);
			out.real(at + "plurality", c.nation.plurality[n]);
			out.real(at + "prestige", c.nation.prestige[n]);
			out.real(at + "research points", c.nation.research_points[n]);
		}
	}
	return out;
}

// Integers and bits equal; each float within `tolerance` of the other, relative to its size (at least 1).
inline void expect_same(snapshot const& a, snapshot const& b, float tolerance) {
	ASSERT_EQ(a.exact.size(), b.exact.size());
	ASSERT_EQ(a.inexact.size(), b.inexact.size());
	for(size_t i = 0; i < a.exact.size(); ++i)
		EXPECT_EQ(a.exact[i], b.exact[i]) << a.exact_names[i];
	for(size_t i = 0; i < a.inexact.size(); ++i) {
		float const scale = std::max(1.0f, std::fabs(a.inexact[i]));
		EXPECT_NEAR(a.inexact[i], b.inexact[i], tolerance * scale) << a.inexact_names[i];
	}
}

} // namespace research_test
