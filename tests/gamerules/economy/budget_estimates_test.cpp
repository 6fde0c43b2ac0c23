// The read-only budget estimates: against what the day's own computations give where they estimate
// the same thing, and against hand values where they stand alone.
#include <gtest/gtest.h>

#include "gamerules/economy/budget.hpp"
#include "tests/gamerules/economy/budget_fixture.hpp"

namespace economy_budget_estimates_test {

namespace {

using namespace budget_test;
using nmod = sys::national_mod_offsets;
using building_type = economy::province_building_type;

TEST(BudgetEstimates, PayoutEstimatesAddUpToTheDaysPayouts) {
	// With no goods to buy the day's spending is its payouts; with k = 20000 the social estimate's
	// 1 / k equals the spending's 0.00005.
	auto ws = make_world();
	// The sliders are percentages. The estimates by income type leave them out, so the total at
	// the end weights those by 0.3, 0.6 and 0.1; the social and investment estimates already
	// contain theirs.
	auto& c = ws->container;
	auto const n = nation(0);
	ws->defines.zv_needs_scaling_factor = 20000.0f;
	c.nation.administrative_spending[n] = 30;
	c.nation.military_spending[n] = 60;
	c.nation.education_spending[n] = 10;
	c.nation.social_spending[n] = 50;
	c.nation.domestic_investment_spending[n] = 20;
	c.nation.administrative_efficiency[n] = 0.8f;
	national(*ws, n, nmod::pension_level) = 0.5f;
	national(*ws, n, nmod::unemployment_benefit) = 0.25f;
	// 6000 of the 10000 are employed, which leaves 4000 to draw the unemployment benefit.
	set_population(*ws, n, farmers, 10000.0f, 6000.0f);
	c.pop_type.has_unemployment.set(pop_type(farmers), true);
	c.nation.life_needs_costs.get(n, pop_type(farmers)) = 1.0f;
	// Clerks draw a different income type for each needs tier: 1 for life, 3 for everyday and 2
	// for luxury needs. One pop type thus feeds all three estimates, each with its own cost of 2,
	// 4 or 10.
	set_population(*ws, n, clerks, 500.0f);
	c.pop_type.life_needs_income_type[pop_type(clerks)] = 1; // no pension for them
	c.pop_type.everyday_needs_income_type[pop_type(clerks)] = 3;
	c.pop_type.luxury_needs_income_type[pop_type(clerks)] = 2;
	c.nation.life_needs_costs.get(n, pop_type(clerks)) = 2.0f;
	c.nation.everyday_needs_costs.get(n, pop_type(clerks)) = 4.0f;
	c.nation.luxury_needs_costs.get(n, pop_type(clerks)) = 10.0f;
	set_population(*ws, n, soldiers, 300.0f);
	// Life needs paid as military income, so soldiers add to the second estimate and, like clerks,
	// draw no pension.
	c.pop_type.life_needs_income_type[pop_type(soldiers)] = 2;
	c.nation.life_needs_costs.get(n, pop_type(soldiers)) = 3.0f;
	// Aristocrats and capitalists have just a luxury cost, which the investment estimate uses:
	// 2000 × 100 + 1000 × 200 = 400000.
	set_population(*ws, n, aristocrats, 2000.0f);
	c.nation.luxury_needs_costs.get(n, pop_type(aristocrats)) = 100.0f;
	set_population(*ws, n, capitalists, 1000.0f);
	c.nation.luxury_needs_costs.get(n, pop_type(capitalists)) = 200.0f;

	float const administration = economy::estimate_pop_payouts_by_income_type(*ws, n, 1);
	float const military = economy::estimate_pop_payouts_by_income_type(*ws, n, 2);
	float const education = economy::estimate_pop_payouts_by_income_type(*ws, n, 3);
	float const social = economy::estimate_social_spending(*ws, n);
	float const investment = economy::estimate_domestic_investment(*ws, n);
	EXPECT_FLOAT_EQ(administration, 0.00005f * 500.0f * 2.0f);
	// Clerks' luxury needs and soldiers' life needs share income type 2: 5000 + 900 = 5900, times
	// 0.00005 is 0.295.
	EXPECT_FLOAT_EQ(military, 0.00005f * (500.0f * 10.0f + 300.0f * 3.0f));
	EXPECT_FLOAT_EQ(education, 0.00005f * 500.0f * 4.0f);
	// The 0.4 is efficiency 0.8 times the slider's 0.5. Pensions come to 0.5 × 0.4 × 0.5 = 0.1 and
	// benefits to 0.2 × 0.4 × 0.25 = 0.02, together 0.12.
	EXPECT_FLOAT_EQ(social, 10000.0f / 20000.0f * 0.4f * 0.5f + 4000.0f / 20000.0f * 0.4f * 0.25f);
	EXPECT_FLOAT_EQ(investment, 400000.0f * 0.2f * 0.00005f);
	// In numbers: 4 + 0.015 + 0.177 + 0.01 + 0.12 = 4.322.
	EXPECT_NEAR(economy::full_spending_cost(*ws, n),
		investment + 0.3f * administration + 0.6f * military + 0.1f * education + social, 1e-5f);
}

TEST(BudgetEstimates, ConstructionEstimateIsTheValueOfTheDaysConstructionGoods) {
	// Units and buildings: the estimate is Σ demand × price × satisfaction of the demand the day makes.
	auto ws = make_world();
	auto& c = ws->container;
	auto const n = nation(0);
	// Differs from the fixture's 1, so a factor of efficiency applied on one side alone would
	// break the match.
	c.nation.administrative_efficiency[n] = 0.75f;
	auto& defs = ws->economy_definitions.building_definitions;
	// The fixture gives buildings no cost, so the fort's goods and building time are set here.
	defs[size_t(building_type::fort)].cost = goods_set({{steel, 20.0f}, {coal, 5.0f}});
	defs[size_t(building_type::fort)].time = 40;
	c.province_land_construction.type[c.create_province_land_construction(add_pop(*ws, 1, soldiers, 3000.0f), n)] =
		unit(infantry);
	// Two ships wait in the same port, so the estimate has to treat a second order there just as
	// the demand does.
	c.province_naval_construction.type[c.create_province_naval_construction(prov(0), n)] = unit(frigate);
	c.province_naval_construction.type[c.create_province_naval_construction(prov(0), n)] = unit(frigate);
	auto const fort = c.create_province_building_construction(prov(2), n);
	c.province_building_construction.type[fort] = uint8_t(building_type::fort);
	// Index 1 is the position in the fort's cost set, where coal is the second entry; it is not
	// the commodity's number. 10 bought is more than the 5 the cost lists.
	c.province_building_construction.purchased_goods[fort].commodity_amounts[1] = 10.0f; // its coal is bought
	// Both tables are indexed by commodity, with an unused entry for money. Prices and
	// satisfactions differ from good to good, so a mix-up would change the sum.
	float const prices[] = {0.0f, 2.0f, 3.0f, 1.5f, 7.0f};
	float const satisfaction[] = {0.0f, 0.5f, 0.9f, 1.0f, 0.2f};
	for(int32_t g = 1; g < commodity_count; ++g) {
		c.nation.effective_prices.get(n, good(g)) = prices[g];
		c.nation.demand_satisfaction.get(n, good(g)) = satisfaction[g];
	}
	// Fills the construction_demand that the loop below reads, so it has to follow the orders,
	// costs and efficiency set above.
	economy::populate_construction_demand(*ws);
	float value = 0.0f;
	for(int32_t g = 1; g < commodity_count; ++g)
		value += c.nation.construction_demand.get(n, good(g)) * prices[g] * satisfaction[g];
	// Keeps the comparison from passing with zero on both sides.
	EXPECT_GT(value, 0.0f);
	EXPECT_NEAR(economy::estimate_construction_spending(*ws, n), value, 1e-5f);
}

TEST(BudgetEstimates, StandAloneValues) {
	auto ws = make_world();
	auto& c = ws->container;
	auto const n = nation(0);
	ws->defines.province_overseas_penalty = 0.5f;
	// With no base efficiency, the tax estimates below rest on the 0.1 floor.
	ws->defines.base_country_tax_efficiency = 0.0f;
	ws->defines.zv_needs_scaling_factor = 1000.0f;
	// The world price is 4 while the nation's own effective price stays at the fixture's 1, so the
	// penalty spending shows which of the two it uses.
	c.commodity.current_price[good(coal)] = 4.0f;
	c.nation.demand_satisfaction.get(n, good(coal)) = 0.5f;
	c.nation.demand_satisfaction.get(n, good(grain)) = 0.5f;
	c.nation.army_demand.get(n, good(coal)) = 1.0f;
	c.nation.navy_demand.get(n, good(coal)) = 2.0f;
	c.nation.construction_demand.get(n, good(coal)) = 3.0f;
	c.nation.stockpile_targets.get(n, good(grain)) = 10.0f;
	c.nation.stockpiles.get(n, good(grain)) = 6.0f;
	c.nation.poor_tax[n] = 50;
	c.nation.rich_tax[n] = 10;
	c.nation.total_poor_income[n] = 100.0f;
	c.nation.total_rich_income[n] = 300.0f;

	// No overseas provinces: no penalty anywhere.
	EXPECT_FLOAT_EQ(economy::estimate_overseas_penalty_spending(*ws, n), 0.0f);
	// Army, navy and construction demand: 1 + 2 + 3.
	EXPECT_FLOAT_EQ(economy::government_consumption(*ws, n, good(coal)), 6.0f);
	// Two overseas provinces: pen 1 on coal, at the world price and satisfaction, without the slider.
	c.nation.central_province_count[n] = 4;
	// Nation 0 owns 6 provinces, so a central count of 4 leaves 2 overseas, and 2 × 0.5 gives the
	// penalty of 1 unit.
	EXPECT_FLOAT_EQ(economy::estimate_overseas_penalty_spending(*ws, n), 1.0f * 4.0f * 0.5f);
	EXPECT_FLOAT_EQ(economy::government_consumption(*ws, n, good(coal)), 7.0f);
	// Grain carries no overseas penalty, and the 4 units its stockpile still lacks are not counted
	// as consumption.
	EXPECT_FLOAT_EQ(economy::government_consumption(*ws, n, good(grain)), 0.0f);
	// Target 10 less the 6 in stock leaves 4 units, at the effective price 1 and satisfaction 0.5.
	EXPECT_FLOAT_EQ(economy::estimate_stockpile_filling_spending(*ws, n), 4.0f * 1.0f * 0.5f);

	// Tax efficiency below 0.1 counts as 0.1; by strata the sliders are ignored.
	EXPECT_FLOAT_EQ(economy::estimate_tax_income_by_strata(*ws, n, 0), 0.1f * 100.0f);
	EXPECT_FLOAT_EQ(economy::estimate_tax_income_by_strata(*ws, n, 2), 0.1f * 300.0f);
	// Stratum 1 lies between poor and rich and was given no income.
	EXPECT_FLOAT_EQ(economy::estimate_tax_income_by_strata(*ws, n, 1), 0.0f);
	// Here the sliders do count: 50% of 100 and 10% of 300 make 80, of which a tenth is collected.
	EXPECT_FLOAT_EQ(economy::estimate_tax_income(*ws, n), 0.1f * (50.0f * 100.0f + 10.0f * 300.0f) / 100.0f);

	// Factory inputs: only factories that use the good, by their production.
	auto const mill = add_factory(*ws, 1, steel_mill, 1);
	(void)add_factory(*ws, 6, steel_mill, 1); // nation 1's
	// Inputs belong to the type, so nation 1's mill uses them too; the estimate must still count
	// nation 0's alone.
	c.factory_type.inputs[factory_type(steel_mill)] = goods_set({{coal, 2.0f}, {grain, 0.5f}});
	c.factory.actual_production[mill] = 3.0f;
	// 0.5 grain per unit of production times 3.
	EXPECT_FLOAT_EQ(economy::estimate_factory_input_units(*ws, n, good(grain)), 1.5f);
	EXPECT_FLOAT_EQ(economy::estimate_factory_input_units(*ws, n, good(steel)), 0.0f);

	// Pop demand: 1.5 / k × Σ needs × size; nothing of a good the nation cannot buy.
	c.pop_type.life_needs.get(pop_type(farmers), good(grain)) = 2.0f;
	// Farmers want grain in two tiers, 2 + 1 = 3 a head, and clerks 4 in a third, so all three
	// tiers must be summed for the 7.5 expected below.
	c.pop_type.luxury_needs.get(pop_type(farmers), good(grain)) = 1.0f;
	c.pop_type.everyday_needs.get(pop_type(clerks), good(grain)) = 4.0f;
	c.pop_type.life_needs.get(pop_type(farmers), good(tanks)) = 1.0f;
	set_population(*ws, n, farmers, 1000.0f);
	set_population(*ws, n, clerks, 500.0f);
	EXPECT_FLOAT_EQ(economy::estimate_pop_demand(*ws, n, good(grain)), 1.5f / 1000.0f * (3.0f * 1000.0f + 4.0f * 500.0f));
	// Tanks are not available from the start and nation 0 has not unlocked them. Counted like
	// grain, the farmers' need would give 1.5.
	EXPECT_FLOAT_EQ(economy::estimate_pop_demand(*ws, n, good(tanks)), 0.0f);
}

} // namespace

} // namespace economy_budget_estimates_test
