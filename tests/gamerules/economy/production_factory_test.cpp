// Factories: bonuses, the input multiplier, the daily production step and the settlement of output
// and subsidies, with the expected figures worked out by hand.
#include <cmath>

#include <gtest/gtest.h>

#include "gamerules/economy/production.hpp"
#include "production_world.hpp"
#include "script/trigger/codes.hpp"

namespace economy_production_factory_test {

namespace {

using namespace production_test;
using nmod = sys::national_mod_offsets;
using pmod = sys::provincial_mod_offsets;

// Appends a condition made of one code word and returns its key. The key is an index into
// trigger_data_indices, and that entry holds the offset of the code in trigger_data. When the
// table starts empty, the placeholder takes index 0 and offset 0, so the first condition gets
// index 1 and the second index 2.
dcon::trigger_key add_condition(sys::state& ws, uint16_t code) {
	if(ws.trigger_data_indices.empty()) {
		ws.trigger_data.push_back(trigger::never_true_placeholder);
		ws.trigger_data_indices.push_back(0);
	}
	// The offset has to be recorded before the code is pushed: at this point the size of
	// trigger_data is the position the code will take.
	ws.trigger_data_indices.push_back(int32_t(ws.trigger_data.size()));
	ws.trigger_data.push_back(code);
	return dcon::trigger_key(uint16_t(ws.trigger_data_indices.size() - 1));
}

TEST(production_factory, bonuses_whose_conditions_hold_lower_the_input_multiplier) {
	world w;
	auto& c = w.con();
	auto const holds = add_condition(w.state(), uint16_t(trigger::always_code | trigger::association_eq | trigger::no_payload));
	auto const fails = add_condition(w.state(), trigger::never_true_placeholder);
	c.factory_type.bonus_trigger[w.steel_mill][0] = holds;
	c.factory_type.bonus_amount[w.steel_mill][0] = 0.25f;
	c.factory_type.bonus_trigger[w.steel_mill][1] = fails;
	c.factory_type.bonus_amount[w.steel_mill][1] = 0.5f;
	c.factory_type.bonus_trigger[w.steel_mill][3] = holds; // a gap in the slots does not end the list
	c.factory_type.bonus_amount[w.steel_mill][3] = 0.125f;
	c.factory_type.bonus_amount[w.steel_mill][4] = 9.0f; // no condition: no bonus

	// Both factories share the type and therefore the bonus slots; they differ only in their
	// province, and province 6 has no owner.
	auto const owned = w.add_factory(prov(0), w.steel_mill, 1, 1.0f);
	auto const unowned = w.add_factory(prov(6), w.steel_mill, 1, 1.0f);
	// Start from 0, which neither expectation below accepts, so a factory that the update skipped
	// would show up.
	c.factory.triggered_modifiers[owned] = 0.0f;
	c.factory.triggered_modifiers[unowned] = 0.0f;
	economy::update_factory_triggered_modifiers(w.state(), owned);
	economy::update_factory_triggered_modifiers(w.state(), unowned);
	EXPECT_FLOAT_EQ(c.factory.triggered_modifiers[owned], 1.0f - 0.25f - 0.125f);
	// Without an owner even the conditions that always hold give no bonus, and the multiplier is
	// exactly 1 instead of 0.625.
	EXPECT_EQ(c.factory.triggered_modifiers[unowned], 1.0f);
}

TEST(production_factory, input_multiplier_table) {
	struct row {
		const char* what;
		uint8_t level;
		float needs_scaling; // zv_needs_scaling_factor
		// The population is that of the whole state with its capitalists included, so a share is
		// capitalists / population: 200 of 10000 is 2 %.
		float capitalists, population;
		// The two modifiers are added to 1 and the triggered value multiplies the sum: 0.8 x (1 +
		// 0.25 - 0.5) = 0.6.
		float local, national, triggered;
		float expected;
	};
	row const rows[] = {
		{"plain", 1, 125000.0f, 0.0f, 10000.0f, 0.0f, 0.0f, 1.0f, 1.0f},
		// 5 x 10000 / 0.1 = 500000 jobs' worth > 10000: 10000 / 500000 x 0.5 + 0.5.
		{"small factory", 1, 0.1f, 0.0f, 10000.0f, 0.0f, 0.0f, 1.0f, 0.51f},
		{"small factory at two levels", 2, 0.1f, 0.0f, 10000.0f, 0.0f, 0.0f, 1.0f, 0.52f},
		// Capitalists at 2 % of the state: 1 - 2.5 x 0.02.
		{"capitalists save inputs", 1, 125000.0f, 200.0f, 10000.0f, 0.0f, 0.0f, 1.0f, 0.95f},
		{"capitalist share stops at 5 %", 1, 125000.0f, 5000.0f, 10000.0f, 0.0f, 0.0f, 1.0f, 0.875f},
		{"modifiers and bonuses", 1, 125000.0f, 0.0f, 10000.0f, 0.25f, -0.5f, 0.8f, 0.8f * 0.75f},
		{"floor of 0.1", 1, 125000.0f, 0.0f, 10000.0f, -2.0f, 0.0f, 1.0f, 0.1f},
		{"no population", 1, 125000.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f},
	};
	for(auto const& r : rows) {
		world w;
		auto& c = w.con();
		// With 125000 the small-factory threshold is 5 x 10000 / 125000 = 0.4, far below 10000, so
		// that saving drops out and the other rows show their own effect alone.
		w.state().defines.zv_needs_scaling_factor = r.needs_scaling;
		auto const p = prov(0);
		auto const s = w.base_state(0);
		auto const f = w.add_factory(p, w.steel_mill, r.level, 1.0f);
		// The stored bonus value is written directly, so the row does not depend on
		// update_factory_triggered_modifiers having run.
		c.factory.triggered_modifiers[f] = r.triggered;
		if(r.capitalists > 0.0f)
			w.add_pop(p, w.capitalists, r.capitalists);
		// Farmers fill up the rest, 9800 beside 200 capitalists, to keep the state's total at
		// r.population. With no population no pop is created at all, which tests the share with a
		// divisor of zero.
		if(r.population > r.capitalists)
			w.add_pop(p, w.farmers, r.population - r.capitalists);
		w.provincial(p, pmod::local_factory_input) = r.local;
		w.national(nation(0), nmod::factory_input) = r.national;
		EXPECT_FLOAT_EQ(economy::factory_input_multiplier(w.state(), f, nation(0), p, s), r.expected) << r.what;
	}
}

// The steel mill (2 iron in, 0.5 cloth upkeep, 1 steel out) at level 2 in province 0, worked at
// half its primary jobs and a fifth of its secondary ones, running at scale 0.6.
struct steel_day {
	world w;
	dcon::factory_id f;
	// Sets every figure the hand calculation relies on. Tests that need another value overwrite it
	// after construction and before run().
	steel_day() {
		auto& c = w.con();
		auto const n = nation(0);
		f = w.add_factory(prov(0), w.steel_mill, 2, 0.6f);
		// Primary employment limits the day's scale, 2 levels x 0.5 = 1, while the secondary
		// employment below only lifts the output factor, to 1.06.
		c.factory.primary_employment[f] = 0.5f;
		c.factory.secondary_employment[f] = 0.2f;
		c.nation.effective_prices.get(n, w.iron) = 1.5f;
		c.nation.effective_prices.get(n, w.cloth) = 2.0f;
		// Iron is an input, so its shortage cuts output in full, by the factor 0.8. Cloth is
		// upkeep and weighs a quarter: 0.25 x 0.5 + 0.75 = 0.875.
		c.nation.demand_satisfaction.get(n, w.iron) = 0.8f;
		c.nation.demand_satisfaction.get(n, w.cloth) = 0.5f;
		c.commodity.current_price[w.steel] = 10.0f;
	}
	// Runs one day with a wage factor of 2.5; the defaults stand for a day without mobilisation or
	// occupation. The run moves the stored production scale, so a second call would start from
	// other figures.
	void run(float mobilization = 1.0f, bool occupied = false) {
		economy::update_single_factory(w.state(), f, nation(0), prov(0), w.base_state(0), mobilization, 2.5f, occupied);
	}
};

TEST(production_factory, a_factory_day_by_hand) {
	steel_day d;
	auto& c = d.w.con();
	d.run();
	// Output factor 1 + (1 - 0.8) x 0.2 x 1.5 = 1.06; output per unit 1.06 x (0.25 x 0.5 + 0.75) x 0.8 = 0.742;
	// revenue 7.42. Cost per unit: wages 2.5 x 10000 / 125000 = 0.2, inputs 3 x 0.8 = 2.4, upkeep
	// 1 x 0.5 x 0.8 = 0.4: 3.0. The scale moves by the largest step 1 / (1 / 10 + 0.01) / 1000 to
	// 0.609..., and the day's scale is the employed maximum 2 x 0.5 = 1.
	EXPECT_FALSE(c.factory.unprofitable.get(d.f));
	EXPECT_FLOAT_EQ(c.factory.production_scale[d.f], 0.6f + 1.0f / 0.11f / 1000.0f);
	// The stored scale would allow 2 x 0.609 = 1.218, but the staff allows only 1, so the day's
	// production equals the output per unit.
	EXPECT_FLOAT_EQ(c.factory.actual_production[d.f], 0.742f);
	EXPECT_FLOAT_EQ(c.factory.full_profit[d.f], 7.42f - 3.0f);
	// Inputs bought at 0.9 x 0.8 + 0.1 = 0.82 of need; upkeep also at 0.9 x 0.5 + 0.1 = 0.55.
	float const iron = 2.0f * 0.82f;
	float const cloth = 0.5f * 0.82f * 0.55f;
	// Factory purchases are booked under category 1 of demand_by_category, with the same amount
	// that goes into the nation's real demand.
	auto const factory_slot = dcon::demand_category_key::from_index(1);
	EXPECT_FLOAT_EQ(c.nation.real_demand.get(nation(0), d.w.iron), iron);
	EXPECT_FLOAT_EQ(c.nation.intermediate_demand.get(nation(0), d.w.iron), iron);
	EXPECT_FLOAT_EQ(c.commodity.demand_by_category.get(d.w.iron, factory_slot), iron);
	EXPECT_FLOAT_EQ(c.nation.real_demand.get(nation(0), d.w.cloth), cloth);
	EXPECT_FLOAT_EQ(c.commodity.demand_by_category.get(d.w.cloth, factory_slot), cloth);
	EXPECT_EQ(c.nation.real_demand.get(nation(0), d.w.steel), 0.0f);
}

// Mobilisation and occupation scale the day as a whole, so output and purchases shrink together:
// occupied, 0.742 becomes 0.0742 and 1.64 iron becomes 0.164. Throughput instead raises the
// figures per unit.
TEST(production_factory, occupation_mobilisation_and_modifiers_scale_the_day) {
	struct row {
		const char* what;
		float mobilization;
		bool occupied;
		float throughput; // national modifier
		float expected_production;
		float expected_iron;
	};
	row const rows[] = {
		{"occupied: a tenth of the employed scale", 1.0f, true, 0.0f, 0.0742f, 0.164f},
		{"mobilised at half", 0.5f, false, 0.0f, 0.371f, 0.82f},
		{"negative mobilisation stops it", -1.0f, false, 0.0f, 0.0f, 0.0f},
		// Throughput 1.5: output per unit 1.113, and inputs per unit grow by half as well.
		{"throughput", 1.0f, false, 0.5f, 0.742f * 1.5f, 2.0f * 1.5f * 0.82f},
	};
	for(auto const& r : rows) {
		// Each row needs a fresh factory, because a run changes the stored scale and adds to the
		// demand totals.
		steel_day d;
		d.w.national(nation(0), nmod::factory_throughput) = r.throughput;
		d.run(r.mobilization, r.occupied);
		auto& c = d.w.con();
		EXPECT_FLOAT_EQ(c.factory.actual_production[d.f], r.expected_production) << r.what;
		EXPECT_FLOAT_EQ(c.nation.real_demand.get(nation(0), d.w.iron), r.expected_iron) << r.what;
	}
}

// With no iron the input satisfaction is 0. Output, input cost and upkeep cost are all multiplied
// by it and vanish, but the wages of 0.2 per unit remain.
TEST(production_factory, inputs_that_cannot_be_bought_leave_only_the_wage_cost) {
	steel_day d;
	auto& c = d.w.con();
	c.nation.demand_satisfaction.get(nation(0), d.w.iron) = 0.0f;
	d.run();
	EXPECT_TRUE(c.factory.unprofitable.get(d.f));
	EXPECT_EQ(c.factory.actual_production[d.f], 0.0f);
	EXPECT_FLOAT_EQ(c.factory.full_profit[d.f], -0.2f);
	// The loss moves the scale down by the same largest step that the profitable day moved it up.
	// At 2 x 0.591 = 1.182 it still exceeds the staffed maximum of 1, so the wage cost above is
	// for a full unit.
	EXPECT_FLOAT_EQ(c.factory.production_scale[d.f], 0.6f - 1.0f / 0.11f / 1000.0f);
	// A tenth of the inputs is still asked for, and of the upkeep a tenth of its 0.55.
	EXPECT_FLOAT_EQ(c.nation.real_demand.get(nation(0), d.w.iron), 0.2f);
	EXPECT_FLOAT_EQ(c.nation.real_demand.get(nation(0), d.w.cloth), 0.5f * 0.1f * 0.55f);
}

TEST(production_factory, production_scale_steps) {
	struct row {
		const char* what;
		bool subsidized;
		float scale;
		// max_scale is counted in levels, so 2 means both levels are fully staffed; the returned
		// day's scale uses the same unit, while the stored scale is a fraction from 0 to 1.
		float max_scale, revenue, cost;
		float expected_scale, expected_result;
	};
	// The break-even step is 10 / (level x 10000) = 0.0005, so it has to match the level given to
	// the factory in the loop.
	float const d = 10.0f / (2.0f * 10000.0f);  // level 2
	// The largest step is 1 / 0.11 / 1000, about 0.0091. From 0.005 a step down would pass zero,
	// so that row ends at 0.
	float const e = 1.0f / (1.0f / 10.0f + 0.01f) / 1000.0f;
	row const rows[] = {
		{"subsidised: up by 100 / jobs per level whatever the loss", true, 0.5f, 2.0f, 0.0f, 5.0f, 0.51f, 1.02f},
		{"subsidised: at most 1", true, 0.995f, 2.0f, 0.0f, 5.0f, 1.0f, 2.0f},
		{"break-even still moves down by d", false, 0.5f, 2.0f, 1.0f, 1.0f, 0.5f - d, 2.0f * (0.5f - d)},
		{"a large profit moves by the largest step", false, 0.5f, 2.0f, 100.0f, 1.0f, 0.5f + e, 2.0f * (0.5f + e)},
		{"a large loss moves down by the largest step", false, 0.005f, 2.0f, 1.0f, 100.0f, 0.0f, 0.0f},
		{"the day's scale is capped by the employed maximum", false, 0.5f, 0.25f, 100.0f, 1.0f, 0.5f + e, 0.25f},
	};
	for(auto const& r : rows) {
		world w;
		auto& c = w.con();
		auto const f = w.add_factory(prov(0), w.steel_mill, 2, r.scale);
		c.factory.subsidized.set(f, r.subsidized);
		// Stores the new scale and returns the smaller of level x scale and max_scale. The cap
		// does not reach the stored value: the last row keeps 0.5 + e although the day runs at
		// 0.25.
		float const result = economy::update_factory_production_scale(w.state(), f, r.max_scale, r.revenue, r.cost);
		EXPECT_FLOAT_EQ(c.factory.production_scale[f], r.expected_scale) << r.what;
		EXPECT_FLOAT_EQ(result, r.expected_result) << r.what;
	}
}

// Zero revenue, empty input sets and level 0 each put a zero where a ratio may divide by it; the
// step 10 / (level x 10000) is one such case.
TEST(production_factory, no_inputs_a_zero_price_or_no_levels_store_nothing_nan) {
	struct row {
		const char* what;
		uint8_t level;
		bool subsidized;
		float price;
	};
	row const rows[] = {
		{"no inputs, price 0", 1, false, 0.0f},
		{"no inputs, price 0, subsidised", 1, true, 0.0f},
		{"no levels, subsidised", 0, true, 1.0f},
		{"no levels", 0, false, 0.0f},
	};
	for(auto const& r : rows) {
		world w;
		auto& c = w.con();
		auto const bare = c.create_factory_type(); // no inputs, no upkeep
		c.factory_type.output[bare] = w.steel;
		c.factory_type.output_amount[bare] = 1.0f;
		c.commodity.current_price[w.steel] = r.price;
		auto const f = w.add_factory(prov(0), bare, r.level, 0.5f);
		c.factory.subsidized.set(f, r.subsidized);
		// Full staffing makes sure that a missing workforce is not what keeps the figures at zero.
		c.factory.primary_employment[f] = 1.0f;
		economy::update_single_factory(w.state(), f, nation(0), prov(0), w.base_state(0), 1.0f, 2.5f, false);
		// isfinite rejects infinities as well as NaN.
		for(float v : {c.factory.production_scale[f], c.factory.actual_production[f], c.factory.full_profit[f]})
			EXPECT_TRUE(std::isfinite(v)) << r.what;
		EXPECT_GE(c.factory.production_scale[f], 0.0f) << r.what;
		EXPECT_LE(c.factory.production_scale[f], 1.0f) << r.what;
		// A type without inputs or upkeep must ask for no good whatsoever; a NaN demand would fail
		// this comparison too.
		for(uint32_t k = 0; k < c.commodity_size(); ++k)
			EXPECT_EQ(c.nation.real_demand.get(nation(0), dcon::commodity_id::from_index(int32_t(k))), 0.0f) << r.what;
	}
}

// The subsidy lifts the profit to the wage bill: from -1 to 0.4 costs 1.4, leaving 8.6 of a
// treasury of 10. If the nation holds less and may not borrow, nothing is paid, the profit becomes
// 0 and the factory loses its subsidy.
TEST(production_factory, settlement_sells_output_and_pays_subsidies_the_treasury_can_cover) {
	struct row {
		const char* what;
		bool subsidized;
		bool borrows; // is_debt_spending
		float production, profit, treasury;
		float expected_profit, expected_treasury, expected_spending;
		bool still_subsidized;
	};
	// The wage bill of a level-2 factory at full primary employment and wage factor 2.5:
	// 2 x 2.5 x 1 x 10000 / 125000 = 0.4.
	row const rows[] = {
		{"unsubsidised: output only", false, false, 3.0f, -1.0f, 10.0f, -1.0f, 10.0f, 0.0f, false},
		{"subsidy covers the loss up to the wage bill", true, false, 3.0f, -1.0f, 10.0f, 0.4f, 8.6f, 1.4f, true},
		{"profit above the wage bill needs no subsidy", true, false, 3.0f, 1.0f, 10.0f, 1.0f, 10.0f, 0.0f, true},
		{"a treasury that cannot pay ends the subsidy", true, false, 3.0f, -1.0f, 1.0f, 0.0f, 1.0f, 0.0f, false},
		{"a nation that may borrow pays it anyway", true, true, 3.0f, -1.0f, 1.0f, 0.4f, -0.4f, 1.4f, true},
		{"nothing produced: nothing settled", true, false, 0.0f, -1.0f, 10.0f, -1.0f, 10.0f, 0.0f, true},
	};
	for(auto const& r : rows) {
		world w;
		auto& c = w.con();
		auto const f = w.add_factory(prov(0), w.steel_mill, 2, 1.0f);
		c.factory.subsidized.set(f, r.subsidized);
		// Primary employment enters the wage bill, so at full staff the subsidy aims at exactly
		// 0.4.
		c.factory.primary_employment[f] = 1.0f;
		c.factory.actual_production[f] = r.production;
		c.factory.full_profit[f] = r.profit;
		w.treasury(nation(0)) = r.treasury;
		c.nation.is_debt_spending.set(nation(0), r.borrows);
		// The pool starts at 1 to show that output is added to what is there: 1 + 3 = 4.
		c.nation.domestic_market_pool.get(nation(0), w.steel) = 1.0f;

		economy::settle_factory_output(w.state(), f, nation(0), 2.5f);

		EXPECT_FLOAT_EQ(c.nation.domestic_market_pool.get(nation(0), w.steel), 1.0f + r.production) << r.what;
		EXPECT_FLOAT_EQ(c.factory.full_profit[f], r.expected_profit) << r.what;
		EXPECT_FLOAT_EQ(w.treasury(nation(0)), r.expected_treasury) << r.what;
		EXPECT_FLOAT_EQ(c.nation.subsidies_spending[nation(0)], r.expected_spending) << r.what;
		// Only the refused payment clears the flag; a factory that needs no subsidy, or produced
		// nothing, keeps it.
		EXPECT_EQ(c.factory.subsidized.get(f), r.still_subsidized) << r.what;
	}
}

TEST(production_factory, input_costs_and_satisfactions_over_the_sets) {
	world w;
	auto& c = w.con();
	auto const n = nation(0);
	// Adds grain as a second input beside the iron, so that the sum and the minimum below run over
	// more than one good.
	c.factory_type.inputs[w.steel_mill].commodity_type[1] = w.grain.value;
	c.factory_type.inputs[w.steel_mill].commodity_amounts[1] = 4.0f;
	c.nation.effective_prices.get(n, w.iron) = 1.5f;
	c.nation.effective_prices.get(n, w.grain) = 0.25f;
	c.nation.effective_prices.get(n, w.cloth) = 2.0f;
	c.nation.demand_satisfaction.get(n, w.iron) = 1.5f; // above 1: the result stays at 1
	c.nation.demand_satisfaction.get(n, w.grain) = 1.25f;
	c.nation.demand_satisfaction.get(n, w.cloth) = 0.5f;
	// 2 iron x 1.5 + 4 grain x 0.25 = 4; the upkeep is summed separately, 0.5 cloth x 2 = 1.
	EXPECT_FLOAT_EQ(economy::factory_input_cost(w.state(), n, w.steel_mill), 4.0f);
	EXPECT_FLOAT_EQ(economy::factory_efficiency_input_cost(w.state(), n, w.steel_mill), 1.0f);
	// The smaller satisfaction is grain's 1.25, which is capped at 1. Cloth's 0.5 counts only in
	// the efficiency minimum that follows.
	EXPECT_EQ(economy::factory_min_input_satisfaction(w.state(), n, w.steel_mill), 1.0f);
	EXPECT_EQ(economy::factory_min_efficiency_input_satisfaction(w.state(), n, w.steel_mill), 0.5f);
	EXPECT_EQ(economy::factory_input_cost(w.state(), n, w.radio_factory), 0.0f);
	// A cost of 0 and a satisfaction of 1 are also what a sum and a capped minimum give over an
	// empty set: nothing to pay for and nothing in short supply.
	EXPECT_EQ(economy::factory_min_input_satisfaction(w.state(), n, w.radio_factory), 1.0f);
}

} // namespace

} // namespace economy_production_factory_test
