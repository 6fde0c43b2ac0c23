// Whether a nation may enact an issue or reform option, the price of reforms, the vote share behind
// an option and the setters effects use.
#include <gtest/gtest.h>

#include <vector>

#include "core/rng.hpp"
#include "gamerules/politics/politics.hpp"
#include "script/effect/codes.hpp"
#include "script/effect/store.hpp"
#include "tests/gamerules/politics/politics_world.hpp"

namespace politics_reform_rules_test {

namespace {

using namespace politics_test;

// The house passes anything: every ideology likes every reform, and the conservatives hold it all.
void friendly_house(world& w) {
	auto const yes = w.constant(1.0f);
	for(int32_t g = 0; g < 3; ++g) {
		w.c.ideology.add_political_reform[ideology(g)] = yes;
		w.c.ideology.remove_political_reform[ideology(g)] = yes;
		w.c.ideology.add_social_reform[ideology(g)] = yes;
		w.c.ideology.remove_social_reform[ideology(g)] = yes;
	}
	w.house(0, 0) = 100.0f;
}

// The gates before the vote, in their order: not the option in force, past the delay since the last
// change, adjacent on a next-step-only issue.
TEST(can_enact_issue, gates_before_the_vote) {
	struct gate_case {
		char const* name;
		int32_t in_force; // option of the next-step-only issue
		int32_t wanted;
		uint32_t last_change;
		uint32_t today;
		bool passes;
	};
	gate_case const cases[] = {
		{"the option in force", 2, 2, 0, 4000, false},
		{"one step up", 2, 3, 0, 4000, true},
		{"one step down", 2, 1, 0, 4000, true},
		{"two steps up", 2, 4, 0, 4000, false},
		{"two steps down", 2, 0, 0, 4000, false},
		{"the day before the delay ends", 2, 3, 100, 279, false},
		{"the day the delay ends", 2, 3, 100, 280, true},
	};
	for(auto const& k : cases) {
		SCOPED_TRACE(k.name);
		world w;
		friendly_house(w);
		w.s.defines.min_delay_between_reforms = 6.0f;
		w.s.current_date = sys::date(k.today);
		w.c.nation.issues.get(nation(0), w.political) = w.a[size_t(k.in_force)];
		w.c.nation.last_issue_or_reform_change[nation(0)] = sys::date(k.last_change);
		EXPECT_EQ(politics::can_enact_political_reform(w.s, nation(0), w.a[size_t(k.wanted)]), k.passes);
	}
	world w;
	friendly_house(w);
	EXPECT_FALSE(politics::can_enact_political_reform(w.s, nation(0), dcon::issue_option_id{}));
	EXPECT_TRUE(politics::can_enact_social_reform(w.s, nation(0), w.b[1]));
}

// The vote: an ideology whose first allowed active party has support modifiers adds their clamped
// average in full, even with no seats; otherwise its seats weigh its attitude. More than half passes.
TEST(can_enact_issue, the_upper_house_vote) {
	struct vote_case {
		char const* name;
		float party_modifier_a; // support of a1 by a party standing on p0 (the liberals' P1 stands on p1)
		float liberal_share;
		float liberal_attitude;
		bool passes;
	};
	vote_case const cases[] = {
		{"party support above half with no seats", 0.6f, 0.0f, 0.0f, true},
		{"party support below half", 0.4f, 0.0f, 0.0f, false},
		{"seats times attitude above half", 0.0f, 60.0f, 1.0f, true},
		{"seats times attitude at half", 0.0f, 50.0f, 1.0f, false},
		{"attitude clamped to 1", 0.0f, 40.0f, 9.0f, false},
	};
	for(auto const& k : cases) {
		SCOPED_TRACE(k.name);
		world w;
		auto& c = w.c;
		// Only the conservatives' party P0 (standing on p0) has a support modifier for a1.
		if(k.party_modifier_a != 0.0f)
			c.issue_option.support_modifiers.get(w.a[1], dcon::unspecified_key::from_index(w.p[0].index())) =
				w.constant(k.party_modifier_a);
		c.ideology.add_political_reform[ideology(1)] = w.constant(k.liberal_attitude);
		w.house(0, 1) = k.liberal_share;
		EXPECT_EQ(politics::can_enact_political_reform(w.s, nation(0), w.a[1]), k.passes);
	}
}

// A party not allowed by the government, or not active, does not judge for its ideology: the seats do.
TEST(can_enact_issue, only_an_allowed_active_party_judges) {
	world w;
	auto& c = w.c;
	// The socialists' P2 stands on p0 too; democracy does not allow socialists.
	c.issue_option.support_modifiers.get(w.a[1], dcon::unspecified_key::from_index(w.p[0].index())) = w.constant(1.0f);
	c.political_party.ideology[party(0)] = ideology(2);
	c.political_party.party_issues.get(party(2), w.party_issue) = w.p[1];
	EXPECT_FALSE(politics::can_enact_political_reform(w.s, nation(0), w.a[1]));
	c.nation.government_type[nation(0)] = w.monarchy;
	EXPECT_TRUE(politics::can_enact_political_reform(w.s, nation(0), w.a[1]));
	c.political_party.end_date[party(0)] = w.s.current_date;
	EXPECT_FALSE(politics::can_enact_political_reform(w.s, nation(0), w.a[1]));
}

// The reform price: 1 + own + sphere leader's + seats x factor x attitude; reforms only go forward,
// one step at a time where the reform says so, and must be affordable.
TEST(reform_rules, price_and_order) {
	world w;
	auto& c = w.c;
	w.national(0, sys::national_mod_offsets::self_unciv_military_modifier) = 0.5f;
	w.national(1, sys::national_mod_offsets::unciv_military_modifier) = 0.25f;
	w.national(0, sys::national_mod_offsets::self_unciv_economic_modifier) = -0.5f;
	w.s.defines.military_reform_uh_factor = 0.2f;
	w.s.defines.economic_reform_uh_factor = -0.3f;
	c.ideology.add_military_reform[ideology(0)] = w.constant(2.0f);
	c.ideology.add_economic_reform[ideology(0)] = w.constant(2.0f);
	c.ideology.add_military_reform[ideology(1)] = w.constant(5.0f); // holds no seats: counts nothing
	w.house(0, 0) = 50.0f;
	// 1 + 0.5 + 0 + 0.5 x 0.2 x 2 without a sphere leader; the leader adds 0.25.
	EXPECT_FLOAT_EQ(politics::get_military_reform_multiplier(w.s, nation(0)), 1.7f);
	c.nation.in_sphere_of[nation(0)] = nation(1);
	EXPECT_FLOAT_EQ(politics::get_military_reform_multiplier(w.s, nation(0)), 1.95f);
	// 1 - 0.5 + 0 + 0.5 x -0.3 x 2: the price is not clamped.
	EXPECT_FLOAT_EQ(politics::get_economic_reform_multiplier(w.s, nation(0)), 0.2f);

	c.reform_option.technology_cost[w.m[1]] = 100;
	c.reform_option.technology_cost[w.m[0]] = 0;
	c.nation.research_points[nation(0)] = 195.0f;
	EXPECT_TRUE(politics::can_enact_military_reform(w.s, nation(0), w.m[1]));
	c.nation.research_points[nation(0)] = 194.0f;
	EXPECT_FALSE(politics::can_enact_military_reform(w.s, nation(0), w.m[1]));

	c.nation.research_points[nation(0)] = 1000.0f;
	EXPECT_TRUE(politics::can_enact_military_reform(w.s, nation(0), w.m[2]));
	c.reform.is_next_step_only.set(w.military, true);
	EXPECT_FALSE(politics::can_enact_military_reform(w.s, nation(0), w.m[2]));
	c.nation.reforms.get(nation(0), w.military) = w.m[1];
	EXPECT_FALSE(politics::can_enact_military_reform(w.s, nation(0), w.m[0])); // backwards, though free
	EXPECT_FALSE(politics::can_enact_military_reform(w.s, nation(0), w.m[1]));
	EXPECT_TRUE(politics::can_enact_military_reform(w.s, nation(0), w.m[2]));
	EXPECT_FALSE(politics::can_enact_economic_reform(w.s, nation(0), dcon::reform_option_id{}));
}

// The weighted share of voters behind an option; a nation with no voters supports nothing.
TEST(reform_rules, weighted_vote_support) {
	world w;
	auto const q1 = w.add_pop(0, poor, 300.0f);
	auto const q2 = w.add_pop(2, rich, 100.0f);
	auto const q3 = w.add_pop(1, no_vote, 5000.0f);
	w.support(q1, w.b[1]) = 0.5f;
	w.support(q2, w.b[1]) = 1.0f;
	w.support(q3, w.b[1]) = 1.0f;
	w.national(0, sys::national_mod_offsets::rich_vote) = 3.0f;
	// (300 x 0.5 + 300 x 1) / (300 + 300)
	EXPECT_FLOAT_EQ(politics::get_weighted_vote_support(w.s, nation(0), w.b[1]), 0.75f);
	EXPECT_EQ(politics::get_weighted_vote_support(w.s, nation(0), w.b[0]), 0.0f);
	EXPECT_EQ(politics::get_weighted_vote_support(w.s, nation(2), w.b[1]), 0.0f);
	w.national(0, sys::national_mod_offsets::poor_vote) = 0.0f;
	w.national(0, sys::national_mod_offsets::rich_vote) = -1.0f;
	EXPECT_EQ(politics::get_weighted_vote_support(w.s, nation(0), w.b[1]), 0.0f);
}

// An effect that adds 1 infamy to its primary nation with the given chance in 100: whether it runs
// shows the first draw of the random values it was given.
dcon::effect_key chance_of_infamy(sys::state& s, uint16_t chance) {
	std::vector<uint16_t> const words{uint16_t(effect::scope_has_limit | effect::random_scope), 6, 0, chance,
		effect::badboy, 0x0000, 0x3F80};
	return sys::commit_effect_data(s, words);
}

// The setters run the option's effect with today and (nation ^ option << 2) as its random pair, put
// the option in force and leave the date of the last change alone.
TEST(reform_rules, setters_run_the_effect_with_their_random_pair) {
	for(bool reform : {false, true})
		for(int32_t above : {1, 0}) {
			SCOPED_TRACE(::testing::Message() << (reform ? "reform" : "issue") << ", +" << above);
			world w;
			auto& c = w.c;
			int32_t const option_index = reform ? w.m[2].index() : w.b[1].index();
			uint32_t const second = uint32_t(0) ^ (uint32_t(option_index) << 2);
			uint32_t const draw =
				uint32_t(rng::random64_with_counter(w.s, second, w.s.current_date.to_raw_value()) % 100);
			auto const effect = chance_of_infamy(w.s, uint16_t(draw + uint32_t(above)));
			c.nation.last_issue_or_reform_change[nation(0)] = sys::date(7);
			if(reform) {
				c.reform_option.on_execute_effect[w.m[2]] = effect;
				politics::set_reform_option(w.s, nation(0), w.m[2]);
				EXPECT_EQ(c.nation.reforms.get(nation(0), w.military), w.m[2]);
			} else {
				c.issue_option.on_execute_effect[w.b[1]] = effect;
				politics::set_issue_option(w.s, nation(0), w.b[1]);
				EXPECT_EQ(c.nation.issues.get(nation(0), w.social), w.b[1]);
			}
			EXPECT_FLOAT_EQ(c.nation.infamy[nation(0)], above == 1 ? 1.0f : 0.0f);
			EXPECT_EQ(c.nation.last_issue_or_reform_change[nation(0)], sys::date(7));
		}
}

} // namespace

} // namespace politics_reform_rules_test
