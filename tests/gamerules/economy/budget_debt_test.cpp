// Debt: who may borrow, interest, the daily bankruptcy test, what a bankruptcy does, and the
// bankrupt bit's life: set by the bankruptcy, cleared once the ban ends, its modifier counted once.
#include <gtest/gtest.h>

#include "gamerules/economy/budget.hpp"
#include "gamerules/notifications/notifications.hpp"
#include "gamerules/modifiers/modifiers.hpp"
#include "tests/gamerules/economy/budget_fixture.hpp"

namespace economy_budget_debt_test {

namespace {

using namespace budget_test;
using nmod = sys::national_mod_offsets;

TEST(BudgetDebt, LoansOnlyWhenSwitchedOnAndNotBanned) {
	// Today is the edge: a ban until tomorrow (1) refuses the loan, while one that ends today (0)
	// or ended yesterday (-1) no longer counts. The first case shows that a nation without a ban
	// still needs the debt switch.
	struct loan_case {
		bool debt_spending;
		bool bankrupt_before;
		int32_t until; // bankrupt_until relative to today
		bool expected;
	};
	loan_case const cases[] = {
		{false, false, 0, false},
		{true, false, 0, true},
		{true, true, 1, false},
		{true, true, 0, true},
		{true, true, -1, true},
	};
	for(auto const& t : cases) {
		auto ws = make_world();
		auto& c = ws->container;
		c.nation.is_debt_spending.set(nation(0), t.debt_spending);
		// Written just for the cases with an earlier bankruptcy, so the second case tests a nation
		// whose ban date was never set.
		if(t.bankrupt_before)
			c.nation.bankrupt_until[nation(0)] = ws->current_date + t.until;
		EXPECT_EQ(economy::can_take_loans(*ws, nation(0)), t.expected) << t.debt_spending << t.bankrupt_before << t.until;
	}
}

TEST(BudgetDebt, InterestOnNegativeTreasuryWithAFloorRate) {
	// The yearly rate is the base times 1 + tech, held at 0.01 or more, and a thirtieth of it is
	// paid on the debt. For -300 that gives 0.2 at rate 0.02, 0.4 at 0.04 and 0.1 at the floor. A
	// treasury of 0 or more pays nothing.
	struct interest_case {
		float treasury;
		float tech;
		float expected;
	};
	interest_case const cases[] = {
		{100.0f, 0.0f, 0.0f},
		{0.0f, 0.0f, 0.0f},
		{-300.0f, 0.0f, 0.02f * 300.0f / 30.0f},
		{-300.0f, 1.0f, 0.04f * 300.0f / 30.0f},
		{-300.0f, -0.9f, 0.01f * 300.0f / 30.0f}, // 0.002 is below the floor
	};
	for(auto const& t : cases) {
		auto ws = make_world();
		ws->defines.loan_base_interest = 0.02f;
		treasury(*ws, nation(0)) = t.treasury;
		national(*ws, nation(0), nmod::loan_interest) = t.tech;
		EXPECT_NEAR(economy::interest_payment(*ws, nation(0)), t.expected, 1e-6f) << t.treasury << " " << t.tech;
	}
}

TEST(BudgetDebt, BankruptWhenDebtExceedsWhatIncomeCarries) {
	// With income 200 and no modifier the nation carries 100 but not 250; a modifier of 0.5 lets
	// it carry 250 as well. The last case has neither income nor debt and must stay solvent, so
	// the debt has to exceed the capacity, not just reach it.
	struct test_case {
		float treasury;
		float income;
		float max_loan;
		bool bankrupt;
	};
	test_case const cases[] = {
		{-1.0f, 0.0f, 0.0f, true}, // without income any debt bankrupts
		{-100.0f, 200.0f, 0.0f, false},
		{-250.0f, 200.0f, 0.0f, true},
		{-250.0f, 200.0f, 0.5f, false},
		{-10.0f, 200.0f, -2.0f, true}, // the capacity never goes below 0
		{0.0f, 0.0f, 0.0f, false},
	};
	for(auto const& t : cases) {
		auto ws = make_world();
		auto& c = ws->container;
		treasury(*ws, nation(0)) = t.treasury;
		c.nation.total_poor_income[nation(0)] = t.income;
		national(*ws, nation(0), nmod::max_loan_modifier) = t.max_loan;
		// Goes over all nations, hence the check below that nation 1, left without debt, is not
		// swept along.
		economy::update_bankruptcies(*ws);
		EXPECT_EQ(c.nation.is_bankrupt.get(nation(0)), t.bankrupt) << t.treasury << " " << t.income << " " << t.max_loan;
		EXPECT_FALSE(c.nation.is_bankrupt.get(nation(1)));
	}
}

TEST(BudgetDebt, BankruptcyWipesBansAndEndsOnTime) {
	auto ws = make_world();
	auto& c = ws->container;
	auto const n = nation(0);
	ws->local_player_nation = nation(1);
	// 0.5 × 365 is 182.5, and the fraction is dropped.
	ws->defines.bankrupcy_duration = 0.5f;            // 182 days
	ws->defines.bankruptcy_external_loan_years = 2.0f; // 730 days
	auto const in_bankruptcy = c.create_modifier();
	auto const bad_debter = c.create_modifier();
	// One effect of 0.25 makes double counting visible as 0.5. The other modifier gets no effect,
	// so the tax value read below comes from this one alone.
	auto& m = c.modifier.national_values[in_bankruptcy];
	m.offsets[0] = uint8_t(nmod::tax_efficiency);
	m.values[0] = 0.25f;
	ws->national_definitions.in_bankrupcy = in_bankruptcy;
	ws->national_definitions.bad_debter = bad_debter;
	c.nation.is_debt_spending.set(n, true);
	// No income is set, so this debt is already past what the nation can carry.
	treasury(*ws, n) = -500.0f;
	auto const today = ws->current_date;

	economy::update_bankruptcy(*ws, n);

	EXPECT_TRUE(c.nation.is_bankrupt.get(n));
	EXPECT_FLOAT_EQ(treasury(*ws, n), 0.0f);
	EXPECT_FALSE(c.nation.is_debt_spending.get(n));
	EXPECT_EQ(c.nation.bankrupt_until[n], today + 182);
	auto const held = c.nation.current_modifiers.get(n);
	// The positions matter here: the bankruptcy modifier is listed first and ends with the ban,
	// the debtor modifier second, running on to day 730.
	ASSERT_EQ(held.size(), 2u);
	EXPECT_EQ(held[0].mod_id, in_bankruptcy.value);
	EXPECT_EQ(held[0].expiration, today + 182);
	EXPECT_EQ(held[1].mod_id, bad_debter.value);
	EXPECT_EQ(held[1].expiration, today + 730);
	notification::message msg;
	ASSERT_TRUE(ws->notification_queue.pop(msg));
	EXPECT_EQ(msg.type, uint8_t(notification::message_type::bankruptcy));
	EXPECT_EQ(msg.source, n);

	// The bankruptcy modifier counts once: timed while listed, else from the bit.
	auto const tax = [&] {
		return c.nation.modifier_values.get(n, dcon::national_modifier_value_key(uint8_t(nmod::tax_efficiency)));
	};
	sys::recompute_national_modifiers(*ws, n);
	EXPECT_FLOAT_EQ(tax(), 0.25f);
	// Empties the timed list while the bankrupt bit is still set, so the 0.25 below can come from
	// the bit alone.
	c.nation.current_modifiers.resize(n, 0);
	sys::recompute_national_modifiers(*ws, n);
	EXPECT_FLOAT_EQ(tax(), 0.25f);

	// No borrowing during the ban; the bit stays until its last day, then goes.
	c.nation.is_debt_spending.set(n, true);
	// The bankruptcy had switched debt spending off. With it on again, the ban is what refuses the
	// loan.
	EXPECT_FALSE(economy::can_take_loans(*ws, n));
	ws->current_date = today + 181;
	economy::update_bankruptcy(*ws, n);
	EXPECT_TRUE(c.nation.is_bankrupt.get(n));
	ws->current_date = today + 182;
	// The treasury has been 0 since the wipe, so this call ends the old bankruptcy without
	// starting a new one.
	economy::update_bankruptcy(*ws, n);
	EXPECT_FALSE(c.nation.is_bankrupt.get(n));
	EXPECT_TRUE(economy::can_take_loans(*ws, n));
	// The stored sum keeps the old 0.25 until it is worked out again; now neither the list nor the
	// bit adds to it.
	sys::recompute_national_modifiers(*ws, n);
	EXPECT_FLOAT_EQ(tax(), 0.0f);
}

} // namespace

} // namespace economy_budget_debt_test
