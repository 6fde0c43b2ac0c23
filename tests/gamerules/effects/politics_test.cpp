// The effects on governments, parties, elections and laws.
#include <gtest/gtest.h>

#include <vector>

#include "core/rng.hpp"
#include "script/effect/codes.hpp"
#include "gamerules/effects/interpreter.hpp"
#include "script/effect/store.hpp"
#include "tests/gamerules/politics/politics_world.hpp"

namespace effects_politics_test {

namespace {

using namespace politics_test;

uint32_t run(world& w, std::vector<uint16_t> const& words, int32_t primary, int32_t this_slot = -1, int32_t from = -1,
	uint32_t r_hi = 0, uint32_t r_lo = 0) {
	return effect::execute(w.s, sys::commit_effect_data(w.s, words), primary, this_slot, from, r_hi, r_lo);
}

// Resetting random reforms: the candidates are the reforms of the category away from their base
// option, in id order; each draw R(r_lo, r_hi + k), k counting down, picks one; the count is reported
// as consumed whatever was reset.
TEST(politics_effects, remove_random_reforms) {
	struct remove_case {
		char const* name;
		uint16_t code;
		uint16_t count;
		bool first_away, second_away;
	};
	remove_case const cases[] = {
		{"two asked, one away", effect::remove_random_military_reforms, 2, true, false},
		{"none asked", effect::remove_random_military_reforms, 0, true, true},
		{"one asked of two", effect::remove_random_military_reforms, 1, true, true},
		{"two asked of two", effect::remove_random_military_reforms, 2, true, true},
		{"economic leaves military", effect::remove_random_economic_reforms, 3, true, true},
	};
	uint32_t const r_hi = 77, r_lo = 1234;
	for(auto const& k : cases) {
		SCOPED_TRACE(k.name);
		world w;
		auto& c = w.c;
		if(k.first_away)
			c.nation.reforms.get(nation(0), w.military) = w.m[2];
		if(k.second_away)
			c.nation.reforms.get(nation(0), w.military2) = w.m2[1];
		c.nation.reforms.get(nation(0), w.economic) = w.e[1];
		EXPECT_EQ(run(w, {k.code, k.count}, 0, -1, -1, r_hi, r_lo), uint32_t(k.count));

		bool first_reset = false, second_reset = false;
		if(k.code == effect::remove_random_military_reforms) {
			if(k.count == 1) {
				// Candidates [military, military2]; the one draw is R(r_lo, r_hi + 0) mod 2.
				bool const picks_first = rng::random64_with_counter(w.s, r_lo, r_hi) % 2 == 0;
				first_reset = picks_first;
				second_reset = !picks_first;
			} else if(k.count >= 1) {
				first_reset = k.first_away;
				second_reset = k.second_away;
			}
			EXPECT_EQ(c.nation.reforms.get(nation(0), w.economic), w.e[1]);
		} else {
			EXPECT_EQ(c.nation.reforms.get(nation(0), w.economic), w.e[0]);
		}
		EXPECT_EQ(c.nation.reforms.get(nation(0), w.military), first_reset || !k.first_away ? w.m[0] : w.m[2]);
		EXPECT_EQ(c.nation.reforms.get(nation(0), w.military2), second_reset || !k.second_away ? w.m2[0] : w.m2[1]);
	}
}

// The law effects set the option and refresh the rule bits; the province forms act for the owner.
TEST(politics_effects, laws) {
	world w;
	auto& c = w.c;
	c.issue_option.rules[w.b[1]] = culture::issue_rule::state_vote;
	c.reform_option.rules[w.e[1]] = culture::issue_rule::rich_only;
	EXPECT_EQ(run(w, {effect::social_reform_province, w.b[1].value}, prov(5).index()), 0u);
	EXPECT_EQ(run(w, {effect::social_reform_province, w.b[1].value}, prov(4).index()), 0u);
	EXPECT_EQ(c.nation.issues.get(nation(0), w.social), w.b[0]);
	EXPECT_EQ(c.nation.issues.get(nation(1), w.social), w.b[1]);
	EXPECT_EQ(c.nation.combined_issue_rules[nation(1)], culture::issue_rule::state_vote);
	EXPECT_EQ(run(w, {effect::political_reform_nation, w.a[3].value}, 0), 0u);
	EXPECT_EQ(c.nation.issues.get(nation(0), w.political), w.a[3]);
	EXPECT_EQ(run(w, {effect::economic_reform, w.e[1].value}, 2), 0u);
	EXPECT_EQ(c.nation.reforms.get(nation(2), w.economic), w.e[1]);
	EXPECT_EQ(c.nation.combined_issue_rules[nation(2)], culture::issue_rule::rich_only);
	EXPECT_EQ(run(w, {effect::military_reform, w.m[2].value}, 2), 0u);
	EXPECT_EQ(c.nation.reforms.get(nation(2), w.military), w.m[2]);
}

// Governments, parties and elections.
TEST(politics_effects, government_party_and_election) {
	world w;
	auto& c = w.c;
	w.s.defines.campaign_duration = 6.0f;
	EXPECT_EQ(run(w, {effect::government_name, w.monarchy.value}, 0), 0u);
	EXPECT_EQ(c.nation.government_type[nation(0)], w.monarchy);

	// Rebels of a type that turns monarchies into democracies.
	auto const type = c.create_rebel_type();
	auto const faction = c.create_rebel_faction();
	c.rebel_faction.type[faction] = type;
	EXPECT_EQ(run(w, {uint16_t(effect::government_reb | effect::no_payload)}, 0, -1, faction.index()), 0u);
	EXPECT_EQ(c.nation.government_type[nation(0)], w.monarchy); // imposes nothing
	c.rebel_type.government_change.get(type, w.monarchy) = w.democracy;
	EXPECT_EQ(run(w, {uint16_t(effect::government_reb | effect::no_payload)}, 0, -1, faction.index()), 0u);
	EXPECT_EQ(c.nation.government_type[nation(0)], w.democracy);

	EXPECT_EQ(run(w, {effect::ruling_party_ideology_name, ideology(2).value}, 0), 0u);
	EXPECT_EQ(c.nation.ruling_party[nation(0)], party(2));
	// The this nation rules with no party: nothing; with the liberals' P3: the first liberal party.
	EXPECT_EQ(run(w, {uint16_t(effect::ruling_party_ideology_this | effect::no_payload)}, 0, 1), 0u);
	EXPECT_EQ(c.nation.ruling_party[nation(0)], party(2));
	c.nation.ruling_party[nation(1)] = party(3);
	EXPECT_EQ(run(w, {uint16_t(effect::ruling_party_ideology_from | effect::no_payload)}, 0, -1, 1), 0u);
	EXPECT_EQ(c.nation.ruling_party[nation(0)], party(1));

	EXPECT_EQ(run(w, {uint16_t(effect::election | effect::no_payload)}, 0), 0u);
	EXPECT_EQ(c.nation.election_ends[nation(0)], w.s.current_date + 180);
}

} // namespace

} // namespace effects_politics_test
