// Parties in power and governments: which parties may stand, putting one in power, appointing one
// with the pops' reaction, forcing an ideology, and changing the government type.
#include <gtest/gtest.h>

#include "gamerules/politics/politics.hpp"
#include "script/trigger/codes.hpp"
#include "script/trigger/store.hpp"
#include "tests/gamerules/politics/politics_world.hpp"

namespace politics_parties_test {

namespace {

using namespace politics_test;

dcon::trigger_key civilized_condition(sys::state& s) {
	return sys::commit_trigger_data(s,
		{uint16_t(trigger::codes::civilized_nation | trigger::association_eq | trigger::no_payload)});
}

// A party stands from its start date (inclusive) to its end date (exclusive), for the nations its
// condition holds for.
TEST(parties, which_party_is_active) {
	struct active_case {
		char const* name;
		int32_t start; // days from today, 0 = unset
		int32_t end;
		bool condition;
		int32_t n;
		bool active;
	};
	constexpr int32_t unset = 0x7FFF;
	active_case const cases[] = {
		{"unbounded", unset, unset, false, 0, true},
		{"starts today", 0, unset, false, 0, true},
		{"starts tomorrow", 1, unset, false, 0, false},
		{"ends today", unset, 0, false, 0, false},
		{"ends tomorrow", unset, 1, false, 0, true},
		{"condition holds", unset, unset, true, 0, true},
		{"condition fails", unset, unset, true, 1, false},
	};
	for(auto const& k : cases) {
		SCOPED_TRACE(k.name);
		world w;
		auto& c = w.c;
		if(k.start != unset)
			c.political_party.start_date[party(1)] = w.s.current_date + k.start;
		if(k.end != unset)
			c.political_party.end_date[party(1)] = w.s.current_date + k.end;
		if(k.condition)
			c.political_party.trigger[party(1)] = civilized_condition(w.s);
		EXPECT_EQ(politics::political_party_is_active(w.s, nation(k.n), party(1)), k.active);
	}
}

// The party's positions become the nation's party issues; losing the factory-priority rule clears the
// priorities of the nation's factories, keeping it leaves them.
TEST(parties, set_ruling_party_copies_positions_and_clears_priorities_without_the_rule) {
	for(bool keeps_rule : {true, false}) {
		SCOPED_TRACE(keeps_rule ? "keeps the rule" : "loses the rule");
		world w;
		auto& c = w.c;
		c.issue_option.rules[w.p[0]] = culture::issue_rule::factory_priority;
		if(keeps_rule)
			c.issue_option.rules[w.p[1]] = culture::issue_rule::factory_priority;
		c.factory.priority_low.set(w.factory, true);
		c.factory.priority_high.set(w.factory, true);
		politics::set_ruling_party(w.s, nation(0), party(1));
		EXPECT_EQ(c.nation.ruling_party[nation(0)], party(1));
		EXPECT_EQ(c.nation.issues.get(nation(0), w.party_issue), w.p[1]);
		EXPECT_EQ(c.factory.priority_low.get(w.factory), keeps_rule);
		EXPECT_EQ(c.factory.priority_high.get(w.factory), keeps_rule);
		EXPECT_FALSE(c.nation.ruling_party_last_appointed[nation(0)]);
	}
}

// Appointing: the issue step adds angry x support of the old position + happy x support of the new one
// unclamped; the ideology step does the same for the ideologies and clamps to 0..10.
TEST(parties, appointment_moves_militancy) {
	struct appoint_case {
		char const* name;
		int32_t from, to;
		float militancy;
		float expected;
	};
	// Political issue two steps from its first option: angry = (2 x 0.1 + 1) x -0.05 = -0.06, happy 0.05.
	// Supports: p0 0.3, p1 0.7; conservative 0.4, liberal 0.6, socialist 0.
	appoint_case const cases[] = {
		// P1 -> P3: same positions and ideology: nothing moves.
		{"same stand", 1, 3, 5.0f, 5.0f},
		// P0 -> P1: 5 + (-0.06 x 0.3 + 0.05 x 0.7) + (-0.06 x 0.4 + 0.05 x 0.6)
		{"other stand and ideology", 0, 1, 5.0f, 5.0f + (-0.06f * 0.3f + 0.05f * 0.7f) + (-0.06f * 0.4f + 0.05f * 0.6f)},
		// The ideology step clamps: 9.999 + 0.017 + 0.006 > 10.
		{"clamped by the ideology step", 0, 1, 9.999f, 10.0f},
		// P3 -> P2: positions p1 -> p0, ideology liberal -> socialist: 9.999 + (-0.06 x 0.7 + 0.05 x 0.3) ...
		// then clamp(... + (-0.06 x 0.6 + 0)).
		{"down then clamped", 3, 2, 0.01f, 0.0f},
	};
	for(auto const& k : cases) {
		SCOPED_TRACE(k.name);
		world w;
		auto& c = w.c;
		c.nation.issues.get(nation(0), w.political) = w.a[2];
		auto const q = w.add_pop(0, poor, 1000.0f);
		w.support(q, w.p[0]) = 0.3f;
		w.support(q, w.p[1]) = 0.7f;
		w.support(q, ideology(0)) = 0.4f;
		w.support(q, ideology(1)) = 0.6f;
		c.pop.militancy[q] = k.militancy;
		c.nation.ruling_party[nation(0)] = party(k.from);
		politics::appoint_ruling_party(w.s, nation(0), party(k.to));
		EXPECT_NEAR(c.pop.militancy[q], k.expected, 1e-5f);
		EXPECT_EQ(c.nation.ruling_party[nation(0)], party(k.to));
		EXPECT_EQ(c.nation.ruling_party_last_appointed[nation(0)], w.s.current_date);
	}
	// With the same ideology the issue step alone may leave 0..10.
	world w;
	auto& c = w.c;
	c.political_party.ideology[party(1)] = ideology(0);
	w.s.defines.ruling_party_happy_change = 1.0f;
	auto const q = w.add_pop(0, poor, 1000.0f);
	w.support(q, w.p[1]) = 0.7f;
	c.pop.militancy[q] = 9.9f;
	c.nation.ruling_party[nation(0)] = party(0);
	politics::appoint_ruling_party(w.s, nation(0), party(1));
	EXPECT_NEAR(c.pop.militancy[q], 10.6f, 1e-5f);
}

// Forcing: the first active party of the ideology takes power (allowed or not); forcing a nation
// also makes its upper house all of that ideology.
TEST(parties, forcing_an_ideology) {
	world w;
	auto& c = w.c;
	c.nation.ruling_party[nation(0)] = party(0);
	c.political_party.end_date[party(1)] = w.s.current_date;
	politics::force_ruling_party_ideology(w.s, nation(0), ideology(1));
	EXPECT_EQ(c.nation.ruling_party[nation(0)], party(3)); // P1 is no longer active
	politics::force_ruling_party_ideology(w.s, nation(0), ideology(2)); // not allowed, still taken
	EXPECT_EQ(c.nation.ruling_party[nation(0)], party(2));
	w.house(0, 0) = 60.0f;
	w.house(0, 1) = 40.0f;
	politics::force_nation_ideology(w.s, nation(0), ideology(0));
	EXPECT_EQ(c.nation.ruling_party[nation(0)], party(0));
	EXPECT_EQ(w.house(0, 0), 100.0f);
	EXPECT_EQ(w.house(0, 1), 0.0f);
	// No party of the ideology: nothing changes but the house.
	politics::force_nation_ideology(w.s, nation(1), ideology(1));
	EXPECT_FALSE(c.nation.ruling_party[nation(1)]);
	EXPECT_EQ(w.house(1, 1), 100.0f);
}

// A new government type puts an allowed party in power when the ruling one is not allowed, cancels the
// election, recounts the house and recolours; the same type changes nothing at all.
TEST(parties, changing_the_government) {
	world w;
	auto& c = w.c;
	c.national_identity.color[w.i0] = 0x111111;
	c.national_identity.government_color.get(w.i0, w.democracy) = 0x222222;
	c.national_identity.government_color.get(w.i0, w.monarchy) = 0x333333;
	c.nation.color[nation(0)] = 0x444444;
	c.nation.election_ends[nation(0)] = w.s.current_date + 10;
	c.nation.ruling_party[nation(0)] = party(2); // socialist
	w.house(0, 2) = 100.0f;
	c.nation.combined_issue_rules[nation(0)] = culture::issue_rule::same_as_ruling_party;

	politics::change_government_type(w.s, nation(0), w.democracy);
	EXPECT_EQ(c.nation.color[nation(0)], 0x444444u);
	EXPECT_EQ(c.nation.ruling_party[nation(0)], party(2));
	EXPECT_EQ(c.nation.election_ends[nation(0)], w.s.current_date + 10);

	c.nation.government_type[nation(0)] = w.monarchy;
	c.political_party.end_date[party(0)] = w.s.current_date; // the conservatives cannot stand
	politics::change_government_type(w.s, nation(0), w.democracy);
	EXPECT_EQ(c.nation.ruling_party[nation(0)], party(1)); // first active allowed party
	EXPECT_FALSE(c.nation.election_ends[nation(0)]);
	EXPECT_EQ(c.nation.color[nation(0)], 0x222222u);
	EXPECT_EQ(w.house(0, 1), 100.0f); // same as the ruling party
	EXPECT_EQ(w.house(0, 2), 0.0f);
}

} // namespace

} // namespace politics_parties_test
