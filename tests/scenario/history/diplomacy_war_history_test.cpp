// Diplomacy and war history files over a hand-filled world.
#include <gtest/gtest.h>

#include <string>

#include "gamerules/nations/nations.hpp"
#include "tests/scenario/history/history_fixture.hpp"

namespace history_diplomacy_war_history_test {

namespace {

using history_test::world;

// Feeds short diplomacy and war texts to the history readers and checks the relations, rulers,
// wars, participants and goals they leave, with the exact messages. three_nations gives ENG and
// FRA nations beside the fixture's RUS, while PRU stays a tag without a nation unless a test makes
// one; war_world adds casus belli and a state. Diplomacy entries take effect in file order, so a
// later one can move a subject or be refused because of an earlier one. A war needs an attacker, a
// defender and a complete goal once the whole file is read.
struct three_nations {
	world w;
	// These initializers use w, so w has to stay declared above them.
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
	// A start date equal to the current date counts as begun.
	EXPECT_TRUE(c.diplomatic_relation.are_allied.get(c.find_diplomatic_relation(n.eng, n.fra)));
	// An end date equal to the current date counts as over, so the alliance makes no record, and
	// the vassal entry starts a day too late.
	EXPECT_FALSE(c.find_diplomatic_relation(n.eng, n.rus));
	// In a subject pair, first is the overlord and second the subject. The union and the substate
	// entry form a chain, FRA over RUS over ENG, which is allowed.
	EXPECT_EQ(c.nation_get_ruler(n.rus), n.fra);
	EXPECT_EQ(c.nation_get_ruler(n.eng), n.rus);
	// The substate entry sets this flag on its subject; the union that made RUS a subject does
	// not.
	EXPECT_TRUE(c.nation.is_substate.get(n.eng));
	EXPECT_FALSE(c.nation.is_substate.get(n.rus));
	EXPECT_EQ(err.errors(),
		"invalid tag ENGL encountered  (f.txt line 8)\n"
		"unexpected group key treaty found on line 9 of file f.txt\n"
		"unexpected value key year found on line 10 of file f.txt\n");
	EXPECT_EQ(err.warnings(), "Diplomatic relation of a nation with itself ignored (f.txt line 6)\n");
}

// The relations as the file leaves them give the rules' recount its counts: a subject moved to another
// overlord counts only there, and a substate counts as a subject and a substate. The build itself
// keeps no count (a load could not read one back).
TEST(diplomacy_history, counts_follow_the_relations) {
	three_nations n;
	auto& c = n.w.c;
	// Without a nation for PRU, its two entries below would be skipped and the counts would fall
	// short.
	auto const pru = parsers::get_or_create_nation(*n.w.state, dcon::national_identity_id(3));
	auto const err = read_diplomacy(n.w,
		"alliance = { first = ENG second = FRA }\n"
		"alliance = { first = FRA second = ENG }\n"
		"alliance = { first = ENG second = PRU }\n"
		"vassal = { first = ENG second = RUS }\n"
		"vassal = { first = FRA second = RUS }\n"
		"substate = { first = FRA second = PRU }\n");
	EXPECT_EQ(err.errors(), "");
	for(auto nation : {n.eng, n.fra, pru, n.rus})
		EXPECT_EQ(c.nation.allies_count[nation] + c.nation.vassals_count[nation] + c.nation.substates_count[nation], 0);
	nations::update_relation_counts(*n.w.state);
	struct expected {
		dcon::nation_id n;
		uint16_t allies, vassals, substates;
	};
	// ENG is allied with FRA and PRU, and the repeated pair in reverse order adds nothing: 2. It
	// has no subjects, since RUS moved to FRA. FRA has RUS and PRU as subjects, 2, of which PRU is
	// also a substate, 1.
	expected const table[] = {{n.eng, 2, 0, 0}, {n.fra, 1, 2, 1}, {pru, 1, 0, 0}, {n.rus, 0, 0, 0}};
	for(auto const& e : table) {
		EXPECT_EQ(c.nation.allies_count[e.n], e.allies) << e.n.index();
		EXPECT_EQ(c.nation.vassals_count[e.n], e.vassals) << e.n.index();
		EXPECT_EQ(c.nation.substates_count[e.n], e.substates) << e.n.index();
	}
	EXPECT_EQ(c.nation_get_ruler(n.rus), n.fra);
	EXPECT_EQ(c.nation_get_ruler(pru), n.fra);
	EXPECT_TRUE(c.nation.is_substate.get(pru));
	// The recount must not add anything to the entry of the null nation.
	EXPECT_EQ(c.nation.allies_count[dcon::nation_id{}], 0);
}

// A subject relation that would close a ring of overlords is refused with a warning; the rest of
// the file still applies.
TEST(diplomacy_history, a_ring_of_overlords_is_refused) {
	three_nations n;
	auto& c = n.w.c;
	auto const err = read_diplomacy(n.w,
		"vassal = { first = ENG second = FRA }\n"
		"union = { first = FRA second = RUS }\n"
		"substate = { first = RUS second = ENG }\n"
		"vassal = { first = FRA second = ENG }\n"
		"vassal = { first = ENG second = RUS }\n");
	// The first two entries build ENG over FRA over RUS. RUS over ENG would then close a ring of
	// three and FRA over ENG a ring of two, so the check has to follow the whole chain of
	// overlords, not just the direct one.
	EXPECT_EQ(c.nation_get_ruler(n.fra), n.eng);
	EXPECT_FALSE(c.nation_get_ruler(n.eng));
	// A refused substate entry leaves no trace: neither the ruler nor this flag is set.
	EXPECT_FALSE(c.nation.is_substate.get(n.eng));
	// RUS moves from FRA to ENG: no ring, so it applies.
	EXPECT_EQ(c.nation_get_ruler(n.rus), n.eng);
	// Both ends of the relation follow the move: ENG now lists FRA and RUS, and FRA's list is
	// empty.
	EXPECT_EQ(c.overlord_of_ruler(n.eng).size(), 2u);
	EXPECT_TRUE(c.overlord_of_ruler(n.fra).empty());
	EXPECT_EQ(err.warnings(),
		"Subject relation that would make a nation rule its own overlord ignored (f.txt line 3)\n"
		"Subject relation that would make a nation rule its own overlord ignored (f.txt line 4)\n");
	EXPECT_EQ(err.errors(), "");
}

// Adds two casus belli with different war names, so that a test can tell which goal named the war,
// and puts province 2 in a state for state_province_id to find.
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
	// Each call starts with a new context, so sides and goals from one text do not carry over to
	// the next, though wars made stay in the world.
	parsers::error_handler read(std::string_view text) {
		return history_test::read(text, [&](parsers::token_generator& gen, parsers::error_handler& err) {
			parsers::war_history_context ctx{w.context};
			parsers::parse_war_history_file(gen, err, ctx);
		});
	}
};

// Blocks are taken in file order, not by date: the 1830 block comes after the 1835 one and so can
// remove the RUS that it added. Sorted by date, the removal would come first and RUS would stay in
// the war.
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
	// RUS was listed first but removed, so the first attacker left is ENG.
	EXPECT_EQ(c.war.primary_attacker[war], ww.eng);
	EXPECT_EQ(c.war.primary_defender[war], ww.fra);
	EXPECT_EQ(c.war.original_target[war], ww.fra);
	// Day 1 is 1836.1.1, the scenario's start, although the blocks that make up the war are dated
	// 1830 and 1835.
	EXPECT_EQ(c.war.start_date[war], sys::date(1));
	// The later "world_war = no" overrides the earlier yes.
	EXPECT_FALSE(c.war.is_great.get(war));
	// The last goal of the primary attacker names the war.
	EXPECT_EQ(ww.w.state->to_string_view(c.war.name[war]), "conquest_war");
	// PRU was added as an attacker but has no nation, so it is left out without a message. The
	// 1836.1.12 block lies ahead of the current date, so FRA does not attack.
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
	// "country = RUS" fills both this nation and the tag below; RUS need not take part in the war.
	EXPECT_EQ(c.wargoal.secondary_nation[g], ww.rus);
	EXPECT_EQ(c.wargoal.associated_tag[g], dcon::national_identity_id(4));
	// The goal names a province, number 2, and the state is the one that province lies in.
	EXPECT_EQ(c.wargoal.associated_state[g], dcon::state_definition_id(1));
	// Errors in single values come first, with their lines. Incomplete goals are dropped after the
	// whole file is read, hence no line: one lacks a casus belli because of bogus, the other an
	// actor because of ENGL.
	EXPECT_EQ(err.errors(),
		"invalid cb type type bogus encountered  (f.txt line 7)\n"
		"history wargoal given an invalid province id (f.txt, line 7)\n"
		"invalid tag ENGL encountered  (f.txt line 8)\n"
		"war goal without a valid casus belli, actor and receiver dropped (f.txt)\n"
		"war goal without a valid casus belli, actor and receiver dropped (f.txt)\n");
}

// A nation takes part in a war once: listed twice on its side, or on both sides, it keeps its first
// place, attackers first. Every participant is at war.
TEST(war_history, a_nation_takes_part_once) {
	war_world ww;
	auto& c = ww.w.c;
	// PRU needs a nation here, or it would be left out of the defenders.
	auto const pru = parsers::get_or_create_nation(*ww.w.state, dcon::national_identity_id(3));
	auto const err = ww.read("1836.1.1 = { add_attacker = ENG add_attacker = RUS add_attacker = ENG add_defender = RUS\n"
							 "  add_defender = FRA add_defender = PRU add_defender = FRA\n"
							 "  war_goal = { actor = ENG receiver = FRA casus_belli = conquest } }");
	EXPECT_EQ(err.errors(), "");
	ASSERT_EQ(c.war_size(), 1u);
	auto const war = dcon::war_id(1);
	struct expected {
		dcon::nation_id n;
		bool attacker;
	};
	// The second ENG, the second FRA and RUS as a defender are skipped, which leaves two attackers
	// and two defenders in the order of their first listing.
	expected const table[] = {{ww.eng, true}, {ww.rus, true}, {ww.fra, false}, {pru, false}};
	auto const participants = c.war_participant_of_war(war);
	ASSERT_EQ(participants.size(), 4u);
	for(size_t i = 0; i < 4; ++i) {
		EXPECT_EQ(c.war_participant.nation[participants[i]], table[i].n) << i;
		EXPECT_EQ(c.war_participant.is_attacker.get(participants[i]), table[i].attacker) << i;
		EXPECT_TRUE(c.nation.is_at_war.get(table[i].n)) << i;
		EXPECT_EQ(c.war_participant_of_nation(table[i].n).size(), 1u) << i;
	}
	// RUS is listed first among the defenders, but it already attacks, so the role falls to FRA.
	EXPECT_EQ(c.war.primary_defender[war], ww.fra);
	// The only defender also attacks: no war is made.
	war_world other;
	(void)other.read("1836.1.1 = { add_attacker = ENG add_defender = ENG war_goal = { actor = ENG receiver = FRA casus_belli = conquest } }");
	// Dropping ENG as a defender empties that side. This is settled before anything is created, so
	// no participant is left behind either.
	EXPECT_EQ(other.w.c.war_size(), 0u);
	EXPECT_EQ(other.w.c.war_participant_size(), 0u);
}

TEST(war_history, no_war_without_sides_or_goals) {
	war_world ww;
	// An attacker only after the current date; then a war whose only goal has no cb type.
	auto const later = ww.read("1836.1.12 = { add_attacker = ENG } 1836.1.1 = { add_defender = FRA "
							   "war_goal = { actor = ENG receiver = FRA casus_belli = conquest } }");
	// Both sides are present here, but the goal has no casus belli and is dropped, which leaves
	// the war without a goal.
	auto const no_goal = ww.read("1836.1.1 = { add_attacker = ENG add_defender = FRA war_goal = { actor = ENG receiver = FRA } }");
	EXPECT_EQ(ww.w.c.war_size(), 0u);
	// The first text had a complete goal; it is not stored without its war.
	EXPECT_EQ(ww.w.c.wargoal_size(), 0u);
	// A war with an empty side is skipped silently, since it may just not have begun by the
	// current date.
	EXPECT_EQ(later.errors(), "");
	EXPECT_EQ(no_goal.errors(), "war goal without a valid casus belli, actor and receiver dropped (f.txt)\n");
}

} // namespace

} // namespace history_diplomacy_war_history_test
