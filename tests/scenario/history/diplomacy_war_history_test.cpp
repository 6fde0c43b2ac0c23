// Diplomacy and war history files over a hand-filled world.
#include <gtest/gtest.h>

#include <string>

#include "tests/scenario/history/history_fixture.hpp"

namespace {

using history_test::world;

struct three_nations {
	world w;
	dcon::nation_id eng = parsers::get_or_create_nation(*w.state, dcon::national_identity_id(1));
	dcon::nation_id fra = parsers::get_or_create_nation(*w.state, dcon::national_identity_id(2));
	dcon::nation_id rus = w.rus;
};

parsers::error_handler read_diplomacy(world& w, std::string_view text) {
	return history_test::read(text, [&](parsers::token_generator& gen, parsers::error_handler& err) {
		parsers::parse_diplomacy_history_file(gen, err, w.context);
	});
}

TEST(diplomacy_history, pairs_apply_within_their_dates) {
	three_nations n;
	auto& c = n.w.c;
	// The current date is 1836.1.11.
	auto const err = read_diplomacy(n.w,
		"alliance = { first = ENG second = FRA start_date = 1836.1.11 }\n"
		"alliance = { first = ENG second = RUS end_date = 1836.1.11 }\n"
		"vassal = { first = ENG second = RUS start_date = 1836.1.12 }\n"
		"union = { first = FRA second = RUS end_date = 1900.1.1 }\n"
		"substate = { first = RUS second = ENG }\n"
		"vassal = { first = ENG second = ENG }\n"
		"alliance = { first = RUS second = PRU }\n"
		"alliance = { first = ENGL second = FRA }\n"
		"treaty = { }\n"
		"year = 1836\n");
	EXPECT_TRUE(c.diplomatic_relation.are_allied.get(c.find_diplomatic_relation(n.eng, n.fra)));
	EXPECT_FALSE(c.find_diplomatic_relation(n.eng, n.rus));
	EXPECT_EQ(c.nation_get_ruler(n.rus), n.fra);
	EXPECT_EQ(c.nation_get_ruler(n.eng), n.rus);
	EXPECT_TRUE(c.nation.is_substate.get(n.eng));
	EXPECT_FALSE(c.nation.is_substate.get(n.rus));
	EXPECT_EQ(err.errors(),
		"invalid tag ENGL encountered  (f.txt line 8)\n"
		"unexpected group key treaty found on line 9 of file f.txt\n"
		"unexpected value key year found on line 10 of file f.txt\n");
	EXPECT_EQ(err.warnings(), "Diplomatic relation of a nation with itself ignored (f.txt line 6)\n");
}

struct war_world : three_nations {
	war_world() {
		auto& c = w.c;
		EXPECT_TRUE(c.cb_type_resize(2));
		w.context.map_of_cb_types.try_emplace("conquest", parsers::pending_content<dcon::cb_type_id>{{}, dcon::cb_type_id(1)});
		w.context.map_of_cb_types.try_emplace("humiliate", parsers::pending_content<dcon::cb_type_id>{{}, dcon::cb_type_id(2)});
		c.cb_type.war_name[dcon::cb_type_id(1)] = w.state->add_key_utf8("conquest_war");
		c.cb_type.war_name[dcon::cb_type_id(2)] = w.state->add_key_utf8("humiliate_war");
		EXPECT_TRUE(c.state_definition_resize(1));
		c.province_set_state(dcon::province_id(2), dcon::state_definition_id(1));
	}
	parsers::error_handler read(std::string_view text) {
		return history_test::read(text, [&](parsers::token_generator& gen, parsers::error_handler& err) {
			parsers::war_history_context ctx{w.context};
			parsers::parse_war_history_file(gen, err, ctx);
		});
	}
};

TEST(war_history, sides_and_goals_in_file_order) {
	war_world ww;
	auto& c = ww.w.c;
	auto const err = ww.read(
		"name = \"Coast War\"\n"
		"1836.1.12 = { add_attacker = FRA }\n"
		"1835.1.1 = { add_attacker = RUS add_attacker = ENG add_defender = FRA add_attacker = PRU add_defender = RUS world_war = yes }\n"
		"1830.1.1 = { rem_attacker = RUS rem_defender = RUS\n"
		"  war_goal = { actor = ENG receiver = FRA casus_belli = humiliate country = RUS state_province_id = 2 }\n"
		"  war_goal = { actor = ENG receiver = FRA casus_belli = conquest }\n"
		"  war_goal = { actor = RUS receiver = FRA casus_belli = bogus state_province_id = 7 }\n"
		"  war_goal = { actor = ENGL receiver = FRA casus_belli = conquest }\n"
		"  world_war = no\n"
		"}\n");
	ASSERT_EQ(c.war_size(), 1u);
	auto const war = dcon::war_id(1);
	EXPECT_EQ(c.war.primary_attacker[war], ww.eng);
	EXPECT_EQ(c.war.primary_defender[war], ww.fra);
	EXPECT_EQ(c.war.original_target[war], ww.fra);
	EXPECT_EQ(c.war.start_date[war], sys::date(1));
	EXPECT_FALSE(c.war.is_great.get(war));
	// The last goal of the primary attacker names the war.
	EXPECT_EQ(ww.w.state->to_string_view(c.war.name[war]), "conquest_war");
	ASSERT_EQ(c.war_participant_size(), 2u);
	EXPECT_EQ(c.war_participant_get_nation(dcon::war_participant_id(1)), ww.eng);
	EXPECT_TRUE(c.war_participant.is_attacker.get(dcon::war_participant_id(1)));
	EXPECT_EQ(c.war_participant_get_nation(dcon::war_participant_id(2)), ww.fra);
	EXPECT_FALSE(c.war_participant.is_attacker.get(dcon::war_participant_id(2)));
	// Goals without a cb type or actor are dropped: two remain.
	ASSERT_EQ(c.wargoal_size(), 2u);
	auto const g = dcon::wargoal_id(1);
	EXPECT_EQ(c.wargoal_get_war(g), war);
	EXPECT_EQ(c.wargoal.added_by[g], ww.eng);
	EXPECT_EQ(c.wargoal.target_nation[g], ww.fra);
	EXPECT_EQ(c.wargoal.type[g], dcon::cb_type_id(2));
	EXPECT_EQ(c.wargoal.secondary_nation[g], ww.rus);
	EXPECT_EQ(c.wargoal.associated_tag[g], dcon::national_identity_id(4));
	EXPECT_EQ(c.wargoal.associated_state[g], dcon::state_definition_id(1));
	EXPECT_EQ(err.errors(),
		"invalid cb type type bogus encountered  (f.txt line 7)\n"
		"history wargoal given an invalid province id (f.txt, line 7)\n"
		"invalid tag ENGL encountered  (f.txt line 8)\n"
		"war goal without a valid casus belli, actor and receiver dropped (f.txt)\n"
		"war goal without a valid casus belli, actor and receiver dropped (f.txt)\n");
}

TEST(war_history, no_war_without_sides_or_goals) {
	war_world ww;
	// An attacker only after the current date; then a war whose only goal has no cb type.
	auto const later = ww.read("1836.1.12 = { add_attacker = ENG } 1836.1.1 = { add_defender = FRA "
							   "war_goal = { actor = ENG receiver = FRA casus_belli = conquest } }");
	auto const no_goal = ww.read("1836.1.1 = { add_attacker = ENG add_defender = FRA war_goal = { actor = ENG receiver = FRA } }");
	EXPECT_EQ(ww.w.c.war_size(), 0u);
	EXPECT_EQ(ww.w.c.wargoal_size(), 0u);
	EXPECT_EQ(later.errors(), "");
	EXPECT_EQ(no_goal.errors(), "war goal without a valid casus belli, actor and receiver dropped (f.txt)\n");
}

} // namespace
