// Applying and removing technologies and inventions: every table they write, the unit types a unit
// modifier reaches, shared prestige, and that removing right after applying gives everything back.
#include <gtest/gtest.h>

#include "gamerules/culture/research.hpp"
#include "tests/gamerules/culture/research_snapshot.hpp"
#include "tests/gamerules/culture/research_world.hpp"

namespace culture_technology_test {

namespace {

using namespace research_test;
using slot = sys::national_mod_offsets;
using bt = economy::province_building_type;

TEST(technology, applying_writes_each_table_it_names_for_that_nation_only) {
	world w;
	auto& c = w.con();
	c.nation.plurality[nation(0)] = 20.0f;
	auto const before = take_snapshot(w.state(), true, true);
	culture::apply_technology(w.state(), nation(0), w.tech_full);

	EXPECT_TRUE(c.nation.active_technologies.get(nation(0), w.tech_full));
	EXPECT_EQ(w.national_value(0, slot::prestige), 0.5f);
	EXPECT_EQ(w.national_value(0, slot::army_tech_research_bonus), 0.25f);
	EXPECT_EQ(c.nation.plurality[nation(0)], 30.0f);
	EXPECT_EQ(c.nation.max_building_level.get(nation(0), building(bt::railroad)), 1);
	EXPECT_EQ(c.nation.max_building_level.get(nation(0), building(bt::fort)), 1);
	EXPECT_EQ(c.nation.max_building_level.get(nation(0), building(bt::naval_base)), 0);
	EXPECT_EQ(c.nation.permanent_colonial_points[nation(0)], 3);
	EXPECT_TRUE(c.nation.active_building.get(nation(0), factory(0)));
	EXPECT_FALSE(c.nation.active_building.get(nation(0), factory(1)));
	EXPECT_TRUE(c.nation.active_unit.get(nation(0), unit(2)));
	EXPECT_EQ(c.nation.rgo_goods_output.get(nation(0), good(1)), 0.375f); // two entries of one good add up
	EXPECT_EQ(c.nation.factory_goods_output.get(nation(0), good(2)), 0.5f);
	EXPECT_EQ(c.nation.rgo_size.get(nation(0), good(0)), 1.5f);
	auto const& cavalry = c.nation.unit_stats.get(nation(0), unit(3));
	EXPECT_EQ(cavalry.build_time, 93);
	EXPECT_EQ(cavalry.default_organisation, 35);
	EXPECT_EQ(cavalry.maximum_speed, 7.5f);
	EXPECT_EQ(cavalry.attack_or_gun_power, 3.0f);

	// Nothing else changed: undo the expected changes by hand and compare every table.
	auto after = take_snapshot(w.state(), true, true);
	culture::remove_technology(w.state(), nation(0), w.tech_full);
	c.nation.plurality[nation(0)] = 20.0f;
	expect_same(take_snapshot(w.state(), true, true), before, 0.0f);
	EXPECT_NE(after.exact, before.exact);
}

TEST(technology, base_type_modifiers_reach_every_later_unit_type_of_their_class) {
	world w;
	auto& c = w.con();
	culture::apply_technology(w.state(), nation(1), w.tech_army);
	auto const stats = [&](int32_t type) { return c.nation.unit_stats.get(nation(1), unit(type)); };
	// army_base entry (+2 build time, +1 organisation, +0.25 speed, +0.75 attack) on both land types.
	for(int32_t type : {2, 3}) {
		SCOPED_TRACE(type);
		EXPECT_EQ(stats(type).build_time, 102 + type);
		EXPECT_EQ(stats(type).default_organisation, 31);
		EXPECT_EQ(stats(type).maximum_speed, 4.25f + float(type));
		EXPECT_EQ(stats(type).attack_or_gun_power, 2.75f);
	}
	// navy_base entry (+3 build time, +1.25 attack) on the ship alone.
	EXPECT_EQ(stats(4).build_time, 107);
	EXPECT_EQ(stats(4).default_organisation, 30);
	EXPECT_EQ(stats(4).attack_or_gun_power, 3.25f);
	// The base types themselves keep their (zero) statistics.
	for(int32_t type : {0, 1}) {
		EXPECT_EQ(stats(type).build_time, 0) << type;
		EXPECT_EQ(stats(type).attack_or_gun_power, 0.0f) << type;
	}
}

TEST(technology, inventions_grant_gas_crimes_and_rebel_organisation_for_every_type_with_type_zero) {
	world w;
	auto& c = w.con();
	culture::apply_invention(w.state(), nation(2), w.inv_gas);
	EXPECT_TRUE(c.nation.active_inventions.get(nation(2), w.inv_gas));
	EXPECT_TRUE(c.nation.has_gas_attack.get(nation(2)));
	EXPECT_TRUE(c.nation.has_gas_defense.get(nation(2)));
	EXPECT_FALSE(c.nation.active_crime.get(nation(2), crime(0)));
	EXPECT_TRUE(c.nation.active_crime.get(nation(2), crime(1)));
	EXPECT_TRUE(c.nation.active_building.get(nation(2), factory(1)));
	EXPECT_TRUE(c.nation.active_unit.get(nation(2), unit(4)));
	EXPECT_EQ(c.nation.rebel_org_modifier.get(nation(2), rebels(0)), 0.5f);
	EXPECT_EQ(c.nation.rebel_org_modifier.get(nation(2), rebels(1)), 0.75f);
	EXPECT_EQ(c.nation.rgo_goods_output.get(nation(2), good(0)), 0.5f);
	EXPECT_EQ(c.nation.rgo_size.get(nation(2), good(1)), 0.25f);
	EXPECT_EQ(c.nation.factory_goods_output.get(nation(2), good(2)), 0.75f);
	EXPECT_EQ(c.nation.factory_goods_throughput.get(nation(2), good(2)), 0.375f);
	EXPECT_EQ(c.nation.unit_stats.get(nation(2), unit(4)).maximum_speed, 9.5f);
	EXPECT_FALSE(c.nation.has_gas_attack.get(nation(1)));
}

TEST(technology, removing_right_after_applying_gives_every_table_back) {
	struct row {
		char const* what;
		bool technology;
		int32_t which; // 0, 1: tech_full / tech_army, or inv_gas / inv_shared
	};
	row const rows[] = {
		{"technology with every table", true, 0},
		{"technology with base-type unit modifiers", true, 1},
		{"invention with gas, crimes and rebels", false, 0},
		{"invention with shared prestige and plurality", false, 1},
	};
	for(auto const& r : rows) {
		SCOPED_TRACE(r.what);
		world w;
		auto& c = w.con();
		// Earlier holdings of another nation and saved values that the change must give back.
		culture::apply_technology(w.state(), nation(1), w.tech_full);
		culture::apply_invention(w.state(), nation(1), w.inv_shared);
		culture::apply_invention(w.state(), nation(2), w.inv_plain);
		c.nation.plurality[nation(2)] = 41.0f;
		c.nation.prestige[nation(2)] = 60.0f;
		// The invention's own modifier brings the prestige slot to 0, so the gain is not scaled and
		// equals the (never scaled) loss.
		c.nation.modifier_values.get(nation(2), dcon::national_modifier_value_key(uint8_t(slot::prestige))) = -0.125f;
		auto const before = take_snapshot(w.state(), true, true);
		if(r.technology) {
			auto const t = r.which == 0 ? w.tech_full : w.tech_army;
			culture::apply_technology(w.state(), nation(2), t);
			culture::remove_technology(w.state(), nation(2), t);
		} else {
			auto const i = r.which == 0 ? w.inv_gas : w.inv_shared;
			culture::apply_invention(w.state(), nation(2), i);
			if(r.which == 1) {
				EXPECT_EQ(c.nation.prestige[nation(2)], 65.0f); // 10 shared by two holders
			}
			culture::remove_invention(w.state(), nation(2), i);
		}
		expect_same(take_snapshot(w.state(), true, true), before, 1e-6f);
	}
}

TEST(technology, removal_clears_shared_activation_and_keeps_a_clamped_plurality) {
	world w;
	auto& c = w.con();
	// inv_gas and tech_army both activate factory type 1: removing the technology clears it anyway.
	culture::apply_invention(w.state(), nation(0), w.inv_gas);
	culture::apply_technology(w.state(), nation(0), w.tech_army);
	culture::remove_technology(w.state(), nation(0), w.tech_army);
	EXPECT_FALSE(c.nation.active_building.get(nation(0), factory(1)));
	// 95 + 50 stops at 100; taking the invention away leaves 50.
	c.nation.plurality[nation(0)] = 95.0f;
	culture::apply_invention(w.state(), nation(0), w.inv_shared);
	EXPECT_EQ(c.nation.plurality[nation(0)], 100.0f);
	culture::remove_invention(w.state(), nation(0), w.inv_shared);
	EXPECT_EQ(c.nation.plurality[nation(0)], 50.0f);
}

// A maximum building level already at 0 (a holding the tables never saw) stays 0 instead of wrapping
// to 255 levels.
TEST(technology, removal_never_takes_a_building_level_below_zero) {
	world w;
	auto& c = w.con();
	c.nation.active_technologies.set(nation(0), w.tech_full, true);
	culture::remove_technology(w.state(), nation(0), w.tech_full);
	EXPECT_EQ(c.nation.max_building_level.get(nation(0), building(bt::railroad)), 0);
	EXPECT_EQ(c.nation.max_building_level.get(nation(0), building(bt::fort)), 0);
	EXPECT_FALSE(c.nation.active_technologies.get(nation(0), w.tech_full));
}

TEST(technology, shared_prestige_is_split_among_the_holders_and_scaled_only_when_gained) {
	world w;
	auto& c = w.con();
	auto const prestige_slot = dcon::national_modifier_value_key(uint8_t(slot::prestige));
	// With the invention's own +0.125 every holder's prestige slot is 0.5.
	for(int32_t n = 0; n < 4; ++n)
		c.nation.modifier_values.get(nation(n), prestige_slot) = 0.375f;
	struct row {
		char const* what;
		int32_t nation;
		bool apply;
		float prestige_before, prestige_after;
	};
	row const rows[] = {
		{"first holder: 10 x 1.5", 0, true, 0.0f, 15.0f},
		{"second holder: 10 / 2 x 1.5", 1, true, 3.0f, 10.5f},
		{"third holder: 10 / 3 x 1.5", 2, true, 0.0f, 5.0f},
		{"fourth holder: 10 / 4 x 1.5", 3, true, 100.0f, 103.75f},
		{"one of four gives it up: 10 / 4, not scaled", 1, false, 20.0f, 17.5f},
		{"never below 0", 0, false, 1.0f, 0.0f},
	};
	for(auto const& r : rows) {
		SCOPED_TRACE(r.what);
		c.nation.prestige[nation(r.nation)] = r.prestige_before;
		if(r.apply)
			culture::apply_invention(w.state(), nation(r.nation), w.inv_shared);
		else
			culture::remove_invention(w.state(), nation(r.nation), w.inv_shared);
		EXPECT_FLOAT_EQ(c.nation.prestige[nation(r.nation)], r.prestige_after);
	}
	// Never above 2^31: three holders share 1000, x 1.5 = 500 on top of 2^31 - 128.
	c.invention.shared_prestige[w.inv_shared] = 1000.0f;
	c.nation.prestige[nation(4)] = 2147483520.0f;
	c.nation.modifier_values.get(nation(4), prestige_slot) = 0.375f;
	culture::apply_invention(w.state(), nation(4), w.inv_shared);
	EXPECT_EQ(c.nation.prestige[nation(4)], 2147483648.0f);
}

} // namespace

} // namespace culture_technology_test
