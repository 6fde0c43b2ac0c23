// The crisis: its start, the search for backers, heating up, the war it becomes, its ends, and the
// goals the crisis window lists.
#include <gtest/gtest.h>

#include <vector>

#include "core/rng.hpp"
#include "gamerules/diplomacy/requests.hpp"
#include "gamerules/military/units.hpp"
#include "gamerules/military/wars.hpp"
#include "gamerules/nations/crisis.hpp"
#include "gamerules/nations/nations.hpp"
#include "gamerules/provinces/provinces.hpp"
#include "serialization/sections.hpp"
#include "tests/gamerules/nations/crisis_world.hpp"

namespace nations_crisis_test {

namespace {

using namespace crisis_test;

sys::crisis_participant interested(int32_t n) {
	return sys::crisis_participant{nation(n), {}, 0, 1};
}
sys::crisis_participant on_side(int32_t n, bool attacker, sys::crisis_join_offer offer = {}) {
	return sys::crisis_participant{nation(n), offer, uint8_t(attacker ? 1 : 0), 0};
}

// A liberation crisis over the flashpoint state, heating up with nation 0 against nation 1.
void heating_liberation_crisis(world& w) {
	auto& cr = w.crisis();
	cr.type = 2;
	cr.phase = 3;
	cr.state = w.flashpoint;
	cr.liberation_tag = identity(5);
	cr.primary_attacker = nation(0);
	cr.primary_defender = nation(1);
	cr.participants[0] = on_side(0, true);
	cr.participants[1] = on_side(1, false);
}

TEST(crisis, liberation_crisis_runs_from_flashpoint_to_war_and_waits_for_that_war_to_end) {
	world w;
	w.great_powers_play();
	auto& s = w.state();
	auto& c = w.con();
	auto& cr = w.crisis();
	cr.last_crisis_end_date = sys::date{};
	c.nation.prestige[nation(3)] = 100.0f;

	// Day 1000: the flashpoint flares up. Its owner, a great power, defends; the first great power is
	// asked to back the attacker.
	nations::update_crisis(s);
	EXPECT_EQ(cr.type, 2);
	EXPECT_EQ(cr.phase, 1u);
	EXPECT_EQ(cr.state, w.flashpoint);
	EXPECT_EQ(cr.liberation_tag, identity(5));
	EXPECT_EQ(c.state_instance.flashpoint_tension[w.flashpoint], 0.0f);
	EXPECT_EQ(cr.primary_defender, nation(1));
	EXPECT_EQ(cr.primary_attacker, dcon::nation_id{});
	EXPECT_EQ(cr.asked_index, 0u);

	// Nothing moves until a backer accepts.
	w.next_day();
	nations::update_crisis(s);
	EXPECT_EQ(cr.phase, 1u);
	nations::add_as_primary_crisis_attacker(s, nation(0));
	EXPECT_EQ(cr.primary_attacker, nation(0));

	// Both sides have leaders: the crisis finds them on two days, then heats up. Participants that
	// declared interest (as the interest events' effects would) are sorted into sides on the way.
	w.next_day();
	nations::update_crisis(s);
	EXPECT_EQ(cr.phase, 2u);
	EXPECT_EQ(cr.asked_index, 0u);
	cr.participants[2] = interested(3);  // stays interested
	cr.participants[3] = on_side(4, true, {nation(1), definition(1), {}, {}, w.conquest});
	w.next_day();
	nations::update_crisis(s);
	EXPECT_EQ(cr.phase, 3u);
	ASSERT_EQ(w.listed(), 4u);
	EXPECT_EQ(cr.participants[0].id, nation(0));
	EXPECT_EQ(cr.participants[0].supports_attacker, 1);
	EXPECT_EQ(cr.participants[0].merely_interested, 0);
	EXPECT_EQ(cr.participants[1].id, nation(1));
	EXPECT_EQ(cr.participants[1].supports_attacker, 0);
	EXPECT_EQ(cr.participants[2].merely_interested, 1);

	// Three of four listed take a side: 1 x 0.5 x 3 / 4 a day.
	w.next_day();
	nations::update_crisis(s);
	EXPECT_NEAR(cr.temperature, 0.375f, 1e-6f);

	cr.temperature = 99.8f;
	w.next_day(); // day 1005
	nations::update_crisis(s);
	auto const war = cr.war;
	ASSERT_TRUE(war);
	EXPECT_EQ(cr.type, 0);
	EXPECT_EQ(cr.phase, 0u);
	EXPECT_EQ(w.listed(), 0u);
	EXPECT_EQ(cr.temperature, 0.0f);
	EXPECT_EQ(cr.last_crisis_end_date, s.current_date);
	EXPECT_TRUE(c.war.is_crisis_war.get(war));
	EXPECT_EQ(c.war.primary_attacker[war], nation(0));
	EXPECT_EQ(c.war.primary_defender[war], nation(1));
	EXPECT_EQ(military::get_role(s, war, nation(4)), military::war_role::attacker);
	EXPECT_EQ(military::get_role(s, war, nation(3)), military::war_role::none);
	bool liberation_goal = false;
	bool volunteer_goal = false;
	for(auto g : c.wargoals_attached_of_war(war)) {
		auto const cb = c.wargoal.type[g];
		liberation_goal = liberation_goal || (cb == s.military_definitions.crisis_liberate &&
												 c.wargoal.added_by[g] == nation(0) && c.wargoal.target_nation[g] == nation(1) &&
												 c.wargoal.associated_state[g] == definition(2) &&
												 c.wargoal.associated_tag[g] == identity(5));
		volunteer_goal = volunteer_goal || (cb == w.conquest && c.wargoal.added_by[g] == nation(4));
	}
	EXPECT_TRUE(liberation_goal);
	EXPECT_TRUE(volunteer_goal);
	// Sitting it out cost nation 3: 100 x (1005 x -0.001 / 365 - 0.1) = -10.2753.
	EXPECT_NEAR(c.nation.prestige[nation(3)], 89.7247f, 1e-3f);

	// While the crisis war lasts no crisis starts, however long ago the last one ended.
	c.state_instance.flashpoint_tension[w.flashpoint] = 90.0f;
	cr.last_crisis_end_date = sys::date{};
	w.next_day();
	nations::update_crisis(s);
	EXPECT_EQ(cr.type, 0);

	// The war's end releases the crisis and restarts the cool-down from that day.
	w.next_day();
	military::end_war(s, war, military::war_result::none);
	EXPECT_EQ(cr.war, dcon::war_id{});
	EXPECT_EQ(cr.last_crisis_end_date, s.current_date);
}

TEST(crisis, candidates_are_ranked_by_tension_then_lower_state_and_exclude_troubled_ones) {
	struct row {
		char const* what;
		float flashpoint, other; // tension of nation 1's state C and of nation 2's state D
		int32_t at_war;          // a nation at war, or -1
		int32_t chosen;          // 0 the flashpoint, 1 the other state, -1 none
	};
	row const rows[] = {
		{"higher tension first", 60.0f, 70.0f, -1, 1},
		{"equal tension: lower state id", 70.0f, 70.0f, -1, 0},
		{"exactly 50 is not considered", 50.0f, 50.0f, -1, -1},
		{"an owner at war is passed over", 90.0f, 60.0f, 1, 1},
		{"a tag holder at war is passed over", 90.0f, 60.0f, 5, 1},
	};
	for(auto const& r : rows) {
		SCOPED_TRACE(r.what);
		world w;
		w.great_powers_play();
		auto& s = w.state();
		auto& c = w.con();
		w.crisis().last_crisis_end_date = sys::date{};
		auto const other = c.province.state_membership[prov(6)];
		ASSERT_GT(other.index(), w.flashpoint.index());
		c.state_instance.flashpoint_tag[other] = identity(4);
		c.state_instance.flashpoint_tension[w.flashpoint] = r.flashpoint;
		c.state_instance.flashpoint_tension[other] = r.other;
		if(r.at_war >= 0)
			c.nation.is_at_war.set(nation(r.at_war), true);
		nations::update_crisis(s);
		if(r.chosen < 0) {
			EXPECT_EQ(w.crisis().type, 0);
			EXPECT_EQ(w.crisis().last_crisis_end_date, s.current_date);
		} else {
			EXPECT_EQ(w.crisis().type, 2);
			EXPECT_EQ(w.crisis().state, r.chosen == 0 ? w.flashpoint : other);
		}
	}
}

// The roll: 64 bits drawn with the state's index on today's counter, modulo 10000, must fall below
// the truncated tension x base chance. With seed 0x1234 on day 1000 the flashpoint (index 3) rolls
// 9093161006831810920, that is 920 (worked out apart from the engine, from the generator's rounds).
TEST(crisis, the_start_roll_is_drawn_with_the_state_index_and_compared_with_the_chance) {
	for(bool succeeds : {true, false}) {
		SCOPED_TRACE(succeeds);
		world w;
		w.great_powers_play();
		auto& s = w.state();
		w.crisis().last_crisis_end_date = sys::date{};
		ASSERT_EQ(s.game_seed, 0x1234u);
		ASSERT_EQ(s.current_date.value, 1000u);
		ASSERT_EQ(w.flashpoint.index(), 3);
		EXPECT_EQ(rng::random64(s, 3), 9093161006831810920ull);
		uint64_t const roll = 920;
		// Tension 80 times the base chance truncates to roll + 1 (success) or roll (failure).
		s.defines.crisis_base_chance = (float(roll) + (succeeds ? 1.5f : 0.5f)) / 80.0f;
		nations::update_crisis(s);
		EXPECT_EQ(w.crisis().type, succeeds ? 2 : 0);
	}
}

TEST(crisis, the_cool_down_and_the_great_power_count_gate_the_start) {
	struct row {
		char const* what;
		int32_t ended_days_ago; // -1: never (date 0)
		int32_t great_powers;
		bool starts;
	};
	row const rows[] = {
		{"never a crisis before", -1, 3, true},
		{"60 x 31 days ago is not enough", 1860, 3, false},
		{"one day more is", 1861, 3, true},
		{"two great powers never run it", -1, 2, false},
	};
	for(auto const& r : rows) {
		SCOPED_TRACE(r.what);
		world w;
		w.great_powers_play();
		auto& s = w.state();
		s.current_date = sys::date(uint32_t(5000));
		s.great_powers.resize(size_t(r.great_powers));
		w.crisis().last_crisis_end_date =
			r.ended_days_ago < 0 ? sys::date{} : sys::date(uint32_t(5000 - r.ended_days_ago));
		nations::update_crisis(s);
		EXPECT_EQ(w.crisis().type != 0, r.starts);
	}
}

TEST(crisis, refusals_move_the_question_on_skipping_leaders_and_fizzle_past_the_last_great_power) {
	struct row {
		char const* what;
		uint32_t phase;
		uint32_t asked;
		int32_t attacker; // -1 none
		uint32_t expected_asked;
		bool fizzles;
	};
	row const rows[] = {
		{"the next great power is asked", 1, 0, -1, 2, false}, // index 1 is the defender: skipped
		{"attacker search: past the end", 1, 2, -1, 0, true},
		{"defender search: last index, bounds tested first", 2, 2, 0, 0, true},
		{"defender search: skipping a leader runs past the end", 2, 1, 2, 0, true},
		{"defender search: the next one", 2, 0, 0, 1, false},
	};
	for(auto const& r : rows) {
		SCOPED_TRACE(r.what);
		world w;
		w.great_powers_play();
		auto& s = w.state();
		auto& cr = w.crisis();
		cr.type = 2;
		cr.phase = r.phase;
		cr.state = w.flashpoint;
		cr.liberation_tag = identity(5);
		cr.primary_defender = r.phase == 1 ? nation(1) : dcon::nation_id{};
		cr.primary_attacker = r.attacker < 0 ? dcon::nation_id{} : nation(r.attacker);
		cr.asked_index = r.asked;
		nations::reject_crisis_participation(s);
		if(r.fizzles) {
			EXPECT_EQ(cr.type, 0);
			EXPECT_EQ(cr.phase, 0u);
			EXPECT_EQ(cr.last_crisis_end_date, s.current_date);
		} else {
			EXPECT_EQ(cr.type, 2);
			EXPECT_EQ(cr.asked_index, r.expected_asked);
		}
	}
}

TEST(crisis, nobody_defending_gives_the_attacker_its_goal_without_war) {
	world w;
	auto& s = w.state();
	auto& c = w.con();
	auto& cr = w.crisis();
	cr.type = 2;
	cr.phase = 2;
	cr.state = w.flashpoint;
	cr.liberation_tag = identity(5);
	cr.primary_attacker = nation(0);
	cr.asked_index = 2;
	nations::reject_crisis_participation(s);
	EXPECT_EQ(cr.type, 0);
	// Definition C's provinces pass to the holder of the liberated identity.
	EXPECT_EQ(c.province_ownership.nation[prov(4)], nation(5));
	EXPECT_EQ(c.province_ownership.nation[prov(5)], nation(5));
	EXPECT_EQ(c.war_size(), 0u);
}

TEST(crisis, a_great_power_at_war_counts_as_refusing_when_asked) {
	world w;
	w.great_powers_play();
	auto& s = w.state();
	w.crisis().last_crisis_end_date = sys::date{};
	w.con().nation.is_at_war.set(nation(0), true);
	nations::update_crisis(s);
	// Nation 0 is at war, nation 1 defends: nation 2 is the one asked.
	EXPECT_EQ(w.crisis().phase, 1u);
	EXPECT_EQ(w.crisis().asked_index, 2u);
	// The first great power defends: the attacker search begins with the second.
	world v;
	v.great_powers_play();
	v.crisis().last_crisis_end_date = sys::date{};
	std::swap(v.state().great_powers[0], v.state().great_powers[1]);
	nations::update_crisis(v.state());
	EXPECT_EQ(v.crisis().primary_defender, nation(1));
	EXPECT_EQ(v.crisis().asked_index, 1u);
}

TEST(crisis, late_answers_name_no_leader) {
	world w;
	auto& s = w.state();
	auto& cr = w.crisis();
	nations::add_as_primary_crisis_attacker(s, nation(0));
	nations::add_as_primary_crisis_defender(s, nation(1));
	EXPECT_EQ(cr.primary_attacker, dcon::nation_id{});
	EXPECT_EQ(cr.primary_defender, dcon::nation_id{});
	heating_liberation_crisis(w);
	nations::add_as_primary_crisis_attacker(s, nation(2));
	nations::add_as_primary_crisis_defender(s, nation(2));
	EXPECT_EQ(cr.primary_attacker, nation(0));
	EXPECT_EQ(cr.primary_defender, nation(1));
}

TEST(crisis, interested_computer_participants_take_the_side_their_ties_point_to) {
	struct row {
		char const* what;
		void (*tie)(world&); // ties of nation 3 (interested)
		int32_t side;        // 1 attacker, 0 defender, -1 stays interested
	};
	row const rows[] = {
		{"no ties", [](world&) {}, -1},
		{"rival of the primary attacker", [](world& w) { w.con().nation.ai_rival[nation(3)] = nation(0); }, 0},
		{"rival of the primary defender", [](world& w) { w.con().nation.ai_rival[nation(3)] = nation(1); }, 1},
		{"allied with the primary attacker", [](world& w) { nations::make_alliance(w.state(), nation(3), nation(0)); }, 1},
		{"the owner of the state in its sphere", [](world& w) { w.con().nation.in_sphere_of[nation(1)] = nation(3); }, 0},
		{"player-controlled stays", [](world& w) {
			w.con().nation.ai_rival[nation(3)] = nation(0);
			w.con().nation.is_player_controlled.set(nation(3), true);
		}, -1},
	};
	for(auto const& r : rows) {
		SCOPED_TRACE(r.what);
		world w;
		auto& cr = w.crisis();
		heating_liberation_crisis(w);
		cr.phase = 2;
		cr.participants[2] = interested(3);
		r.tie(w);
		nations::update_crisis(w.state());
		ASSERT_EQ(cr.phase, 3u);
		EXPECT_EQ(cr.participants[2].merely_interested, r.side < 0 ? 1 : 0);
		if(r.side >= 0) {
			EXPECT_EQ(cr.participants[2].supports_attacker, r.side);
		}
	}
}

TEST(crisis, heating_up_needs_listed_participants_and_a_war_row) {
	world w;
	auto& s = w.state();
	auto& c = w.con();
	auto& cr = w.crisis();
	heating_liberation_crisis(w);
	// An empty list leaves the temperature where it is.
	cr.participants[0] = {};
	cr.temperature = 40.0f;
	nations::update_crisis(s);
	EXPECT_EQ(cr.temperature, 40.0f);
	EXPECT_EQ(cr.phase, 3u);

	// At 100 without a free war row nothing is half done; the next day tries again.
	heating_liberation_crisis(w);
	cr.temperature = 100.0f;
	std::vector<dcon::war_id> filler;
	for(auto wr = c.create_war(); wr; wr = c.create_war())
		filler.push_back(wr);
	nations::update_crisis(s);
	EXPECT_EQ(cr.type, 2);
	EXPECT_EQ(cr.phase, 3u);
	EXPECT_EQ(cr.war, dcon::war_id{});
	EXPECT_TRUE(c.war_participant_of_nation(nation(0)).empty());
	c.delete_war(filler.back());
	w.next_day();
	nations::update_crisis(s);
	EXPECT_EQ(cr.type, 0);
	ASSERT_TRUE(cr.war);
	EXPECT_TRUE(c.war.is_crisis_war.get(cr.war));
}

TEST(crisis, a_colonial_crisis_sets_the_two_colonisers_against_each_other) {
	world w;
	auto& s = w.state();
	auto& c = w.con();
	auto& cr = w.crisis();
	cr.last_crisis_end_date = sys::date{};
	c.state_instance.flashpoint_tension[w.flashpoint] = 0.0f;
	auto const colony = definition(4);
	(void)c.create_colonization(colony, nation(0));
	(void)c.create_colonization(colony, nation(2));
	c.state_definition.colonization_temperature[colony] = 100.0f;

	nations::update_crisis(s);
	EXPECT_EQ(cr.type, 3);
	EXPECT_EQ(cr.colony, colony);
	EXPECT_EQ(c.state_definition.colonization_temperature[colony], 0.0f);
	// Both colonisers are great powers: they lead the sides at once.
	EXPECT_EQ(cr.primary_attacker, nation(0));
	EXPECT_EQ(cr.primary_defender, nation(2));
	EXPECT_EQ(cr.phase, 2u);
	w.next_day();
	nations::update_crisis(s);
	EXPECT_EQ(cr.phase, 3u);

	// The window lists the colony goal both ways, attacker's first.
	ASSERT_EQ(nations::num_crisis_wargoals(s), 2);
	auto const first = nations::get_crisis_wargoal(s, 0);
	EXPECT_EQ(first.added_by, nation(0));
	EXPECT_EQ(first.target_nation, nation(2));
	EXPECT_EQ(first.state, colony);
	EXPECT_EQ(first.cb, w.colony);
	auto const second = nations::get_crisis_wargoal(s, 1);
	EXPECT_EQ(second.added_by, nation(2));
	EXPECT_EQ(second.target_nation, nation(0));
	EXPECT_TRUE(nations::crisis_wargoal_side(s, 0));
	EXPECT_FALSE(nations::crisis_wargoal_side(s, 1));

	cr.temperature = 100.0f;
	w.next_day();
	nations::update_crisis(s);
	auto const war = cr.war;
	ASSERT_TRUE(war);
	EXPECT_EQ(c.war.primary_attacker[war], nation(0));
	EXPECT_EQ(c.war.primary_defender[war], nation(2));
	int32_t colony_goals = 0;
	for(auto g : c.wargoals_attached_of_war(war))
		if(c.wargoal.type[g] == w.colony && c.wargoal.associated_state[g] == colony)
			++colony_goals;
	EXPECT_EQ(colony_goals, 2);
}

TEST(crisis, a_crisis_that_no_longer_fits_ends) {
	struct row {
		char const* what;
		void (*change)(world&);
	};
	row const rows[] = {
		{"the colony lost a coloniser",
			[](world& w) {
				auto& c = w.con();
				w.crisis().type = 3;
				w.crisis().state = {};
				w.crisis().colony = definition(4);
				(void)c.create_colonization(definition(4), nation(0));
			}},
		{"the attacker's leader owns the state",
			[](world& w) { w.con().state_instance_set_nation(w.flashpoint, nation(0)); }},
		{"the liberated identity's holder owns the state",
			[](world& w) { w.con().state_instance_set_nation(w.flashpoint, nation(5)); }},
		{"the state passed whole to another owner",
			[](world& w) {
				(void)provinces::change_province_owner(w.state(), prov(4), nation(4));
				(void)provinces::change_province_owner(w.state(), prov(5), nation(4));
			}},
	};
	for(auto const& r : rows) {
		SCOPED_TRACE(r.what);
		world w;
		heating_liberation_crisis(w);
		w.crisis().temperature = 50.0f;
		r.change(w);
		nations::update_crisis(w.state());
		EXPECT_EQ(w.crisis().type, 0);
		EXPECT_EQ(w.crisis().temperature, 0.0f);
		EXPECT_EQ(w.listed(), 0u);
	}
}

TEST(crisis, losing_the_contested_state_ends_the_crisis_at_once) {
	world w;
	auto& s = w.state();
	heating_liberation_crisis(w);
	ASSERT_TRUE(provinces::change_province_owner(s, prov(4), nation(4)));
	EXPECT_EQ(w.crisis().type, 2); // the state remains while nation 1 keeps province 5
	ASSERT_TRUE(provinces::change_province_owner(s, prov(5), nation(4)));
	EXPECT_EQ(w.crisis().type, 0);
	EXPECT_EQ(w.crisis().state, dcon::state_instance_id{});
	EXPECT_EQ(w.crisis().last_crisis_end_date, s.current_date);
}

TEST(crisis, the_window_lists_the_liberation_goal_then_the_participants_goals) {
	world w;
	auto& s = w.state();
	EXPECT_EQ(nations::num_crisis_wargoals(s), 0);
	EXPECT_FALSE(nations::crisis_wargoal_side(s, 0));
	heating_liberation_crisis(w);
	auto& cr = w.crisis();
	cr.participants[2] = on_side(4, false, {nation(0), definition(0), {}, {}, w.conquest});
	cr.participants[3] = interested(3);
	cr.participants[4] = on_side(2, true, {nation(1), {}, identity(5), nation(3), w.annex});
	ASSERT_EQ(nations::num_crisis_wargoals(s), 3);

	auto const own = nations::get_crisis_wargoal(s, 0);
	EXPECT_EQ(own.added_by, nation(0));
	EXPECT_EQ(own.target_nation, nation(1));
	EXPECT_EQ(own.secondary_nation, dcon::nation_id{});
	EXPECT_EQ(own.wargoal_tag, identity(5));
	EXPECT_EQ(own.state, definition(2));
	EXPECT_EQ(own.cb, s.military_definitions.crisis_liberate);
	auto const defender_goal = nations::get_crisis_wargoal(s, 1);
	EXPECT_EQ(defender_goal.added_by, nation(4));
	EXPECT_EQ(defender_goal.target_nation, nation(0));
	EXPECT_EQ(defender_goal.state, definition(0));
	EXPECT_EQ(defender_goal.cb, w.conquest);
	auto const attacker_goal = nations::get_crisis_wargoal(s, 2);
	EXPECT_EQ(attacker_goal.added_by, nation(2));
	EXPECT_EQ(attacker_goal.secondary_nation, nation(3));
	EXPECT_EQ(attacker_goal.wargoal_tag, identity(5));
	EXPECT_EQ(attacker_goal.cb, w.annex);
	EXPECT_TRUE(nations::crisis_wargoal_side(s, 0));
	EXPECT_FALSE(nations::crisis_wargoal_side(s, 1));
	EXPECT_TRUE(nations::crisis_wargoal_side(s, 2));
	for(int32_t i : {-1, 3}) {
		EXPECT_FALSE(nations::crisis_wargoal_side(s, i));
		auto const none = nations::get_crisis_wargoal(s, i);
		EXPECT_EQ(none.added_by, dcon::nation_id{});
		EXPECT_EQ(none.cb, dcon::cb_type_id{});
	}
}

TEST(crisis, interest_is_declared_once_while_heating_up_and_only_into_a_free_entry) {
	world w;
	auto& s = w.state();
	auto& cr = w.crisis();
	nations::add_crisis_interest(s, nation(3));
	EXPECT_EQ(w.listed(), 0u);
	heating_liberation_crisis(w);
	cr.phase = 2;
	nations::add_crisis_interest(s, nation(3));
	EXPECT_EQ(w.listed(), 2u);
	cr.phase = 3;
	nations::add_crisis_interest(s, nation(3));
	nations::add_crisis_interest(s, nation(3));
	nations::add_crisis_interest(s, nation(0));
	ASSERT_EQ(w.listed(), 3u);
	EXPECT_EQ(cr.participants[2].id, nation(3));
	EXPECT_EQ(cr.participants[2].merely_interested, 1);
	EXPECT_EQ(cr.participants[2].supports_attacker, 0);
	// A full list takes nobody more.
	for(auto& e : cr.participants)
		if(!e.id)
			e = interested(2);
	nations::add_crisis_interest(s, nation(4));
	EXPECT_EQ(cr.participants.size(), size_t(nations::crisis_participant_capacity));
	for(auto const& e : cr.participants)
		EXPECT_NE(e.id, nation(4));
}

TEST(crisis, mobilising_heats_the_crisis_for_each_entry_naming_the_nation) {
	world w;
	auto& s = w.state();
	auto& cr = w.crisis();
	heating_liberation_crisis(w);
	military::start_mobilization(s, nation(1));
	EXPECT_EQ(cr.temperature, 10.0f);
	military::start_mobilization(s, nation(3)); // not listed
	EXPECT_EQ(cr.temperature, 10.0f);
	cr.phase = 2;
	military::start_mobilization(s, nation(0));
	EXPECT_EQ(cr.temperature, 10.0f);
}

} // namespace

namespace {

std::vector<uint8_t> save_section(sys::state& s) {
	std::vector<uint8_t> bytes(size_t(sys::sizeof_save_section(s).total));
	auto* end = sys::write_save_section(bytes.data(), s);
	EXPECT_EQ(end, bytes.data() + bytes.size());
	return bytes;
}

TEST(crisis, a_save_made_mid_crisis_reads_back_and_goes_on_alike) {
	world w;
	auto& s = w.state();
	heating_liberation_crisis(w);
	auto& cr = w.crisis();
	cr.temperature = 42.5f;
	cr.asked_index = 1;
	cr.last_crisis_end_date = sys::date(uint32_t(77));
	cr.participants[2] = on_side(4, true, {nation(1), definition(1), {}, {}, w.conquest});
	cr.participants[3] = interested(3);
	auto const bytes = save_section(s);

	world v;
	ASSERT_TRUE(sys::read_save_section(bytes.data(), bytes.data() + bytes.size(), v.state()));
	auto const& read = v.crisis();
	EXPECT_EQ(read.type, 2);
	EXPECT_EQ(read.phase, 3u);
	EXPECT_EQ(read.asked_index, 1u);
	EXPECT_EQ(read.temperature, 42.5f);
	EXPECT_EQ(read.state, w.flashpoint);
	EXPECT_EQ(read.liberation_tag, identity(5));
	EXPECT_EQ(read.primary_attacker, nation(0));
	EXPECT_EQ(read.primary_defender, nation(1));
	EXPECT_EQ(read.last_crisis_end_date, sys::date(uint32_t(77)));
	ASSERT_EQ(v.listed(), 4u);
	EXPECT_EQ(read.participants[2].joined_with_offer.wargoal_type, w.conquest);
	EXPECT_EQ(read.participants[3].merely_interested, 1);
	EXPECT_EQ(save_section(v.state()), bytes);

	// Both games heat the crisis up alike.
	nations::update_crisis(s);
	nations::update_crisis(v.state());
	EXPECT_EQ(read.temperature, cr.temperature);
	EXPECT_EQ(save_section(v.state()), save_section(s));
}

} // namespace

namespace {

// The pending request of a kind to nation n; a free record when there is none.
diplomatic_message::message pending(sys::state const& s, diplomatic_message::type kind, int32_t n) {
	for(auto const& m : s.pending_diplomatic_messages)
		if(m.kind == kind && m.to == nation(n))
			return m;
	return {};
}

TEST(crisis, backers_are_asked_by_request_and_answer_through_it) {
	world w;
	auto& s = w.state();
	auto& c = w.con();
	auto& cr = w.crisis();
	cr.last_crisis_end_date = sys::date{};
	for(int32_t n : {0, 2})
		c.nation.is_player_controlled.set(nation(n), true);

	// The liberated identity's holder asks the first great power to back the attack.
	nations::update_crisis(s);
	auto const ask_attack = pending(s, diplomatic_message::be_crisis_primary_attacker, 0);
	ASSERT_EQ(ask_attack.kind, diplomatic_message::be_crisis_primary_attacker);
	EXPECT_EQ(ask_attack.from, nation(5));

	// Refused: nation 1 leads the defence, so nation 2 is asked next.
	diplomatic_message::decline(s, ask_attack);
	EXPECT_EQ(cr.asked_index, 2u);
	auto const ask_again = pending(s, diplomatic_message::be_crisis_primary_attacker, 2);
	ASSERT_EQ(ask_again.kind, diplomatic_message::be_crisis_primary_attacker);

	// Accepted: nation 2 leads the attack and the crisis moves on to its defender (already there).
	diplomatic_message::accept(s, ask_again);
	EXPECT_EQ(cr.primary_attacker, nation(2));
	w.next_day();
	nations::update_crisis(s);
	EXPECT_EQ(cr.phase, 2u);

	// A refusal arriving when nobody is being asked changes nothing.
	w.next_day();
	nations::update_crisis(s);
	EXPECT_EQ(cr.phase, 3u);
	diplomatic_message::decline(s, ask_attack);
	EXPECT_EQ(cr.type, 2);
	EXPECT_EQ(cr.phase, 3u);
	EXPECT_EQ(cr.asked_index, 0u);
}

// Computer-run great powers answer the request to back the attack on the day they are asked, so a
// refusal passes the question on, and past the last great power the crisis fizzles, all at once.
TEST(crisis, computer_great_powers_answer_the_request_to_back_the_attack_at_once) {
	struct row {
		char const* what;
		int32_t rival_of_defender; // the great power whose rival is nation 1, or -1
		int32_t attacker;          // the leader named, or -1 when the crisis fizzles
	};
	row const rows[] = {
		{"the first asked is the defender's rival", 0, 0},
		{"nation 0 refuses, nation 2 (the defender is skipped) accepts", 2, 2},
		{"no great power has a reason", -1, -1},
	};
	for(auto const& r : rows) {
		SCOPED_TRACE(r.what);
		world w;
		auto& s = w.state();
		auto& cr = w.crisis();
		cr.last_crisis_end_date = sys::date{};
		if(r.rival_of_defender >= 0)
			w.con().nation.ai_rival[nation(r.rival_of_defender)] = nation(1);
		nations::update_crisis(s);
		if(r.attacker < 0) {
			EXPECT_EQ(cr.type, 0);
			EXPECT_EQ(cr.last_crisis_end_date, s.current_date);
		} else {
			EXPECT_EQ(cr.type, 2);
			EXPECT_EQ(cr.primary_attacker, nation(r.attacker));
			EXPECT_EQ(cr.asked_index, uint32_t(r.attacker));
		}
		for(auto const& m : s.pending_diplomatic_messages)
			EXPECT_EQ(m.kind, diplomatic_message::type::none);
	}
}

TEST(crisis, a_colonial_defender_is_asked_by_no_one) {
	world w;
	auto& s = w.state();
	auto& c = w.con();
	auto& cr = w.crisis();
	cr.last_crisis_end_date = sys::date{};
	c.state_instance.flashpoint_tension[w.flashpoint] = 0.0f;
	c.nation.is_player_controlled.set(nation(1), true);
	auto const colony = definition(4);
	(void)c.create_colonization(colony, nation(0));
	(void)c.create_colonization(colony, nation(4)); // not a great power: the defence needs a backer
	c.state_definition.colonization_temperature[colony] = 100.0f;
	nations::update_crisis(s);
	EXPECT_EQ(cr.phase, 2u);
	EXPECT_EQ(cr.primary_attacker, nation(0));
	EXPECT_EQ(cr.asked_index, 1u); // the first great power attacks
	auto const ask = pending(s, diplomatic_message::be_crisis_primary_defender, 1);
	ASSERT_EQ(ask.kind, diplomatic_message::be_crisis_primary_defender);
	EXPECT_EQ(ask.from, dcon::nation_id{});
}

} // namespace

} // namespace nations_crisis_test
