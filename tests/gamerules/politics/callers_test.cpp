// The politics services as their callers use them: the price of an enacted reform, the reform alerts
// and the list of parties that may stand.
#include <gtest/gtest.h>

#include <vector>

#include "gamerules/culture/reforms.hpp"
#include "gamerules/nations/nations.hpp"
#include "gamerules/politics/politics.hpp"
#include "tests/gamerules/politics/politics_world.hpp"

namespace politics_callers_test {

namespace {

using namespace politics_test;

// Enacting a reform charges its cost at the price of its kind; the points may go negative.
TEST(politics_callers, an_enacted_reform_is_paid_at_its_price) {
	world w;
	auto& c = w.c;
	w.national(2, sys::national_mod_offsets::self_unciv_military_modifier) = 0.5f;
	w.national(2, sys::national_mod_offsets::self_unciv_economic_modifier) = -0.25f;
	c.reform_option.technology_cost[w.m[1]] = 100;
	c.reform_option.technology_cost[w.e[1]] = 100;
	c.nation.research_points[nation(2)] = 100.0f;
	culture::enact_reform_option(w.s, nation(2), w.m[1]);
	EXPECT_FLOAT_EQ(c.nation.research_points[nation(2)], -50.0f);
	// The enactment recomputed the modifiers from their sources: set the value again.
	w.national(2, sys::national_mod_offsets::self_unciv_economic_modifier) = -0.25f;
	culture::enact_reform_option(w.s, nation(2), w.e[1]);
	EXPECT_FLOAT_EQ(c.nation.research_points[nation(2)], -125.0f);
}

// The alerts: issues for a civilised nation (through the house), reforms for another (through the
// points), nothing during the delay after a change.
TEST(politics_callers, reform_alerts) {
	world w;
	auto& c = w.c;
	EXPECT_FALSE(nations::has_reform_available(w.s, nation(0)));
	c.ideology.add_social_reform[ideology(0)] = w.constant(1.0f);
	w.house(0, 0) = 100.0f;
	EXPECT_FALSE(nations::has_political_reform_available(w.s, nation(0)));
	EXPECT_TRUE(nations::has_social_reform_available(w.s, nation(0)));
	EXPECT_TRUE(nations::has_reform_available(w.s, nation(0)));
	w.s.defines.min_delay_between_reforms = 6.0f;
	c.nation.last_issue_or_reform_change[nation(0)] = w.s.current_date + -179;
	EXPECT_FALSE(nations::has_reform_available(w.s, nation(0)));
	c.nation.last_issue_or_reform_change[nation(0)] = w.s.current_date + -180;
	EXPECT_TRUE(nations::has_reform_available(w.s, nation(0)));

	// Nation 2 is not civilised: the cheapest next reform costs 10 points.
	for(auto o : {w.m[1], w.m[2], w.e[1], w.m2[1]})
		c.reform_option.technology_cost[o] = 10;
	c.nation.research_points[nation(2)] = 9.0f;
	EXPECT_FALSE(nations::has_reform_available(w.s, nation(2)));
	c.nation.research_points[nation(2)] = 10.0f;
	EXPECT_TRUE(nations::has_reform_available(w.s, nation(2)));
}

TEST(politics_callers, active_parties) {
	world w;
	auto& c = w.c;
	c.political_party.end_date[party(1)] = w.s.current_date;
	std::vector<dcon::political_party_id> list;
	nations::get_active_political_parties(w.s, nation(0), list);
	EXPECT_EQ(list, (std::vector<dcon::political_party_id>{party(0), party(2), party(3)}));
	list.clear();
	nations::get_active_political_parties(w.s, nation(2), list);
	EXPECT_TRUE(list.empty());
}

} // namespace

} // namespace politics_callers_test
