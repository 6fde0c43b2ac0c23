// Casus belli: the daily expiry, fabrication and its detection draw, the costs of a cb, goals whose
// state was lost, wargoal redundancy and the special war name key.
#include <gtest/gtest.h>

#include "gamerules/military/wars.hpp"
#include "tests/gamerules/military/war_world.hpp"

namespace military_cbs_test {

namespace {

using namespace war_test;
namespace cbf = military::cb_flag;

// A cb is gone once its date is today or earlier, and the survivors keep their order. Reparations
// follow the same rule: with an end date of tomorrow they hold through today's update and end with
// tomorrow's.
TEST(update_cbs, expired_cbs_go_and_reparations_end_on_their_day) {
	world w;
	auto& s = w.state();
	auto& c = w.con();
	auto const today = s.current_date;
	// The second value is the target as a raw id value, not the index that nation() takes, which
	// is why the checks below compare with plain numbers.
	military::available_cb const held[] = {
		{sys::date{}, 2, 1},      // never expires
		{today + 1, 3, 1},        // tomorrow
		{today, 4, 1},            // today: expired
		{today + (-5), 5, 1},     // past
	};
	c.nation.available_cbs.assign(nation(0), held);
	auto const rel = c.create_unilateral_relationship(nation(1), nation(0));
	c.unilateral_relationship.reparations.set(rel, true);
	// The end date is kept on nation 0, the second nation of the relationship, while the flag that
	// update_cbs clears sits on the relationship itself.
	c.nation.reparations_until[nation(0)] = today + 1;
	military::update_cbs(s);
	auto const left = c.nation.available_cbs.get(nation(0));
	ASSERT_EQ(left.size(), 2u);
	EXPECT_EQ(left[0].target, 2);
	EXPECT_EQ(left[1].target, 3);
	EXPECT_TRUE(c.unilateral_relationship.reparations.get(rel));
	// One day on, both dates set to today + 1 are reached: the cb against 3 goes, the reparations
	// end, and the cb without a date is the one left.
	s.current_date = today + 1;
	military::update_cbs(s);
	EXPECT_FALSE(c.unilateral_relationship.reparations.get(rel));
	EXPECT_EQ(c.nation.available_cbs.get(nation(0)).size(), 1u);
}

// Nation 1 is fabricating a conquest cb against nation 2. One update adds base speed 10 x
// construction speed 3 = 30 points of progress, and the cb is finished at 100.
struct fabrication : world {
	fabrication() {
		auto& s = state();
		auto& c = con();
		s.defines.cb_generation_base_speed = 10.0f;
		s.defines.created_cb_valid_time = 12.0f;
		s.defines.infamy_demand_state = 4.0f;
		c.cb_type.construction_speed[conquest] = 3.0f;
		c.nation.constructing_cb_type[nation(1)] = conquest;
		c.nation.constructing_cb_target[nation(1)] = nation(2);
	}
};

// Nation 1 has id 2, so the draw takes 2 x 8 - 3 = 13 as its input. A draw equal to the chance
// counts as found: 401 against 401 discovers the fabrication, 401 against 400 does not.
TEST(update_cbs, the_detection_draw_uses_the_nation_id_times_8_minus_3) {
	// For nation id 2 on day 1000 with seed 0x1234 the draw modulo 1000 is 401.
	for(auto const& [chance, found] : {std::pair{401.0f, true}, std::pair{400.0f, false}, std::pair{-1.0f, false}}) {
		// Each chance needs a fresh world, since an update leaves progress, infamy and the
		// discovered flag behind.
		fabrication w;
		auto& s = w.state();
		auto& c = w.con();
		s.defines.cb_detection_chance_base = chance;
		military::update_cbs(s);
		EXPECT_FLOAT_EQ(c.nation.constructing_cb_progress[nation(1)], 30.0f) << chance;
		EXPECT_EQ(c.nation.constructing_cb_is_discovered.get(nation(1)), found) << chance;
		// Discovered at 30 %: infamy 4 × (100 − 30) / 100.
		EXPECT_FLOAT_EQ(c.nation.infamy[nation(1)], found ? 2.8f : 0.0f) << chance;
	}
}

TEST(update_cbs, a_fabrication_completes_cancels_or_waits_in_a_crisis) {
	fabrication w;
	auto& s = w.state();
	auto& c = w.con();
	// A draw modulo 1000 is at least 0, so a chance of -1 rules out discovery and keeps infamy out
	// of this test.
	s.defines.cb_detection_chance_base = -1.0f;
	// One update takes this to 75 + 30 = 105, past the 100 needed.
	c.nation.constructing_cb_progress[nation(1)] = 75.0f;
	military::update_cbs(s);
	ASSERT_EQ(c.nation.available_cbs.get(nation(1)).size(), 1u);
	auto const made = c.nation.available_cbs.get(nation(1))[0];
	EXPECT_EQ(made.target, nation(2).value);
	EXPECT_EQ(made.cb_type, w.conquest.value);
	// The valid time counts months of 30 days: 12 x 30 = 360.
	EXPECT_EQ(made.expiration, s.current_date + 360);
	EXPECT_FALSE(c.nation.constructing_cb_type[nation(1)]);
	// The 5 points above 100 are not carried over to the next fabrication.
	EXPECT_FLOAT_EQ(c.nation.constructing_cb_progress[nation(1)], 0.0f);

	// A nation in the crisis keeps its fabrication but makes no progress.
	c.nation.constructing_cb_type[nation(1)] = w.conquest;
	c.nation.constructing_cb_target[nation(1)] = nation(2);
	s.crisis_state.primary_defender = nation(1);
	military::update_cbs(s);
	EXPECT_FLOAT_EQ(c.nation.constructing_cb_progress[nation(1)], 0.0f);
	EXPECT_EQ(c.nation.constructing_cb_type[nation(1)], w.conquest);
	// At war with its target it is cancelled.
	(void)military::create_war(s, nation(1), nation(2), dcon::cb_type_id{}, {}, {}, {});
	// The test leaves nation 1 as the crisis defender, so this also shows that the war cancels a
	// fabrication which the crisis would otherwise only hold still.
	military::update_cbs(s);
	EXPECT_FALSE(c.nation.constructing_cb_type[nation(1)]);
	EXPECT_FALSE(c.nation.constructing_cb_target[nation(1)]);
}

// A full list must not cost the nation its finished cb: type and progress stay in place, and a
// later update delivers it as soon as there is room.
TEST(update_cbs, a_finished_fabrication_waits_while_the_list_is_as_long_as_a_list_can_be) {
	fabrication w;
	auto& s = w.state();
	auto& c = w.con();
	s.defines.cb_detection_chance_base = -1.0f;
	c.nation.constructing_cb_progress[nation(1)] = 75.0f;
	// The expiration keeps its default, which counts as never expiring; otherwise the updates
	// below would empty the list and make room by themselves.
	military::available_cb held;
	// The fillers target nation 3, so the delivered cb against nation 2 can be told apart at the
	// end of the list.
	held.target = nation(3).value;
	held.cb_type = w.conquest.value;
	for(uint32_t i = 0; i < military::most_held_cbs; ++i)
		(void)c.nation.available_cbs.push_back(nation(1), held);
	military::update_cbs(s);
	EXPECT_EQ(c.nation.available_cbs.size(nation(1)), military::most_held_cbs);
	EXPECT_EQ(c.nation.constructing_cb_type[nation(1)], w.conquest);
	EXPECT_GE(c.nation.constructing_cb_progress[nation(1)], 100.0f);
	// Once an entry has gone, the waiting cb takes its place.
	c.nation.available_cbs.resize(nation(1), military::most_held_cbs - 1);
	military::update_cbs(s);
	ASSERT_EQ(c.nation.available_cbs.size(nation(1)), military::most_held_cbs);
	EXPECT_EQ(c.nation.available_cbs.get(nation(1)).back().target, nation(2).value);
	EXPECT_FALSE(c.nation.constructing_cb_type[nation(1)]);
}

// Each cost adds up the defines of the cb's peace options and multiplies the sum by that cost's
// own factor. For infamy that is (10 + 1.5) x 2 = 23; the always flag is no peace option and adds
// nothing.
TEST(cb_costs, sum_of_option_defines_times_the_factor) {
	world w;
	auto& s = w.state();
	auto& c = w.con();
	s.defines.infamy_annex = 10.0f;
	s.defines.infamy_gunboat = 1.5f;
	s.defines.breaktruce_prestige_annex = 4.0f;
	s.defines.breaktruce_militancy_annex = 2.0f;
	s.defines.breaktruce_infamy_annex = 3.0f;
	auto const cb = w.add_cb(cbf::po_annex | cbf::po_gunboat | cbf::always);
	c.cb_type.badboy_factor[cb] = 2.0f;
	c.cb_type.break_truce_prestige_factor[cb] = 0.5f;
	c.cb_type.break_truce_militancy_factor[cb] = 3.0f;
	c.cb_type.break_truce_infamy_factor[cb] = 1.0f;
	EXPECT_FLOAT_EQ(military::cb_infamy(s, cb), 23.0f);
	// The gunboat defines for breaking a truce are not set here, so they are read back instead of
	// assuming a value.
	EXPECT_FLOAT_EQ(military::truce_break_cb_prestige(s, cb), 2.0f + 0.5f * s.defines.breaktruce_prestige_gunboat);
	EXPECT_FLOAT_EQ(military::truce_break_cb_militancy(s, cb), 3.0f * (2.0f + s.defines.breaktruce_militancy_gunboat));
	EXPECT_FLOAT_EQ(military::truce_break_cb_infamy(s, cb), 3.0f + s.defines.breaktruce_infamy_gunboat);
	EXPECT_FLOAT_EQ(military::cb_infamy(s, w.add_cb(cbf::always)), 0.0f); // no peace options
}

// Of three goals against nation 1, two name the state it is about to lose. The conquest goal there
// must go, while the colony goal on the same state and the conquest goal on definition 1 remain.
TEST(remove_invalid_wargoals, goals_on_lost_states_go_colonies_stay) {
	world w;
	w.player_run({0, 1});
	auto& s = w.state();
	auto& c = w.con();
	auto const war = military::create_war(s, nation(0), nation(1), w.conquest, definition(2), {}, {});
	military::add_wargoal(s, war, nation(0), nation(1), w.colony, definition(2), {}, {});
	military::add_wargoal(s, war, nation(0), nation(1), w.conquest, definition(1), {}, {});
	ASSERT_EQ(c.wargoals_attached_of_war(war).size(), 3u);
	// Nation 1 loses its state of definition C (both provinces).
	auto const lost = c.province.state_membership[prov(4)];
	// Only the ownership of the state is changed, so that is what has to make the goal invalid.
	c.state_ownership_set_nation(lost, nation(0));
	military::remove_invalid_wargoals(s);
	auto const left = c.wargoals_attached_of_war(war);
	ASSERT_EQ(left.size(), 2u);
	for(auto g : left)
		EXPECT_TRUE(c.wargoal.type[dcon::wargoal_id(g.value)] == w.colony ||
			c.wargoal.associated_state[dcon::wargoal_id(g.value)] == definition(1));
}

TEST(war_goal_is_redundant, duplicates_claimed_states_and_annexations) {
	world w;
	auto& s = w.state();
	// The war begins with nation 0's conquest goal on definition 3, the one claim the rows below
	// are measured against.
	auto const war = military::create_war(s, nation(0), nation(2), w.conquest, definition(3), {}, {});
	// Nation 2 owns states of definitions D (with its vassal 3 there).
	struct row {
		char const* what;
		dcon::cb_type_id cb;
		// In state and secondary, -1 means none and becomes an invalid id in the loop.
		int32_t target, state, secondary;
		bool redundant;
	};
	row const rows[] = {
		{"the same goal", w.conquest, 2, 3, -1, true},
		{"a state already claimed, by another cb", w.colony, 2, 3, -1, true},
		{"another state", w.conquest, 2, 4, -1, false},
		{"differing only in secondary nation", w.plain, 2, -1, 4, false},
		{"annexing a target whose every state is claimed", w.annex, 2, -1, -1, true},
		{"annexing a target with a free state", w.annex, 1, -1, -1, false},
		{"annexing a target without states", w.annex, 5, -1, -1, true},
	};
	for(auto const& r : rows) {
		auto const d = r.state >= 0 ? definition(r.state) : dcon::state_definition_id{};
		auto const second = r.secondary >= 0 ? nation(r.secondary) : dcon::nation_id{};
		EXPECT_EQ(military::war_goal_is_redundant(s, nation(0), war, nation(r.target), r.cb, d, {}, second), r.redundant)
			<< r.what;
	}
	// With a plain goal in the war, repeating it is redundant, but naming nation 4 as secondary
	// makes it a different goal.
	military::add_wargoal(s, war, nation(0), nation(2), w.plain, {}, {}, {});
	EXPECT_TRUE(military::war_goal_is_redundant(s, nation(0), war, nation(2), w.plain, {}, {}, {}));
	EXPECT_FALSE(military::war_goal_is_redundant(s, nation(0), war, nation(2), w.plain, {}, {}, nation(4)));
	// Once an annexation of nation 2 is in the war, any state demand against it is redundant.
	military::add_wargoal(s, war, nation(0), nation(2), w.annex, {}, {}, {});
	// Definition 4 was free for the same cb in the table above, so the annexation alone makes the
	// answer change.
	EXPECT_TRUE(military::war_goal_is_redundant(s, nation(0), war, nation(2), w.conquest, definition(4), {}, {}));
}

// The special key is the war's name key followed by the identity names of attacker and defender,
// here war_name_x, AAA and BBB joined by underscores.
TEST(war_name_key, the_special_key_of_the_two_leaders_comes_first) {
	world w;
	auto& s = w.state();
	auto& c = w.con();
	auto const name = s.add_key_utf8("war_name_x");
	c.national_identity.name[dcon::national_identity_id::from_index(0)] = s.add_key_utf8("AAA");
	c.national_identity.name[dcon::national_identity_id::from_index(1)] = s.add_key_utf8("BBB");
	c.cb_type.war_name[w.plain] = name;
	auto const war = military::create_war(s, nation(0), nation(1), w.plain, {}, {}, {});
	// This has to run before the special key is added, while the general name is still the only
	// match.
	EXPECT_EQ(military::war_name_key(s, war), name);
	auto const special = s.add_key_utf8("war_name_x_AAA_BBB");
	// The war was created before this key existed, so the special key is looked up at each call
	// and not fixed at the declaration.
	EXPECT_EQ(military::war_name_key(s, war), special);
	// A war declared without a cb while the key store lacks the aggression key keeps name 0.
	auto const plain = military::create_war(s, nation(4), nation(2), dcon::cb_type_id{}, {}, {}, {});
	EXPECT_FALSE(c.war.name[plain]);
	EXPECT_FALSE(military::war_name_key(s, plain));
}

} // namespace

} // namespace military_cbs_test
