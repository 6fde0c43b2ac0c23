// Whole economy days on the small market: the same bytes at any worker count, prices within their
// bounds and steps, no stored NaN on empty markets, free goods and empty nations, and the rank order.
#include <gtest/gtest.h>
#include <memory>

#include <bit>
#include <cmath>
#include <vector>

#include "gamerules/economy/economy.hpp"
#include "platform/parallel.hpp"
#include "tests/gamerules/economy/market_world.hpp"

namespace economy_day_test {

namespace {

using namespace market_test;

// Needs per person of each pop type: life grain, everyday cloth and wine, luxury wine and cloth.
void set_needs(sys::state& ws, int32_t type, float grain_life, float cloth_everyday, float wine_everyday, float luxury) {
	auto& c = ws.container;
	auto const t = pop_type(type);
	c.pop_type.life_needs.get(t, good(grain)) = grain_life;
	c.pop_type.life_needs.get(t, good(iron)) = 0.1f * grain_life;
	c.pop_type.everyday_needs.get(t, good(cloth)) = cloth_everyday;
	c.pop_type.everyday_needs.get(t, good(wine)) = wine_everyday;
	c.pop_type.luxury_needs.get(t, good(wine)) = luxury;
	c.pop_type.luxury_needs.get(t, good(cloth)) = luxury;
}

// Every province holds farmers or laborers, craftsmen, clerks, capitalists, aristocrats, artisans
// and bureaucrats; nation 1 has a cloth mill (grain and iron in) and both make wine by artisans
// (from grain). Nation 0 is in nation 1's sphere.
std::unique_ptr<sys::state> make_market() {
	auto ws = make_world();
	auto& c = ws->container;
	set_needs(*ws, farmers, 1.0f, 0.2f, 0.0f, 0.1f);
	set_needs(*ws, laborers, 1.0f, 0.2f, 0.0f, 0.1f);
	set_needs(*ws, craftsmen, 1.0f, 0.5f, 0.2f, 0.1f);
	set_needs(*ws, clerks, 1.2f, 0.3f, 0.5f, 0.3f);
	set_needs(*ws, capitalists, 2.0f, 1.0f, 1.0f, 2.0f);
	set_needs(*ws, aristocrats, 2.0f, 1.0f, 1.0f, 2.0f);
	set_needs(*ws, artisans, 1.0f, 0.3f, 0.3f, 0.2f);
	set_needs(*ws, bureaucrats, 1.2f, 0.3f, 0.5f, 0.3f);
	c.pop_type.life_needs_income_type[pop_type(clerks)] = 3;

	c.commodity.artisan_output_amount[good(wine)] = 1.0f;
	c.commodity.artisan_inputs[good(wine)].commodity_type[0] = uint8_t(good(grain).value);
	c.commodity.artisan_inputs[good(wine)].commodity_amounts[0] = 0.5f;
	auto const mill = nth<dcon::factory_type_id>(0);
	c.factory_type.inputs[mill].commodity_type[0] = uint8_t(good(grain).value);
	c.factory_type.inputs[mill].commodity_amounts[0] = 1.0f;
	c.factory_type.inputs[mill].commodity_type[1] = uint8_t(good(iron).value);
	c.factory_type.inputs[mill].commodity_amounts[1] = 0.5f;
	c.factory_type.output_amount[mill] = 2.0f;
	c.nation.active_building.set(nation(1), mill, true);
	auto const f = c.create_factory();
	c.factory_set_province(f, prov(4));
	c.factory.building_type[f] = mill;
	c.factory.level[f] = 2;

	for(int32_t p = 0; p < first_sea; ++p) {
		float const base = 20000.0f + 5000.0f * float(p);
		(void)add_pop(*ws, p, p % 2 == 0 ? farmers : laborers, 4.0f * base);
		(void)add_pop(*ws, p, craftsmen, base);
		(void)add_pop(*ws, p, clerks, 0.3f * base);
		(void)add_pop(*ws, p, capitalists, 0.02f * base);
		(void)add_pop(*ws, p, aristocrats, 0.03f * base);
		(void)add_pop(*ws, p, artisans, 0.5f * base);
		(void)add_pop(*ws, p, bureaucrats, 0.05f * base);
	}
	auto const gp = c.create_gp_relationship(nation(0), nation(1));
	c.gp_relationship.status[gp] = 5;
	c.nation.in_sphere_of[nation(0)] = nation(1);
	c.nation.is_great_power.set(nation(1), true);
	ws->great_powers = {{sys::date{}, nation(1)}, {sys::date{}, nation(0)}};
	ws->nations_by_rank = {nation(1), nation(0), nation(2)};
	for(int32_t n = 0; n < 2; ++n) {
		c.nation.combined_issue_rules[nation(n)] = 0xC0;
		c.nation.administrative_efficiency[nation(n)] = 0.6f;
		c.nation.tariffs[nation(n)] = int8_t(10 + 20 * n);
	}
	sum_pop_types(*ws);
	economy::initialize(*ws);
	sum_pop_types(*ws);
	return ws;
}

void run_days(sys::state& ws, int32_t days) {
	for(int32_t d = 0; d < days; ++d) {
		economy::daily_update(ws, true);
		sum_pop_types(ws);
		ws.current_date += 1;
	}
}

// Every float the day writes, as bit patterns. The artisans' score of a good they cannot make is
// minus infinity by design; the finiteness check leaves it out.
std::vector<uint32_t> economy_bits(sys::state& ws, bool with_artisan_scores = true) {
	auto& c = ws.container;
	std::vector<uint32_t> bits;
	auto add = [&](float v) { bits.push_back(std::bit_cast<uint32_t>(v)); };
	for(auto pop : c.pop_range()) {
		add(c.pop.savings[pop]);
		add(c.pop.employment[pop]);
		add(c.pop.life_needs_satisfaction[pop]);
		add(c.pop.everyday_needs_satisfaction[pop]);
		add(c.pop.luxury_needs_satisfaction[pop]);
	}
	for(int32_t i = 0; i < commodity_count; ++i) {
		auto const k = good(i);
		add(c.commodity.current_price[k]);
		add(c.commodity.global_market_pool[k]);
		add(c.commodity.total_production[k]);
		add(c.commodity.total_real_demand[k]);
		add(c.commodity.total_consumption[k]);
		for(int32_t n = 0; n < nation_count; ++n) {
			for(auto* column : {&c.nation.effective_prices, &c.nation.domestic_market_pool, &c.nation.real_demand,
					&c.nation.demand_satisfaction, &c.nation.imports, &c.nation.stockpiles, &c.nation.life_needs_weights,
					&c.nation.everyday_needs_weights, &c.nation.luxury_needs_weights, &c.nation.artisan_actual_production})
				add(column->get(nation(n), k));
			if(with_artisan_scores)
				add(c.nation.artisan_distribution.get(nation(n), k));
		}
	}
	for(int32_t n = 0; n < nation_count; ++n) {
		auto const id = nation(n);
		add(c.nation.spending_level[id]);
		add(c.nation.total_poor_income[id]);
		add(c.nation.total_rich_income[id]);
		add(c.nation.private_investment[id]);
		add(c.nation.artisan_profit[id]);
	}
	for(auto f : c.factory_range()) {
		add(c.factory.production_scale[f]);
		add(c.factory.full_profit[f]);
		add(c.factory.actual_production[f]);
	}
	return bits;
}

TEST(day, same_bytes_at_one_and_four_workers) {
	std::vector<uint32_t> results[2];
	uint32_t const workers[2] = {1, 4};
	for(int32_t i = 0; i < 2; ++i) {
		parallel::set_worker_count(workers[i]);
		auto ws = make_market();
		run_days(*ws, 8);
		results[i] = economy_bits(*ws);
	}
	parallel::set_worker_count(0);
	EXPECT_EQ(results[0], results[1]);
}

// A pop of no nation (in a sea province here) is paid a zero like every other pop: its savings of -0
// become +0, at one worker and at four.
TEST(day, pops_of_no_nation_are_paid_a_zero) {
	for(uint32_t workers : {1u, 4u}) {
		parallel::set_worker_count(workers);
		auto ws = make_market();
		auto const pop = add_pop(*ws, first_sea, craftsmen, 1000.0f, -0.0f);
		ASSERT_FALSE(ws->container.province_ownership.nation[prov(first_sea)]);
		economy::daily_update(*ws, true);
		EXPECT_EQ(std::bit_cast<uint32_t>(ws->container.pop.savings[pop]), 0u) << workers << " workers";
	}
	parallel::set_worker_count(0);
}

TEST(day, prices_stay_in_bounds_and_move_a_cent_at_most) {
	auto ws = make_market();
	auto& c = ws->container;
	c.commodity.current_price[good(wine)] = 8.0f * 5.0f - 0.005f; // near the ceiling
	c.commodity.current_price[good(iron)] = 4.0f / 5.0f + 0.005f;  // near the floor
	for(int32_t d = 0; d < 30; ++d) {
		float before[commodity_count];
		for(int32_t i = 0; i < commodity_count; ++i)
			before[i] = c.commodity.current_price[good(i)];
		run_days(*ws, 1);
		for(int32_t i = 1; i < commodity_count; ++i) {
			float const cost = c.commodity.cost[good(i)];
			float const p = c.commodity.current_price[good(i)];
			EXPECT_GE(p, cost / 5.0f) << d << " " << i;
			EXPECT_LE(p, cost * 5.0f) << d << " " << i;
			EXPECT_LE(std::abs(p - before[i]), 0.01f + 1e-6f) << d << " " << i;
		}
	}
	EXPECT_GT(c.commodity.total_production[good(grain)], 0.0f); // the RGOs produced
	EXPECT_GT(c.commodity.total_real_demand[good(grain)], 0.0f);
}

bool all_finite(sys::state& ws) {
	for(uint32_t b : economy_bits(ws, false))
		if(!std::isfinite(std::bit_cast<float>(b)))
			return false;
	return true;
}

TEST(day, no_nan_on_empty_markets_free_goods_and_empty_nations) {
	struct row {
		const char* what;
		void (*change)(sys::state&);
	} const rows[] = {
		{"a free good", [](sys::state& ws) {
			 ws.container.commodity.cost[good(wine)] = 0.0f;
			 ws.container.commodity.current_price[good(wine)] = 0.0f;
		 }},
		{"no supply anywhere", [](sys::state& ws) {
			 for(int32_t p = 0; p < first_sea; ++p)
				 ws.container.province.rgo[prov(p)] = dcon::commodity_id{};
		 }},
		{"no pops at all", [](sys::state& ws) {
			 auto& c = ws.container;
			 while(c.pop_size() > 0)
				 c.delete_pop(dcon::pop_id::from_index(int32_t(c.pop_size()) - 1));
			 sum_pop_types(ws);
		 }},
		{"empty treasuries that may not borrow", [](sys::state& ws) {
			 for(int32_t n = 0; n < nation_count; ++n)
				 treasury(ws, nation(n)) = 0.0f;
		 }},
		{"zero goods demand", [](sys::state& ws) { ws.defines.base_goods_demand = 0.0f; }},
	};
	for(auto const& r : rows) {
		auto ws = make_market();
		r.change(*ws);
		run_days(*ws, 5);
		EXPECT_TRUE(all_finite(*ws)) << r.what;
		EXPECT_EQ(treasury(*ws, nation(2)), 0.0f) << r.what; // the empty nation neither pays nor earns
	}
}

TEST(day, rank_order_decides_who_buys_and_a_zero_entry_ends_the_pass) {
	for(bool listed : {true, false}) {
		auto ws = make_market();
		auto& c = ws->container;
		ws->nations_by_rank = listed ? std::vector{nation(1), nation(0)} : std::vector{nation(1), dcon::nation_id{}, nation(0)};
		auto const pop = c.pop_location_of_province(prov(0))[0];
		c.pop.savings[pop] = 1000.0f;
		c.nation.poor_tax[nation(0)] = 50;
		run_days(*ws, 1);
		float const demand = c.nation.real_demand.get(nation(0), good(grain));
		EXPECT_EQ(demand > 0.0f, listed);
		if(!listed) {
			EXPECT_EQ(c.nation.effective_prices.get(nation(0), good(grain)), 2.0f); // left from the start
		}
		// The settlement runs either way: nation 0 taxes its pops.
		EXPECT_GE(c.nation.total_poor_income[nation(0)], 1000.0f);
	}
}

// Great power 1 wanted 8 wine yesterday and buys at tariff-raised prices (P = 1.5); the world holds
// 5 and nation 0's market 10. In 1's sphere, nation 0 (civilised, second rank, no investment) gives
// its leader half its pool: the leader's home market of 5 and the world's 5 cover the 8 at
// 8 x ((1 - 5/8) x 1.5 + 5/8). Outside the sphere the leader's home is empty: 8 x 1.5.
TEST(day, sphere_leaders_take_their_share_of_members_markets) {
	struct row {
		bool sphere;
		float price;
	} const rows[] = {{true, 8.0f * ((1.0f - 5.0f / 8.0f) * 1.5f + 5.0f / 8.0f)}, {false, 12.0f}};
	for(auto const& r : rows) {
		auto ws = make_world();
		auto& c = ws->container;
		ws->defines.second_rank_base_share_factor = 0.5f;
		if(r.sphere) {
			auto const gp = c.create_gp_relationship(nation(0), nation(1));
			c.gp_relationship.status[gp] = 5;
			c.nation.in_sphere_of[nation(0)] = nation(1);
		}
		c.nation.is_great_power.set(nation(1), true);
		c.nation.tariffs[nation(1)] = 50;
		c.nation.administrative_efficiency[nation(1)] = 1.0f;
		c.nation.domestic_market_pool.get(nation(0), good(wine)) = 10.0f;
		c.commodity.global_market_pool[good(wine)] = 5.0f;
		c.nation.real_demand.get(nation(1), good(wine)) = 8.0f;
		ws->nations_by_rank = {nation(1), nation(0)};
		economy::daily_update(*ws, true);
		EXPECT_FLOAT_EQ(c.nation.effective_prices.get(nation(1), good(wine)), r.price) << r.sphere;
		// Nobody buys today: every domestic pool ends in the world market, which keeps half its own.
		EXPECT_FLOAT_EQ(c.commodity.global_market_pool[good(wine)], 12.5f) << r.sphere;
	}
}

} // namespace

} // namespace economy_day_test
