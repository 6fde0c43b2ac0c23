// The computer players' budget: every slider of one nation worked out by hand in four situations,
// the nations it leaves alone, and the same sliders for every nation of a played game whatever the
// number of worker threads.
#include <gtest/gtest.h>
#include <memory>

#include <array>
#include <limits>
#include <vector>

#include "gamerules/ai/budget.hpp"
#include "gamerules/culture/reforms.hpp"
#include "gamerules/economy/budget.hpp"
#include "platform/parallel.hpp"
#include "tests/simulation/day_worlds.hpp"
#include "tests/gamerules/economy/budget_fixture.hpp"

namespace ai_budget_test {

namespace {

using namespace budget_test;
namespace rule = culture::issue_rule;

// land, naval, construction, education, domestic investment, administration, overseas, military,
// social, poor, middle and rich tax, tariffs.
using sliders = std::array<int32_t, 13>;

sliders read_sliders(sys::state const& ws, dcon::nation_id n) {
	auto const& c = ws.container;
	return {c.nation.land_spending[n], c.nation.naval_spending[n], c.nation.construction_spending[n],
		c.nation.education_spending[n], c.nation.domestic_investment_spending[n], c.nation.administrative_spending[n],
		c.nation.overseas_spending[n], c.nation.military_spending[n], c.nation.social_spending[n], c.nation.poor_tax[n],
		c.nation.middle_tax[n], c.nation.rich_tax[n], c.nation.tariffs[n]};
}

// Nation 0 of the budget fixture with a treasury of 4380 and no tax income: a daily budget B of 12.
// Its armies want 59 grain and its navies 19 coal a day (price 1, fully supplied); no construction is
// under way. The payouts: education 0.00005 x 20000 = 1, military 0.00005 x 40000 = 2, administration
// 0.00005 x 60000 = 3; domestic investment 0.00005 x 100000 x 50 % = 2.5. Administrative efficiency 0.6.
// The poor average militancy 2 (m0 = 0.2), the middle class has no pops (m1 = 0), the rich 5 (m2 = 0.5).
// Sliders before: military 10, social 30, taxes 30 / 5 / 50, domestic investment 50.
struct budget_world {
	std::unique_ptr<sys::state> owned = make_world();
	sys::state& ws = *owned;
	dcon::data_container& c = ws.container;
	dcon::nation_id n = nation(0);

	budget_world() {
		treasury(ws, n) = 4380.0f;
		c.nation.last_treasury[n] = 1000.0f;
		c.nation.spending_level[n] = 1.0f;
		c.nation.administrative_efficiency[n] = 0.6f;
		c.nation.army_demand.get(n, good(grain)) = 59.0f;
		c.nation.navy_demand.get(n, good(coal)) = 19.0f;
		for(int32_t g = 1; g < commodity_count; ++g)
			c.nation.demand_satisfaction.get(n, good(g)) = 1.0f;
		c.pop_type.life_needs_income_type[pop_type(clerks)] = 3;
		c.pop_type.life_needs_income_type[pop_type(soldiers)] = 2;
		c.pop_type.everyday_needs_income_type[pop_type(farmers)] = 1;
		set_population(ws, n, clerks, 20000.0f);
		set_population(ws, n, soldiers, 40000.0f);
		set_population(ws, n, farmers, 60000.0f);
		set_population(ws, n, capitalists, 100000.0f);
		c.nation.life_needs_costs.get(n, pop_type(clerks)) = 1.0f;
		c.nation.life_needs_costs.get(n, pop_type(soldiers)) = 1.0f;
		c.nation.everyday_needs_costs.get(n, pop_type(farmers)) = 1.0f;
		c.nation.luxury_needs_costs.get(n, pop_type(capitalists)) = 1.0f;
		auto const sums = [&](int32_t row) -> float& { return c.nation.demographics.get(n, demographics::key(row)); };
		sums(demographics::poor_total) = 1000.0f;
		sums(demographics::poor_militancy) = 2000.0f;
		sums(demographics::rich_total) = 100.0f;
		sums(demographics::rich_militancy) = 500.0f;
		c.nation.military_spending[n] = 10;
		c.nation.social_spending[n] = 30;
		c.nation.poor_tax[n] = 30;
		c.nation.middle_tax[n] = 5;
		c.nation.rich_tax[n] = 50;
		c.nation.domestic_investment_spending[n] = 50;
		national(ws, n, sys::national_mod_offsets::max_tariff) = 1.0f;
	}
};

TEST(ai_budget, sliders_worked_out_by_hand) {
	struct budget_case {
		char const* name;
		void (*setup)(budget_world&);
		sliders expected;
	};
	budget_case const cases[] = {
		// Land 0.5 x 12 x 100 / 60 x 0.5 = 5; naval 0.25 x 12 x 100 / 20 x 0.5 = 7.5; construction
		// 0.05 x 12 x 100 = 60; education 100 x sqrt(0.1 x 12 / 2) = 77.5; investment 100 x sqrt(0.6 / 3.5)
		// = 41.4; administration 100 x sqrt(0.4 x 0.5 x 12 / 4) = 77.5; overseas 0.025 x 12 x 100 = 30;
		// military cap 100 x sqrt(0.6 / 3) = 44.7. A good month: military +10 up to 15, social +2 up to
		// 20 (m0 x 100), taxes down by 5 / 3 / 2 toward 74 / 60 / 20 but not below 10; no tariffs.
		{"a good month at peace", nullptr, {5, 7, 60, 77, 41, 77, 30, 15, 20, 25, 10, 20, 0}},
		// Threatened: land 0.75, naval 0.375, education 0.075, overseas 0.01875, administration 0.375.
		// The treasury fell: the military stays (threatened), social -2, taxes up; a great power's tariff.
		{"threatened and losing money",
			[](budget_world& w) {
				w.c.nation.ai_is_threatened.set(w.n, true);
				w.c.nation.is_great_power.set(w.n, true);
				w.c.nation.last_treasury[w.n] = 5000.0f;
			},
			{7, 11, 60, 67, 41, 67, 22, 10, 28, 35, 10, 20, 15}},
		// At war and threatened: land 100, naval 75; education 100 x sqrt(0.01875 x 12 / 2) = 33.5 is
		// below 50, so taxes rise twice toward the targets of a state that builds factories (26 / 60 / 50,
		// steps 2 / 3 / 5); no domestic investment for an uncivilised nation.
		{"at war, threatened, uncivilised, building factories",
			[](budget_world& w) {
				w.c.nation.is_at_war.set(w.n, true);
				w.c.nation.ai_is_threatened.set(w.n, true);
				w.c.nation.is_civilized.set(w.n, false);
				w.c.nation.combined_issue_rules[w.n] = rule::build_factory;
			},
			{100, 75, 60, 33, 0, 33, 5, 10, 28, 26, 13, 50, 0}},
		// Spending cut short: the military drops by 5 to at most 75 (a state that expands factories),
		// then to the cap of 44.
		{"spending cut short",
			[](budget_world& w) {
				w.c.nation.spending_level[w.n] = 0.5f;
				w.c.nation.military_spending[w.n] = 90;
				w.c.nation.combined_issue_rules[w.n] = rule::expand_factory;
			},
			{5, 7, 60, 77, 41, 77, 30, 44, 28, 26, 10, 50, 0}},
	};
	for(auto const& t : cases) {
		budget_world w;
		if(t.setup)
			t.setup(w);
		ASSERT_EQ(economy::estimate_land_spending(w.ws, w.n), 59.0f);
		ASSERT_EQ(economy::estimate_naval_spending(w.ws, w.n), 19.0f);
		ASSERT_EQ(economy::estimate_construction_spending(w.ws, w.n), 0.0f);
		ASSERT_EQ(economy::estimate_overseas_penalty_spending(w.ws, w.n), 0.0f);
		ASSERT_EQ(economy::estimate_tax_income(w.ws, w.n), 0.0f);
		ai::update_budget(w.ws, w.n);
		EXPECT_EQ(read_sliders(w.ws, w.n), t.expected) << t.name;
	}
}

TEST(ai_budget, leaves_players_and_nations_without_provinces_alone) {
	budget_world w;
	w.c.nation.is_player_controlled.set(w.n, true);
	auto const before = read_sliders(w.ws, w.n);
	ai::update_budget(w.ws, w.n);
	EXPECT_EQ(read_sliders(w.ws, w.n), before);

	auto const landless = nation(2);
	w.c.nation.poor_tax[landless] = 3;
	auto const empty = read_sliders(w.ws, landless);
	ai::update_budget(w.ws, landless);
	EXPECT_EQ(read_sliders(w.ws, landless), empty);
}

TEST(ai_budget, a_broken_estimate_never_reaches_a_slider) {
	budget_world w;
	treasury(w.ws, w.n) = std::numeric_limits<float>::quiet_NaN();
	ai::update_budget(w.ws, w.n);
	auto const s = read_sliders(w.ws, w.n);
	// NaN counts as the lowest value: education and construction 1, the other computed sliders 0.
	EXPECT_EQ(s[2], 1);
	EXPECT_EQ(s[3], 1);
	EXPECT_EQ(s[4], 0);
	EXPECT_EQ(s[5], 0);
}

// Every nation of the fixture world after a few days of play, run by the computer, at 1 and 4 workers.
std::vector<sliders> budgets_of_played_world(uint32_t workers) {
	day_test::worker_count_guard const restore;
	auto ws = day_test::build_fixture_world();
	(void)day_test::play(*ws, 1, 3);
	auto& c = ws->container;
	for(auto n : c.nation_range()) {
		c.nation.is_player_controlled.set(n, false);
		c.nation.education_spending[n] = 0;
	}
	parallel::set_worker_count(workers);
	parallel::for_each_range(0, c.nation_size(), [&](size_t first, size_t last) {
		for(size_t i = first; i < last; ++i)
			ai::update_budget(*ws, dcon::nation_id::from_index(int32_t(i)));
	});
	std::vector<sliders> out;
	for(auto n : c.nation_range())
		out.push_back(read_sliders(*ws, n));
	return out;
}

TEST(ai_budget, the_same_for_every_nation_at_any_worker_count) {
	auto const one = budgets_of_played_world(1);
	auto const four = budgets_of_played_world(4);
	ASSERT_GT(one.size(), 1u);
	EXPECT_EQ(one, four);
	// Education was 0 everywhere before; the computer never sets it below 1.
	size_t set = 0;
	for(auto const& s : one)
		set += s[3] >= 1 ? 1 : 0;
	EXPECT_GT(set, 1u);
}

} // namespace

} // namespace ai_budget_test
