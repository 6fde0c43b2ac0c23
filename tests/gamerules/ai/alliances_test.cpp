// The computer players' rivals and threats, the alliances they make and drop, and their answers to
// alliance and military-access requests.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "gamerules/ai/ai.hpp"
#include "gamerules/ai/alliances.hpp"
#include "tests/gamerules/ai/ai_diplomacy_world.hpp"

namespace ai_alliances_test {

namespace {

using namespace ai_test;
using setup = std::function<void(diplomacy_world&)>;

// Nation 0 (computer-run) borders 1, 2 and 4; every other nation is player-run so that only nation 0
// changes alliances. Nation 3 is nation 2's vassal (strength(2) = score 2 + score 3).
TEST(ai_update_rivals_and_threats, threat_and_rival_of_a_nation) {
	struct rival_case {
		char const* name;
		std::array<uint16_t, 6> scores;
		int32_t lost_days_ago; // -1: never lost a war
		int32_t rival_before;
		setup extra;
		bool threatened;
		int32_t rival_after;
	};
	auto const none = [](diplomacy_world&) {};
	auto const vassal_4 = [](diplomacy_world& w) { w.con().nation_set_ruler(nation(4), nation(0)); };
	rival_case const cases[] = {
		// 60 x 1.8 = 108 > 100; 60 x 1.2 = 72.
		{"lost a war 1459 days ago: factor 1.8", {100, 60, 0, 0, 0, 0}, 1459, -1, none, true, 1},
		{"lost a war 1460 days ago: factor 1.2", {100, 60, 0, 0, 0, 0}, 1460, -1, none, false, 1},
		{"never lost a war: factor 1.2", {100, 60, 0, 0, 0, 0}, -1, -1, none, false, 1},
		{"half of D is no candidate, 1.5 D is", {100, 50, 0, 0, 150, 0}, -1, -1, none, true, 4},
		{"above 1.5 D is no candidate", {100, 50, 0, 0, 151, 0}, -1, -1, none, true, -1},
		{"equal strengths: the first in adjacency order", {100, 120, 100, 20, 80, 0}, -1, -1, none, true, 1},
		// D = 80 + 0.75 x 100 = 155: candidates in (77.5, 232.5]; the vassal itself is skipped.
		{"subjects count three quarters in D (in)", {80, 232, 0, 0, 100, 0}, -1, -1, vassal_4, true, 1},
		{"subjects count three quarters in D (out)", {80, 233, 0, 0, 100, 0}, -1, -1, vassal_4, true, -1},
		{"a rival exactly twice as strong stays", {100, 200, 0, 0, 0, 0}, -1, 1, none, true, 1},
		{"a rival more than twice as strong goes, none chosen that day", {100, 201, 0, 0, 150, 0}, -1, 1, none, true, -1},
		{"a rival exactly half as strong stays", {100, 50, 0, 0, 0, 0}, -1, 1, none, false, 1},
		{"a rival less than half as strong goes", {100, 49, 0, 0, 0, 0}, -1, 1, none, false, -1},
		{"a rival that became a subject goes", {100, 0, 0, 0, 100, 0}, -1, 4,
			[](diplomacy_world& w) { w.con().nation_set_ruler(nation(4), nation(2)); }, true, -1},
		{"a rival in the nation's sphere goes", {100, 0, 0, 0, 100, 0}, -1, 4,
			[](diplomacy_world& w) { w.sphere(4, 0); }, true, -1},
		// Nation 1 shares 0's sphere leader 4: no threat, but still a rival candidate; the leader is none.
		{"sphere partners are no threat; the sphere leader is no rival", {100, 200, 0, 0, 120, 0}, -1, -1,
			[](diplomacy_world& w) {
				w.sphere(0, 4);
				w.sphere(1, 4);
			},
			false, -1},
		{"every neighbour allied: never threatened", {10, 100, 100, 0, 100, 0}, 1, -1,
			[](diplomacy_world& w) {
				w.ally(0, 1);
				w.ally(0, 2);
				w.ally(0, 4);
			},
			false, -1},
	};
	for(auto const& k : cases) {
		SCOPED_TRACE(k.name);
		diplomacy_world w;
		auto& s = w.state();
		s.current_date = sys::date(uint32_t(5000));
		for(int32_t n = 1; n < war_test::nation_count; ++n)
			w.player(n);
		w.scores(k.scores);
		if(k.lost_days_ago >= 0)
			w.con().nation.last_war_loss[nation(0)] = s.current_date + -k.lost_days_ago;
		w.rival(0, k.rival_before);
		k.extra(w);
		ai::update_rivals_and_threats(s);
		EXPECT_EQ(w.con().nation.ai_is_threatened.get(nation(0)), k.threatened);
		EXPECT_EQ(w.rival_of(0), k.rival_after);
	}
}

// A new rival that is an ally: a threatened nation passes it over; an unthreatened computer nation
// takes it and ends the alliance at the cancel costs, unless it lacks the points: then it keeps the
// ally and takes no rival yet; a player-run nation keeps the alliance.
TEST(ai_update_rivals_and_threats, new_rival_among_the_allies) {
	struct ally_case {
		char const* name;
		uint16_t score_4;
		bool player;
		float points;
		int32_t rival_after;
		bool still_allied;
		float points_after;
	};
	ally_case const cases[] = {
		// w = 150 x 1.2 = 180 > E = 100 + 60: threatened, so the ally 1 is skipped.
		{"threatened: the ally is passed over", 150, false, 5.0f, 4, true, 5.0f},
		{"unthreatened computer nation: the ally becomes the rival", 0, false, 5.0f, 1, false, 4.0f},
		{"the points for the cancel cost exactly", 0, false, 1.0f, 1, false, 0.0f},
		{"too few points to end the alliance: no rival yet", 0, false, 0.5f, -1, true, 0.5f},
		{"unthreatened player nation keeps the alliance", 0, true, 5.0f, 1, true, 5.0f},
	};
	for(auto const& k : cases) {
		SCOPED_TRACE(k.name);
		diplomacy_world w;
		auto& s = w.state();
		for(int32_t n = 1; n < war_test::nation_count; ++n)
			w.player(n);
		w.player(0, k.player);
		w.scores({100, 60, 0, 0, k.score_4, 0});
		w.ally(0, 1);
		w.set_relation(0, 1, 50.0f);
		ASSERT_EQ(s.defines.cancelalliance_diplomatic_cost, 1.0f);
		w.con().nation.diplomatic_points[nation(0)] = k.points;
		ai::update_rivals_and_threats(s);
		EXPECT_EQ(w.rival_of(0), k.rival_after);
		EXPECT_EQ(w.allied(0, 1), k.still_allied);
		EXPECT_EQ(w.con().nation.diplomatic_points[nation(0)], k.points_after);
		EXPECT_EQ(w.relation(0, 1), k.still_allied ? 50.0f : 50.0f + s.defines.cancelalliance_relation_on_accept);
	}
}

TEST(ai_update_rivals_and_threats, a_nation_without_provinces_is_cleared) {
	diplomacy_world w;
	w.threatened(5);
	w.rival(5, 0);
	ai::update_rivals_and_threats(w.state());
	EXPECT_FALSE(w.con().nation.ai_is_threatened.get(nation(5)));
	EXPECT_EQ(w.rival_of(5), -1);
}

// Nations 0, 1 and 4 are threatened; 1 and 4 border only 0; nation 2 is not threatened and refuses.
TEST(ai_form_alliances, the_strongest_willing_neighbour) {
	struct form_case {
		char const* name;
		bool player_4;
		bool allied_0_4;
		bool allied_0_1;
	};
	form_case const cases[] = {
		// Nation 0 takes 4 (180) over 1 (150); then nation 1 takes nation 0, its only neighbour.
		{"computer candidates", false, true, true},
		// A player-run strongest candidate: nation 0 makes nothing; nation 1 still allies with 0.
		{"the strongest is player-run", true, false, true},
	};
	for(auto const& k : cases) {
		SCOPED_TRACE(k.name);
		diplomacy_world w;
		w.scores({100, 150, 300, 0, 180, 0});
		for(int32_t n : {0, 1, 4})
			w.threatened(n);
		w.player(4, k.player_4);
		ai::form_alliances(w.state());
		EXPECT_EQ(w.allied(0, 4), k.allied_0_4);
		EXPECT_EQ(w.allied(0, 1), k.allied_0_1);
		EXPECT_FALSE(w.allied(0, 2));
		EXPECT_FALSE(w.allied(1, 4));
	}
}

TEST(ai_form_alliances, unthreatened_player_run_and_subject_nations_make_none) {
	diplomacy_world w;
	w.scores({100, 100, 100, 0, 100, 0});
	for(int32_t n = 0; n < war_test::nation_count; ++n)
		w.threatened(n);
	w.player(0);
	w.con().nation_set_ruler(nation(4), nation(2));
	w.border(3, 1);
	w.threatened(1, false);
	ai::form_alliances(w.state());
	// Nation 1 is unthreatened, 0 player-run, 3 and 4 subjects; nation 2's only candidate, 0, is
	// player-run and so is not taken.
	for(auto const& [a, b] : std::vector<std::pair<int32_t, int32_t>>{{0, 1}, {0, 2}, {0, 4}, {1, 3}, {2, 3}})
		EXPECT_FALSE(w.allied(a, b)) << a << "-" << b;
}

std::vector<int32_t> candidates() {
	std::vector<int32_t> out;
	for(auto n : ai::alliance_candidates())
		out.push_back(n.index());
	return out;
}

// Who may be a candidate: not the nation, no subject, no ally, no enemy, and player-run or willing.
TEST(ai_find_alliance_candidates, the_neighbours_that_qualify) {
	diplomacy_world w;
	auto& s = w.state();
	for(int32_t n = 0; n < war_test::nation_count; ++n)
		w.threatened(n);
	w.threatened(4, false); // would refuse, but is player-run
	w.player(4);
	w.con().nation.capital[nation(5)] = war_test::prov(11);
	w.border(0, 3); // a subject
	w.border(0, 5); // willing
	w.ally(0, 1);
	(void)w.war(0, 2); // nation 2 becomes an enemy
	ai::find_alliance_candidates(s, nation(0));
	EXPECT_EQ(candidates(), (std::vector<int32_t>{4, 5}));
}

// Nation 0's own neighbours all refuse (none is threatened); the candidates come from its rival's
// neighbours, else from those of its enemies.
TEST(ai_find_alliance_candidates, falls_back_to_the_rival_then_the_enemies) {
	struct source_case {
		char const* name;
		setup extra;
		std::vector<int32_t> expected;
	};
	source_case const cases[] = {
		{"own neighbours refuse, no rival, no war", [](diplomacy_world&) {}, {}},
		{"the rival's neighbours",
			[](diplomacy_world& w) {
				w.rival(0, 4);
				w.border(4, 5);
			},
			{5}},
		{"the enemy's neighbours",
			[](diplomacy_world& w) {
				w.border(1, 5);
				(void)w.war(0, 1);
			},
			{5}},
		{"the own neighbours come first",
			[](diplomacy_world& w) {
				w.rival(0, 4);
				w.border(4, 5);
				w.border(0, 5);
			},
			{5}},
	};
	for(auto const& k : cases) {
		SCOPED_TRACE(k.name);
		diplomacy_world w;
		w.threatened(5);
		w.con().nation.capital[nation(5)] = war_test::prov(11);
		k.extra(w);
		ai::find_alliance_candidates(w.state(), nation(0));
		EXPECT_EQ(candidates(), k.expected);
	}
}

// Nation 0 is unthreatened and computer-run; the others are player-run so that only it acts. Its
// allies 1 and 4; its unallied neighbour 2 gives o = strength(2). It holds 3 points unless a case
// takes them away; each cancel costs 1.
TEST(ai_prune_alliances, drops_the_weakest_while_the_defence_stays_ample) {
	struct prune_case {
		char const* name;
		std::array<uint16_t, 6> scores;
		setup extra;
		bool keeps_1;
		bool keeps_4;
	};
	auto const none = [](diplomacy_world&) {};
	auto const points = [](float p) {
		return [p](diplomacy_world& w) { w.con().nation.diplomatic_points[nation(0)] = p; };
	};
	prune_case const cases[] = {
		// t = 100 + 10 + 399 = 509 > 12.5: drop 1, t = 499 > 498.75: drop 4.
		{"both allies dropped", {100, 10, 0, 0, 399, 0}, none, false, false},
		{"points for one cancel only", {100, 10, 0, 0, 399, 0}, points(1.5f), false, true},
		{"no points for any cancel", {100, 10, 0, 0, 399, 0}, points(0.5f), true, true},
		// t = 500 after dropping 1; 500 > 1.25 x 400 fails: 4 stays.
		{"t at exactly 1.25 x s keeps the ally", {100, 10, 0, 0, 400, 0}, none, false, true},
		// t = 90 - 1.2 x 50 = 30 <= 1.25 x 40: the loop stops at the weakest; 4 stays despite its infamy.
		{"the weakest stays, so the infamous stronger ally stays", {0, 40, 50, 0, 50, 0},
			[](diplomacy_world& w) { w.con().nation.infamy[nation(4)] = w.state().defines.badboy_limit; }, true, true},
		{"an ally at the infamy limit goes even when needed", {0, 40, 50, 0, 50, 0},
			[](diplomacy_world& w) { w.con().nation.infamy[nation(1)] = w.state().defines.badboy_limit; }, false, true},
		{"a threatened nation keeps its allies", {100, 10, 0, 0, 399, 0}, [](diplomacy_world& w) { w.threatened(0); },
			true, true},
		{"a player-run nation keeps its allies", {100, 10, 0, 0, 399, 0}, [](diplomacy_world& w) { w.player(0); },
			true, true},
		{"an ally in the nation's sphere and an ally at its side in a war stay", {100, 10, 0, 0, 10, 0},
			[](diplomacy_world& w) {
				w.sphere(1, 0);
				auto const war = w.war(0, 2);
				military::add_to_war(w.state(), war, nation(4), true, false);
			},
			true, true},
	};
	for(auto const& k : cases) {
		SCOPED_TRACE(k.name);
		diplomacy_world w;
		auto& s = w.state();
		for(int32_t n = 1; n < war_test::nation_count; ++n)
			w.player(n);
		w.scores(k.scores);
		w.ally(0, 1);
		w.ally(0, 4);
		w.con().nation.diplomatic_points[nation(0)] = 3.0f;
		k.extra(w);
		float const before = w.con().nation.diplomatic_points[nation(0)];
		ai::prune_alliances(s);
		EXPECT_EQ(w.allied(0, 1), k.keeps_1);
		EXPECT_EQ(w.allied(0, 4), k.keeps_4);
		int32_t const dropped = (k.keeps_1 ? 0 : 1) + (k.keeps_4 ? 0 : 1);
		EXPECT_EQ(w.con().nation.diplomatic_points[nation(0)], before - float(dropped));
		EXPECT_GE(w.con().nation.diplomatic_points[nation(0)], 0.0f);
		if(!k.keeps_1) {
			EXPECT_EQ(w.relation(0, 1), s.defines.cancelalliance_relation_on_accept);
		}
	}
}

TEST(ai_is_nearby, same_continent_or_bordering) {
	struct near_case {
		char const* name;
		int32_t a, b;
		bool other_continent_for_b;
		bool nearby;
	};
	near_case const cases[] = {
		{"bordering, other continents", 0, 1, true, true},
		{"same continent, not bordering", 1, 4, false, true},
		{"other continent, not bordering", 1, 4, true, false},
		{"no capital, not bordering", 5, 1, false, false},
	};
	for(auto const& k : cases) {
		SCOPED_TRACE(k.name);
		diplomacy_world w;
		if(k.other_continent_for_b)
			w.move_capital_to(k.b, w.continent_b);
		EXPECT_EQ(ai::is_nearby(w.state(), nation(k.a), nation(k.b)), k.nearby);
		EXPECT_EQ(ai::is_nearby(w.state(), nation(k.b), nation(k.a)), k.nearby);
	}
}

// Each row sets up the rule it tests so that the rules after it would answer the other way.
TEST(ai_will_accept_alliance, rules_in_order) {
	struct answer_case {
		char const* name;
		int32_t target, from;
		setup extra;
		bool accepts;
	};
	auto const none = [](diplomacy_world&) {};
	auto const great_allies = [](int32_t count, bool great_wars) {
		return [count, great_wars](diplomacy_world& w) {
			w.con().nation.is_great_power.set(nation(1), true);
			int32_t const allies[] = {2, 4, 5};
			for(int32_t i = 0; i < count; ++i) {
				w.ally(0, allies[i]);
				w.con().nation.is_great_power.set(nation(allies[i]), true);
			}
			w.state().military_definitions.great_wars_enabled = great_wars ? 1 : 0;
		};
	};
	auto const strong_target = [](diplomacy_world& w) { w.score(1, 1000); };
	answer_case const cases[] = {
		{"the base case accepts", 1, 0, none, true},
		{"an unthreatened target refuses", 1, 0, [](diplomacy_world& w) { w.threatened(1, false); }, false},
		{"infamy at 0.75 of the limit refuses", 1, 0,
			[](diplomacy_world& w) { w.con().nation.infamy[nation(1)] = 0.75f * w.state().defines.badboy_limit; }, false},
		{"infamy just below accepts", 1, 0,
			[](diplomacy_world& w) { w.con().nation.infamy[nation(1)] = 0.74f * w.state().defines.badboy_limit; }, true},
		{"the asker is the target's rival", 1, 0, [](diplomacy_world& w) { w.rival(1, 0); }, false},
		{"the target is the asker's rival", 1, 0, [](diplomacy_world& w) { w.rival(0, 1); }, false},
		{"a great power asked by one with three great allies", 1, 0, great_allies(3, false), false},
		{"a great power asked by one with two great allies", 1, 0, great_allies(2, false), true},
		{"three great allies in the time of great wars", 1, 0, great_allies(3, true), true},
		{"a player asker at the relation limit", 1, 0,
			[](diplomacy_world& w) {
				w.player(0);
				w.state().defines.relation_limit_no_alliance_offer = 10.0f;
				w.set_relation(0, 1, 10.0f);
			},
			false},
		{"a player asker below the relation limit", 1, 0,
			[](diplomacy_world& w) {
				w.player(0);
				w.state().defines.relation_limit_no_alliance_offer = 10.0f;
				w.set_relation(0, 1, 9.0f);
			},
			true},
		{"the asker's sphere leader accepts, however strong", 1, 0,
			[&](diplomacy_world& w) {
				w.sphere(0, 1);
				strong_target(w);
			},
			true},
		{"a target outside the asker's sphere refuses", 1, 0, [](diplomacy_world& w) { w.sphere(0, 4); }, false},
		{"a target in the asker's sphere goes on", 1, 0,
			[](diplomacy_world& w) {
				w.sphere(0, 4);
				w.sphere(1, 4);
			},
			true},
		{"a shared rival accepts, however strong and far", 4, 1,
			[](diplomacy_world& w) {
				w.threatened(4);
				w.move_capital_to(4, w.continent_b);
				w.score(4, 1000);
				w.rival(4, 2);
				w.rival(1, 2);
			},
			true},
		{"a far target refuses", 4, 1,
			[](diplomacy_world& w) {
				w.threatened(4);
				w.move_capital_to(4, w.continent_b);
			},
			false},
		{"a target twice as strong accepts", 1, 0, [](diplomacy_world& w) { w.scores({100, 200, 0, 0, 0, 0}); }, true},
		{"a target more than twice as strong refuses", 1, 0, [](diplomacy_world& w) { w.scores({100, 201, 0, 0, 0, 0}); },
			false},
		{"an asker without strength counts as 1 (2 accepts)", 1, 0, [](diplomacy_world& w) { w.scores({0, 2, 0, 0, 0, 0}); },
			true},
		{"an asker without strength counts as 1 (3 refuses)", 1, 0, [](diplomacy_world& w) { w.scores({0, 3, 0, 0, 0, 0}); },
			false},
	};
	for(auto const& k : cases) {
		SCOPED_TRACE(k.name);
		diplomacy_world w;
		w.scores({100, 150, 0, 0, 100, 0});
		w.threatened(1);
		k.extra(w);
		EXPECT_EQ(ai::will_accept_alliance(w.state(), nation(k.target), nation(k.from)), k.accepts);
	}
}

// Nation 1 is asked for access by nation 0.
TEST(ai_will_grant_access, rules_in_order) {
	struct access_case {
		char const* name;
		setup extra;
		bool grants;
	};
	access_case const cases[] = {
		{"an asker at peace", [](diplomacy_world& w) { w.rival(1, 2); }, false},
		{"an asker at war with the target's rival",
			[](diplomacy_world& w) {
				w.rival(1, 2);
				(void)w.war(0, 2);
			},
			true},
		{"the asker is the target's rival",
			[](diplomacy_world& w) {
				w.rival(1, 0);
				(void)w.war(0, 2);
			},
			false},
		{"an asker at war with an enemy of the target",
			[](diplomacy_world& w) {
				(void)w.war(1, 4);
				(void)w.war(0, 4);
			},
			true},
		{"an asker at war with someone else",
			[](diplomacy_world& w) {
				(void)w.war(1, 4);
				(void)w.war(0, 2);
			},
			false},
	};
	for(auto const& k : cases) {
		SCOPED_TRACE(k.name);
		diplomacy_world w;
		k.extra(w);
		EXPECT_EQ(ai::will_grant_access(w.state(), nation(1), nation(0)), k.grants);
	}
}

} // namespace

} // namespace ai_alliances_test
