// The computer players' choice of casus belli to fabricate, of the nation to fabricate against, and
// their answer to calls to arms.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

#include "core/rng.hpp"
#include "gamerules/ai/casus_belli.hpp"
#include "commands/war.hpp"
#include "tests/gamerules/ai/ai_diplomacy_world.hpp"

namespace ai_casus_belli_test {

namespace {

using namespace ai_test;
using setup = std::function<void(diplomacy_world&)>;
namespace flag = military::cb_flag;

// Candidate (r x count) >> 32 of a list, r the draw's low 32 bits.
template<typename T>
T drawn(std::vector<T> const& list, uint32_t r) {
	return list[size_t((uint64_t(r) * list.size()) >> 32)];
}

// The type pick_fabrication_cb draws for n against t among the expected candidates.
dcon::cb_type_id expected_pick(sys::state const& s, int32_t n, int32_t t, std::vector<dcon::cb_type_id> const& list) {
	if(list.empty())
		return dcon::cb_type_id{};
	return drawn(list, uint32_t(rng::random64(s, (uint32_t(n) * 8u) ^ uint32_t(t))));
}

// The fixture's conquest (demand state, 5 infamy) and annex (10 infamy) can be fabricated; these
// three cannot, whatever the infamy.
void add_unfabricable_types(diplomacy_world& w) {
	(void)w.add_cb(flag::po_annex | flag::always);
	(void)w.add_cb(flag::po_annex | flag::is_not_constructing_cb);
	(void)w.add_cb(flag::po_gunboat);
}

TEST(ai_pick_fabrication_cb, candidates_and_the_drawn_type) {
	struct pick_case {
		char const* name;
		bool civilised;
		float infamy;
		setup extra;
		bool conquest, annex; // expected among the candidates
	};
	auto const none = [](diplomacy_world&) {};
	pick_case const cases[] = {
		{"civilised, no infamy: both", true, 0.0f, none, true, true},
		{"civilised: 7.5 + 5 reaches half the limit exactly", true, 7.5f, none, true, false},
		{"civilised: past half the limit", true, 7.75f, none, false, false},
		{"uncivilised: up to the limit itself", false, 15.0f, none, true, true},
		{"uncivilised: past the limit for annexing", false, 15.5f, none, true, false},
		{"the target's sphere leader fabricates nothing", false, 0.0f, [](diplomacy_world& w) { w.sphere(1, 0); },
			false, false},
	};
	for(auto const& k : cases) {
		SCOPED_TRACE(k.name);
		diplomacy_world w;
		auto& s = w.state();
		add_unfabricable_types(w);
		w.con().nation.is_civilized.set(nation(0), k.civilised);
		w.con().nation.infamy[nation(0)] = k.infamy;
		k.extra(w);
		std::vector<dcon::cb_type_id> expected;
		if(k.conquest)
			expected.push_back(w.conquest);
		if(k.annex)
			expected.push_back(w.annex);
		EXPECT_EQ(ai::pick_fabrication_cb(s, nation(0), nation(1)), expected_pick(s, 0, 1, expected));
	}
}

// The draw over days and pairs: each answer is the hand-computed pick, and the draw does choose.
TEST(ai_pick_fabrication_cb, golden_draws) {
	diplomacy_world w;
	auto& s = w.state();
	add_unfabricable_types(w);
	auto const extra = w.add_cb(flag::po_demand_state);
	std::vector<dcon::cb_type_id> const list{w.conquest, w.annex, extra};
	std::set<uint16_t> seen;
	for(uint32_t day = 0; day < 12; ++day) {
		s.current_date = sys::date(uint32_t(2000 + day));
		for(auto const& [n, t] : std::vector<std::pair<int32_t, int32_t>>{{0, 1}, {4, 2}, {2, 4}}) {
			auto const got = ai::pick_fabrication_cb(s, nation(n), nation(t));
			EXPECT_EQ(got, expected_pick(s, n, t, list)) << "day " << day << " " << n << " vs " << t;
			seen.insert(got.value);
		}
	}
	EXPECT_GE(seen.size(), 2u); // the draw does choose
}

// Only nation `actor` is computer-run; every nation but the candidate has one province, so that at
// peace only the candidate (three provinces) can be drawn. Scores: actor 100, candidate 100.
TEST(ai_update_cb_fabrication, who_fabricates_against_whom) {
	struct fabrication_case {
		char const* name;
		int32_t actor;
		int32_t candidate;
		setup extra;
		int32_t target; // -1: nothing fabricated
	};
	auto const none = [](diplomacy_world&) {};
	auto const other_continent = [](diplomacy_world& w) { w.move_capital_to(1, w.continent_b); };
	fabrication_case const cases[] = {
		{"a neighbour at peace with three provinces", 0, 1, none, 1},
		{"fewer than three provinces", 0, 1, [](diplomacy_world& w) { w.con().nation.owned_province_count[nation(1)] = 2; },
			-1},
		{"too strong at peace", 0, 1, [](diplomacy_world& w) { w.score(1, 160); }, -1},
		{"overseas without a fleet, reachable with a capital ship score of 1", 0, 1,
			[&](diplomacy_world& w) {
				other_continent(w);
				w.con().nation.capital_ship_score[nation(0)] = 1.0f;
			},
			1},
		{"overseas, a capital ship score below 1", 0, 1,
			[&](diplomacy_world& w) {
				other_continent(w);
				w.con().nation.capital_ship_score[nation(0)] = 0.9f;
			},
			-1},
		{"overseas, 1.5 times the target's fleet needed", 0, 1,
			[&](diplomacy_world& w) {
				other_continent(w);
				w.con().nation.capital_ship_score[nation(1)] = 2.0f;
				w.con().nation.capital_ship_score[nation(0)] = 2.9f;
			},
			-1},
		// At war only 0.15 x strength counts: no province, continent or fleet test.
		{"a nation at war, 0.15 of its strength", 0, 1,
			[&](diplomacy_world& w) {
				other_continent(w);
				w.con().nation.owned_province_count[nation(1)] = 1;
				w.con().nation.is_at_war.set(nation(1), true);
				w.score(1, 600);
			},
			1},
		{"a nation at war, too strong", 0, 1,
			[](diplomacy_world& w) {
				w.con().nation.is_at_war.set(nation(1), true);
				w.score(1, 700);
			},
			-1},
		{"a nation in the actor's sphere", 0, 1, [](diplomacy_world& w) { w.sphere(1, 0); }, -1},
		{"a truce", 0, 1, [](diplomacy_world& w) { military::set_truce(w.state(), nation(1), nation(0), 100); }, -1},
		{"a subject does not target a stranger", 3, 1, none, -1},
		{"a subject targets its overlord", 3, 2, [](diplomacy_world& w) { w.score(2, 50); }, 2},
		{"the rival is taken over any candidate", 0, 1, [](diplomacy_world& w) { w.rival(0, 4); }, 4},
		{"the rival with a truce: a candidate instead", 0, 1,
			[](diplomacy_world& w) {
				w.rival(0, 4);
				military::set_truce(w.state(), nation(0), nation(4), 100);
			},
			1},
		{"the rival against which a casus belli is held: a candidate instead", 0, 1,
			[](diplomacy_world& w) {
				w.rival(0, 4);
				w.give_cb(0, 4, w.conquest);
			},
			1},
		{"the rival in the actor's sphere: a candidate instead", 0, 1,
			[](diplomacy_world& w) {
				w.rival(0, 4);
				w.sphere(4, 0);
			},
			1},
		// Infamy 9 is within the room (10) but 9 + 5 passes half the limit: no type, no other target.
		{"the rival without a usable type: nothing that month", 0, 1,
			[](diplomacy_world& w) {
				w.rival(0, 4);
				w.con().nation.infamy[nation(0)] = 9.0f;
			},
			-1},
		{"civilised at its infamy room, 40% of the limit", 0, 1,
			[](diplomacy_world& w) {
				w.state().defines.infamy_demand_state = 2.0f;
				w.con().nation.infamy[nation(0)] = 10.0f;
			},
			1},
		{"civilised past its infamy room", 0, 1,
			[](diplomacy_world& w) {
				w.state().defines.infamy_demand_state = 2.0f;
				w.con().nation.infamy[nation(0)] = 10.5f;
			},
			-1},
		{"uncivilised up to the limit", 0, 1,
			[](diplomacy_world& w) {
				w.con().nation.is_civilized.set(nation(0), false);
				w.state().defines.infamy_demand_state = 2.0f;
				w.con().nation.infamy[nation(0)] = 23.0f;
			},
			1},
		{"an actor at war", 0, 1, [](diplomacy_world& w) { w.con().nation.is_at_war.set(nation(0), true); }, -1},
		{"a player-run actor", 0, 1, [](diplomacy_world& w) { w.player(0); }, -1},
	};
	for(auto const& k : cases) {
		SCOPED_TRACE(k.name);
		diplomacy_world w;
		auto& c = w.con();
		w.scores({100, 100, 100, 100, 100, 100});
		for(int32_t n = 0; n < war_test::nation_count; ++n) {
			w.player(n, n != k.actor);
			c.nation.is_civilized.set(nation(n), true);
			c.nation.owned_province_count[nation(n)] = uint16_t(n == k.candidate ? 3 : 1);
		}
		k.extra(w);
		ai::update_cb_fabrication(w.state());
		auto const target = c.nation.constructing_cb_target[nation(k.actor)];
		auto const type = c.nation.constructing_cb_type[nation(k.actor)];
		EXPECT_EQ(target ? target.index() : -1, k.target);
		EXPECT_EQ(bool(type), k.target >= 0);
		// What the step started is a fabrication the player's command would have allowed.
		if(target) {
			c.nation.constructing_cb_type[nation(k.actor)] = dcon::cb_type_id{};
			EXPECT_TRUE(command::can_fabricate_cb(w.state(), nation(k.actor), { target, type }));
		}
	}
}

TEST(ai_update_cb_fabrication, a_running_fabrication_is_kept) {
	diplomacy_world w;
	auto& c = w.con();
	c.nation.constructing_cb_target[nation(0)] = nation(2);
	c.nation.constructing_cb_type[nation(0)] = w.annex;
	w.rival(0, 1);
	ai::update_cb_fabrication(w.state());
	EXPECT_EQ(c.nation.constructing_cb_target[nation(0)], nation(2));
	EXPECT_EQ(c.nation.constructing_cb_type[nation(0)], w.annex);
}

// Nation 0 alone acts; 1 (uncivilised) is entered twice, 2 and 4 once; 3 and 5 have too few provinces.
// Each day the target is candidate ((r >> 2) x 4) >> 32 of [1, 1, 2, 4] for r drawn with n - 1 = 0,
// then the type is drawn against that target.
TEST(ai_update_cb_fabrication, golden_target_draws) {
	diplomacy_world w;
	auto& s = w.state();
	auto& c = w.con();
	w.scores({100, 100, 50, 50, 100, 0}); // strength(2) = 50 + its vassal's 50
	for(int32_t n = 1; n < war_test::nation_count; ++n)
		w.player(n);
	for(int32_t n : {0, 2, 4})
		c.nation.is_civilized.set(nation(n), true);
	for(int32_t n : {2, 4})
		c.nation.owned_province_count[nation(n)] = 3;
	std::vector<int32_t> const targets{1, 1, 2, 4};
	std::vector<dcon::cb_type_id> const types{w.conquest, w.annex};
	std::set<int32_t> seen;
	for(uint32_t day = 0; day < 12; ++day) {
		s.current_date = sys::date(uint32_t(3000 + day));
		c.nation.constructing_cb_target[nation(0)] = dcon::nation_id{};
		c.nation.constructing_cb_type[nation(0)] = dcon::cb_type_id{};
		ai::update_cb_fabrication(s);
		auto const r = rng::random64(s, 0);
		int32_t const target = drawn(targets, uint32_t(r >> 2));
		EXPECT_EQ(c.nation.constructing_cb_target[nation(0)], nation(target)) << "day " << day;
		EXPECT_EQ(c.nation.constructing_cb_type[nation(0)], expected_pick(s, 0, target, types)) << "day " << day;
		seen.insert(target);
	}
	EXPECT_GE(seen.size(), 2u); // the draw does choose
}

// Nation 1 attacks nation 2 (with its vassal 3); nation 0 is asked.
TEST(ai_will_join_war, answers) {
	struct join_case {
		char const* name;
		bool as_attacker;
		setup extra;
		bool joins;
	};
	auto const civilised = [](diplomacy_world& w) { w.con().nation.is_civilized.set(nation(0), true); };
	join_case const cases[] = {
		{"the rival among the defenders", true, [](diplomacy_world& w) { w.rival(0, 2); }, true},
		{"the rival among the attackers, asked by the defenders", false, [](diplomacy_world& w) { w.rival(0, 1); }, true},
		{"the rival on the side it would join", true, [](diplomacy_world& w) { w.rival(0, 1); }, false},
		{"a casus belli against a defender's vassal", true, [](diplomacy_world& w) { w.give_cb(0, 3, w.conquest); },
			true},
		{"nothing against the enemies", true, civilised, false},
		{"uncivilised and far from the attacker", true,
			[](diplomacy_world& w) {
				w.rival(0, 2);
				w.move_capital_to(1, w.continent_b);
			},
			false},
		{"uncivilised and far from the defender", true,
			[](diplomacy_world& w) {
				w.rival(0, 2);
				w.move_capital_to(2, w.continent_b);
			},
			false},
		{"far but civilised", true,
			[&](diplomacy_world& w) {
				civilised(w);
				w.rival(0, 2);
				w.move_capital_to(1, w.continent_b);
			},
			true},
		{"far, uncivilised, but in a sphere", true,
			[](diplomacy_world& w) {
				w.sphere(0, 4);
				w.rival(0, 2);
				w.move_capital_to(1, w.continent_b);
			},
			true},
		{"far, uncivilised, but a subject", true,
			[](diplomacy_world& w) {
				w.con().nation_set_ruler(nation(0), nation(4));
				w.rival(0, 2);
				w.move_capital_to(1, w.continent_b);
			},
			true},
		{"far, uncivilised, but a substate", true,
			[](diplomacy_world& w) {
				w.con().nation.is_substate.set(nation(0), true);
				w.rival(0, 2);
				w.move_capital_to(1, w.continent_b);
			},
			true},
	};
	for(auto const& k : cases) {
		SCOPED_TRACE(k.name);
		diplomacy_world w;
		auto const war = w.war(1, 2);
		ASSERT_TRUE(war);
		k.extra(w);
		EXPECT_EQ(ai::will_join_war(w.state(), nation(0), war, k.as_attacker), k.joins);
	}
}

// A call that arrives after its war has ended is refused, not read through a freed row.
TEST(ai_will_join_war, a_war_that_has_ended) {
	diplomacy_world w;
	auto const war = w.war(1, 2);
	ASSERT_TRUE(war);
	w.rival(0, 2);
	ASSERT_TRUE(ai::will_join_war(w.state(), nation(0), war, true));
	military::end_war(w.state(), war, military::war_result::none);
	EXPECT_FALSE(ai::will_join_war(w.state(), nation(0), war, true));
}

} // namespace

} // namespace ai_casus_belli_test
