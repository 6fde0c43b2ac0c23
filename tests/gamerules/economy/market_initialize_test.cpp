// The economy's starting values and the unsaved values rebuilt after a load.
#include <gtest/gtest.h>

#include "gamerules/economy/economy.hpp"
#include "gamerules/economy/starting_treasury.hpp"
#include "tests/gamerules/economy/market_world.hpp"

namespace economy_market_initialize_test {

namespace {

using namespace market_test;

// Row i becomes land province i. The expected sizes fit workers counted in blocks of 40000 rounded
// up, times 1.5 and rounded down: 40001 workers make 2 blocks, then 3, so 120000; 80001 make 3,
// then 4.5 cut to 4, so 160000. Without workers a small 0.001 stands in place of zero.
TEST(market_initialize, rgo_size_from_whole_blocks_of_workers) {
	struct row {
		float farmers, slaves, expected;
	} const rows[] = {
		{0.0f, 0.0f, 0.001f},
		{1.0f, 0.0f, 40000.0f},
		{40000.0f, 0.0f, 40000.0f},
		{40001.0f, 0.0f, 120000.0f},
		{80001.0f, 0.0f, 160000.0f},
		{30000.0f, 10001.0f, 120000.0f}, // slaves work the RGO too
	};
	auto ws = make_world();
	auto& c = ws->container;
	// Even rows use farmers and odd rows laborers, so both types are shown to count. The last row
	// adds 30000 laborers to 10001 slaves, and only their sum passes 40000.
	for(int32_t i = 0; i < 6; ++i) {
		if(rows[i].farmers > 0.0f)
			(void)add_pop(*ws, i, i % 2 == 0 ? farmers : laborers, rows[i].farmers);
		if(rows[i].slaves > 0.0f)
			(void)add_pop(*ws, i, slaves, rows[i].slaves);
	}
	(void)add_pop(*ws, 0, clerks, 1e6f); // not an RGO worker
	// Runs after the last pop is added, so the totals include the clerks and province 0 still has
	// to come out at 0.001.
	sum_pop_types(*ws);
	economy::initialize(*ws);
	for(int32_t i = 0; i < 6; ++i)
		EXPECT_EQ(c.province.rgo_size[prov(i)], rows[i].expected) << i;
	// A sea province stays at exactly 0, unlike a land province without workers.
	EXPECT_EQ(c.province.rgo_size[prov(first_sea)], 0.0f);
}

TEST(market_initialize, starting_prices_budgets_savings_and_treasuries) {
	auto ws = make_world();
	auto& c = ws->container;
	// Equal to the pop's size below, so the savings of 1 expected later match 100000 / 100000, and
	// the 55 it starts with must be overwritten.
	ws->defines.zv_needs_scaling_factor = 100000.0f;
	ws->defines.great_nations_count = 8.0f;
	auto const pop = add_pop(*ws, 0, farmers, 100000.0f, 55.0f);
	// From here on, values that differ from the starting ones are planted, so that a reset can be
	// told from a field left alone.
	c.pop.life_needs_satisfaction[pop] = 0.2f;
	c.commodity.current_price[good(wine)] = 3.0f;
	c.commodity.total_production[good(wine)] = 9.0f;
	c.nation.tariffs[nation(1)] = 30;
	c.nation.domestic_investment_spending[nation(1)] = 40;
	c.nation.rank[nation(1)] = 8;
	ws->great_powers = {{sys::date{}, nation(0)}, {sys::date{}, nation(1)}};
	treasury(*ws, nation(2)) = 12.0f;
	auto const f = c.create_factory();
	c.factory.production_scale[f] = 0.3f;

	economy::initialize(*ws);
	EXPECT_EQ(c.commodity.current_price[good(wine)], 8.0f);
	EXPECT_EQ(c.commodity.total_production[good(wine)], 0.0f);
	// One high slot stands for the price history, which has to start at the same price as the good
	// itself.
	EXPECT_EQ(c.commodity.price_record.get(good(wine), dcon::price_record_slot_key::from_index(255)), 8.0f);
	EXPECT_EQ(c.pop.savings[pop], 1.0f);
	EXPECT_EQ(c.pop.life_needs_satisfaction[pop], 1.0f);
	EXPECT_EQ(c.factory.production_scale[f], 1.0f);
	EXPECT_EQ(c.nation.administrative_spending[nation(1)], 50);
	EXPECT_EQ(c.nation.overseas_spending[nation(1)], 25);
	EXPECT_EQ(c.nation.rich_tax[nation(1)], 75);
	EXPECT_EQ(c.nation.tariffs[nation(1)], 30); // left as the scenario gives it
	EXPECT_EQ(c.nation.domestic_investment_spending[nation(1)], 40);
	EXPECT_EQ(c.nation.spending_level[nation(1)], 1.0f);
	EXPECT_EQ(c.nation.demand_satisfaction.get(nation(1), good(iron)), 1.0f);
	// The treasuries come once the great powers are known, not with the rest.
	EXPECT_EQ(treasury(*ws, nation(0)), 0.0f);
	// Pays the nations listed in great_powers. Ranks 1 and 8 lie 140 apart, which is 20 a rank if
	// the steps are even. Nation 2 is not listed, and its 12 has survived initialize as well.
	economy::give_great_powers_starting_treasury(*ws);
	EXPECT_EQ(treasury(*ws, nation(0)), 240.0f); // rank 1 of 8
	EXPECT_EQ(treasury(*ws, nation(1)), 100.0f); // rank 8
	EXPECT_EQ(treasury(*ws, nation(2)), 12.0f);  // no great power
	EXPECT_EQ(c.nation.effective_prices.get(nation(0), good(wine)), 8.0f);
}

TEST(market_initialize, needs_weights_only_for_needed_available_goods) {
	auto ws = make_world();
	auto& c = ws->container;
	c.pop_type.life_needs.get(pop_type(farmers), good(grain)) = 1.0f;
	c.pop_type.luxury_needs.get(pop_type(clerks), good(cloth)) = 1.0f; // locked
	c.pop_type.everyday_needs.get(pop_type(slaves), good(wine)) = 1.0f; // slaves only
	// Factory type 0 unlocks cloth. Only nation 1 gets it, so the same luxury need gives weight 1
	// there and 0 in nation 0.
	c.nation.active_building.set(nation(1), nth<dcon::factory_type_id>(0), true);
	economy::initialize(*ws);
	EXPECT_EQ(c.nation.life_needs_weights.get(nation(0), good(grain)), 1.0f);
	EXPECT_EQ(c.nation.luxury_needs_weights.get(nation(0), good(cloth)), 0.0f);
	EXPECT_EQ(c.nation.luxury_needs_weights.get(nation(1), good(cloth)), 1.0f);
	EXPECT_EQ(c.nation.everyday_needs_weights.get(nation(0), good(wine)), 0.0f);
	// No pop type needs iron, so its weight is 0 although nothing locks it.
	EXPECT_EQ(c.nation.life_needs_weights.get(nation(0), good(iron)), 0.0f);
}

TEST(market_initialize, regeneration_rebuilds_lists_bits_and_key_factories) {
	auto ws = make_world();
	auto& c = ws->container;
	// Cloth already has factory type 0 as its key factory, so this type competes with it and has
	// to win as the later one.
	auto const later = c.create_factory_type();
	c.factory_type.output[later] = good(cloth);
	auto const wine_press = c.create_factory_type();
	c.factory_type.output[wine_press] = good(wine);
	c.pop_type.everyday_needs.get(pop_type(farmers), good(iron)) = 0.5f;
	c.pop_type.luxury_needs.get(pop_type(slaves), good(wine)) = 1.0f;
	c.commodity.is_life_need.set(good(wine), true); // a bit is only ever added
	ws->culture_definitions.rgo_workers.clear();
	// No factory type makes grain, so this stale link must be cleared, not just left unwritten.
	c.commodity.key_factory[good(grain)] = nth<dcon::factory_type_id>(0);

	// The second pass shows that a repeat changes nothing: the worker list, for one, must not grow
	// to four entries.
	for(int32_t pass = 0; pass < 2; ++pass) {
		economy::regenerate_unsaved_values(*ws);
		EXPECT_EQ(ws->culture_definitions.rgo_workers, (std::vector{pop_type(farmers), pop_type(laborers)}));
		EXPECT_TRUE(c.commodity.is_everyday_need.get(good(iron)));
		// Wine is a luxury for slaves only, and their needs set no bit.
		EXPECT_FALSE(c.commodity.is_luxury_need.get(good(wine)));
		EXPECT_TRUE(c.commodity.is_life_need.get(good(wine)));
		EXPECT_EQ(c.commodity.key_factory[good(cloth)], later); // the last type with that output
		EXPECT_EQ(c.commodity.key_factory[good(wine)], wine_press);
		EXPECT_FALSE(c.commodity.key_factory[good(grain)]);
		EXPECT_EQ(c.commodity.demand_by_category.key_count(), 8u);
		EXPECT_EQ(c.nation.life_needs_costs.key_count(), c.pop_type_size());
		EXPECT_EQ(c.province.rgo_actual_production_per_good.key_count(), c.commodity_size());
	}
}

} // namespace

} // namespace economy_market_initialize_test
