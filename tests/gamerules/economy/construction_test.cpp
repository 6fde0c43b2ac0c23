// Constructions: their time factors, the daily demand of government and pop projects, the hand-out
// of bought goods in its fixed order, progress, and completion into regiments, ships, building
// levels and factories, with factory upgrades and the factories effects create.
#include <gtest/gtest.h>
#include <memory>

#include "gamerules/economy/budget.hpp"
#include "gamerules/notifications/notifications.hpp"
#include "tests/gamerules/economy/budget_fixture.hpp"

#include <vector>

namespace economy_construction_test {

namespace {

using namespace budget_test;
using nmod = sys::national_mod_offsets;
using building_type = economy::province_building_type;

TEST(ConstructionTime, FactorsFallFromTheFirstDay) {
	struct time_case {
		uint32_t day;
		float units;     // 11.25 / (sqrt(0.01 D + 2) + 7.5) + 0.5
		float factories; // 2.25 / (sqrt(0.01 D + 2) + 15) + 0.75
	};
	time_case const cases[] = {
		{1, 1.761531f, 0.887044f},
		{9800, 1.142857f, 0.84f}, // sqrt(100) = 10
		{36500, 0.922022f, 0.815872f},
	};
	for(auto const& t : cases) {
		auto ws = make_world();
		ws->current_date = sys::date(t.day);
		EXPECT_NEAR(economy::build_time_factor(*ws), t.units, 1e-5f) << t.day;
		EXPECT_NEAR(economy::factory_build_time_factor(*ws), t.factories, 1e-5f) << t.day;
	}
}

// Constructions of every kind for nation 0 (administrative efficiency 0.5, factory cost +0.2,
// factory owner cost 0.05): two infantry from pops of province 1, one from occupied province 3,
// two frigates in province 0, a fort in province 2, a fort in occupied province 3, a railroad pop
// project in province 5, a government steel mill in state 0, a government upgrade of a tank plant
// in state 1, a pop-project shipyard in state 0 and a pop-project upgrade of a steel mill in state 1.
struct construction_world {
	std::unique_ptr<sys::state> ws = make_world();
	dcon::province_land_construction_id infantry_a;
	dcon::province_land_construction_id infantry_b;
	dcon::province_land_construction_id infantry_occupied;
	dcon::province_naval_construction_id frigate_a;
	dcon::province_naval_construction_id frigate_b;
	dcon::province_building_construction_id fort;
	dcon::province_building_construction_id fort_occupied;
	dcon::province_building_construction_id railroad;
	dcon::state_building_construction_id mill;
	dcon::state_building_construction_id plant_upgrade;
	dcon::state_building_construction_id yard;
	dcon::state_building_construction_id mill_upgrade;
	dcon::pop_id soldiers_1;

	construction_world() {
		auto& c = ws->container;
		auto const n = nation(0);
		c.nation.administrative_efficiency[n] = 0.5f;
		national(*ws, n, nmod::factory_cost) = 0.2f;
		national(*ws, n, nmod::factory_owner_cost) = 0.05f;
		c.province_control_set_nation(prov(3), nation(1));
		auto& defs = ws->economy_definitions.building_definitions;
		defs[size_t(building_type::fort)].cost = goods_set({{steel, 20.0f}});
		defs[size_t(building_type::fort)].time = 40;
		defs[size_t(building_type::railroad)].cost = goods_set({{grain, 8.0f}});
		defs[size_t(building_type::railroad)].time = 16;

		soldiers_1 = add_pop(*ws, 1, soldiers, 3000.0f);
		auto const farmers_1 = add_pop(*ws, 1, farmers, 3000.0f);
		auto const soldiers_3 = add_pop(*ws, 3, soldiers, 3000.0f);
		infantry_a = land(soldiers_1); // the first pop of province 1
		infantry_b = land(farmers_1);
		infantry_occupied = land(soldiers_3);
		frigate_a = naval(0);
		frigate_b = naval(0);
		fort = province_building(2, building_type::fort, false);
		fort_occupied = province_building(3, building_type::fort, false);
		railroad = province_building(5, building_type::railroad, true);
		mill = state_building(0, steel_mill, false, false);
		plant_upgrade = state_building(1, tank_plant, false, true);
		yard = state_building(0, shipyard, true, false);
		mill_upgrade = state_building(1, steel_mill, true, true);
	}
	dcon::province_land_construction_id land(dcon::pop_id pop) {
		auto& c = ws->container;
		auto const lc = c.create_province_land_construction(pop, nation(0));
		c.province_land_construction.type[lc] = unit(infantry);
		return lc;
	}
	dcon::province_naval_construction_id naval(int32_t p) {
		auto& c = ws->container;
		auto const nc = c.create_province_naval_construction(prov(p), nation(0));
		c.province_naval_construction.type[nc] = unit(frigate);
		return nc;
	}
	dcon::province_building_construction_id province_building(int32_t p, building_type type, bool pop_project) {
		auto& c = ws->container;
		auto const bc = c.create_province_building_construction(prov(p), nation(0));
		c.province_building_construction.type[bc] = uint8_t(type);
		c.province_building_construction.is_pop_project.set(bc, pop_project);
		return bc;
	}
	dcon::state_building_construction_id state_building(int32_t s, int32_t type, bool pop_project, bool upgrade) {
		auto& c = ws->container;
		auto const sc = c.create_state_building_construction(state(s), nation(0));
		c.state_building_construction.type[sc] = factory_type(type);
		c.state_building_construction.is_pop_project.set(sc, pop_project);
		c.state_building_construction.is_upgrade.set(sc, upgrade);
		return sc;
	}
	float government(int32_t g) const {
		return ws->container.nation.construction_demand.get(nation(0), good(g));
	}
	float pops(int32_t g) const {
		return ws->container.nation.private_construction_demand.get(nation(0), good(g));
	}
};

TEST(ConstructionDemand, MissingGoodsOverTheirTime) {
	construction_world w;
	auto& c = w.ws->container;
	// The first infantry has all its grain (15 = 1.5 × 10): it only wants steel.
	c.province_land_construction.purchased_goods[w.infantry_a].commodity_amounts[0] = 15.0f;
	c.nation.construction_demand.get(nation(1), good(steel)) = 99.0f; // yesterday's value is replaced
	economy::populate_construction_demand(*w.ws);
	economy::populate_private_construction_demand(*w.ws);

	float const fu = economy::build_time_factor(*w.ws);
	float const ff = economy::factory_build_time_factor(*w.ws);
	float const a = 1.5f;
	float const c_factory = 1.2f;
	// Grain: the second infantry (the occupied one adds nothing).
	EXPECT_NEAR(w.government(grain), a * 10.0f / (fu * 20.0f), 1e-5f);
	// Steel: two infantry, the first frigate only, the fort in the controlled province, the mill,
	// and the upgrade over half the factory time.
	float const steel_wanted = 2 * (a * 4.0f / (fu * 20.0f)) + a * 30.0f / (fu * 60.0f) + a * 20.0f / (fu * 40.0f) +
		c_factory * a * 100.0f / (ff * 100.0f) + c_factory * a * 10.0f / (ff * 10.0f * 0.5f);
	EXPECT_NEAR(w.government(steel), steel_wanted, 1e-4f);
	EXPECT_FLOAT_EQ(c.nation.construction_demand.get(nation(1), good(steel)), 0.0f);
	// Pop projects: the railroad without the administration factor; the shipyard at owner cost 0.1
	// (0.05 is raised to the floor) and the upgrade over a tenth of the factory time.
	float const o = 0.1f;
	EXPECT_NEAR(w.pops(grain), 8.0f / (fu * 16.0f) + o * c_factory * 10.0f / (ff * 50.0f), 1e-5f);
	EXPECT_NEAR(w.pops(steel), o * c_factory * 50.0f / (ff * 50.0f) + o * c_factory * 100.0f / (ff * 100.0f * 0.1f), 1e-5f);
}

TEST(ConstructionDemand, ABuildTimeOfZeroCountsAsOneDay) {
	construction_world w;
	w.ws->military_definitions.unit_definitions[infantry].build_time = 0;
	w.ws->economy_definitions.building_definitions[size_t(building_type::railroad)].time = -5;
	economy::populate_construction_demand(*w.ws);
	economy::populate_private_construction_demand(*w.ws);
	float const fu = economy::build_time_factor(*w.ws);
	float const ff = economy::factory_build_time_factor(*w.ws);
	EXPECT_NEAR(w.government(grain), 2 * (1.5f * 10.0f / fu), 1e-4f);
	EXPECT_NEAR(w.pops(grain), 8.0f / fu + 0.1f * 1.2f * 10.0f / (ff * 50.0f), 1e-4f);
}

// The day's settlements walk only the provinces whose pops hold a land construction: here 1 and 3.
TEST(ConstructionPurchases, LandConstructionProvincesAreThoseOfTheirPops) {
	construction_world w;
	std::vector<uint8_t> marks;
	economy::find_land_construction_provinces(*w.ws, marks);
	ASSERT_EQ(marks.size(), w.ws->container.province_size());
	for(size_t p = 0; p < marks.size(); ++p)
		EXPECT_EQ(marks[p], p == 1 || p == 3 ? 1 : 0) << "province " << p;
}

// The same hand-out whether every province's pops are walked or only the marked provinces'.
TEST(ConstructionPurchases, BoughtGoodsGoOutInOrderUntilGone) {
	for(bool const marked : { false, true }) {
		SCOPED_TRACE(marked ? "marked provinces" : "every province");
		construction_world w;
		auto& c = w.ws->container;
		auto const n = nation(0);
		c.nation.construction_spending[n] = 50;
		c.nation.spending_level[n] = 0.8f;
		c.nation.private_investment_effective_fraction[n] = 0.5f;
		c.nation.demand_satisfaction.get(n, good(steel)) = 0.02f;
		c.nation.demand_satisfaction.get(n, good(grain)) = 1.0f;
		c.nation.effective_prices.get(n, good(steel)) = 3.0f;
		c.nation.effective_prices.get(n, good(grain)) = 2.0f;
		c.nation.construction_demand.get(n, good(steel)) = 100.0f;
		c.nation.construction_demand.get(n, good(grain)) = 10.0f;
		c.nation.private_construction_demand.get(n, good(steel)) = 400.0f;
		treasury(*w.ws, n) = 0.0f;

		std::vector<uint8_t> marks;
		if(marked) {
			economy::find_land_construction_provinces(*w.ws, marks);
			economy::buy_construction_goods(*w.ws, n, marks);
		} else {
			economy::buy_construction_goods(*w.ws, n);
		}

		// Refund of the unsupplied construction goods: 100 × 0.4 × 0.98 × 3.
		EXPECT_NEAR(treasury(*w.ws, n), 117.6f, 1e-3f);
		float const fu = economy::build_time_factor(*w.ws);
		float const ff = economy::factory_build_time_factor(*w.ws);
		auto bought = [&](auto const& set, int32_t slot) { return set.commodity_amounts[slot]; };
		// Government steel bought: 0.02 × 0.4 × 100 = 0.8, handed out in order: the first frigate of
		// province 0, the infantry of province 1's first pop (the soldiers), the fort, then the mill takes
		// what is left and the upgrade after it nothing.
		float const frigate_take = 30.0f / (fu * 60.0f);
		float const infantry_take = 4.0f / (fu * 20.0f);
		float const fort_take = 20.0f / (fu * 40.0f);
		EXPECT_NEAR(bought(c.province_naval_construction.purchased_goods[w.frigate_a], 0), frigate_take, 1e-6f);
		EXPECT_FLOAT_EQ(bought(c.province_naval_construction.purchased_goods[w.frigate_b], 0), 0.0f);
		EXPECT_NEAR(bought(c.province_land_construction.purchased_goods[w.infantry_a], 1), infantry_take, 1e-6f);
		EXPECT_NEAR(bought(c.province_land_construction.purchased_goods[w.infantry_a], 0), 10.0f / (fu * 20.0f), 1e-6f);
		EXPECT_FLOAT_EQ(bought(c.province_land_construction.purchased_goods[w.infantry_b], 1), 0.0f);
		EXPECT_FLOAT_EQ(bought(c.province_land_construction.purchased_goods[w.infantry_occupied], 1), 0.0f);
		EXPECT_NEAR(bought(c.province_building_construction.purchased_goods[w.fort], 0), fort_take, 1e-6f);
		EXPECT_FLOAT_EQ(bought(c.province_building_construction.purchased_goods[w.fort_occupied], 0), 0.0f);
		EXPECT_NEAR(bought(c.state_building_construction.purchased_goods[w.mill], 0),
			0.8f - frigate_take - infantry_take - fort_take, 1e-5f);
		EXPECT_FLOAT_EQ(bought(c.state_building_construction.purchased_goods[w.plant_upgrade], 0), 0.0f);
		// Pop projects buy from the private goods: 0.02 × 0.5 × 400 = 4 steel. The shipyard takes 50 / (Ff
		// × 50); the mill upgrade takes the rest (its full share would be 100 / (Ff × 10)).
		float const yard_take = 50.0f / (ff * 50.0f);
		EXPECT_NEAR(bought(c.state_building_construction.purchased_goods[w.yard], 0), yard_take, 1e-6f);
		EXPECT_NEAR(bought(c.state_building_construction.purchased_goods[w.mill_upgrade], 0), 4.0f - yard_take, 1e-5f);
		EXPECT_NEAR(c.nation.private_construction_demand.get(n, good(steel)), 0.0f, 1e-5f);
	}
}

// A factory construction: all bought goods over the whole scaled cost, not capped per good.
TEST(ConstructionProgress, FactoryConstructionsSumTheirGoods) {
	construction_world w;
	auto& c = w.ws->container;
	c.factory_type.construction_costs[factory_type(steel_mill)] = goods_set({{steel, 10.0f}, {grain, 5.0f}});
	c.factory_type.construction_costs[factory_type(shipyard)] = goods_set({{steel, 10.0f}});
	c.factory_type.construction_costs[factory_type(tank_plant)] = goods_set({});
	auto& mill = c.state_building_construction.purchased_goods[w.mill];
	mill.commodity_amounts[0] = 30.0f; // more steel than needed, no grain
	// Government: (1 + 0.2) x (2 - 0.5) = 1.8 on 15 goods.
	EXPECT_FLOAT_EQ(economy::state_building_construction_progress(*w.ws, w.mill), 30.0f / 27.0f);
	// A pop project: the owner cost 0.05 counts as 0.1, so 1.2 x 0.1 on 10 goods.
	c.state_building_construction.purchased_goods[w.yard].commodity_amounts[0] = 0.6f;
	EXPECT_FLOAT_EQ(economy::state_building_construction_progress(*w.ws, w.yard), 0.6f / 1.2f);
	national(*w.ws, nation(0), nmod::factory_owner_cost) = -0.3f;
	EXPECT_FLOAT_EQ(economy::state_building_construction_progress(*w.ws, w.yard), 0.6f / 1.2f);
	// Nothing to buy: no progress, whatever was bought.
	c.state_building_construction.purchased_goods[w.plant_upgrade].commodity_amounts[0] = 5.0f;
	EXPECT_EQ(economy::state_building_construction_progress(*w.ws, w.plant_upgrade), 0.0f);
	c.state_building_construction.type[w.mill] = dcon::factory_type_id{};
	EXPECT_EQ(economy::state_building_construction_progress(*w.ws, w.mill), 0.0f);
}

TEST(ConstructionProgress, PurchasedShareOfTheScaledCost) {
	construction_world w;
	auto& c = w.ws->container;
	c.province_building_construction.purchased_goods[w.fort].commodity_amounts[0] = 10.0f;
	c.province_building_construction.purchased_goods[w.railroad].commodity_amounts[0] = 4.0f;
	auto const fort = economy::province_building_construction_progress(*w.ws, prov(2), building_type::fort);
	EXPECT_TRUE(fort.found);
	EXPECT_FLOAT_EQ(fort.progress, 10.0f / 30.0f);
	auto const rail = economy::province_building_construction_progress(*w.ws, prov(5), building_type::railroad);
	EXPECT_FLOAT_EQ(rail.progress, 0.5f); // a pop project: no administration factor
	auto const none = economy::province_building_construction_progress(*w.ws, prov(2), building_type::railroad);
	EXPECT_FALSE(none.found);
	EXPECT_FLOAT_EQ(none.progress, 0.0f);
	// More than enough grain counts only up to its share.
	c.province_land_construction.purchased_goods[w.infantry_a].commodity_amounts[0] = 40.0f;
	EXPECT_FLOAT_EQ(economy::province_land_construction_progress(*w.ws, w.infantry_a), 15.0f / 21.0f);
	c.province_naval_construction.purchased_goods[w.frigate_a].commodity_amounts[0] = 9.0f;
	EXPECT_FLOAT_EQ(economy::province_naval_construction_progress(*w.ws, w.frigate_a), 9.0f / 45.0f);
}

} // namespace

} // namespace economy_construction_test
