// Colonial points by hand: from ships (with the naval supply factor), naval bases and overseas states,
// technologies; what colonisations and colonial provinces use.
#include <gtest/gtest.h>

#include "gamerules/nations/nations.hpp"
#include "tests/gamerules/nations/nations_fixture.hpp"

namespace nations_colonial_points_test {

namespace {

using namespace nations_test;

dcon::province_building_type_key building(economy::province_building_type t) {
	return dcon::province_building_type_key(uint32_t(t) + 1);
}

struct colonial : ::testing::Test {
	world w;
	void SetUp() override {
		auto& c = w.c;
		auto& units = w.s.military_definitions.unit_definitions;
		units.resize(2);
		units[0].colonial_points = 5;
		units[1].colonial_points = 10;
		auto const navy = c.create_navy();
		c.navy_set_controller(navy, nation(0));
		for(int32_t type : {1, 1, 2}) {
			auto const ship = c.create_ship();
			c.ship.type[ship] = dcon::unit_type_id(uint8_t(type));
			c.ship_set_navy(ship, navy);
		}
		w.s.defines.colonial_points_from_supply_factor = 1.0f;
		w.s.defines.colonial_points_for_non_core_base = 3.0f;
		w.s.defines.colonial_rank = 16.0f;
		w.s.defines.colonization_colony_province_maintainance = 0.2f;
		w.s.defines.colonization_colony_railway_maintainance = 0.3f;
	}
};

TEST_F(colonial, ShipsCountLessWhenTheNavalSupplyIsOverused) {
	auto& c = w.c;
	struct {
		uint16_t supply, used;
		float expected;
	} const cases[] = {
		{100, 50, 20.0f},
		{100, 100, 20.0f},
		{100, 150, 10.0f},
		{100, 200, 0.0f},
		{100, 300, 0.0f},
		{0, 0, 20.0f}, // no supply at all divides by 1
		{0, 2, 0.0f},
	};
	for(auto const& k : cases) {
		c.nation.naval_supply_points[nation(0)] = k.supply;
		c.nation.used_naval_supply_points[nation(0)] = k.used;
		EXPECT_FLOAT_EQ(nations::colonial_points_from_ships(w.s, nation(0)), k.expected) << k.supply << "/" << k.used;
	}
	EXPECT_EQ(nations::colonial_points_from_ships(w.s, nation(1)), 0.0f);
}

TEST_F(colonial, BasesOverseasStatesTechnologyAndUpkeepByHand) {
	auto& c = w.c;
	auto const base = building(economy::province_building_type::naval_base);
	auto const rail = building(economy::province_building_type::railroad);
	for(int32_t p = 0; p < 12; ++p)
		w.give(p, 0);
	w.give(12, 1); // a sea province given away does not matter
	// Connected regions: home 1 (provinces 0-2), then one region per other state definition.
	for(int32_t p = 0; p < 12; ++p)
		c.province.connected_region_id[prov(p)] = uint16_t(1 + p / 3);
	c.province.is_owner_core.set(prov(0), true);
	c.province.building_level.get(prov(0), base) = 2; // core base, level 2: 50 points
	c.province.building_level.get(prov(1), base) = 1; // non-core base at home: 3
	c.province.building_level.get(prov(4), base) = 1; // non-core base overseas: nothing
	// Overseas state of definition 1: coastal provinces, none a core: 1.
	c.province.port_to[prov(3)] = prov(12);
	c.province.port_to[prov(4)] = prov(12);
	// Definition 2: a coastal core ends the scan with nothing.
	c.province.port_to[prov(7)] = prov(13);
	c.province.port_to[prov(6)] = prov(13);
	c.province.is_owner_core.set(prov(6), true);
	// Definition 3: no coast.
	for(int32_t d = 0; d < 4; ++d) {
		auto const st = c.create_state_instance();
		c.state_instance.definition[st] = nth<dcon::state_definition_id>(d);
		c.state_instance.capital[st] = prov(d * 3);
		c.state_ownership_set_nation(st, nation(0));
	}
	EXPECT_FLOAT_EQ(nations::colonial_points_from_naval_bases(w.s, nation(0)), 54.0f);

	c.technology.colonial_points[nth<dcon::technology_id>(0)] = 7;
	c.technology.colonial_points[nth<dcon::technology_id>(1)] = -2;
	c.nation.active_technologies.set(nation(0), nth<dcon::technology_id>(0), true);
	c.nation.active_technologies.set(nation(0), nth<dcon::technology_id>(1), true);
	EXPECT_FLOAT_EQ(nations::colonial_points_from_technology(w.s, nation(0)), 5.0f);

	// Ships at 150 of 100 supply: 10; 54 + 10 + 5.
	c.nation.naval_supply_points[nation(0)] = 100;
	c.nation.used_naval_supply_points[nation(0)] = 150;
	c.nation.rank[nation(0)] = 16;
	EXPECT_EQ(nations::max_colonial_points(w.s, nation(0)), 69);
	c.nation.rank[nation(0)] = 0; // unranked passes
	EXPECT_EQ(nations::max_colonial_points(w.s, nation(0)), 69);

	auto const colony = c.create_colonization(nth<dcon::state_definition_id>(3), nation(0));
	c.colonization.points_invested[colony] = 10;
	c.province.is_colonial.set(prov(9), true);
	c.province.building_level.get(prov(9), rail) = 2;
	c.province.is_colonial.set(prov(10), true);
	float const infrastructure =
		w.s.economy_definitions.building_definitions[size_t(economy::province_building_type::railroad)].infrastructure;
	float const expected = 10.0f + (0.2f + 2.0f * infrastructure * 0.3f) + 0.2f;
	EXPECT_FLOAT_EQ(nations::used_colonial_points(w.s, nation(0)), expected);
	EXPECT_EQ(nations::free_colonial_points(w.s, nation(0)), 69 - 10);

	// Past the colonial rank there is no budget, and the upkeep makes the free points negative.
	c.nation.rank[nation(0)] = 17;
	EXPECT_EQ(nations::max_colonial_points(w.s, nation(0)), 0);
	EXPECT_EQ(nations::free_colonial_points(w.s, nation(0)), -10);
}

} // namespace

} // namespace nations_colonial_points_test
