// Enacting issue and reform options: the option's effect under its condition, the upper house, the
// movements and the pops, the option set with its rules and modifiers, and the date of the change.
#include <gtest/gtest.h>

#include <vector>

#include "core/rng.hpp"
#include "gamerules/culture/reforms.hpp"
#include "gamerules/modifiers/modifiers.hpp"
#include "script/effect/codes.hpp"
#include "script/effect/store.hpp"
#include "script/trigger/codes.hpp"
#include "script/trigger/store.hpp"
#include "tests/gamerules/culture/reforms_world.hpp"

namespace culture_enact_test {

namespace {

using namespace reforms_test;
namespace rule = culture::issue_rule;

float national_value(world& w, int32_t n, sys::national_value_slot slot) {
	return w.c.nation.modifier_values.get(nation(n), dcon::national_modifier_value_key(uint32_t(slot)));
}

// An effect that adds 1 infamy to its primary nation with the given chance in 100: whether it runs
// shows the first draw of the random values it was given.
dcon::effect_key chance_of_infamy(sys::state& s, uint16_t chance) {
	std::vector<uint16_t> const words{uint16_t(effect::scope_has_limit | effect::random_scope), 6, 0, chance,
		effect::badboy, 0x0000, 0x3F80};
	return sys::commit_effect_data(s, words);
}
dcon::trigger_key civilized_condition(sys::state& s) {
	return sys::commit_trigger_data(s,
		{uint16_t(trigger::codes::civilized_nation | trigger::association_eq | trigger::no_payload)});
}

// The option's effect runs for the nation when its condition holds (no condition: always), with the
// nation's index as the handlers' first random value and today as their second, for issues and
// reforms alike. The chance is set one above and at the draw that those values give.
TEST(enact_option, the_effect_runs_under_its_condition_with_the_nation_and_the_date) {
	struct effect_case {
		char const* name;
		int32_t n;
		bool condition;
		bool runs_at_draw; // whether the effect runs when its chance is one above the draw
	};
	effect_case const cases[] = {
		{"no condition", 2, false, true},
		{"condition holds", 1, true, true},
		{"condition fails", 2, true, false},
	};
	for(bool reform : {false, true})
		for(auto const& k : cases)
			for(int32_t above : {1, 0}) {
				SCOPED_TRACE(::testing::Message() << k.name << (reform ? ", reform" : ", issue") << ", +" << above);
				world w;
				auto& c = w.c;
				uint32_t const draw = uint32_t(rng::random64_with_counter(w.s, uint32_t(k.n), w.s.current_date.to_raw_value()) % 100);
				auto const effect = chance_of_infamy(w.s, uint16_t(draw + uint32_t(above)));
				auto const condition = k.condition ? civilized_condition(w.s) : dcon::trigger_key{};
				if(reform) {
					c.reform_option.on_execute_effect[w.m[1]] = effect;
					c.reform_option.on_execute_trigger[w.m[1]] = condition;
					culture::enact_reform_option(w.s, nation(k.n), w.m[1]);
				} else {
					c.issue_option.on_execute_effect[w.b[1]] = effect;
					c.issue_option.on_execute_trigger[w.b[1]] = condition;
					culture::enact_issue_option(w.s, nation(k.n), w.b[1]);
				}
				bool const runs = k.runs_at_draw && above == 1;
				EXPECT_FLOAT_EQ(c.nation.infamy[nation(k.n)], runs ? 1.0f : 0.0f);
			}
}

// Both kinds of enactment move the upper house, set the option with its rules and modifiers; only
// an issue records the date of the change. A civilised nation (1) enacts the issue, an uncivilised
// one (2) the reform: each counts its own kind of option among its modifiers.
TEST(enact_option, the_upper_house_drifts_conservative_and_the_option_takes_effect) {
	for(bool reform : {false, true}) {
		SCOPED_TRACE(reform ? "reform" : "issue");
		world w;
		auto& c = w.c;
		w.s.defines.conservative_increase_after_reform = 0.1f;
		int32_t const index = reform ? 2 : 1;
		auto const n = nation(index);
		c.nation.upper_house.get(n, ideology(0)) = 50.0f;
		c.nation.upper_house.get(n, ideology(1)) = 50.0f;
		c.nation.last_issue_or_reform_change[n] = sys::date(17);
		c.nation.combined_issue_rules[n] = rule::can_subsidise;
		auto const m = c.create_modifier();
		c.modifier.national_values[m].offsets[0] = uint8_t(sys::national_value_slot::research_points);
		c.modifier.national_values[m].values[0] = 4.0f;
		dcon::size_all_arrays(w.s);
		auto const factory = c.create_factory();
		c.factory_set_province(factory, prov(0));
		c.factory.subsidized.set(factory, true);
		if(reform) {
			c.reform_option.rules[w.e[1]] = rule::build_university;
			c.reform_option.modifier[w.e[1]] = m;
			culture::enact_reform_option(w.s, n, w.e[1]);
			EXPECT_EQ(c.nation.reforms.get(n, w.economic), w.e[1]);
			EXPECT_EQ(c.nation.last_issue_or_reform_change[n], sys::date(17));
		} else {
			c.issue_option.rules[w.b[1]] = rule::build_university;
			c.issue_option.modifier[w.b[1]] = m;
			culture::enact_issue_option(w.s, n, w.b[1]);
			EXPECT_EQ(c.nation.issues.get(n, w.social), w.b[1]);
			EXPECT_EQ(c.nation.last_issue_or_reform_change[n], w.s.current_date);
		}
		EXPECT_FLOAT_EQ(c.nation.upper_house.get(n, ideology(0)), (50.0f + 0.1f * 100.0f) / 1.1f);
		EXPECT_FLOAT_EQ(c.nation.upper_house.get(n, ideology(1)), 50.0f / 1.1f);
		EXPECT_FLOAT_EQ(c.nation.upper_house.get(n, ideology(0)) + c.nation.upper_house.get(n, ideology(1)), 100.0f);
		EXPECT_EQ(c.nation.combined_issue_rules[n], rule::build_university);
		EXPECT_FLOAT_EQ(national_value(w, index, sys::national_value_slot::research_points), 4.0f);
		// The nation owns no factory: the subsidy of nation 0's factory stays.
		EXPECT_TRUE(c.factory.subsidized.get(factory));
		// Other nations are untouched.
		EXPECT_EQ(c.nation.issues.get(nation(0), w.social), w.b[0]);
		EXPECT_EQ(c.nation.reforms.get(nation(0), w.economic), w.e[0]);
	}
}

// A world without a conservative ideology has no house to drift towards: the shares stay as they were
// (scaling them alone would shrink the house).
TEST(enact_option, without_a_conservative_ideology_the_upper_house_stays) {
	for(bool reform : {false, true}) {
		SCOPED_TRACE(reform ? "reform" : "issue");
		world w;
		auto& c = w.c;
		w.s.defines.conservative_increase_after_reform = 0.1f;
		w.s.culture_definitions.conservative = dcon::ideology_id{};
		auto const n = nation(reform ? 2 : 1);
		c.nation.upper_house.get(n, ideology(0)) = 30.0f;
		c.nation.upper_house.get(n, ideology(1)) = 70.0f;
		if(reform)
			culture::enact_reform_option(w.s, n, w.e[1]);
		else
			culture::enact_issue_option(w.s, n, w.b[1]);
		EXPECT_FLOAT_EQ(c.nation.upper_house.get(n, ideology(0)), 30.0f);
		EXPECT_FLOAT_EQ(c.nation.upper_house.get(n, ideology(1)), 70.0f);
	}
}

// Without a movement demanding the option the base support is 1: every other issue movement with more
// support grows radical by min(support - 1, 3) x the define.
TEST(enact_issue_option, movements_wanting_another_option_grow_radical) {
	world w;
	auto& c = w.c;
	w.s.defines.wrong_reform_radical_impact = 10.0f;
	struct movement_case {
		char const* name;
		int32_t option; // the social option it wants (0; 1 is enacted), or -1 for an independence movement
		float support;
		float radicalism_gain;
	};
	movement_case const cases[] = {
		{"another option, support 2.5", 0, 2.5f, (2.5f / 1.0f - 1.0f) * 10.0f},
		{"another option, support 10", 0, 10.0f, 3.0f * 10.0f},
		{"another option, support below the base", 0, 0.5f, 0.0f},
		{"independence", -1, 10.0f, 0.0f},
	};
	std::vector<dcon::movement_id> movements;
	for(auto const& k : cases) {
		auto const m = c.create_movement();
		c.movement_set_nation(m, nation(0));
		if(k.option >= 0)
			c.movement.associated_issue_option[m] = w.b[size_t(k.option)];
		c.movement.pop_support[m] = k.support;
		c.movement.transient_radicalism[m] = 1.0f;
		movements.push_back(m);
	}
	auto const elsewhere = c.create_movement();
	c.movement_set_nation(elsewhere, nation(1));
	c.movement.associated_issue_option[elsewhere] = w.b[0];
	c.movement.pop_support[elsewhere] = 10.0f;

	culture::enact_issue_option(w.s, nation(0), w.b[1]);

	for(size_t i = 0; i < std::size(cases); ++i)
		EXPECT_FLOAT_EQ(c.movement.transient_radicalism[movements[i]], 1.0f + cases[i].radicalism_gain) << cases[i].name;
	EXPECT_FLOAT_EQ(c.movement.transient_radicalism[elsewhere], 0.0f);
}

// A movement demanding the enacted option sets the base: the others gain by their support over it, and
// it ends, its pops without a movement.
TEST(enact_issue_option, the_demanding_movement_sets_the_base_and_ends) {
	world w;
	auto& c = w.c;
	w.s.defines.wrong_reform_radical_impact = 10.0f;
	w.s.defines.wrong_reform_militancy_impact = 0.5f;
	auto const make = [&](dcon::issue_option_id o, float support) {
		auto const m = c.create_movement();
		c.movement_set_nation(m, nation(0));
		c.movement.associated_issue_option[m] = o;
		c.movement.pop_support[m] = support;
		return m;
	};
	auto const five = make(w.b[0], 5.0f);
	auto const ten = make(w.b[0], 10.0f);
	auto const one_and_a_half = make(w.a[2], 1.5f);
	(void)make(w.b[1], 2.0f); // the demanding one, deleted
	auto const member = w.add_pop(0, clergy);
	c.pop.militancy[member] = 1.0f;
	c.pop_set_movement(member, c.movement_within_of_nation(nation(0)).back());
	auto const in_small = w.add_pop(1, clergy);
	c.pop.militancy[in_small] = 1.0f;
	c.pop_set_movement(in_small, one_and_a_half);
	auto const in_big = w.add_pop(3, clergy);
	c.pop.militancy[in_big] = 1.0f;
	c.pop_set_movement(in_big, five);

	culture::enact_issue_option(w.s, nation(0), w.b[1]);

	EXPECT_EQ(c.movement_within_of_nation(nation(0)).size(), 3u);
	EXPECT_FLOAT_EQ(c.movement.transient_radicalism[five], (5.0f / 2.0f - 1.0f) * 10.0f);
	EXPECT_FLOAT_EQ(c.movement.transient_radicalism[ten], 3.0f * 10.0f);
	EXPECT_FLOAT_EQ(c.movement.transient_radicalism[one_and_a_half], 0.0f);
	EXPECT_FALSE(c.pop_get_movement(member));
	// Support over the base of 2 angers a member; a movement under it calms like no movement at all.
	EXPECT_FLOAT_EQ(c.pop.militancy[member], 0.5f);
	EXPECT_FLOAT_EQ(c.pop.militancy[in_small], 0.5f);
	EXPECT_FLOAT_EQ(c.pop.militancy[in_big], 1.5f);
}

// The nation's pops grow less conscious by their support of the option, and calmer unless they belong
// to a movement with more support than the base; both stay within [0, 10].
TEST(enact_issue_option, pops_react_within_their_bounds) {
	world w;
	auto& c = w.c;
	w.s.defines.con_reform_impact = -50.0f;
	w.s.defines.wrong_reform_militancy_impact = 0.5f;
	auto const big = c.create_movement();
	c.movement_set_nation(big, nation(0));
	c.movement.associated_issue_option[big] = w.b[0];
	c.movement.pop_support[big] = 3.0f;
	auto const small = c.create_movement();
	c.movement_set_nation(small, nation(0));
	c.movement.associated_issue_option[small] = w.b[0];
	c.movement.pop_support[small] = 1.0f;
	struct pop_case {
		char const* name;
		int32_t province;
		float support;     // of the enacted option
		float consciousness;
		float militancy;
		dcon::movement_id movement;
		float consciousness_after;
		float militancy_after;
	};
	pop_case const cases[] = {
		{"some support", 0, 0.05f, 5.0f, 5.0f, {}, 5.0f + 0.05f * -50.0f, 4.5f},
		{"much support, calm", 1, 0.5f, 5.0f, 0.2f, {}, 0.0f, 0.0f},
		{"in a big movement", 3, 0.0f, 10.0f, 9.8f, big, 10.0f, 10.0f},
		{"in a movement no bigger than the base", 4, 0.0f, 2.0f, 3.0f, small, 2.0f, 2.5f},
		{"another nation's pop", 2, 1.0f, 5.0f, 5.0f, {}, 5.0f, 5.0f},
	};
	std::vector<dcon::pop_id> pops;
	for(auto const& k : cases) {
		auto const q = w.add_pop(k.province, clergy);
		w.support(q, w.b[1]) = k.support;
		c.pop.consciousness[q] = k.consciousness;
		c.pop.militancy[q] = k.militancy;
		if(k.movement)
			c.pop_set_movement(q, k.movement);
		pops.push_back(q);
	}
	culture::enact_issue_option(w.s, nation(0), w.b[1]);
	for(size_t i = 0; i < std::size(cases); ++i) {
		SCOPED_TRACE(cases[i].name);
		EXPECT_FLOAT_EQ(c.pop.consciousness[pops[i]], cases[i].consciousness_after);
		EXPECT_FLOAT_EQ(c.pop.militancy[pops[i]], cases[i].militancy_after);
	}
}

// On a next-step-only issue each ideology that wishes the change undone (a move to a higher option) or
// wishes more reform (a move to a lower one) with a positive value angers the nation's pops by their
// support of it; the militancy of this step is not bounded.
TEST(enact_issue_option, next_step_issues_anger_the_ideologies_that_wanted_otherwise) {
	struct step_case {
		char const* name;
		int32_t from; // -1: no current option
		int32_t to;
		float militancy_after;
	};
	// Pop support: conservative 0.25, liberal 0.5, civilised-only 0.25. The liberals' wish to undo is
	// worth 2, the conservatives' wish for more is worth 1, every other wish is 0 or negative.
	step_case const cases[] = {
		{"to a higher option", 1, 2, 5.0f + 2.0f * 0.5f * -2.0f},
		{"to a lower option", 2, 1, 5.0f + 1.0f * 0.25f * -2.0f},
		{"to the same option", 1, 1, 5.0f + 1.0f * 0.25f * -2.0f},
		{"from no option", -1, 0, 5.0f + 2.0f * 0.5f * -2.0f},
	};
	for(auto const& k : cases) {
		SCOPED_TRACE(k.name);
		world w;
		auto& c = w.c;
		w.s.defines.mil_reform_impact = -2.0f;
		w.s.defines.wrong_reform_militancy_impact = 0.0f;
		w.s.defines.con_reform_impact = 0.0f;
		c.ideology.remove_political_reform[ideology(1)] = w.constant(2.0f);
		c.ideology.add_political_reform[ideology(0)] = w.constant(1.0f);
		c.ideology.add_political_reform[ideology(2)] = w.constant(-1.0f);
		c.ideology.remove_political_reform[ideology(2)] = w.constant(0.0f);
		c.ideology.add_social_reform[ideology(1)] = w.constant(5.0f); // a political issue reads none of these
		c.ideology.remove_social_reform[ideology(1)] = w.constant(5.0f);
		c.nation.issues.get(nation(0), w.political) = k.from < 0 ? dcon::issue_option_id{} : w.a[size_t(k.from)];
		auto const q = w.add_pop(3, clergy);
		w.support(q, ideology(0)) = 0.25f;
		w.support(q, ideology(1)) = 0.5f;
		w.support(q, ideology(2)) = 0.25f;
		c.pop.militancy[q] = 5.0f;
		auto const foreign = w.add_pop(2, clergy);
		w.support(foreign, ideology(1)) = 1.0f;
		c.pop.militancy[foreign] = 0.5f;
		culture::enact_issue_option(w.s, nation(0), w.a[size_t(k.to)]);
		EXPECT_FLOAT_EQ(c.pop.militancy[q], k.militancy_after);
		EXPECT_FLOAT_EQ(c.pop.militancy[foreign], 0.5f);
	}
}

TEST(enact_issue_option, an_issue_that_moves_freely_angers_no_ideology) {
	world w;
	auto& c = w.c;
	w.s.defines.wrong_reform_militancy_impact = 0.0f;
	c.ideology.remove_social_reform[ideology(1)] = w.constant(2.0f);
	c.ideology.add_social_reform[ideology(1)] = w.constant(2.0f);
	auto const q = w.add_pop(3, clergy);
	w.support(q, ideology(1)) = 1.0f;
	c.pop.militancy[q] = 5.0f;
	culture::enact_issue_option(w.s, nation(0), w.b[1]);
	EXPECT_FLOAT_EQ(c.pop.militancy[q], 5.0f);
}

} // namespace

} // namespace culture_enact_test
