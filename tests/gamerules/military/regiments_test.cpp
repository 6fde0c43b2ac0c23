// Regiments from pops, supply limits, unit statistics and the nations' military numbers.
#include <gtest/gtest.h>
#include <memory>

#include <cstring>
#include <functional>
#include <limits>

#include "gamerules/military/units.hpp"
#include "tests/gamerules/military/units_fixture.hpp"

namespace military_regiments_test {

namespace {

using namespace units_test;
using nmod = sys::national_mod_offsets;
using pmod = sys::provincial_mod_offsets;

dcon::regiment_id back(sys::state& ws, dcon::pop_id pop) {
	auto const r = ws.container.create_regiment();
	ws.container.regiment_set_pop(r, pop);
	return r;
}

TEST(regiments, a_pop_backs_regiments_by_size_around_the_thresholds) {
	struct row {
		int32_t province, type;
		float size;
		int32_t expected;
	} const rows[] = {
		// Province 0 is an owner core: 3000 per regiment, at least 1000.
		{0, soldiers, 999.0f, 0},
		{0, soldiers, 1000.0f, 1},
		{0, soldiers, 5999.0f, 2},
		{0, soldiers, 6000.0f, 3},
		// Province 4 is not a core: 3000 x 1.5.
		{4, soldiers, 4499.0f, 1},
		{4, soldiers, 4500.0f, 2},
		// Province 5 is colonial: 3000 x 2.
		{5, soldiers, 5999.0f, 1},
		{5, soldiers, 6000.0f, 2},
		// Other pops: size x mobilisation size 0.1 of the owner / 3000.
		{0, farmers, 29999.0f, 0},
		{0, farmers, 30000.0f, 1},
		{6, farmers, 90000.0f, 0}, // nation 1 has no mobilisation size
	};
	for(auto const& r : rows) {
		auto ws = make_world();
		ws->container.province.is_colonial.set(prov(5), true);
		national(*ws, nation(0), nmod::mobilisation_size) = 0.1f;
		auto const pop = add_pop(*ws, r.province, r.type, r.size);
		EXPECT_EQ(military::regiments_possible_from_pop(*ws, pop), r.expected) << r.province << " " << r.size;
	}
}

TEST(regiments, unusable_regiment_size_defines_back_no_regiments) {
	float const bad[] = {0.0f, -3000.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()};
	for(float v : bad) {
		auto ws = make_world();
		national(*ws, nation(0), nmod::mobilisation_size) = 0.1f;
		ws->defines.pop_size_per_regiment = v;
		auto const soldier = add_pop(*ws, 0, soldiers, 6000.0f);
		auto const farmer = add_pop(*ws, 1, farmers, 60000.0f);
		EXPECT_EQ(military::regiments_possible_from_pop(*ws, soldier), 0) << v;
		EXPECT_EQ(military::regiments_possible_from_pop(*ws, farmer), 0) << v;
		EXPECT_EQ(military::regiments_max_possible_from_province(*ws, prov(0)), 0) << v;
		EXPECT_EQ(military::mobilized_regiments_possible_from_province(*ws, prov(1)), 0) << v;
	}
	for(float v : bad) {
		auto ws = make_world();
		ws->defines.pop_min_size_for_regiment_noncore_multiplier = v;
		EXPECT_EQ(military::regiments_possible_from_pop(*ws, add_pop(*ws, 4, soldiers, 6000.0f)), 0) << v;
		EXPECT_EQ(military::regiments_possible_from_pop(*ws, add_pop(*ws, 0, soldiers, 6000.0f)), 3) << v;
	}
}

// Province 1 of nation 0 with soldiers of two cultures, poor farmers of an accepted and a foreign
// culture, slaves and middle-strata officers.
struct province_world {
	std::unique_ptr<sys::state> ws = make_world();
	dcon::pop_id full_soldier, soldier, small_soldier, foreign_soldier, farmer, foreign_farmer, slave, officer;
	province_world() {
		national(*ws, nation(0), nmod::mobilisation_size) = 0.1f;
		full_soldier = add_pop(*ws, 1, soldiers, 1000.0f);   // backs 1 of 1
		soldier = add_pop(*ws, 1, soldiers, 6000.0f);        // backs 2 of 3
		small_soldier = add_pop(*ws, 1, soldiers, 999.0f);   // backs none
		foreign_soldier = add_pop(*ws, 1, soldiers, 3000.0f, 1); // 0 of 2
		farmer = add_pop(*ws, 1, farmers, 60000.0f);         // mobilises 2, backs 1
		foreign_farmer = add_pop(*ws, 1, farmers, 60000.0f, 1);
		slave = add_pop(*ws, 1, slaves, 60000.0f);           // poor, backs 1
		officer = add_pop(*ws, 1, officers, 30000.0f);       // middle, backs 1
		(void)back(*ws, full_soldier);
		(void)back(*ws, soldier);
		(void)back(*ws, soldier);
		(void)back(*ws, farmer);
		(void)back(*ws, slave);
		(void)back(*ws, officer);
	}
};

TEST(regiments, province_counts_of_possible_and_backed_regiments) {
	province_world w;
	auto& ws = *w.ws;
	EXPECT_EQ(military::regiments_max_possible_from_province(ws, prov(1)), 1 + 3 + 0 + 2);
	EXPECT_EQ(military::regiments_from_province(ws, prov(1)), 3);
	EXPECT_EQ(military::regiments_from_other_pops_in_province(ws, prov(1)), 2); // the farmer's and the slave's
	EXPECT_EQ(military::mobilized_regiments_possible_from_province(ws, prov(1)), 2); // the accepted farmer only

	// An available soldier pop: the first of the culture with room for one more regiment.
	EXPECT_EQ(military::find_available_soldier_pop(ws, prov(1), nth<dcon::culture_id>(0)), w.soldier);
	EXPECT_EQ(military::find_available_soldier_pop(ws, prov(1), nth<dcon::culture_id>(1)), w.foreign_soldier);
	// A regiment under construction takes the soldier pop's last place.
	(void)ws.container.create_province_land_construction(w.soldier, nation(0));
	EXPECT_FALSE(military::find_available_soldier_pop(ws, prov(1), nth<dcon::culture_id>(0)));
	EXPECT_FALSE(military::find_available_soldier_pop(ws, prov(2), nth<dcon::culture_id>(1)));

	// No mobilisation where the owner does not control it, in colonies, or with a negative size.
	national(ws, nation(0), nmod::mobilisation_size) = -0.5f;
	EXPECT_EQ(military::mobilized_regiments_possible_from_province(ws, prov(1)), 0);
	national(ws, nation(0), nmod::mobilisation_size) = 0.1f;
	ws.container.province_control_set_nation(prov(1), nation(1));
	EXPECT_EQ(military::mobilized_regiments_possible_from_province(ws, prov(1)), 0);
	ws.container.province_control_set_nation(prov(1), nation(0));
	ws.container.province.is_colonial.set(prov(1), true);
	EXPECT_EQ(military::mobilized_regiments_possible_from_province(ws, prov(1)), 0);
	EXPECT_EQ(military::regiments_from_other_pops_in_province(ws, prov(1)), 0);
}

TEST(regiments, supply_limit_by_holder_and_relations) {
	// Province supply modifier 3 everywhere: the factor is multiplied by 4.
	struct row {
		char const* what;
		int32_t n, p;
		std::function<void(sys::state&)> setup;
		int32_t expected;
	} const rows[] = {
		{"owned and controlled", 0, 0, [](sys::state&) { }, 10},
		{"controlled, not owned", 1, 3, [](sys::state&) { }, 8},
		{"owned, enemy-held, a core", 0, 3, [](sys::state&) { }, 8},
		{"foreign", 0, 6, [](sys::state&) { }, 4},
		{"allied controller", 0, 6,
			[](sys::state& ws) {
				ws.container.diplomatic_relation.are_allied.set(ws.container.create_diplomatic_relation(nation(0), nation(1)), true);
			},
			8},
		{"a relation without alliance", 0, 6,
			[](sys::state& ws) { (void)ws.container.create_diplomatic_relation(nation(0), nation(1)); }, 4},
		{"military access", 0, 6,
			[](sys::state& ws) {
				auto& c = ws.container;
				c.unilateral_relationship.military_access.set(c.create_unilateral_relationship(nation(1), nation(0)), true);
			},
			8},
		{"access the other way", 0, 6,
			[](sys::state& ws) {
				auto& c = ws.container;
				c.unilateral_relationship.military_access.set(c.create_unilateral_relationship(nation(0), nation(1)), true);
			},
			4},
		{"under siege", 0, 6, [](sys::state& ws) { ws.container.province.siege_progress[prov(6)] = 0.1f; }, 8},
		{"held by rebels", 0, 6,
			[](sys::state& ws) { ws.container.province_set_rebel_faction(prov(6), ws.container.create_rebel_faction()); }, 8},
		{"rebels", -1, 6, [](sys::state&) { }, 4},
		{"supply technology", 0, 0, [](sys::state& ws) { national(ws, nation(0), nmod::supply_limit) = 0.5f; }, 15},
	};
	for(auto const& r : rows) {
		auto ws = make_world();
		for(int32_t p = 0; p < first_sea; ++p)
			provincial(*ws, prov(p), pmod::supply_limit) = 3.0f;
		r.setup(*ws);
		auto const n = r.n < 0 ? dcon::nation_id{} : nation(r.n);
		EXPECT_EQ(military::supply_limit_in_province(*ws, n, prov(r.p)), r.expected) << r.what;
	}
}

TEST(regiments, unit_stats_are_the_base_plus_the_nations_base_type) {
	auto ws = make_world();
	auto& c = ws->container;
	military::reset_unit_stats(*ws);
	EXPECT_EQ(c.nation.unit_stats.get(nation(1), unit(infantry)).defence_or_hull, 3.0f);
	// What technologies add to a nation's base types reaches every real type of the kind.
	c.nation.unit_stats.get(nation(0), unit(army_base)).attack_or_gun_power += 10.0f;
	c.nation.unit_stats.get(nation(0), unit(army_base)).build_time = 3;
	c.nation.unit_stats.get(nation(0), unit(navy_base)).defence_or_hull += 0.5f;
	military::apply_base_unit_stats(*ws);
	auto const& inf = c.nation.unit_stats.get(nation(0), unit(infantry));
	EXPECT_EQ(inf.defence_or_hull, 3.0f + 1.0f);
	EXPECT_EQ(inf.attack_or_gun_power, 5.0f + 11.0f);
	EXPECT_EQ(inf.build_time, 20 + 3);
	auto const& ship = c.nation.unit_stats.get(nation(0), unit(battleship));
	EXPECT_EQ(ship.defence_or_hull, 6.0f + 2.5f);
	EXPECT_EQ(ship.attack_or_gun_power, 11.0f + 3.0f);
	EXPECT_EQ(c.nation.unit_stats.get(nation(1), unit(frigate)).defence_or_hull, 7.0f + 2.0f);
	// The base types themselves are not added to.
	EXPECT_EQ(c.nation.unit_stats.get(nation(0), unit(army_base)).attack_or_gun_power, 11.0f);
	// A reset brings back the definitions.
	military::reset_unit_stats(*ws);
	EXPECT_EQ(c.nation.unit_stats.get(nation(0), unit(infantry)).attack_or_gun_power, 5.0f);
}

TEST(regiments, land_unit_score_averages_the_available_land_types) {
	auto ws = make_world();
	auto& c = ws->container;
	military::reset_unit_stats(*ws);
	military::apply_base_unit_stats(*ws);
	national(*ws, nation(0), nmod::land_defense_modifier) = 0.5f;
	national(*ws, nation(0), nmod::land_attack_modifier) = 1.0f;
	c.nation.active_unit.set(nation(1), unit(cavalry), true);
	military::update_land_unit_scores(*ws);
	// Nation 0: infantry ((0.5 + 4) + (1 + 6)) x 1 and irregulars ((0.5 + 5) + (1 + 8)) x 0.5.
	EXPECT_FLOAT_EQ(c.nation.averge_land_unit_score[nation(0)], (11.5f + 7.25f) / 2.0f);
	// Nation 1 also has the unlocked cavalry: (6 + 10) x 1.
	EXPECT_FLOAT_EQ(c.nation.averge_land_unit_score[nation(1)], (10.0f + 6.5f + 16.0f) / 3.0f);
	// Without any available land type the score is 0, not a division by zero.
	for(auto& d : ws->military_definitions.unit_definitions)
		d.active = false;
	military::update_land_unit_scores(*ws);
	EXPECT_EQ(c.nation.averge_land_unit_score[nation(0)], 0.0f);
	EXPECT_FLOAT_EQ(c.nation.averge_land_unit_score[nation(1)], 16.0f);
}

TEST(regiments, capital_ship_score_and_naval_supply) {
	auto ws = make_world();
	auto& c = ws->container;
	military::reset_unit_stats(*ws);
	military::apply_base_unit_stats(*ws);
	national(*ws, nation(0), nmod::naval_defense_modifier) = 1.0f;
	national(*ws, nation(0), nmod::naval_attack_modifier) = 2.0f;
	(void)add_navy(*ws, nation(0), first_sea, {battleship, frigate});
	(void)add_navy(*ws, nation(0), 0, {battleship});
	(void)add_navy(*ws, nation(1), first_sea, {frigate});
	// State 0: province 0 is a coastal core without base. State 1: provinces 4 and 5, both coastal,
	// neither a core; a base of level 2 in 4. Province 6 of nation 1 is coastal with a base of level 1.
	for(int32_t p : {0, 4, 5, 6})
		c.province.is_coast.set(prov(p), true);
	building(*ws, prov(4), economy::province_building_type::naval_base) = 2;
	building(*ws, prov(6), economy::province_building_type::naval_base) = 1;
	c.province.connected_region_id[prov(0)] = 1;
	c.province.connected_region_id[prov(4)] = 2;
	c.province.connected_region_id[prov(6)] = 3;
	ws->defines.naval_base_non_core_supply_score = 0.5f;

	military::update_capital_ship_scores(*ws);
	military::update_naval_supply_points(*ws);
	// Two battleships: (1 + 8) x (2 + 14) each.
	EXPECT_FLOAT_EQ(c.nation.capital_ship_score[nation(0)], 288.0f / 250.0f);
	EXPECT_EQ(c.nation.capital_ship_score[nation(1)], 0.0f);
	// State 0: the empty score 20 (a coastal core). State 1: 2^1 x 10, halved: province 5, the last
	// one visited after the base, is no core and the state lies in another region than the capital.
	EXPECT_EQ(c.nation.naval_supply_points[nation(0)], 20 + 10);
	EXPECT_EQ(c.nation.used_naval_supply_points[nation(0)], 5 + 1 + 5);
	// Nation 1: its capital's state, level 1: 10.
	EXPECT_EQ(c.nation.naval_supply_points[nation(1)], 10);
	EXPECT_EQ(c.nation.used_naval_supply_points[nation(1)], 1);

	// Without a base, a coastal state with neither a coastal core nor the capital's region counts 1,
	// once however many coastal provinces it has; a core visited last after the base keeps the full score.
	building(*ws, prov(4), economy::province_building_type::naval_base) = 0;
	military::update_naval_supply_points(*ws);
	EXPECT_EQ(c.nation.naval_supply_points[nation(0)], 20 + 1);
	building(*ws, prov(4), economy::province_building_type::naval_base) = 3;
	c.province.is_owner_core.set(prov(5), true);
	military::update_naval_supply_points(*ws);
	EXPECT_EQ(c.nation.naval_supply_points[nation(0)], 20 + 40);
	// The capital's region also keeps the full score, and a huge sum saturates.
	c.province.is_owner_core.set(prov(5), false);
	c.province.connected_region_id[prov(4)] = 1;
	ws->defines.naval_base_supply_score_base = 1e9f;
	military::update_naval_supply_points(*ws);
	EXPECT_EQ(c.nation.naval_supply_points[nation(0)], 65535);
}

TEST(regiments, recruitable_and_active_regiments_per_nation) {
	auto ws = make_world();
	auto& c = ws->container;
	(void)add_pop(*ws, 0, soldiers, 6000.0f); // 3
	(void)add_pop(*ws, 4, soldiers, 4500.0f); // 2 (no core)
	(void)add_pop(*ws, 6, soldiers, 1000.0f); // 1, nation 1
	(void)add_army(*ws, nation(0), 0, 4);
	(void)add_army(*ws, nation(0), 6, 3);
	(void)add_army(*ws, nation(1), 6, 2);
	c.nation.recruitable_regiments[nation(2)] = 9;
	military::update_recruitable_regiments(*ws);
	military::update_active_regiments(*ws);
	EXPECT_EQ(c.nation.recruitable_regiments[nation(0)], 5);
	EXPECT_EQ(c.nation.recruitable_regiments[nation(1)], 1);
	EXPECT_EQ(c.nation.recruitable_regiments[nation(2)], 0);
	EXPECT_EQ(c.nation.active_regiments[nation(0)], 7);
	EXPECT_EQ(c.nation.active_regiments[nation(1)], 2);
	EXPECT_EQ(military::total_ships(*ws, nation(0)), 0);
	// A count beyond 16 bits holds at the largest value.
	(void)add_pop(*ws, 1, soldiers, 1e9f);
	military::update_recruitable_regiments(*ws);
	EXPECT_EQ(c.nation.recruitable_regiments[nation(0)], 65535);
}

TEST(regiments, new_regiments_and_mobilisation_impact) {
	struct row {
		float start, regular, expected;
	} const rows[] = {{20.0f, 10.0f, 0.3f}, {-50.0f, 10.0f, 0.0f}, {150.0f, 0.0f, 1.0f},
		{std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f}};
	for(auto const& r : rows) {
		auto ws = make_world();
		auto& c = ws->container;
		national(*ws, nation(0), nmod::land_unit_start_experience) = r.start;
		national(*ws, nation(0), nmod::regular_experience_level) = r.regular;
		auto const reg = military::create_regiment(*ws, nation(0), unit(irregular));
		ASSERT_TRUE(reg);
		EXPECT_EQ(c.regiment.type[reg], unit(irregular));
		EXPECT_EQ(c.regiment.strength[reg], 1.0f);
		EXPECT_EQ(c.regiment.org[reg], 1.0f);
		EXPECT_FLOAT_EQ(c.regiment.experience[reg], r.expected);
		EXPECT_FALSE(c.regiment_get_army(reg));
	}
	auto ws = make_world();
	while(ws->container.create_regiment()) { }
	EXPECT_FALSE(military::create_regiment(*ws, nation(0), unit(infantry)));

	national(*ws, nation(0), nmod::mobilization_impact) = 2.0f;
	national(*ws, nation(0), nmod::mobilisation_size) = 0.25f;
	EXPECT_FLOAT_EQ(military::mobilization_impact(*ws, nation(0)), 0.5f);
	national(*ws, nation(0), nmod::mobilisation_size) = 0.3f;
	national(*ws, nation(0), nmod::mobilization_impact) = 5.0f;
	EXPECT_EQ(military::mobilization_impact(*ws, nation(0)), 0.0f);
	EXPECT_EQ(military::mobilization_impact(*ws, nation(1)), 1.0f);
}

} // namespace

} // namespace military_regiments_test
