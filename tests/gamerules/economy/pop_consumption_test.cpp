// The nation's consumption figures the windows show: the pops' by the day's own rule (checked against
// the demand the day's pass adds), and the factories' inputs.
#include <gtest/gtest.h>

#include "gamerules/economy/economy.hpp"
#include "tests/gamerules/economy/market_world.hpp"

namespace pop_consumption_test {

namespace {

using namespace market_test;

void set_needs(sys::state& ws, int32_t type, int32_t k, float life, float everyday, float luxury) {
	auto& c = ws.container;
	c.pop_type.life_needs.get(pop_type(type), good(k)) = life;
	c.pop_type.everyday_needs.get(pop_type(type), good(k)) = everyday;
	c.pop_type.luxury_needs.get(pop_type(type), good(k)) = luxury;
}

TEST(pop_consumption, is_what_the_days_pass_adds_to_the_demand_and_changes_nothing) {
	auto ws = make_world();
	auto& c = ws->container;
	auto const n = nation(0);
	ws->defines.zv_pop_consumption_factor = 0.001f;
	ws->defines.bramo_invest_capitalist = 0.33f;
	ws->defines.bramo_needs_lf_spend = 0.2f;
	ws->defines.bramo_needs_ev_spend = 0.4f;
	ws->defines.bramo_needs_lx_spend = 0.4f;
	ws->defines.base_goods_demand = 0.8f;
	c.nation.combined_issue_rules[n] = 0x40; // capitalists invest on the way
	struct pop_row {
		int32_t province, type;
		float size, savings, satisfaction;
	} const pops[] = {
		{0, farmers, 1000.0f, 5.0f, 0.5f},
		{1, farmers, 400.0f, 0.0f, 0.9f},
		{2, capitalists, 50.0f, 30.0f, 0.2f},
		{3, clerks, 300.0f, 12.0f, 1.0f},
		{4, farmers, 9000.0f, 50.0f, 0.5f}, // another nation's province: not counted
	};
	for(auto const& r : pops) {
		auto const pop = add_pop(*ws, r.province, r.type, r.size, r.savings);
		c.pop.life_needs_satisfaction[pop] = r.satisfaction;
		c.pop.everyday_needs_satisfaction[pop] = r.satisfaction;
		c.pop.luxury_needs_satisfaction[pop] = r.satisfaction;
	}
	for(int32_t t : {farmers, capitalists, clerks}) {
		c.nation.life_needs_costs.get(n, pop_type(t)) = 2.0f;
		c.nation.everyday_needs_costs.get(n, pop_type(t)) = 4.0f;
		c.nation.luxury_needs_costs.get(n, pop_type(t)) = 8.0f;
		set_needs(*ws, t, grain, 2.0f, 0.5f, 0.0f);
		set_needs(*ws, t, wine, 0.0f, 0.5f, 1.0f + float(t));
		set_needs(*ws, t, cloth, 1.0f, 1.0f, 1.0f);
	}
	for(int32_t k : {grain, wine, cloth}) {
		c.nation.life_needs_weights.get(n, good(k)) = 1.0f;
		c.nation.everyday_needs_weights.get(n, good(k)) = 1.5f;
		c.nation.luxury_needs_weights.get(n, good(k)) = 2.0f;
	}
	float const grain_now = economy::pop_consumption(*ws, n, good(grain));
	float const wine_now = economy::pop_consumption(*ws, n, good(wine));
	EXPECT_GT(grain_now, 0.0f);
	EXPECT_GT(wine_now, 0.0f);
	// A good the nation cannot have yet: nothing.
	EXPECT_EQ(economy::pop_consumption(*ws, n, good(cloth)), 0.0f);
	// A read: asked again, the same answer; the pops' satisfactions are left as they were.
	EXPECT_EQ(economy::pop_consumption(*ws, n, good(grain)), grain_now);
	EXPECT_EQ(c.pop.life_needs_satisfaction[dcon::pop_id::from_index(0)], 0.5f);

	// The day's pass with the day's factors adds exactly that much demand.
	c.nation.real_demand.get(n, good(grain)) = 0.0f;
	c.nation.real_demand.get(n, good(wine)) = 0.0f;
	economy::update_pop_consumption(*ws, n, economy::pop_goods_factor(*ws, n), economy::pop_invention_factor(*ws, n));
	EXPECT_EQ(c.nation.real_demand.get(n, good(grain)), grain_now);
	EXPECT_EQ(c.nation.real_demand.get(n, good(wine)), wine_now);
	EXPECT_NE(c.pop.life_needs_satisfaction[dcon::pop_id::from_index(0)], 0.5f);
	// A nation that does not exist consumes nothing.
	EXPECT_EQ(economy::pop_consumption(*ws, dcon::nation_id{}, good(grain)), 0.0f);
}

// The day's pass takes the pops four at a time: every investing pop's share of what its life needs
// leave of its money reaches the nation's investment, whichever lane it takes (seven capitalists: a
// full group of four and three more), and the untyped pop between them takes no lane.
TEST(pop_consumption, every_investing_pop_adds_its_investment) {
	auto ws = make_world();
	auto& c = ws->container;
	auto const n = nation(0);
	ws->defines.zv_pop_consumption_factor = 0.001f;
	ws->defines.bramo_invest_capitalist = 0.25f;
	c.nation.combined_issue_rules[n] = 0x40;
	c.nation.private_investment[n] = 1.0f;
	c.nation.life_needs_costs.get(n, pop_type(capitalists)) = 2.0f; // 2 for 1,000 people
	c.nation.everyday_needs_costs.get(n, pop_type(capitalists)) = 4.0f;
	c.nation.luxury_needs_costs.get(n, pop_type(capitalists)) = 8.0f;
	float const savings[] = {10.0f, 18.0f, 6.0f, 34.0f, 42.0f, 50.0f, 1.0f};
	for(size_t i = 0; i < std::size(savings); ++i) {
		add_pop(*ws, int32_t(i % 4), capitalists, 1000.0f, savings[i]);
		if(i == 2)
			c.pop.poptype[add_pop(*ws, 1, farmers, 1000.0f, 500.0f)] = dcon::pop_type_id{};
	}
	economy::update_pop_consumption(*ws, n, 1.0f, 1.0f);
	// A quarter of (savings - 2) each, nothing from the pop that cannot pay its life needs: 1 + 2 + 4 + 1
	// + 8 + 10 + 12.
	EXPECT_FLOAT_EQ(c.nation.private_investment[n], 38.0f);
}

TEST(factory_consumption, sums_production_times_each_input_slot_over_the_nations_factories) {
	auto ws = make_world();
	auto& c = ws->container;
	auto const mill = dcon::factory_type_id::from_index(0);
	auto& inputs = c.factory_type.inputs[mill];
	inputs.commodity_type[0] = uint8_t(good(grain).value);
	inputs.commodity_amounts[0] = 2.0f;
	inputs.commodity_type[1] = uint8_t(good(iron).value);
	inputs.commodity_amounts[1] = 0.5f;
	inputs.commodity_type[2] = uint8_t(good(grain).value); // a second slot of the same good counts too
	inputs.commodity_amounts[2] = 0.25f;
	struct factory_row {
		int32_t province;
		float produced;
	} const factories[] = {{0, 3.0f}, {2, 1.0f}, {4, 100.0f}}; // province 4 is the other nation's
	for(auto const& r : factories) {
		auto const f = c.create_factory();
		c.factory.building_type[f] = mill;
		c.factory.level[f] = 1;
		c.factory.actual_production[f] = r.produced;
		c.factory_set_province(f, prov(r.province));
	}
	auto const n = nation(0);
	EXPECT_FLOAT_EQ(economy::factory_consumption(*ws, n, good(grain)), (3.0f + 1.0f) * 2.25f);
	EXPECT_FLOAT_EQ(economy::factory_consumption(*ws, n, good(iron)), (3.0f + 1.0f) * 0.5f);
	EXPECT_EQ(economy::factory_consumption(*ws, n, good(wine)), 0.0f);
	EXPECT_FLOAT_EQ(economy::factory_consumption(*ws, nation(1), good(grain)), 100.0f * 2.25f);
}

} // namespace

} // namespace pop_consumption_test
