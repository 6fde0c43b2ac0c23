// The computer players' laws: the issue option a civilised nation enacts and the reform an
// uncivilised one buys.
#include <gtest/gtest.h>

#include <functional>

#include "gamerules/ai/reforms.hpp"
#include "platform/parallel.hpp"
#include "script/effect/codes.hpp"
#include "script/effect/store.hpp"
#include "script/trigger/codes.hpp"
#include "script/trigger/store.hpp"
#include "tests/gamerules/culture/reforms_world.hpp"

namespace ai_reforms_test {

namespace {

using namespace reforms_test;

// The laws world with an upper house that passes every issue option, nation 2 (uncivilised) owning
// province 5, and every nation but `actor` player-run.
struct ai_laws_world : world {
	explicit ai_laws_world(int32_t actor) {
		auto const yes = constant(1.0f);
		for(int32_t g = 0; g < 3; ++g) {
			c.ideology.add_political_reform[ideology(g)] = yes;
			c.ideology.remove_political_reform[ideology(g)] = yes;
			c.ideology.add_social_reform[ideology(g)] = yes;
			c.ideology.remove_social_reform[ideology(g)] = yes;
		}
		(void)add_state(2, 2, {5});
		for(int32_t n = 0; n < 4; ++n) {
			c.nation.upper_house.get(nation(n), ideology(0)) = 100.0f;
			c.nation.is_player_controlled.set(nation(n), n != actor);
		}
	}
	void movement(dcon::issue_option_id o, float support) {
		auto const m = c.create_movement();
		c.movement_set_nation(m, nation(0));
		c.movement.associated_issue_option[m] = o;
		c.movement.pop_support[m] = support;
	}
	int32_t political_option(int32_t n) {
		return c.nation.issues.get(nation(n), political).index() - a[0].index();
	}
	int32_t social_option(int32_t n) {
		return c.nation.issues.get(nation(n), social).index() - b[0].index();
	}
};

// Nation 0's pops (provinces 0 and 3, 1000 each) support b1 by 0.5 + 0.5 = 1.0 and a1 by 0.3 + 0.3;
// b0, in force, by 0.9 each; a pop of nation 1 supports a1 strongly.
TEST(ai_update_reforms, a_civilised_nation_enacts_an_issue_option) {
	struct issue_case {
		char const* name;
		std::function<void(ai_laws_world&)> extra;
		int32_t political; // the option in force afterwards (a0 + index)
		int32_t social;
	};
	issue_case const cases[] = {
		{"the strongest movement's option over the pops' favourite",
			[](ai_laws_world& w) {
				w.movement(w.b[1], 5.0f);
				w.movement(w.a[1], 8.0f);
			},
			1, 0},
		{"equal movements: the first",
			[](ai_laws_world& w) {
				w.movement(w.a[1], 8.0f);
				w.movement(w.b[1], 8.0f);
			},
			1, 0},
		{"a movement's option that may not be enacted yet: the pops decide",
			[](ai_laws_world& w) { w.movement(w.a[2], 8.0f); }, 0, 1},
		{"a movement for a party issue never decides", [](ai_laws_world& w) { w.movement(w.p[1], 8.0f); }, 0, 1},
		{"a movement without support never decides", [](ai_laws_world& w) { w.movement(w.a[1], 0.0f); }, 0, 1},
		{"no movement: the pops' favourite", [](ai_laws_world&) {}, 0, 1},
		// a1: 0.3 + 4 x 0.3 = 1.5 against b1: 0.5 + 0.
		{"pops weigh by their size",
			[](ai_laws_world& w) {
				w.c.pop.size[dcon::pop_id::from_index(1)] = 4000.0f;
				w.support(dcon::pop_id::from_index(1), w.b[1]) = 0.0f;
			},
			1, 0},
		{"no support for anything enactable: nothing",
			[](ai_laws_world& w) {
				for(int32_t q = 0; q < 2; ++q) {
					w.support(dcon::pop_id::from_index(q), w.a[1]) = 0.0f;
					w.support(dcon::pop_id::from_index(q), w.b[1]) = 0.0f;
				}
			},
			0, 0},
		{"a player-run nation", [](ai_laws_world& w) { w.c.nation.is_player_controlled.set(nation(0), true); }, 0, 0},
	};
	for(auto const& k : cases) {
		SCOPED_TRACE(k.name);
		ai_laws_world w(0);
		for(int32_t province : {0, 3}) {
			auto const q = w.add_pop(province, clergy);
			w.support(q, w.b[0]) = 0.9f;
			w.support(q, w.b[1]) = 0.5f;
			w.support(q, w.a[1]) = 0.3f;
		}
		auto const foreign = w.add_pop(2, clergy, 100000.0f);
		w.support(foreign, w.a[1]) = 1.0f;
		k.extra(w);
		ai::update_reforms(w.s);
		EXPECT_EQ(w.political_option(0), k.political);
		EXPECT_EQ(w.social_option(0), k.social);
		EXPECT_EQ(w.political_option(1), 0);
	}
}

// Nation 2 has 100 research points; m1 costs 50, m2 30, e1 40, all at multiplier 1 unless the house
// raises the military one.
TEST(ai_update_reforms, an_uncivilised_nation_buys_the_cheapest_step) {
	struct reform_case {
		char const* name;
		std::function<void(ai_laws_world&)> extra;
		int32_t military; // the option in force afterwards (m0 + index)
		int32_t economic;
		float research_after;
	};
	reform_case const cases[] = {
		{"the cheapest, jumping a step", [](ai_laws_world&) {}, 2, 0, 70.0f},
		{"a next-step-only reform is never skipped",
			[](ai_laws_world& w) { w.c.reform.is_next_step_only.set(w.military, true); }, 0, 1, 60.0f},
		{"equal prices: the first",
			[](ai_laws_world& w) {
				w.c.reform_option.technology_cost[w.m[1]] = 40;
				w.c.reform_option.technology_cost[w.m[2]] = 60;
			},
			1, 0, 60.0f},
		{"the cheapest unaffordable: nothing", [](ai_laws_world& w) { w.c.nation.research_points[nation(2)] = 29.0f; }, 0,
			0, 29.0f},
		{"the cheapest exactly affordable", [](ai_laws_world& w) { w.c.nation.research_points[nation(2)] = 30.0f; }, 2, 0,
			0.0f},
		// The house doubles military prices: m2 costs 60 and e1 (40) is cheaper.
		{"prices at the reform multipliers",
			[](ai_laws_world& w) {
				w.s.defines.military_reform_uh_factor = 1.0f;
				w.c.ideology.add_military_reform[ideology(0)] = w.constant(1.0f);
			},
			0, 1, 60.0f},
		{"a player-run nation", [](ai_laws_world& w) { w.c.nation.is_player_controlled.set(nation(2), true); }, 0, 0,
			100.0f},
	};
	for(auto const& k : cases) {
		SCOPED_TRACE(k.name);
		ai_laws_world w(2);
		w.c.nation.research_points[nation(2)] = 100.0f;
		w.c.reform_option.technology_cost[w.m[1]] = 50;
		w.c.reform_option.technology_cost[w.m[2]] = 30;
		w.c.reform_option.technology_cost[w.e[1]] = 40;
		k.extra(w);
		ai::update_reforms(w.s);
		EXPECT_EQ(w.c.nation.reforms.get(nation(2), w.military).index() - w.m[0].index(), k.military);
		EXPECT_EQ(w.c.nation.reforms.get(nation(2), w.economic).index() - w.e[0].index(), k.economic);
		EXPECT_EQ(w.c.nation.research_points[nation(2)], k.research_after);
	}
}

// The tests that hold for any worker count.
class ai_update_reforms_workers : public testing::TestWithParam<uint32_t> {
protected:
	void SetUp() override { parallel::set_worker_count(GetParam()); }
	void TearDown() override { parallel::set_worker_count(0); }
};

// A nation chooses from the state the enactments before it left. Nation 1 (civilised) enacts b1, whose
// effect sets global flag 1; m2, the cheapest reform, is allowed only while the flag is clear, so
// nation 2 (uncivilised, 100 research points) buys e1 for 40, not m2 for 30 as it would have before.
TEST_P(ai_update_reforms_workers, a_nation_chooses_after_the_enactments_before_it) {
	for(bool effect : {true, false}) {
		SCOPED_TRACE(effect ? "b1 sets the flag" : "b1 has no effect");
		ai_laws_world w(2);
		auto& c = w.c;
		w.s.national_definitions.global_flag_variables.resize(1);
		c.nation.is_player_controlled.set(nation(1), false);
		w.support(w.add_pop(2, clergy), w.b[1]) = 1.0f;
		if(effect)
			c.issue_option.on_execute_effect[w.b[1]] = sys::commit_effect_data(w.s, {effect::set_global_flag, 1});
		c.reform_option.allow[w.m[2]] = sys::commit_trigger_data(
			w.s, {uint16_t(trigger::codes::has_global_flag | trigger::association_ne), 1});
		c.nation.research_points[nation(2)] = 100.0f;
		c.reform_option.technology_cost[w.m[1]] = 50;
		c.reform_option.technology_cost[w.m[2]] = 30;
		c.reform_option.technology_cost[w.e[1]] = 40;

		ai::update_reforms(w.s);

		EXPECT_EQ(w.social_option(1), 1);
		EXPECT_EQ(c.nation.reforms.get(nation(2), w.military).index() - w.m[0].index(), effect ? 0 : 2);
		EXPECT_EQ(c.nation.reforms.get(nation(2), w.economic).index() - w.e[0].index(), effect ? 1 : 0);
		EXPECT_EQ(c.nation.research_points[nation(2)], effect ? 60.0f : 70.0f);
	}
}

INSTANTIATE_TEST_SUITE_P(workers, ai_update_reforms_workers, testing::Values(1u, 8u));

} // namespace

} // namespace ai_reforms_test
