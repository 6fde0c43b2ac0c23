// Effective prices, market clearing, the world pool and world prices, by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "gamerules/economy/economy.hpp"
#include "tests/gamerules/economy/market_world.hpp"

namespace economy_market_prices_test {

namespace {

using namespace market_test;
using nmod = sys::national_mod_offsets;

TEST(market_prices, fast_sqrt_lies_just_below_whole_roots) {
	EXPECT_EQ(economy::fast_sqrt(0.0f), 0.0f);
	for(float x : {1.0f, 4.0f, 9.0f, 16.0f, 2.0f, 0.25f, 1e6f}) {
		float const r = economy::fast_sqrt(x);
		EXPECT_NEAR(r, std::sqrt(x), std::sqrt(x) * 1e-5f) << x;
	}
	// A factory upgrade adds 1 + half the root: perfect squares land just below the whole number.
	auto upgraded = [](float level) { return int32_t(level + 1.0f + 0.5f * economy::fast_sqrt(level)); };
	EXPECT_EQ(upgraded(1.0f), 2);
	EXPECT_EQ(upgraded(4.0f), 5);
	EXPECT_EQ(upgraded(9.0f), 11);
	EXPECT_EQ(upgraded(16.0f), 18);
}

// Nation 1 buys grain (world price 2) in the sphere of nation 0. P = 1.5 from tariffs 50 at full
// tariff efficiency, 1 with no tariffs, 0.5 with an import cost of -0.5.
TEST(market_prices, effective_price_follows_the_buying_order) {
	struct row {
		float multiplier, own, leader, stock, world, demand, expected;
	} const rows[] = {
		{1.5f, 10.0f, 0.0f, 0.0f, 0.0f, 5.0f, 2.0f},  // the home market covers the demand
		{1.5f, 2.0f, 0.0f, 0.0f, 6.0f, 4.0f, 2.5f},   // 2 x ((1 - 2/4) x 1.5 + 2/4)
		{1.5f, 1.0f, 0.0f, 0.0f, 3.0f, 8.0f, 2.75f},  // short: 2 x ((1 - 1/4) x 1.5 + 1/4)
		{1.5f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 3.0f},   // nothing offered: 2 x 1.5
		{1.5f, 1.0f, 3.0f, 1.0f, 0.0f, 5.0f, 2.0f},   // leader's pool and drawn stock count as home
		{1.5f, 1.0f, 3.0f, 1.0f, 5.0f, 10.0f, 2.5f},  // 2 x ((1 - 5/10) x 1.5 + 5/10)
		{1.0f, 0.0f, 0.0f, 0.0f, 8.0f, 4.0f, 2.0f},   // P exactly 1: domestic first, at the world price
		{0.5f, 0.0f, 0.0f, 0.0f, 10.0f, 4.0f, 1.0f},  // the world covers the demand: 2 x 0.5
		{0.5f, 4.0f, 0.0f, 0.0f, 2.0f, 4.0f, 1.5f},   // 2 x (2/4 x 0.5 + 1 - 2/4)
		{0.5f, 3.0f, 0.0f, 0.0f, 1.0f, 8.0f, 1.75f},  // short: 2 x (1/4 x 0.5 + 1 - 1/4)
		{0.5f, 0.0f, 0.0f, 0.0f, 0.0f, 4.0f, 2.0f},   // nothing offered: the world price
		{0.5f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f},   // no demand: the world covers it
	};
	for(auto const& r : rows) {
		auto ws = make_world();
		auto& c = ws->container;
		auto const buyer = nation(1);
		c.nation.in_sphere_of[buyer] = nation(0);
		c.nation.administrative_efficiency[buyer] = 1.0f;
		c.nation.tariffs[buyer] = r.multiplier > 1.0f ? int8_t(50) : int8_t(0);
		national(*ws, buyer, nmod::import_cost) = r.multiplier < 1.0f ? -0.5f : 0.0f;
		ASSERT_FLOAT_EQ(economy::import_price_multiplier(*ws, buyer), r.multiplier);
		c.nation.domestic_market_pool.get(buyer, good(grain)) = r.own;
		c.nation.domestic_market_pool.get(nation(0), good(grain)) = r.leader;
		c.nation.stockpiles.get(buyer, good(grain)) = r.stock;
		c.nation.drawing_on_stockpiles.set(buyer, good(grain), true);
		c.commodity.global_market_pool[good(grain)] = r.world;
		c.nation.real_demand.get(buyer, good(grain)) = r.demand;
		economy::update_effective_prices(*ws, buyer);
		EXPECT_FLOAT_EQ(c.nation.effective_prices.get(buyer, good(grain)), r.expected)
			<< "P " << r.multiplier << " own " << r.own << " world " << r.world << " demand " << r.demand;
	}
}

TEST(market_prices, tariff_rate_and_sphere_share) {
	auto ws = make_world();
	auto& c = ws->container;
	auto const n = nation(1);
	ws->defines.base_tariff_efficiency = 0.2f;
	c.nation.administrative_efficiency[n] = 0.3f;
	c.nation.tariffs[n] = -40;
	EXPECT_FLOAT_EQ(economy::effective_tariff_rate(*ws, n), -0.4f * 0.5f); // negative tariffs subsidise imports

	ws->defines.civ_base_share_factor = 0.75f;
	ws->defines.second_rank_base_share_factor = 0.5f;
	ws->defines.unciv_base_share_factor = 1.0f;
	ws->defines.colonial_rank = 16.0f;
	c.nation.rank[n] = 20;
	EXPECT_FLOAT_EQ(economy::sphere_leader_share(*ws, nation(0), n), 0.75f); // no investment at all
	auto const mine = c.create_unilateral_relationship(n, nation(0));
	auto const other = c.create_unilateral_relationship(n, nation(2));
	c.unilateral_relationship.foreign_investment[mine] = 30.0f;
	c.unilateral_relationship.foreign_investment[other] = 10.0f;
	EXPECT_FLOAT_EQ(economy::sphere_leader_share(*ws, nation(0), n), 0.25f * 0.75f + 0.75f);
	c.nation.rank[n] = 16; // a secondary power
	EXPECT_FLOAT_EQ(economy::sphere_leader_share(*ws, nation(0), n), 0.5f * 0.75f + 0.5f);
	c.nation.is_civilized.set(n, false);
	EXPECT_FLOAT_EQ(economy::sphere_leader_share(*ws, nation(0), n), 1.0f);
}

TEST(market_prices, clearing_takes_from_the_pools_in_the_tariff_order) {
	struct row {
		float multiplier;
		bool drawing;
		float satisfaction;
		float own, leader, stock, world, imports;
	} const rows[] = {
		// Demand 10 against own 4, leader 3, stock 2, world 5.
		{1.5f, true, 0.725f, 0.0f, 0.0f, 0.0f, 4.0f, 1.0f},  // home first: 1 left for the world
		{0.5f, true, 0.725f, 0.0f, 2.0f, 2.0f, 0.0f, 5.0f},  // world first, then own and leader
		{1.5f, false, 0.675f, 0.0f, 0.0f, 2.0f, 2.0f, 3.0f},  // the stockpile is not for sale
	};
	for(auto const& r : rows) {
		auto ws = make_world();
		auto& c = ws->container;
		ws->defines.bramo_sat_delay_factor = 0.75f;
		auto const buyer = nation(1);
		c.nation.in_sphere_of[buyer] = nation(0);
		c.nation.domestic_market_pool.get(buyer, good(iron)) = 4.0f;
		c.nation.domestic_market_pool.get(nation(0), good(iron)) = 3.0f;
		c.nation.stockpiles.get(buyer, good(iron)) = 2.0f;
		c.nation.drawing_on_stockpiles.set(buyer, good(iron), r.drawing);
		c.commodity.global_market_pool[good(iron)] = 5.0f;
		c.nation.real_demand.get(buyer, good(iron)) = 10.0f;
		c.nation.demand_satisfaction.get(buyer, good(iron)) = 0.5f;
		economy::clear_national_market(*ws, buyer, r.multiplier);
		// Offered 14 (12 without the stock) of 10 wanted: 0.25 x 1.4 + 0.75 x 0.5 (0.25 x 1.2 + ...).
		EXPECT_FLOAT_EQ(c.nation.demand_satisfaction.get(buyer, good(iron)), r.satisfaction);
		EXPECT_FLOAT_EQ(c.nation.domestic_market_pool.get(buyer, good(iron)), r.own);
		EXPECT_FLOAT_EQ(c.nation.domestic_market_pool.get(nation(0), good(iron)), r.leader);
		EXPECT_FLOAT_EQ(c.nation.stockpiles.get(buyer, good(iron)), r.stock);
		EXPECT_FLOAT_EQ(c.commodity.global_market_pool[good(iron)], r.world);
		EXPECT_FLOAT_EQ(c.nation.imports.get(buyer, good(iron)), r.imports);
	}
}

TEST(market_prices, satisfaction_without_demand_is_the_amount_offered) {
	auto ws = make_world();
	auto& c = ws->container;
	ws->defines.bramo_sat_delay_factor = 0.75f;
	auto const n = nation(0);
	c.commodity.global_market_pool[good(grain)] = 0.5f;
	c.commodity.global_market_pool[good(iron)] = 14.0f;
	economy::clear_national_market(*ws, n, 1.0f);
	EXPECT_FLOAT_EQ(c.nation.demand_satisfaction.get(n, good(grain)), 0.125f);
	EXPECT_FLOAT_EQ(c.nation.demand_satisfaction.get(n, good(iron)), 1.0f);
	EXPECT_FLOAT_EQ(c.nation.demand_satisfaction.get(n, good(wine)), 0.0f); // nothing offered, nothing wanted
}

// Partial sums by slot index mod 4, combined as (1 + 0) + (3 + 2): with these pools a running sum
// would keep a 1 that this order rounds away.
TEST(market_prices, world_pool_sums_in_four_lanes) {
	auto ws = make_world();
	auto& c = ws->container;
	(void)c.create_nation();
	(void)c.create_nation();
	dcon::size_all_arrays(*ws);
	float const pools[5] = {1.0f, 1e8f, 1.0f, -1e8f, 1.0f};
	for(int32_t i = 0; i < 5; ++i)
		c.nation.domestic_market_pool.get(nation(i), good(wine)) = pools[i];
	c.commodity.global_market_pool[good(wine)] = 6.0f;
	economy::update_global_market_pool(*ws, good(wine));
	EXPECT_EQ(c.commodity.global_market_pool[good(wine)], 3.0f);
	for(int32_t i = 0; i < 5; ++i)
		EXPECT_EQ(c.nation.domestic_market_pool.get(nation(i), good(wine)), 0.0f);
	economy::update_global_market_pool(*ws, good(wine)); // nothing offered: the pool halves
	EXPECT_EQ(c.commodity.global_market_pool[good(wine)], 1.5f);
}

TEST(market_prices, price_moves_a_cent_toward_its_target) {
	struct row {
		float cost, price, demand, fresh, previous_production, world, expected;
	} const rows[] = {
		{2.0f, 2.0f, 0.0f, 4.0f, 3.0f, 1.0f, 1.99f},    // target 2 x sqrt(1/4) = 1
		{2.0f, 2.005f, 4.0f, 0.0f, 3.0f, 1.0f, 2.005f}, // within a cent of 2: stays
		{2.0f, 2.0f, 16.0f, 0.0f, 0.5f, 0.5f, 2.01f},   // target 2 x sqrt(16 / 1) = 8
		{2.0f, 0.4f, 0.0f, 0.0f, 100.0f, 0.0f, 0.4f},   // held at cost / 5
		{2.0f, 10.0f, 1e6f, 0.0f, 0.0f, 0.0f, 10.0f},   // held at cost x 5
		{0.0f, 0.0f, 5.0f, 5.0f, 0.0f, 0.0f, 0.0f},     // a good without cost stays at 0
	};
	for(auto const& r : rows) {
		auto ws = make_world();
		auto& c = ws->container;
		auto const k = good(wine);
		c.commodity.cost[k] = r.cost;
		c.commodity.current_price[k] = r.price;
		c.commodity.total_production[k] = r.previous_production;
		c.commodity.global_market_pool[k] = r.world;
		c.nation.real_demand.get(nation(0), k) = r.demand * 0.75f;
		c.nation.real_demand.get(nation(1), k) = r.demand * 0.25f;
		c.nation.demand_satisfaction.get(nation(0), k) = 0.5f;
		c.nation.demand_satisfaction.get(nation(1), k) = 1.0f;
		c.nation.domestic_market_pool.get(nation(1), k) = r.fresh;
		economy::update_commodity_price(*ws, k);
		EXPECT_FLOAT_EQ(c.commodity.current_price[k], r.expected) << r.cost << " " << r.price << " " << r.demand;
		EXPECT_FLOAT_EQ(c.commodity.total_real_demand[k], r.demand);
		EXPECT_FLOAT_EQ(c.commodity.total_consumption[k], r.demand * 0.75f * 0.5f + r.demand * 0.25f);
		EXPECT_FLOAT_EQ(c.commodity.total_production[k], r.fresh);
	}
}

TEST(market_prices, money_gets_no_price_update_and_deleted_nations_do_not_count) {
	auto ws = make_world();
	auto& c = ws->container;
	c.commodity.current_price[good(money)] = 1.0f;
	c.nation.real_demand.get(nation(0), good(money)) = 100.0f;
	economy::update_commodity_price(*ws, good(money));
	EXPECT_EQ(c.commodity.current_price[good(money)], 1.0f);
	EXPECT_EQ(c.commodity.total_real_demand[good(money)], 0.0f);

	c.nation.real_demand.get(nation(2), good(grain)) = 7.0f;
	c.nation.real_demand.get(nation(1), good(grain)) = 1.0f;
	c.delete_nation(nation(2));
	c.nation.real_demand.get(nation(2), good(grain)) = 7.0f; // a stale value in a free slot
	economy::update_commodity_price(*ws, good(grain));
	EXPECT_EQ(c.commodity.total_real_demand[good(grain)], 1.0f);
}

TEST(market_prices, economy_dump_appends_one_line_per_day) {
	auto ws = make_world();
	auto& c = ws->container;
	c.commodity.current_price[good(grain)] = 2.5f;
	c.commodity.total_real_demand[good(grain)] = 3.0f;
	c.commodity.total_production[good(grain)] = 4.0f;
	c.commodity.demand_by_category.get(good(grain), dcon::demand_category_key::from_index(0)) = 1.5f;
	c.commodity.demand_by_category.get(good(iron), dcon::demand_category_key::from_index(0)) = 0.5f;
	float totals[economy::demand_category_count] = {};
	economy::append_economy_dump(*ws, good(grain), totals);
	economy::append_economy_dump(*ws, good(iron), totals);
	EXPECT_EQ(ws->console_cheats.prices_dump_text, "2.500000,4.000000,");
	EXPECT_EQ(ws->console_cheats.demand_dump_text, "3.000000,0.000000,");
	EXPECT_EQ(ws->console_cheats.supply_dump_text, "4.000000,0.000000,");
	EXPECT_EQ(totals[0], 2.0f);
}

} // namespace

} // namespace economy_market_prices_test
