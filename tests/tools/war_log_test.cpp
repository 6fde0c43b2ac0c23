// The digest's war ledger: wars seen begun, their sides and goals, the peaces that end them (with the
// goals they enforce), separate peaces, and wars that end without one.
#include <gtest/gtest.h>

#include "parsing/text/values.hpp"

#include <cstdio>
#include <string>

#include "gamerules/military/wars.hpp"
#include "tests/gamerules/military/war_world.hpp"
#include "tools/day_digest/war_log.hpp"

namespace tools_war_log_test {

namespace {

using namespace war_test;

// Drives the war ledger over a small world of nations and checks both its records and its printed
// text. Each simulated day is bracketed by begin_day and end_day, with the military functions
// changing the world in between. What happened is then read back from records(), or from print,
// which reports the state as of a given day. One ledger lives through a whole test, so later days
// build on the wars it already holds.
struct log_world : world {
	log_world() {
		auto& c = con();
		char const* const tags[nation_count] = {"AAA", "BBB", "CCC", "DDD", "EEE", "FFF"};
		for(int32_t n = 0; n < nation_count; ++n)
			c.national_identity.identifying_int[dcon::national_identity_id::from_index(n)] =
				nations::tag_to_identifying_int(tags[n][0], tags[n][1], tags[n][2]);
		// Computer-run nations add goals of their own: these fight only with the goals given.
		player_run({0, 1, 2, 3, 4});
		// AAA alone gets this flag here, and the tests expect its name as "AAA*". CCC starts a war
		// further down and is printed without the star, so the star does not mark the war's
		// leader.
		c.nation.is_great_power.set(nation(0), true);
		state().defines.base_truce_months = 6.0f;
	}
	// The offer is only built and tied to its war here. A goal it should enforce must be attached
	// by the caller before accept_peace_offer runs; without one the ledger prints "enforced -".
	dcon::peace_offer_id offer(dcon::war_id w, int32_t from, int32_t to, bool concession = false) {
		auto& c = con();
		auto const o = c.create_peace_offer();
		c.peace_offer_set_nation(o, nation(from));
		c.peace_offer.target[o] = nation(to);
		c.peace_offer.is_concession.set(o, concession);
		c.peace_offer_set_war(o, w);
		return o;
	}
	std::string printed(digest::war_log const& log, int day) {
		char* text = nullptr;
		size_t size = 0;
		std::FILE* out = open_memstream(&text, &size);
		log.print(day, out);
		// The stream must be closed before text and size are read, since open_memstream settles
		// them only on a flush or close. The buffer is then the caller's to free, after the copy
		// is made.
		std::fclose(out);
		std::string const result(text, size);
		std::free(text);
		return result;
	}
};

TEST(war_log, a_war_is_seen_begun_and_ended_by_the_peace_that_enforces_its_goal) {
	log_world w;
	auto& s = w.state();
	auto& c = w.con();
	digest::war_log log;
	log.begin_day(1);
	auto const war = military::create_war(s, nation(0), nation(1), w.conquest, definition(2), {}, {});
	ASSERT_TRUE(war);
	military::add_to_war(s, war, nation(4), true, false);
	log.end_day(s);
	ASSERT_EQ(log.records().size(), 1u);
	EXPECT_EQ(log.records()[0].begun_day, 1);
	EXPECT_EQ(log.records()[0].ended_day, 0);

	// Day 2: a goal of the attacker against state C; the demand carries it and is accepted.
	log.begin_day(2);
	auto const o = w.offer(war, 0, 1);
	// The index of the war-to-goal link is reused as the goal's own id.
	c.wargoal_set_peace_offer(dcon::wargoal_id(c.wargoals_attached_of_war(war)[0].value), o);
	military::accept_peace_offer(s, o);
	// The war is gone before end_day runs, yet the record must still name its sides and the
	// enforced goal.
	ASSERT_FALSE(c.war_is_valid(war));
	log.end_day(s);

	auto const& r = log.records()[0];
	EXPECT_EQ(r.ended_day, 2);
	EXPECT_EQ(r.attackers, (std::vector<std::string>{"AAA*", "EEE"}));
	EXPECT_EQ(r.defenders, (std::vector<std::string>{"BBB"}));
	ASSERT_EQ(r.peaces.size(), 1u);
	EXPECT_TRUE(r.peaces[0].ends_war);
	EXPECT_FALSE(r.peaces[0].concession);
	ASSERT_EQ(r.peaces[0].enforced.size(), 1u);
	// rfind with position 0 tests for a prefix, so the text after "AAA>BBB " is left open.
	EXPECT_EQ(r.peaces[0].enforced[0].rfind("AAA>BBB ", 0), 0u) << r.peaces[0].enforced[0];

	// Printed after day 2 was recorded: the day asked for decides what is counted, so the peace
	// must not show.
	auto const day1 = w.printed(log, 1);
	EXPECT_NE(day1.find("wars 1: 1 begun, 0 ended, 0 by a peace"), std::string::npos) << day1;
	EXPECT_EQ(day1.find("peace:"), std::string::npos) << day1;
	auto const day2 = w.printed(log, 2);
	EXPECT_NE(day2.find("wars 2: 1 begun, 1 ended, 1 by a peace, 1 of them enforcing a goal"), std::string::npos) << day2;
	EXPECT_NE(day2.find("day 1-2 attackers AAA*,EEE defenders BBB"), std::string::npos) << day2;
	EXPECT_NE(day2.find("day 2 peace: AAA demands of BBB, enforced AAA>BBB"), std::string::npos) << day2;
}

TEST(war_log, a_separate_peace_leaves_the_war_standing_and_a_war_may_end_without_a_peace) {
	log_world w;
	auto& s = w.state();
	auto& c = w.con();
	digest::war_log log;
	log.begin_day(5);
	auto const war = military::create_war(s, nation(0), nation(1), w.plain, {}, {}, {});
	military::add_to_war(s, war, nation(4), true, false);
	log.end_day(s);

	log.begin_day(6);
	// EEE, who joined beside AAA, concedes for itself alone, and AAA fights on.
	military::accept_peace_offer(s, w.offer(war, 4, 1, true));
	ASSERT_TRUE(c.war_is_valid(war));
	log.end_day(s);
	EXPECT_EQ(log.records()[0].ended_day, 0);
	ASSERT_EQ(log.records()[0].peaces.size(), 1u);
	EXPECT_FALSE(log.records()[0].peaces[0].ends_war);

	// A second war begins and the first ends on the same day without any offer; the attacker's vassal
	// joins it.
	log.begin_day(9);
	military::end_war(s, war, military::war_result::none);
	auto const second = military::create_war(s, nation(2), nation(4), w.plain, {}, {}, {});
	ASSERT_TRUE(second);
	log.end_day(s);
	ASSERT_EQ(log.records().size(), 2u);
	EXPECT_EQ(log.records()[0].ended_day, 9);
	EXPECT_EQ(log.records()[1].begun_day, 9);
	EXPECT_EQ(log.records()[1].ended_day, 0);

	auto const text = w.printed(log, 9);
	// Counts run from the start, so day 5's war is included. The separate peace of day 6 does not
	// make the ending one "by a peace".
	EXPECT_NE(text.find("wars 9: 2 begun, 1 ended, 0 by a peace"), std::string::npos) << text;
	EXPECT_NE(text.find("day 6 separate peace: EEE concedes to BBB, enforced -"), std::string::npos) << text;
	EXPECT_NE(text.find("day 9 ended without a peace"), std::string::npos) << text;
	// A war still running has an open range, "9-".
	EXPECT_NE(text.find("day 9- attackers CCC,DDD defenders EEE"), std::string::npos) << text;
	// Day 5 as it stood then: one war, no peace yet.
	auto const before = w.printed(log, 5);
	EXPECT_EQ(before.find("separate peace"), std::string::npos) << before;
	EXPECT_NE(before.find("wars 5: 1 begun, 0 ended"), std::string::npos) << before;
}

} // namespace

} // namespace tools_war_log_test
