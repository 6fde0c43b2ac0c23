// Artisans: the economy's exponential, which goods they can make, their day of work, the delivery of
// their output, their pay and the daily drift of their distribution over goods.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "gamerules/economy/production.hpp"
#include "production_world.hpp"

namespace economy_production_artisans_test {

namespace {

using namespace production_test;
using nmod = sys::national_mod_offsets;

TEST(production_artisans, pseudo_exp_values) {
	// Exact: 1 at 0; 0 below -128 and where the power underflows; infinity where it overflows.
	EXPECT_EQ(economy::pseudo_exp(0.0f), 1.0f);
	EXPECT_EQ(economy::pseudo_exp(-128.5f), 0.0f);
	EXPECT_EQ(economy::pseudo_exp(-std::numeric_limits<float>::infinity()), 0.0f);
	EXPECT_EQ(economy::pseudo_exp(-128.0f), 0.0f); // (1/3)^128 is below the smallest float
	EXPECT_EQ(economy::pseudo_exp(128.0f), std::numeric_limits<float>::infinity()); // (8/3)^128
	// Elsewhere: the cubic of x / 128 raised to the 128th power, as the double reference gives it.
	for(float x : {1.0f, -1.0f, 5.0f, -6.25f, 20.0f, -50.0f}) {
		double const y = double(x) / 128.0;
		double const expected = std::pow(1.0 + y + y * y / 2.0 + y * y * y / 6.0, 128.0);
		EXPECT_NEAR(economy::pseudo_exp(x) / expected, 1.0, 2e-5) << x;
	}
	// Close to the true exponential for small arguments.
	EXPECT_NEAR(economy::pseudo_exp(1.0f), 2.7182817f, 2e-5f);
}

TEST(production_artisans, what_artisans_can_make) {
	world w;
	auto& c = w.con();
	auto const n = nation(0);
	EXPECT_TRUE(economy::artisans_can_produce(w.state(), n, w.cloth));
	EXPECT_FALSE(economy::artisans_can_produce(w.state(), n, w.grain)) << "no artisan output";
	EXPECT_FALSE(economy::artisans_can_produce(w.state(), n, w.radio)) << "its factory is locked";
	c.nation.active_building.set(n, w.radio_factory, true);
	EXPECT_TRUE(economy::artisans_can_produce(w.state(), n, w.radio));
	EXPECT_FALSE(economy::artisans_can_produce(w.state(), nation(1), w.radio));
}

// Nation 0 with 5000 artisans in two pops, working only on cloth: its distribution sits at the
// outside option's 6.25 (cheap everyday needs make c = 1), every other good far below, so the total
// is 1 + 1 and half the artisans work: v = 1 / 2.001 x 5000 / 1000.
struct artisan_nation {
	world w;
	dcon::pop_id pop_a, pop_b;
	artisan_nation(float artisans = 5000.0f) {
		auto& c = w.con();
		auto const n = nation(0);
		for(auto k : {w.grain, w.iron, w.steel, w.gold, w.radio})
			c.nation.artisan_distribution.get(n, k) = -1e9f;
		c.nation.artisan_distribution.get(n, w.cloth) = 6.25f;
		pop_a = w.add_pop(prov(0), w.artisans, 0.6f * artisans);
		pop_b = w.add_pop(prov(2), w.artisans, 0.4f * artisans);
		c.commodity.current_price[w.cloth] = 4.0f;
		c.commodity.current_price[w.grain] = 1.0f;
		c.nation.effective_prices.get(n, w.grain) = 1.0f;
		c.nation.demand_satisfaction.get(n, w.grain) = 0.5f;
	}
	float workers() const {
		return 1.0f / 2.001f * 5000.0f / 1000.0f;
	}
};

TEST(production_artisans, a_day_of_artisan_work_by_hand) {
	struct row {
		const char* what;
		float mobilization;
		float artisans;
		float work; // share of the 5000-artisan workforce at work
	};
	row const rows[] = {
		{"at peace", 1.0f, 5000.0f, 1.0f},
		{"mobilised at half", 0.5f, 5000.0f, 0.5f},
		{"without artisans", 1.0f, 0.0f, 0.0f},
	};
	for(auto const& r : rows) {
		artisan_nation a(r.artisans);
		auto& c = a.w.con();
		auto const n = nation(0);
		c.nation.artisan_actual_production.get(n, a.w.radio) = 3.0f; // yesterday's: cleared
		economy::update_artisan_production(a.w.state(), n, r.mobilization);
		float const v = a.workers() * r.work;
		// Factors 1.25 each; inputs bought at 0.9 x 0.5 + 0.1 of need; output cut to the 0.5 satisfaction.
		float const grain = 1.25f * 1.25f * v * 2.0f * 0.55f;
		EXPECT_FLOAT_EQ(c.nation.real_demand.get(n, a.w.grain), grain) << r.what;
		EXPECT_FLOAT_EQ(c.nation.intermediate_demand.get(n, a.w.grain), grain) << r.what;
		EXPECT_FLOAT_EQ(c.commodity.demand_by_category.get(a.w.grain, dcon::demand_category_key::from_index(3)), grain)
			<< r.what;
		EXPECT_FLOAT_EQ(c.nation.artisan_actual_production.get(n, a.w.cloth), 1.25f * 1.25f * v * 0.5f) << r.what;
		EXPECT_EQ(c.nation.artisan_actual_production.get(n, a.w.radio), 0.0f) << r.what;
		// Profit per unit 1.25 x 4 - 1.25 x 2 = 2.5.
		EXPECT_FLOAT_EQ(c.nation.artisan_profit[n], 2.5f * 1.25f * v * 0.5f) << r.what;
	}
}

TEST(production_artisans, losses_are_not_counted_in_the_profit) {
	artisan_nation a;
	auto& c = a.w.con();
	auto const n = nation(0);
	c.nation.effective_prices.get(n, a.w.grain) = 10.0f;
	economy::update_artisan_production(a.w.state(), n, 1.0f);
	EXPECT_GT(c.nation.artisan_actual_production.get(n, a.w.cloth), 0.0f);
	EXPECT_EQ(c.nation.artisan_profit[n], 0.0f);
}

TEST(production_artisans, output_is_delivered_at_the_satisfaction_after_clearing_and_profit_paid_by_head) {
	artisan_nation a;
	auto& c = a.w.con();
	auto const n = nation(0);
	c.nation.artisan_actual_production.get(n, a.w.cloth) = 2.0f;
	c.nation.artisan_actual_production.get(n, a.w.grain) = 5.0f; // not an artisan good: not delivered
	c.nation.demand_satisfaction.get(n, a.w.grain) = 0.75f;
	c.nation.domestic_market_pool.get(n, a.w.cloth) = 1.0f;
	c.nation.artisan_profit[n] = 100.0f;
	c.pop.savings[a.pop_a] = 1.0f;

	economy::deliver_artisan_output(a.w.state(), n);
	economy::pay_artisans(a.w.state(), n);

	EXPECT_FLOAT_EQ(c.nation.domestic_market_pool.get(n, a.w.cloth), 1.0f + 2.0f * 0.75f);
	EXPECT_EQ(c.nation.domestic_market_pool.get(n, a.w.grain), 0.0f);
	EXPECT_FLOAT_EQ(c.pop.savings[a.pop_a], 1.0f + 100.0f / 5000.0f * 3000.0f);
	EXPECT_FLOAT_EQ(c.pop.savings[a.pop_b], 100.0f / 5000.0f * 2000.0f);
}

TEST(production_artisans, no_artisans_no_pay) {
	artisan_nation a(0.0f);
	auto& c = a.w.con();
	c.nation.artisan_profit[nation(0)] = 100.0f;
	economy::pay_artisans(a.w.state(), nation(0));
	EXPECT_EQ(c.pop.savings[a.pop_a], 0.0f);
}

TEST(production_artisans, distribution_drifts_toward_profit_and_lost_goods_sink_to_minus_infinity) {
	artisan_nation a;
	auto& c = a.w.con();
	auto const n = nation(0);
	c.nation.artisan_distribution.get(n, a.w.steel) = -200.0f; // no artisan output: score / 0
	economy::update_artisan_distribution(a.w.state(), n);
	// Cloth: h = 1 of a total of 2, score 2.5: (1 - 1 / 2.001) x 2.5 x 0.0001 + 0.8 x 6.25.
	EXPECT_FLOAT_EQ(c.nation.artisan_distribution.get(n, a.w.cloth), (1.0f - 1.0f / 2.001f) * 2.5f * 0.0001f + 5.0f);
	// Radio cannot be made (its factory is locked): score -2.56e7 / c with c = 1.
	EXPECT_FLOAT_EQ(c.nation.artisan_distribution.get(n, a.w.radio), -2560.0f + 0.8f * -1e9f);
	float steel = c.nation.artisan_distribution.get(n, a.w.steel);
	EXPECT_TRUE(std::isinf(steel) && steel < 0.0f);

	// Minus infinity stays there and takes no share; the shares stay numbers.
	economy::update_artisan_distribution(a.w.state(), n);
	steel = c.nation.artisan_distribution.get(n, a.w.steel);
	EXPECT_TRUE(std::isinf(steel) && steel < 0.0f);
	EXPECT_EQ(economy::artisan_share(a.w.state(), n, a.w.steel), 0.0f);
	float const cloth_share = economy::artisan_share(a.w.state(), n, a.w.cloth);
	EXPECT_GT(cloth_share, 0.0f);
	EXPECT_LT(cloth_share, 1.0f);
}

TEST(production_artisans, everyday_needs_costs_steepen_the_distribution) {
	artisan_nation a;
	auto& c = a.w.con();
	auto const n = nation(0);
	// Costs of 1e6 give c = 0.5: the outside option moves to 12.5 and becomes the largest value.
	c.nation.everyday_needs_costs.get(n, a.w.artisans) = 1e6f;
	EXPECT_FLOAT_EQ(economy::max_artisan_distribution(a.w.state(), n, 0.5f), 12.5f);
	float const total = economy::total_artisan_distribution(a.w.state(), n, 0.5f, 12.5f);
	EXPECT_FLOAT_EQ(total, economy::pseudo_exp(-3.125f) + 1.0f);
	EXPECT_FLOAT_EQ(economy::artisan_share(a.w.state(), n, a.w.cloth), economy::pseudo_exp(-3.125f) / (total + 0.001f));
}

TEST(production_artisans, initialisation_sizes_the_arrays_and_zeroes_only_goods_artisans_can_make) {
	world w;
	auto& c = w.con();
	auto const n = nation(0);
	c.nation.artisan_distribution.get(n, w.cloth) = 5.0f;
	c.nation.artisan_distribution.get(n, w.radio) = 5.0f;
	c.nation.artisan_distribution.set_key_count(2);
	c.nation.artisan_actual_production.set_key_count(0);
	economy::initialize_artisan_distribution(w.state());
	EXPECT_EQ(c.nation.artisan_distribution.key_count(), c.commodity_size());
	EXPECT_EQ(c.nation.artisan_actual_production.key_count(), c.commodity_size());
	EXPECT_EQ(c.nation.artisan_distribution.get(n, w.cloth), 0.0f); // cut by the shrink, zero again

	c.nation.artisan_distribution.get(n, w.cloth) = 5.0f;
	c.nation.artisan_distribution.get(n, w.radio) = 5.0f;
	economy::initialize_artisan_distribution(w.state());
	EXPECT_EQ(c.nation.artisan_distribution.get(n, w.cloth), 0.0f);
	EXPECT_EQ(c.nation.artisan_distribution.get(n, w.radio), 5.0f) << "locked: left as it was";
}

} // namespace

} // namespace economy_production_artisans_test
