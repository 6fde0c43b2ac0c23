// The government's budget against hand-computed values: supply demand, the day's spending and what
// the treasury pays, the government's market demand, refunds, war subsidies, reparations and the
// bounds of the sliders.
#include <gtest/gtest.h>

#include <cmath>

#include "gamerules/economy/budget.hpp"
#include "gamerules/notifications/notifications.hpp"
#include "tests/gamerules/economy/budget_fixture.hpp"

namespace economy_budget_spending_test {

namespace {

using namespace budget_test;
using nmod = sys::national_mod_offsets;

// Passing an invalid nation id makes an army with no controller, which the supply demand test
// relies on. Each regiment is given a type and an army but no pop, so this suits tests that only
// need the unit type and the controller.
dcon::army_id add_army(sys::state& ws, dcon::nation_id n, int32_t regiments) {
	auto& c = ws.container;
	auto const a = c.create_army();
	c.army_control_set_controller(a, n);
	for(int32_t i = 0; i < regiments; ++i) {
		auto const r = c.create_regiment();
		c.regiment.type[r] = unit(infantry);
		c.regiment_set_army(r, a);
	}
	return a;
}

float demand(sys::state& ws, int32_t n, int32_t g, bool navy = false) {
	auto& c = ws.container;
	return navy ? c.nation.navy_demand.get(nation(n), good(g)) : c.nation.army_demand.get(nation(n), good(g));
}

// Demand per good is units × the type's supply_consumption × the good's amount in the unit's
// supply × the national factor. The expected values imply that the fixture's infantry uses 2 grain
// and 1 steel and its frigate 3 coal.
TEST(BudgetSupplyDemand, RegimentsAndShipsOfControlledUnitsOnly) {
	auto ws = make_world();
	auto& c = ws->container;
	c.nation.unit_stats.get(nation(0), unit(infantry)).supply_consumption = 1.5f;
	// The modifier is added to 1, so -0.5 gives a factor of 0.5. For nation 1 below, 1 - 3 = -2 is
	// raised to 0.01, which keeps demand positive.
	national(*ws, nation(0), nmod::supply_consumption) = -0.5f;
	c.nation.unit_stats.get(nation(1), unit(infantry)).supply_consumption = 1.0f;
	c.nation.unit_stats.get(nation(1), unit(frigate)).supply_consumption = 2.0f;
	national(*ws, nation(1), nmod::supply_consumption) = -3.0f; // the factor never falls below 0.01
	add_army(*ws, nation(0), 2);
	add_army(*ws, nation(1), 1);
	add_army(*ws, dcon::nation_id{}, 3); // no controller: no demand
	c.regiment.type[c.create_regiment()] = unit(infantry); // in no army
	auto const v = c.create_navy();
	c.navy_control_set_controller(v, nation(1));
	auto const s = c.create_ship();
	c.ship.type[s] = unit(frigate);
	c.ship_set_navy(s, v);
	c.nation.army_demand.get(nation(2), good(grain)) = 99.0f; // yesterday's value is replaced

	// Neither call takes a nation: each refills its table for the whole world, so one pair of
	// calls serves the checks on nations 0, 1 and 2.
	economy::populate_army_demand(*ws);
	economy::populate_navy_demand(*ws);

	EXPECT_FLOAT_EQ(demand(*ws, 0, grain), 2 * 1.5f * 2.0f * 0.5f);
	EXPECT_FLOAT_EQ(demand(*ws, 0, steel), 2 * 1.5f * 1.0f * 0.5f);
	EXPECT_FLOAT_EQ(demand(*ws, 1, grain), 2.0f * 0.01f);
	EXPECT_FLOAT_EQ(demand(*ws, 1, steel), 1.0f * 0.01f);
	EXPECT_FLOAT_EQ(demand(*ws, 2, grain), 0.0f);
	// One frigate: consumption 2 × 3 coal × factor 0.01 = 0.06. Nation 0 has no ship, so its coal
	// stays at zero.
	EXPECT_FLOAT_EQ(demand(*ws, 1, coal, true), 2.0f * 3.0f * 0.01f);
	EXPECT_FLOAT_EQ(demand(*ws, 0, coal, true), 0.0f);
}

// Nation 0 with two overseas provinces, sliders, demands, stockpile targets and pops whose payouts
// the spending includes.
void set_budget(sys::state& ws) {
	// The tests that call this share its numbers, and their expected values are worked out by hand
	// from them, so changing one value here means recomputing the sums in every caller.
	auto& c = ws.container;
	auto const n = nation(0);
	ws.defines.province_overseas_penalty = 0.5f;
	c.nation.central_province_count[n] = 4; // 6 owned: pen = 2 × 0.5 = 1
	// Sliders are whole percentages, so 50 enters the sums as 0.5. They differ from one another so
	// that a payout using the wrong slider would usually show up in the total.
	c.nation.land_spending[n] = 50;
	c.nation.naval_spending[n] = 100;
	c.nation.construction_spending[n] = 20;
	c.nation.overseas_spending[n] = 40;
	c.nation.administrative_spending[n] = 30;
	c.nation.military_spending[n] = 60;
	c.nation.education_spending[n] = 10;
	c.nation.social_spending[n] = 50;
	c.nation.domestic_investment_spending[n] = 20;
	c.nation.administrative_efficiency[n] = 0.8f;
	// These are the nation's own prices. They are separate from the commodity's current_price,
	// which the refund test sets to other values to tell the two apart.
	auto price = [&](int32_t g, float v) { c.nation.effective_prices.get(n, good(g)) = v; };
	price(grain, 2.0f);
	price(steel, 3.0f);
	price(coal, 1.0f);
	price(tanks, 5.0f);
	c.commodity.overseas_penalty.set(good(tanks), true); // but not available to the nation
	c.nation.army_demand.get(n, good(grain)) = 4.0f;
	c.nation.army_demand.get(n, good(steel)) = 2.0f;
	c.nation.navy_demand.get(n, good(coal)) = 10.0f;
	c.nation.construction_demand.get(n, good(steel)) = 5.0f;
	// Private construction is not part of the government's cost: its 8 steel and 2 grain are
	// missing from the full cost and appear only in the demand test, scaled by the private share.
	c.nation.private_construction_demand.get(n, good(steel)) = 8.0f;
	c.nation.private_construction_demand.get(n, good(grain)) = 2.0f;
	// The shortfall is 10 - 4 = 6 grain, the amount that the cost, the demand and the refunds all
	// start from.
	c.nation.stockpile_targets.get(n, good(grain)) = 10.0f;
	c.nation.stockpiles.get(n, good(grain)) = 4.0f;
	c.nation.stockpile_targets.get(n, good(steel)) = 1.0f; // above target: nothing
	c.nation.stockpiles.get(n, good(steel)) = 5.0f;
	c.nation.stockpile_targets.get(n, good(coal)) = 3.0f; // drawing: nothing
	c.nation.drawing_on_stockpiles.set(n, good(coal), true);
	national(ws, n, nmod::pension_level) = 0.5f;
	national(ws, n, nmod::unemployment_benefit) = 0.25f;

	// 6000 of the 10000 farmers are employed. The pension counts all 10000, while the unemployment
	// benefit counts the 4000 without work.
	set_population(ws, n, farmers, 10000.0f, 6000.0f);
	c.pop_type.has_unemployment.set(pop_type(farmers), true);
	c.nation.life_needs_costs.get(n, pop_type(farmers)) = 1.0f;
	set_population(ws, n, clerks, 500.0f);
	// The income type picks the slider that pays for a need. As the expected sums show, 1 uses
	// administrative spending (0.3), 2 military (0.6) and 3 education (0.1). The three needs have
	// different types and costs, so swapping two would change the total.
	c.pop_type.life_needs_income_type[pop_type(clerks)] = 1;
	c.pop_type.everyday_needs_income_type[pop_type(clerks)] = 3;
	c.pop_type.luxury_needs_income_type[pop_type(clerks)] = 2;
	c.nation.life_needs_costs.get(n, pop_type(clerks)) = 2.0f;
	c.nation.everyday_needs_costs.get(n, pop_type(clerks)) = 4.0f;
	c.nation.luxury_needs_costs.get(n, pop_type(clerks)) = 10.0f;
	// Owners are paid through the domestic investment slider on their luxury costs: 2000 × 100 ×
	// 0.2 = 40000 for aristocrats and 1000 × 200 × 0.2 = 40000 for capitalists.
	set_population(ws, n, aristocrats, 2000.0f);
	c.nation.luxury_needs_costs.get(n, pop_type(aristocrats)) = 100.0f;
	set_population(ws, n, capitalists, 1000.0f);
	c.nation.luxury_needs_costs.get(n, pop_type(capitalists)) = 200.0f;
	c.nation.life_needs_costs.get(n, pop_type(craftsmen)) = 50.0f; // no craftsmen: not paid
	c.pop_type.has_unemployment.set(pop_type(craftsmen), true);
}

TEST(BudgetSpending, FullCostAddsGoodsAndPayouts) {
	auto ws = make_world();
	set_budget(*ws);
	// The call also stores the military part in maximum_military_costs, checked next. War
	// subsidies are later computed from that field.
	float const cost = economy::full_spending_cost(*ws, nation(0));
	// Military: grain 0.5×4×2, steel 0.5×2×3, coal 1×10×1.
	EXPECT_FLOAT_EQ(ws->container.nation.maximum_military_costs[nation(0)], 4.0f + 3.0f + 10.0f);
	// + construction 0.2×5×3 + stockpile 6×2 + overseas coal 1×1×0.4; + 0.00005 × payouts:
	// owners (100×2000 + 200×1000) × 0.2, farmers' pension 10000×50×0.8/100×0.5 and benefits
	// 4000×50×0.8/100×0.25, clerks 500×0.3×2 + 500×0.1×4 + 500×0.6×10.
	float const payouts = 80000.0f + 2000.0f + 400.0f + 300.0f + 200.0f + 3000.0f;
	// The payouts add up to 85900, and 85900 × 0.00005 = 4.295, so the whole cost is about 36.695.
	// A tolerance is used because many rounded float terms are summed.
	EXPECT_NEAR(cost, 17.0f + 3.0f + 12.0f + 0.4f + 0.00005f * payouts, 1e-4f);
}

struct pay_case {
	char const* name;
	bool debt_spending;
	int32_t ban_days; // bankrupt_until relative to today; 0 = never bankrupt
	float treasury;
	int8_t land;
	// Share of the full cost that was paid, from 0 to 1. It is both returned and kept in
	// spending_level.
	float paid;
	float treasury_after;
};

// The cost is 10 whenever land is 100. Without borrowing the share is treasury / cost, so 4 / 10 =
// 0.4 and the treasury stops at zero. With borrowing the share is 1 and the treasury may go
// negative. A cost of zero counts as fully paid even with an empty treasury, which avoids dividing
// by zero.
TEST(BudgetSpending, TreasuryPaysWhatItCan) {
	// Nation 1 wants 10 grain at price 1 at full land spending; the interest rate is 0.03 per 30 days.
	pay_case const cases[] = {
		{"borrowing pays in full", true, 0, 4.0f, 100, 1.0f, -6.0f},
		{"borrowing with debt pays interest too", true, 0, -30.0f, 100, 1.0f, -30.0f - 10.03f},
		{"partial payment", false, 0, 4.0f, 100, 0.4f, 0.0f},
		{"enough money", false, 0, 25.0f, 100, 1.0f, 15.0f},
		{"empty treasury pays nothing", false, 0, 0.0f, 100, 0.0f, 0.0f},
		{"debt without borrowing pays nothing", false, 0, -30.0f, 100, 0.0f, -30.0f},
		{"banned from borrowing", true, 5, 4.0f, 100, 0.4f, 0.0f},
		{"ban over", true, 0, 4.0f, 100, 1.0f, -6.0f},
		{"nothing to pay", false, 0, 0.0f, 0, 1.0f, 0.0f},
	};
	for(auto const& t : cases) {
		auto ws = make_world();
		auto& c = ws->container;
		auto const n = nation(1);
		// Interest is charged on the debt held before the day's spending: 30 × 0.03 / 30 = 0.03,
		// so -30 becomes -40.03. A treasury that starts at 4 and ends at -6 pays none that day.
		ws->defines.loan_base_interest = 0.03f;
		c.nation.army_demand.get(n, good(grain)) = 10.0f;
		c.nation.land_spending[n] = t.land;
		c.nation.is_debt_spending.set(n, t.debt_spending);
		if(t.ban_days != 0)
			c.nation.bankrupt_until[n] = ws->current_date + t.ban_days;
		treasury(*ws, n) = t.treasury;
		float const paid = economy::pay_government_spending(*ws, n);
		EXPECT_FLOAT_EQ(paid, t.paid) << t.name;
		EXPECT_FLOAT_EQ(c.nation.spending_level[n], t.paid) << t.name;
		EXPECT_NEAR(treasury(*ws, n), t.treasury_after, 1e-4f) << t.name;
	}
}

TEST(BudgetSpending, GovernmentDemandAtPaidShares) {
	auto ws = make_world();
	auto& c = ws->container;
	set_budget(*ws);
	// The first share scales what the government buys, the second only the private construction
	// goods. Different values keep the two apart in the sums.
	economy::add_government_demand(*ws, nation(0), 0.5f, 0.25f);
	auto real = [&](int32_t g) { return c.nation.real_demand.get(nation(0), good(g)); };
	// This table is kept per good and not per nation. It can be compared with nation 0's numbers
	// because no other nation adds demand here. The checks below show 4 as construction, 5 as
	// supplies, 6 as stockpile and 7 as overseas.
	auto category = [&](int32_t g, int32_t k) {
		return c.commodity.demand_by_category.get(good(g), dcon::demand_category_key::from_index(k));
	};
	// grain: supplies 0.5×4×0.5, private 0.25×2, stockpile 6×0.5.
	EXPECT_FLOAT_EQ(real(grain), 1.0f + 0.5f + 3.0f);
	EXPECT_FLOAT_EQ(category(grain, 5), 1.0f);
	EXPECT_FLOAT_EQ(category(grain, 4), 0.5f);
	EXPECT_FLOAT_EQ(category(grain, 6), 3.0f);
	// steel: supplies 0.5×2×0.5, construction 0.2×5×0.5 + private 0.25×8; above its target.
	EXPECT_FLOAT_EQ(real(steel), 0.5f + 2.5f);
	EXPECT_FLOAT_EQ(category(steel, 4), 2.5f);
	EXPECT_FLOAT_EQ(category(steel, 6), 0.0f);
	// coal: navy 1×10×0.5, overseas penalty 1×0.5×0.4; drawn from the stockpile, not filled.
	EXPECT_FLOAT_EQ(real(coal), 5.0f + 0.2f);
	EXPECT_FLOAT_EQ(category(coal, 7), 0.2f);
	// tanks carry the penalty but are not available to the nation; money is no good.
	EXPECT_FLOAT_EQ(real(tanks), 0.0f);
	EXPECT_FLOAT_EQ(real(money), 0.0f);
}

TEST(BudgetSpending, RefundsAndEffectiveSpending) {
	auto ws = make_world();
	auto& c = ws->container;
	set_budget(*ws);
	auto const n = nation(0);
	c.nation.spending_level[n] = 0.5f;
	auto sat = [&](int32_t g, float v) { c.nation.demand_satisfaction.get(n, good(g)) = v; };
	sat(grain, 0.5f);
	sat(steel, 1.0f);
	sat(coal, 0.25f);
	c.commodity.current_price[good(grain)] = 1.5f;
	c.commodity.current_price[good(coal)] = 4.0f;
	treasury(*ws, n) = 100.0f;
	// A leftover value that must be overwritten with zero, since nation 1 has no army demand.
	c.nation.effective_land_spending[nation(1)] = 7.0f;

	economy::update_effective_spending_and_refunds(*ws, n);
	economy::update_effective_spending_and_refunds(*ws, nation(1));

	// Slider 1.0 × spending level 0.5 × coal satisfaction 0.25 = 0.125.
	EXPECT_FLOAT_EQ(c.nation.effective_naval_spending[n], 0.5f * 0.25f);
	// Slider 0.5 × level 0.5 = 0.25, times the satisfied share of the goods. That share is
	// weighted by amount, not by value: (4 × 0.5 + 2 × 1) / (4 + 2) = 4/6.
	EXPECT_FLOAT_EQ(c.nation.effective_land_spending[n], 0.25f * (4.0f / 6.0f));
	EXPECT_FLOAT_EQ(c.nation.effective_construction_spending[n], 0.1f);
	// The stockpile gets its satisfied share and refunds the rest at the world price (1.5, not 2).
	EXPECT_FLOAT_EQ(c.nation.stockpiles.get(n, good(grain)), 4.0f + 6.0f * 0.5f * 0.5f);
	// Satisfaction 0.25 × slider 0.4 = 0.1; the spending level is not a factor in this value.
	EXPECT_FLOAT_EQ(c.nation.overseas_penalty[n], 0.25f * 0.4f);
	// Refunds: navy 0.75×10×0.5×1, army 0.5×4×0.25×2, stockpile 0.5×6×0.5×1.5, overseas 0.75×1×0.5×4.
	EXPECT_FLOAT_EQ(treasury(*ws, n), 100.0f + 3.75f + 1.0f + 2.25f + 1.5f);
	// No demand: no effective spending; no overseas provinces: no penalty.
	EXPECT_FLOAT_EQ(c.nation.effective_land_spending[nation(1)], 0.0f);
	// The value works as a multiplier, so 1 means no loss.
	EXPECT_FLOAT_EQ(c.nation.overseas_penalty[nation(1)], 1.0f);
}

TEST(BudgetTransfers, WarSubsidiesEndWithTheirNoticeWhenUnaffordable) {
	auto ws = make_world();
	auto& c = ws->container;
	ws->local_player_nation = nation(0);
	ws->defines.warsubsidies_percent = 0.1f;
	// The first nation receives and the second pays, here and in the reparations test.
	auto const rel = c.create_unilateral_relationship(nation(1), nation(0));
	c.unilateral_relationship.war_subsidies.set(rel, true);
	c.nation.maximum_military_costs[nation(1)] = 100.0f;
	treasury(*ws, nation(0)) = 15.0f;

	EXPECT_FLOAT_EQ(economy::estimate_war_subsidies_spending(*ws, nation(0)), 10.0f);
	EXPECT_FLOAT_EQ(economy::estimate_war_subsidies_income(*ws, nation(1)), 10.0f);
	// First day: 10% of 100 is 10, and 15 covers it.
	economy::update_war_subsidies_and_reparations(*ws);
	EXPECT_FLOAT_EQ(treasury(*ws, nation(0)), 5.0f);
	EXPECT_FLOAT_EQ(treasury(*ws, nation(1)), 10.0f);
	notification::message m;
	EXPECT_FALSE(ws->notification_queue.pop(m));

	// Second day: only 5 is left, less than the 10 due. Nothing is paid in part; the subsidy flag
	// is cleared and the notice is sent instead.
	economy::update_war_subsidies_and_reparations(*ws);
	EXPECT_FLOAT_EQ(treasury(*ws, nation(0)), 5.0f);
	EXPECT_FLOAT_EQ(treasury(*ws, nation(1)), 10.0f);
	EXPECT_FALSE(c.unilateral_relationship.war_subsidies.get(rel));
	ASSERT_TRUE(ws->notification_queue.pop(m));
	EXPECT_EQ(m.type, uint8_t(notification::message_type::war_subsidies_end));
	EXPECT_EQ(m.source, nation(0));
	EXPECT_EQ(m.target, nation(1));
	EXPECT_STREQ(m.title, "msg_wsub_end_title");
}

TEST(BudgetTransfers, ReparationsTakeAtMostThePayersMoney) {
	struct reparation_case {
		char const* name;
		float treasury;
		int32_t until; // days after today
		float paid;
	};
	// Incomes 200 × tax efficiency 0.5 × 0.25 = 25 a day.
	reparation_case const cases[] = {
		{"full amount", 100.0f, 10, 25.0f},
		{"capped by the treasury", 10.0f, 10, 10.0f},
		{"a payer in debt pays nothing", -20.0f, 10, 0.0f},
		{"period over", 100.0f, 0, 0.0f},
	};
	for(auto const& t : cases) {
		auto ws = make_world();
		auto& c = ws->container;
		ws->defines.base_country_tax_efficiency = 0.5f;
		ws->defines.reparations_tax_hit = 0.25f;
		auto const rel = c.create_unilateral_relationship(nation(0), nation(1));
		c.unilateral_relationship.reparations.set(rel, true);
		// An end date equal to today already counts as over, as the last case shows.
		c.nation.reparations_until[nation(1)] = ws->current_date + t.until;
		c.nation.total_poor_income[nation(1)] = 100.0f;
		c.nation.total_middle_income[nation(1)] = 50.0f;
		c.nation.total_rich_income[nation(1)] = 50.0f;
		treasury(*ws, nation(1)) = t.treasury;
		// Taken before the payment, because paying changes the payer's treasury.
		float const estimate = economy::estimate_reparations_spending(*ws, nation(1));
		EXPECT_FLOAT_EQ(economy::estimate_reparations_income(*ws, nation(0)), estimate) << t.name;
		economy::pay_war_subsidies_and_reparations(*ws, nation(1));
		EXPECT_FLOAT_EQ(treasury(*ws, nation(1)), t.treasury - t.paid) << t.name;
		EXPECT_FLOAT_EQ(treasury(*ws, nation(0)), t.paid) << t.name;
		// The estimate is compared with the payment only where the treasury covers the full 25.
		// For poorer payers the test requires only that both nations' estimates agree.
		if(t.treasury >= 25.0f) {
			EXPECT_FLOAT_EQ(estimate, t.paid) << t.name;
		}
	}
}

TEST(BudgetBounds, SlidersClampedIntoModifierBounds) {
	struct bound_case {
		char const* name;
		// Bounds are fractions and sliders are percentages, so 0.6 caps a slider at 60.
		float lo;
		float hi;
		int8_t value;
		int8_t tariff; // the value bounded as tariffs
		int8_t tax;    // the value bounded as a tax or bounded spending
	};
	// Tariffs may go negative, while the other sliders have a floor of 0: with a lower bound of
	// -0.2, -50 becomes -20 as a tariff but 0 as a tax. An upper bound under one percent does not
	// cap a tax, so 30 stays 30 with no modifiers, yet it holds the tariff at 0. If the upper
	// bound is below the lower, the lower wins. NaN bounds behave like missing modifiers.
	bound_case const cases[] = {
		{"no modifiers", 0.0f, 0.0f, 30, 0, 30},
		{"inside", -0.2f, 0.5f, 40, 40, 40},
		{"below", 0.1f, 0.6f, 5, 10, 10},
		{"above", -0.2f, 0.6f, 90, 60, 60},
		{"negative tariff", -0.2f, 0.5f, -50, -20, 0},
		{"upper below the lower", 0.3f, 0.1f, 10, 30, 30},
		{"upper below one percent", 0.5f, 0.005f, 20, 50, 50},
		{"wide bounds", -2.0f, 2.0f, -100, -100, 0},
		{"not a number", NAN, NAN, 70, 0, 70},
	};
	using pair = std::pair<nmod, nmod>;
	// Every pair gets the same bounds, so one expected value serves six sliders; the first pair
	// covers the poor, middle and rich tax.
	pair const taxes[] = {{nmod::min_tax, nmod::max_tax}, {nmod::min_military_spending, nmod::max_military_spending},
		{nmod::min_social_spending, nmod::max_social_spending},
		{nmod::min_domestic_investment, nmod::max_domestic_investment}};
	for(auto const& t : cases) {
		auto ws = make_world();
		auto& c = ws->container;
		auto const n = nation(0);
		national(*ws, n, nmod::min_tariff) = t.lo;
		national(*ws, n, nmod::max_tariff) = t.hi;
		for(auto [lo, hi] : taxes) {
			national(*ws, n, lo) = t.lo;
			national(*ws, n, hi) = t.hi;
		}
		c.nation.tariffs[n] = t.value;
		c.nation.poor_tax[n] = c.nation.middle_tax[n] = c.nation.rich_tax[n] = t.value;
		c.nation.military_spending[n] = c.nation.social_spending[n] = c.nation.domestic_investment_spending[n] = t.value;
		c.nation.land_spending[n] = t.value;
		economy::bound_budget_settings(*ws, n);
		EXPECT_EQ(c.nation.tariffs[n], t.tariff) << t.name;
		for(int8_t v : {c.nation.poor_tax[n], c.nation.middle_tax[n], c.nation.rich_tax[n], c.nation.military_spending[n],
				c.nation.social_spending[n], c.nation.domestic_investment_spending[n]})
			EXPECT_EQ(v, t.tax) << t.name;
		EXPECT_EQ(c.nation.land_spending[n], t.value) << t.name; // not bounded here
	}
}

} // namespace

} // namespace economy_budget_spending_test
