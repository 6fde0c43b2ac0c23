// Voting and elections: the weight of a pop's vote, its votes for a party, the election cycle, an
// election counted end to end, the campaign's event days and picks, and the upper house.
#include <gtest/gtest.h>

#include <set>

#include "core/rng.hpp"
#include "gamerules/politics/elections_internal.hpp"
#include "gamerules/politics/politics.hpp"
#include "parsing/definitions/defines_file.hpp"
#include "script/trigger/codes.hpp"
#include "script/trigger/store.hpp"
#include "tests/gamerules/politics/politics_world.hpp"

namespace politics_elections_test {

namespace {

using namespace politics_test;
namespace rule = culture::issue_rule;

TEST(elections, vote_weight) {
	struct weight_case {
		char const* name;
		int32_t type;
		int32_t culture;
		bool accepted;
		uint32_t rules;
		float poor_vote;
		float expected;
	};
	weight_case const cases[] = {
		{"poor voter", poor, 2, false, 0, 2.0f, 2000.0f},
		{"negative modifier counts as 0", poor, 0, true, 0, -1.0f, 0.0f},
		{"forbidden to vote", no_vote, 0, true, 0, 2.0f, 0.0f},
		{"primary culture, primary voting", poor, 0, true, rule::primary_culture_voting, 2.0f, 2000.0f},
		{"accepted culture, primary voting", poor, 1, true, rule::primary_culture_voting, 2.0f, 1000.0f},
		{"foreign culture, primary voting", poor, 2, false, rule::primary_culture_voting, 2.0f, 0.0f},
		{"accepted culture, culture voting", poor, 1, true, rule::culture_voting, 2.0f, 2000.0f},
		{"foreign culture, culture voting", poor, 2, false, rule::culture_voting, 2.0f, 0.0f},
		{"primary voting wins over culture voting", poor, 1, true,
			rule::primary_culture_voting | rule::culture_voting, 2.0f, 1000.0f},
	};
	for(auto const& k : cases) {
		SCOPED_TRACE(k.name);
		world w;
		auto const q = w.add_pop(0, k.type, 1000.0f, k.culture);
		w.c.pop.is_primary_or_accepted_culture.set(q, k.accepted);
		w.c.nation.combined_issue_rules[nation(0)] = k.rules;
		w.national(0, sys::national_mod_offsets::poor_vote) = k.poor_vote;
		EXPECT_FLOAT_EQ(politics::pop_vote_weight(w.s, q, nation(0)), k.expected);
	}
	world w;
	auto const q = w.add_pop(0, rich, 10.0f);
	w.national(0, sys::national_mod_offsets::rich_vote) = 0.5f;
	EXPECT_FLOAT_EQ(politics::pop_vote_weight(w.s, q, nation(0)), 5.0f);
}

// (loyalty + 1) x (voters + 1) x ruling bonus x weight x (c/20 x ideology + (1 - c/20) x positions).
TEST(elections, votes_for_a_party) {
	world w;
	auto& c = w.c;
	auto const q = w.add_pop(0, poor, 1000.0f);
	c.pop.consciousness[q] = 10.0f;
	w.support(q, ideology(0)) = 0.4f;
	w.support(q, w.p[0]) = 0.6f;
	c.province.party_loyalty.get(prov(0), ideology(0)) = 0.5f;
	w.provincial(0, sys::provincial_mod_offsets::number_of_voters) = 0.2f;
	w.national(0, sys::national_mod_offsets::ruling_party_support) = 0.5f;
	w.provincial(0, sys::provincial_mod_offsets::local_ruling_party_support) = 0.25f;
	c.nation.ruling_party[nation(0)] = party(0);
	EXPECT_FLOAT_EQ(politics::pop_vote_for_party(w.s, q, party(0), nation(0), prov(0)), 1.5f * 1.2f * 1.75f * 1000.0f * 0.5f);
	c.nation.ruling_party[nation(0)] = party(1);
	EXPECT_FLOAT_EQ(politics::pop_vote_for_party(w.s, q, party(0), nation(0), prov(0)), 1.5f * 1.2f * 1000.0f * 0.5f);
	w.national(0, sys::national_mod_offsets::poor_vote) = 0.0f;
	EXPECT_EQ(politics::pop_vote_for_party(w.s, q, party(0), nation(0), prov(0)), 0.0f);
}

// The cycle: counted on the end day, a new campaign once the term (duration x 30.5 days) has passed,
// no restart while a campaign runs, nothing for a government without elections, nor for a nation
// that owns no province (nation 2, a democracy here).
TEST(elections, the_cycle) {
	world w;
	auto& c = w.c;
	w.s.defines.campaign_duration = 6.0f;
	c.nation.government_type[nation(2)] = w.democracy;
	for(int32_t n = 0; n < 3; ++n)
		c.nation.election_ends[nation(n)] = sys::date(100);
	w.s.current_date = sys::date(1563);
	politics::update_elections(w.s);
	EXPECT_EQ(c.nation.election_ends[nation(0)], sys::date(100));
	w.s.current_date = sys::date(1564);
	politics::update_elections(w.s);
	EXPECT_EQ(c.nation.election_ends[nation(0)], sys::date(1744));
	EXPECT_EQ(c.nation.election_ends[nation(1)], sys::date(100)); // monarchy: no elections
	EXPECT_EQ(c.nation.election_ends[nation(2)], sys::date(100)); // no provinces: no elections
	w.s.current_date = sys::date(1600);
	politics::start_election(w.s, nation(0));
	EXPECT_EQ(c.nation.election_ends[nation(0)], sys::date(1744));
	w.s.current_date = sys::date(1744);
	politics::start_election(w.s, nation(0));
	EXPECT_EQ(c.nation.election_ends[nation(0)], sys::date(1744));
}

// A campaign length read as far beyond what a date holds is bounded when read: the campaign ends
// the bound's months of 30 days after today, and its event days are computed without overflow.
TEST(elections, a_campaign_define_read_too_large_gives_the_bounded_campaign) {
	world w;
	auto& c = w.c;
	parsers::error_handler err;
	parsers::assign_define_value(w.s.defines, 1, "campaign_duration", 100000000.0f, err);
	parsers::bound_day_count_defines(w.s.defines, err);
	ASSERT_EQ(w.s.defines.campaign_duration, 2114.0f);
	w.s.current_date = sys::date(1600);
	politics::start_election(w.s, nation(0));
	EXPECT_EQ(c.nation.election_ends[nation(0)], sys::date(1600 + 2114 * 30));
	int32_t event_days = 0;
	for(uint32_t d = 1600; d < 1600 + 2114 * 30; ++d) {
		w.s.current_date = sys::date(d);
		event_days += politics::is_campaign_event_day(w.s, nation(0)) ? 1 : 0;
	}
	EXPECT_EQ(event_days, 4);
}

// An election counted end to end. Candidates: P0 (conservative), P1 and P3 (liberal, same stand);
// P2 (socialist) is not allowed. Consciousness 0: votes follow the party issue positions.
// Province 0: a poor pop of 1000 (p0 0.2, p1 0.8): P0 1.5 x 200 = 300 (ruling, +0.5), P1 800, P3 800.
// Province 2: a rich pop of 500 (p0 1): P0 750. Province 1 is colonial and does not vote.
TEST(elections, an_election_counted) {
	struct count_case {
		char const* name;
		uint32_t rules;
		float population;
		float militancy;
		int32_t winner;
	};
	count_case const cases[] = {
		// Tallies 1050, 800, 800: a restless nation takes the most votes.
		{"restless, most votes", 0, 1000.0f, 6000.0f, 0},
		// Groups: conservatives 1050, liberals 1600: the liberals' first strongest party.
		{"calm, strongest group", 0, 1000.0f, 5000.0f, 1},
		{"no population, strongest group", 0, 0.0f, 0.0f, 1},
		// Province winners only: P1 800, P0 750, P3 0.
		{"largest share", rule::largest_share, 1000.0f, 6000.0f, 1},
		// Shares: P0 300/1900 + 1, P1 and P3 800/1900.
		{"d'hondt", rule::dhont, 1000.0f, 6000.0f, 0},
	};
	for(auto const& k : cases) {
		SCOPED_TRACE(k.name);
		world w;
		auto& c = w.c;
		w.s.defines.loyalty_boost_on_party_win = 0.3f;
		c.nation.combined_issue_rules[nation(0)] = k.rules;
		c.nation.ruling_party[nation(0)] = party(0);
		w.national(0, sys::national_mod_offsets::ruling_party_support) = 0.5f;
		c.nation.demographics.get(nation(0), demographics::key(demographics::total)) = k.population;
		c.nation.demographics.get(nation(0), demographics::key(demographics::militancy)) = k.militancy;
		auto const qa = w.add_pop(0, poor, 1000.0f);
		w.support(qa, w.p[0]) = 0.2f;
		w.support(qa, w.p[1]) = 0.8f;
		auto const qb = w.add_pop(2, rich, 500.0f);
		w.support(qb, w.p[0]) = 1.0f;
		auto const qc = w.add_pop(1, poor, 100000.0f);
		w.support(qc, w.p[1]) = 1.0f;
		c.province.is_colonial.set(prov(1), true);
		w.provincial(2, sys::provincial_mod_offsets::boost_strongest_party) = 3.0f;
		c.nation.election_ends[nation(0)] = w.s.current_date;

		politics::update_elections(w.s);
		EXPECT_EQ(c.nation.ruling_party[nation(0)], party(k.winner));
		EXPECT_EQ(c.nation.issues.get(nation(0), w.party_issue), w.p[size_t(k.winner % 2)]);
		EXPECT_FALSE(c.nation.ruling_party_last_appointed[nation(0)]);
		// Loyalty moves towards each province's winner: 0.3 x 800 / 1900 in province 0 (P1 beats P3 on
		// the tie); 4 x 0.3 x 1 clamped to 1 in province 2; nothing in the colony.
		EXPECT_FLOAT_EQ(c.province.party_loyalty.get(prov(0), ideology(1)), 0.3f * (800.0f / 1900.0f));
		EXPECT_EQ(c.province.party_loyalty.get(prov(0), ideology(0)), 0.0f);
		EXPECT_EQ(c.province.party_loyalty.get(prov(2), ideology(0)), 1.0f);
		EXPECT_EQ(c.province.party_loyalty.get(prov(1), ideology(1)), 0.0f);
	}
}

// Without a candidate the ruling party stays and nothing is counted.
TEST(elections, no_candidate_keeps_the_ruling_party) {
	world w;
	auto& c = w.c;
	for(int32_t i = 0; i < 4; ++i)
		c.political_party.end_date[party(i)] = w.s.current_date;
	c.nation.ruling_party[nation(0)] = party(2);
	auto const q = w.add_pop(0, poor, 1000.0f);
	w.support(q, w.p[1]) = 1.0f;
	c.nation.election_ends[nation(0)] = w.s.current_date;
	politics::update_elections(w.s);
	EXPECT_EQ(c.nation.ruling_party[nation(0)], party(2));
	EXPECT_EQ(c.province.party_loyalty.get(prov(0), ideology(1)), 0.0f);
}

// The four event days of a campaign follow the draw keyed (end date, nation): d1 = w + u2 mod w,
// d2 = d1 + w + u3 mod w, d3 = d2 + w + u0 mod w, d4 = d3 + w + u1 mod w after the campaign's start,
// w = half the base time. A base time under 2 days gives no event days at all.
TEST(elections, campaign_event_days) {
	world w;
	auto& c = w.c;
	w.s.defines.campaign_duration = 6.0f;
	w.s.defines.campaign_event_base_time = 75.0f;
	sys::date const end(5000);
	c.nation.election_ends[nation(0)] = end;
	auto const u = rng::random128_with_counter(w.s, end.to_raw_value(), uint32_t(nation(0).index()));
	uint32_t const words[4] = {uint32_t(u.first >> 32), uint32_t(u.first), uint32_t(u.second >> 32), uint32_t(u.second)};
	uint32_t const half = 37;
	uint32_t d = 0;
	std::set<uint32_t> expected;
	for(int32_t i : {2, 3, 0, 1}) {
		d += half + words[i] % half;
		if(5000u - 180u + d < 5000u) // days after the count never come
			expected.insert(5000u - 180u + d);
	}
	ASSERT_FALSE(expected.empty());
	std::set<uint32_t> found;
	for(uint32_t day = 5000 - 180; day < 5000; ++day) {
		w.s.current_date = sys::date(day);
		if(politics::is_campaign_event_day(w.s, nation(0)))
			found.insert(day);
	}
	EXPECT_EQ(found, expected);

	w.s.defines.campaign_event_base_time = 1.5f;
	for(uint32_t day = 5000 - 180; day < 5000; ++day) {
		w.s.current_date = sys::date(day);
		EXPECT_FALSE(politics::is_campaign_event_day(w.s, nation(0)));
	}
}

// The campaign's pick: entries whose condition holds, weighted; a draw keyed (owned provinces x 8 +
// nation) for today walks them. Weights summing to 0 pick nothing.
TEST(elections, campaign_event_pick) {
	world w;
	auto& ticks = w.s.national_definitions.on_election_tick;
	auto const fails = sys::commit_trigger_data(w.s,
		{uint16_t(trigger::codes::civilized_nation | trigger::association_ne | trigger::no_payload)});
	auto const ev = [](uint16_t i) { return dcon::national_event_id(i); };
	ticks.push_back(sys::fixed_election_event{0, ev(1), {}, {}, 0});
	ticks.push_back(sys::fixed_election_event{3, ev(2), fails, {}, 0});
	ticks.push_back(sys::fixed_election_event{2, ev(3), {}, {}, 0});
	ticks.push_back(sys::fixed_election_event{5, ev(4), {}, {}, 0});
	for(uint32_t day : {4000u, 4001u, 4002u, 4003u, 4004u}) {
		w.s.current_date = sys::date(day);
		uint64_t const r = rng::random64(w.s, 4u * 8u + 0u) % 7u;
		EXPECT_EQ(politics::pick_campaign_event(w.s, nation(0)), r < 2 ? ev(3) : ev(4));
	}
	ticks[2].chance = 0;
	ticks[3].chance = 0;
	EXPECT_FALSE(politics::pick_campaign_event(w.s, nation(0)));
}

// The upper house under each voting rule. Pop A (province 0, state S0): poor 1000, conservative 0.25,
// liberal 0.75, socialist 0.5 (not allowed by democracy). Pop B (province 2, state S1): rich 1000,
// conservative 1, rich vote 3. A colonial province's pop counts only under the state vote.
TEST(elections, upper_house) {
	struct house_case {
		char const* name;
		uint32_t rules;
		float poor_vote, rich_vote;
		int32_t ruling; // -1: none
		float conservative, liberal, socialist;
	};
	house_case const cases[] = {
		// 250 + 3000 and 750 of 4000.
		{"votes", 0, 1.0f, 3.0f, 0, 81.25f, 18.75f, 0.0f},
		{"rich only, by size", rule::rich_only, 1.0f, 3.0f, 0, 100.0f, 0.0f, 0.0f},
		// S0: 0.25, 0.75; S1: 1, 0: each state one vote.
		{"state vote", rule::state_vote, 1.0f, 3.0f, 0, 62.5f, 37.5f, 0.0f},
		{"same as the ruling party", rule::same_as_ruling_party, 1.0f, 3.0f, 1, 0.0f, 100.0f, 0.0f},
		{"no votes: the ruling party's ideology", 0, 0.0f, 0.0f, 1, 0.0f, 100.0f, 0.0f},
		{"no votes and no ruling party", 0, 0.0f, 0.0f, -1, 0.0f, 0.0f, 0.0f},
	};
	for(auto const& k : cases) {
		SCOPED_TRACE(k.name);
		world w;
		auto& c = w.c;
		c.nation.combined_issue_rules[nation(0)] = k.rules;
		w.national(0, sys::national_mod_offsets::poor_vote) = k.poor_vote;
		w.national(0, sys::national_mod_offsets::rich_vote) = k.rich_vote;
		c.nation.ruling_party[nation(0)] = k.ruling < 0 ? dcon::political_party_id{} : party(k.ruling);
		w.house(0, 2) = 50.0f;
		auto const qa = w.add_pop(0, poor, 1000.0f);
		w.support(qa, ideology(0)) = 0.25f;
		w.support(qa, ideology(1)) = 0.75f;
		w.support(qa, ideology(2)) = 0.5f;
		auto const qb = w.add_pop(2, rich, 1000.0f);
		w.support(qb, ideology(0)) = 1.0f;
		auto const qc = w.add_pop(3, rich, 1000.0f);
		w.support(qc, ideology(1)) = 1.0f;
		c.province.is_colonial.set(prov(3), true);
		if(k.rules == rule::state_vote)
			w.support(qc, ideology(1)) = 0.0f; // the state's capital (2) is not colonial: its pops would count
		politics::recalculate_upper_house(w.s, nation(0));
		EXPECT_FLOAT_EQ(w.house(0, 0), k.conservative);
		EXPECT_FLOAT_EQ(w.house(0, 1), k.liberal);
		EXPECT_FLOAT_EQ(w.house(0, 2), k.socialist);
	}
}

} // namespace

} // namespace politics_elections_test
