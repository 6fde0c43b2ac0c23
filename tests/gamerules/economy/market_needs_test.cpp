// Basket costs, pop consumption and satisfaction, market satisfaction and the drift of needs weights,
// by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>

#include "gamerules/economy/economy.hpp"
#include "tests/gamerules/economy/market_world.hpp"

namespace economy_market_needs_test {

namespace {

using namespace market_test;
using nmod = sys::national_mod_offsets;

void set_needs(sys::state& ws, int32_t type, int32_t k, float life, float everyday, float luxury) {
	auto& c = ws.container;
	c.pop_type.life_needs.get(pop_type(type), good(k)) = life;
	c.pop_type.everyday_needs.get(pop_type(type), good(k)) = everyday;
	c.pop_type.luxury_needs.get(pop_type(type), good(k)) = luxury;
}

TEST(market_needs, basket_costs_at_effective_prices) {
	auto ws = make_world();
	auto& c = ws->container;
	auto const n = nation(0);
	set_needs(*ws, farmers, grain, 2.0f, 0.0f, 0.0f);
	set_needs(*ws, farmers, wine, 0.0f, 0.5f, 0.0f);
	set_needs(*ws, farmers, cloth, 0.0f, 0.0f, 1.0f); // locked for nation 0
	set_needs(*ws, clerks, wine, 0.0f, 0.0f, 1.0f);
	economy::regenerate_unsaved_values(*ws);
	economy::initialize_needs_weights(*ws, n);
	c.nation.effective_prices.get(n, good(grain)) = 2.0f;
	c.nation.effective_prices.get(n, good(wine)) = 8.0f;
	c.nation.effective_prices.get(n, good(cloth)) = 10.0f;
	c.nation.luxury_needs_weights.get(n, good(cloth)) = 1.0f;
	national(*ws, n, nmod::poor_life_needs) = 0.2f;
	national(*ws, n, nmod::middle_luxury_needs) = -0.5f;

	economy::populate_needs_costs(*ws, n, 1.5f, 1.1f);
	// Life needs ignore the invention factor: 2 x 2 x 1.5 x 1.2; everyday 8 x 0.5 x 1.5 x 1.1.
	EXPECT_FLOAT_EQ(c.nation.life_needs_costs.get(n, pop_type(farmers)), 7.2f);
	EXPECT_FLOAT_EQ(c.nation.everyday_needs_costs.get(n, pop_type(farmers)), 6.6f);
	EXPECT_FLOAT_EQ(c.nation.luxury_needs_costs.get(n, pop_type(farmers)), 0.0f);
	EXPECT_FLOAT_EQ(c.nation.luxury_needs_costs.get(n, pop_type(clerks)), 8.0f * 1.5f * 1.1f * 0.5f);

	// Unlocking the cloth's key factory makes it count.
	c.nation.active_building.set(n, nth<dcon::factory_type_id>(0), true);
	c.nation.luxury_needs_costs.get(n, pop_type(farmers)) = 0.0f;
	economy::populate_needs_costs(*ws, n, 1.5f, 1.1f);
	EXPECT_FLOAT_EQ(c.nation.luxury_needs_costs.get(n, pop_type(farmers)), 10.0f * 1.5f * 1.1f);
}

// One pop of 1000 with basket costs 2, 4 and 8 per person and a consumption factor of 0.001: the
// baskets cost it 2, 4 and 8. Old satisfactions are 0.5.
TEST(market_needs, pops_spend_savings_basket_by_basket) {
	struct row {
		int32_t type;
		float savings;
		float life, everyday, luxury; // raw values
		float investment;
	} const rows[] = {
		{farmers, 5.0f, 1.0f, 0.75f, 0.0f, 0.0f},
		{farmers, 2.0f, 1.0f, 0.0f, 0.0f, 0.0f},         // exactly the life cost: nothing left
		{farmers, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},         // no money: every raw value 0
		{farmers, 20.0f, 1.6f, 1.6f, 1.3f, 0.0f},        // 6 left: + 6 x 0.2 / 2, 6 x 0.4 / 4, 6 x 0.4 / 8
		{capitalists, 10.0f, 1.0f, 1.0f, 0.17f, 2.64f},  // 8 left after life, a third invested
		{aristocrats, 10.0f, 1.0f, 1.0f, 0.35f, 1.2f},   // 0.15 of 8 invested; 2.8 buys 0.35 luxury
	};
	for(auto const& r : rows) {
		auto ws = make_world();
		auto& c = ws->container;
		auto const n = nation(0);
		ws->defines.zv_pop_consumption_factor = 0.001f;
		ws->defines.bramo_invest_capitalist = 0.33f;
		ws->defines.bramo_invest_aristocrat = 0.15f;
		ws->defines.bramo_needs_lf_spend = 0.2f;
		ws->defines.bramo_needs_ev_spend = 0.4f;
		ws->defines.bramo_needs_lx_spend = 0.4f;
		c.nation.combined_issue_rules[n] = 0x40; // pops may build factories
		auto const t = pop_type(r.type);
		c.nation.life_needs_costs.get(n, t) = 2.0f;
		c.nation.everyday_needs_costs.get(n, t) = 4.0f;
		c.nation.luxury_needs_costs.get(n, t) = 8.0f;
		auto const pop = add_pop(*ws, 0, r.type, 1000.0f, r.savings);
		c.pop.life_needs_satisfaction[pop] = 0.5f;
		c.pop.everyday_needs_satisfaction[pop] = 0.5f;
		c.pop.luxury_needs_satisfaction[pop] = 0.5f;
		set_needs(*ws, r.type, grain, 2.0f, 0.0f, 0.0f);
		set_needs(*ws, r.type, wine, 0.0f, 0.5f, 1.0f);
		c.nation.life_needs_weights.get(n, good(grain)) = 1.0f;
		c.nation.everyday_needs_weights.get(n, good(wine)) = 1.0f;
		c.nation.luxury_needs_weights.get(n, good(wine)) = 2.0f;

		economy::update_pop_consumption(*ws, n, 1.0f, 1.0f);
		auto satisfaction = [](float raw) { return std::clamp(0.45f + 0.01f * raw, 0.0f, 1.0f); };
		auto weight = [](float raw) { return std::clamp(0.45f + 0.1f * raw, 0.0f, 1.0f); };
		EXPECT_FLOAT_EQ(c.pop.life_needs_satisfaction[pop], satisfaction(r.life)) << r.type << " " << r.savings;
		EXPECT_FLOAT_EQ(c.pop.everyday_needs_satisfaction[pop], satisfaction(r.everyday)) << r.type << " " << r.savings;
		EXPECT_FLOAT_EQ(c.pop.luxury_needs_satisfaction[pop], satisfaction(r.luxury)) << r.type << " " << r.savings;
		EXPECT_FLOAT_EQ(c.nation.private_investment[n], r.investment);
		EXPECT_EQ(c.pop.savings[pop], r.savings); // buying needs costs no savings
		// Demand: the type's total (1000 x weight x 0.001) x need x weight of the good.
		float const grain_demand = weight(r.life) * 2.0f;
		float const wine_demand = weight(r.everyday) * 0.5f + weight(r.luxury) * 1.0f * 2.0f;
		EXPECT_FLOAT_EQ(c.nation.real_demand.get(n, good(grain)), grain_demand);
		EXPECT_FLOAT_EQ(c.nation.real_demand.get(n, good(wine)), wine_demand);
		EXPECT_FLOAT_EQ(c.commodity.demand_by_category.get(good(wine), dcon::demand_category_key::from_index(0)), wine_demand);
	}
}

TEST(market_needs, no_investment_without_the_rules_or_civilisation) {
	for(bool civilised : {true, false}) {
		for(uint32_t rules : {0u, 0x40u, 0x80u}) {
			auto ws = make_world();
			auto& c = ws->container;
			auto const n = nation(0);
			ws->defines.zv_pop_consumption_factor = 0.001f;
			c.nation.is_civilized.set(n, civilised);
			c.nation.combined_issue_rules[n] = rules;
			c.nation.life_needs_costs.get(n, pop_type(capitalists)) = 2.0f;
			(void)add_pop(*ws, 0, capitalists, 1000.0f, 10.0f);
			economy::update_pop_consumption(*ws, n, 1.0f, 1.0f);
			bool const invests = civilised && rules != 0;
			EXPECT_EQ(c.nation.private_investment[n] > 0.0f, invests) << civilised << " " << rules;
		}
	}
}

TEST(market_needs, market_satisfaction_weighs_goods_by_need_and_weight) {
	auto ws = make_world();
	auto& c = ws->container;
	auto const n = nation(0);
	set_needs(*ws, farmers, grain, 2.0f, 0.0f, 0.0f);
	set_needs(*ws, farmers, iron, 1.0f, 0.0f, 0.0f);
	set_needs(*ws, farmers, cloth, 0.0f, 0.0f, 1.0f); // locked: the luxury basket has no good
	set_needs(*ws, farmers, wine, 0.0f, 3.0f, 0.0f);
	c.nation.life_needs_weights.get(n, good(grain)) = 1.0f;
	c.nation.life_needs_weights.get(n, good(iron)) = 2.0f;
	c.nation.everyday_needs_weights.get(n, good(wine)) = 1.0f;
	c.nation.demand_satisfaction.get(n, good(grain)) = 0.5f;
	c.nation.demand_satisfaction.get(n, good(iron)) = 1.0f;
	c.nation.demand_satisfaction.get(n, good(wine)) = 0.25f;
	auto const m = economy::market_satisfaction_by_pop_type(*ws, n, pop_type(farmers));
	EXPECT_FLOAT_EQ(m.life, (2.0f * 0.5f + 2.0f * 1.0f) / 4.0f);
	EXPECT_FLOAT_EQ(m.everyday, 0.25f);
	EXPECT_FLOAT_EQ(m.luxury, 1.0f);
}

TEST(market_needs, weights_drift_toward_cheap_goods) {
	auto ws = make_world();
	auto& c = ws->container;
	auto const n = nation(0);
	ws->defines.bramo_need_drift_speed = 0.1f;
	set_needs(*ws, farmers, grain, 1.0f, 0.0f, 0.0f);
	set_needs(*ws, farmers, iron, 1.0f, 1.0f, 0.0f);
	set_needs(*ws, slaves, wine, 0.0f, 0.0f, 1.0f); // needed by slaves only: no luxury good
	economy::regenerate_unsaved_values(*ws);
	c.nation.life_needs_weights.get(n, good(grain)) = 1.0f;
	c.nation.life_needs_weights.get(n, good(iron)) = 1.0f;
	c.nation.everyday_needs_weights.get(n, good(iron)) = 0.5f;
	c.nation.luxury_needs_weights.get(n, good(wine)) = 0.3f;
	economy::update_needs_weights(*ws, n);
	// Raw weights 1 / sqrt(2) and 1 / sqrt(4), normalised to an average of 1 over the two goods.
	float const a = 1.0f / economy::fast_sqrt(2.0f);
	float const b = 1.0f / economy::fast_sqrt(4.0f);
	EXPECT_FLOAT_EQ(c.nation.life_needs_weights.get(n, good(grain)), 0.1f * a / (a + b) * 2.0f + 0.9f);
	EXPECT_FLOAT_EQ(c.nation.life_needs_weights.get(n, good(iron)), 0.1f * b / (a + b) * 2.0f + 0.9f);
	EXPECT_NEAR(c.nation.life_needs_weights.get(n, good(grain)), 1.01716f, 1e-5f);
	// A single good drifts toward 1.
	EXPECT_FLOAT_EQ(c.nation.everyday_needs_weights.get(n, good(iron)), 0.55f);
	EXPECT_FLOAT_EQ(c.nation.luxury_needs_weights.get(n, good(wine)), 0.3f);
}

// The settlements drift every nation's weights by one set of the goods' parts built at the day's
// prices: each nation still takes only the goods it may buy (the cloth only where its key factory
// is unlocked), and its weights have the bits of its own drift.
TEST(market_needs, weights_drift_by_shared_goods_parts_as_by_their_own) {
	auto make = [] {
		auto ws = make_world();
		auto& c = ws->container;
		ws->defines.bramo_need_drift_speed = 0.1f;
		set_needs(*ws, farmers, grain, 1.0f, 0.0f, 0.0f);
		set_needs(*ws, farmers, iron, 1.0f, 1.0f, 0.0f);
		set_needs(*ws, farmers, cloth, 1.0f, 0.0f, 1.0f);
		set_needs(*ws, clerks, wine, 0.0f, 0.0f, 1.0f);
		economy::regenerate_unsaved_values(*ws);
		c.commodity.current_price[good(cloth)] = 3.0f;
		c.nation.active_building.set(nation(1), nth<dcon::factory_type_id>(0), true);
		for(int32_t i = 0; i < nation_count; ++i) {
			auto const n = nation(i);
			economy::initialize_needs_weights(*ws, n);
			c.nation.life_needs_weights.get(n, good(iron)) = 0.7f + 0.1f * float(i);
			c.nation.luxury_needs_weights.get(n, good(wine)) = 0.4f;
		}
		return ws;
	};
	auto own = make();
	auto shared = make();
	economy::needs_weight_goods goods;
	goods.build(*shared);
	for(int32_t i = 0; i < nation_count; ++i) {
		economy::update_needs_weights(*own, nation(i));
		economy::update_needs_weights(*shared, nation(i), goods);
	}
	auto const bits = [](float v) { return std::bit_cast<uint32_t>(v); };
	auto const& a = own->container;
	auto const& b = shared->container;
	for(int32_t i = 0; i < nation_count; ++i) {
		auto const n = nation(i);
		for(int32_t k : {grain, iron, cloth, wine}) {
			EXPECT_EQ(bits(a.nation.life_needs_weights.get(n, good(k))), bits(b.nation.life_needs_weights.get(n, good(k)))) << i << " " << k;
			EXPECT_EQ(bits(a.nation.everyday_needs_weights.get(n, good(k))), bits(b.nation.everyday_needs_weights.get(n, good(k))))
				<< i << " " << k;
			EXPECT_EQ(bits(a.nation.luxury_needs_weights.get(n, good(k))), bits(b.nation.luxury_needs_weights.get(n, good(k))))
				<< i << " " << k;
		}
	}
	// The cloth counts in nation 1's life basket only: there the three goods' raw weights average 1.
	float const grain_raw = 1.0f / economy::fast_sqrt(2.0f);
	float const iron_raw = 1.0f / economy::fast_sqrt(4.0f);
	float const cloth_raw = 1.0f / economy::fast_sqrt(3.0f);
	EXPECT_FLOAT_EQ(b.nation.life_needs_weights.get(nation(1), good(cloth)),
		0.1f * cloth_raw / (grain_raw + iron_raw + cloth_raw) * 3.0f + 0.9f);
	EXPECT_FLOAT_EQ(b.nation.life_needs_weights.get(nation(0), good(grain)), 0.1f * grain_raw / (grain_raw + iron_raw) * 2.0f + 0.9f);
}

} // namespace

} // namespace economy_market_needs_test
