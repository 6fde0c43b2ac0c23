// Effects between nations: cores, secession and annexation, casus belli and wars, relations and
// influence, and the political and population blocks. Exact words and reports through the real
// effect block parser, and every code of these keys checked against its listing once.
#include <gtest/gtest.h>

#include <set>

#include "tests/script/effect/effect_fixture.hpp"

namespace effect_nations_test {

namespace {

using namespace effect_test;

// Stands for a scope slot that holds nothing. In the tables below the scope columns run main,
// this, from, so a row such as "sc::nation, E, sc::province" compiles inside a nation with no this
// scope and a province as from. Many codes differ only by these slots, so swapping two columns
// tests another code or turns an accepted word into a reported one.
constexpr auto E = sc::empty;

// The test world plus a nation whose tag reads like the reb word.
struct nations_world : world {
	// The base world is built before this body runs, so its tag map already exists here.
	// try_emplace leaves an entry that is already present untouched, so the 17 holds only while
	// the base world defines no REB itself. With this tag in place REB has two readings:
	// military_access has no rebel form, so its row expects the tag payload 17, while
	// release_vassal in a province takes it as the rebel word and reports it when from is a
	// nation.
	nations_world() { ctx.map_of_national_tags.try_emplace(nations::tag_to_identifying_int('R', 'E', 'B'), dcon::national_identity_id(17)); }
};

// ---- words and reports ----

keyword_case const cases[] = {
	// alliances, access, vassals, releases, tags
	{"create_vassal = ENG release = this", sc::nation, sc::nation, E, {effect::create_vassal_tag, 3,
		without_payload(effect::release_this_nation)}, ""},
	{"release = this", sc::nation, sc::pop, E, {without_payload(effect::release_this_pop)}, ""},
	{"release = from", sc::nation, E, sc::state, {}, "release = from effect used in an incorrect scope type nation (f.txt, line 1)\n"},
	{"create_alliance = from", sc::nation, E, sc::province, {without_payload(effect::create_alliance_from_province)}, ""},
	{"create_alliance = from", sc::nation, E, E, {}, "create_alliance = from effect used in an incorrect scope type nation (f.txt, line 1)\n"},
	{"create_vassal = ENG", sc::province, E, E, {}, "create_vassal effect used in an incorrect scope type province (f.txt, line 1)\n"},
	{"military_access = ABCD\nmilitary_access = AB\nleave_alliance = eng", sc::nation, E, E, {},
		"military_access effect given an invalid tag (f.txt, line 1)\nmilitary_access effect given an invalid tag (f.txt, line 2)\n"
		"leave_alliance effect given an invalid tag (f.txt, line 3)\n"},
	{"military_access = REB end_military_access = \xC4NG", sc::nation, E, E, {effect::military_access_tag, 17,
		effect::end_military_access_tag, 5}, ""},
	{"release_vassal = Reb", sc::province, E, sc::rebel, {without_payload(effect::release_vassal_province_reb)}, ""},
	{"release_vassal = REB", sc::province, E, sc::nation, {}, "release_vassal = reb effect used in an incorrect scope type province (f.txt, line 1)\n"},
	{"release_vassal = RANDOM release_vassal = ENG", sc::province, E, E, {without_payload(effect::release_vassal_province_random),
		effect::release_vassal_province_tag, 3}, ""},
	{"release_vassal = random", sc::nation, sc::rebel, sc::rebel, {without_payload(effect::release_vassal_random)}, ""},
	{"release_vassal = this", sc::province, sc::state, E, {}, "release_vassal = this effect used in an incorrect scope type province (f.txt, line 1)\n"},
	{"release_vassal = random", sc::state, E, E, {}, "release_vassal effect used in an incorrect scope type state (f.txt, line 1)\n"},
	{"change_tag = this", sc::nation, sc::nation, E, {}, "change_tag effect given an invalid tag (f.txt, line 1)\n"},
	{"change_tag = Culture change_tag_no_core_switch = FRA", sc::nation, E, E, {without_payload(effect::change_tag_culture),
		effect::change_tag_no_core_switch_tag, 4}, ""},
	{"change_tag_no_core_switch = culture", sc::pop, E, E, {},
		"change_tag_no_core_switch effect used in an incorrect scope type pop (f.txt, line 1)\n"},
	{"masquerade_as_nation = from masquerade_as_nation = THIS", sc::nation, E, E, {effect::masquerade_as_nation_from,
		effect::masquerade_as_nation_this}, ""},
	{"masquerade_as_nation = ENG", sc::nation, E, E, {}, "masquerade_as_nation effect given an invalid parameter nation (f.txt, line 1)\n"},
	{"masquerade_as_nation = this", sc::province, E, E, {}, "masquerade_as_nation effect not used in a nation scope (f.txt, line 1)\n"},
	// cores: a number first, only in a nation; a bad number keeps its node with province 0
	{"add_core = 123", sc::province, E, E, {}, "add_core = int effect used in an incorrect scope type province (f.txt, line 1)\n"},
	{"add_core = 10\nadd_core = -1\nremove_core = 10", sc::nation, E, E, {effect::add_core_int, 0, effect::add_core_int, 0,
		effect::remove_core_int, 0},
		"add_core = int effect given an invalid province id (f.txt, line 1)\nadd_core = int effect given an invalid province id (f.txt, line 2)\n"
		"remove_core = int effect given an invalid province id (f.txt, line 3)\n"},
	{"add_core = 007 remove_core = 99999999999", sc::nation, E, E, {effect::add_core_int, 107, effect::remove_core_int, 0}, ""},
	{"add_core = ENG", sc::nation, E, E, {}, "add_core effect used in an incorrect scope type nation (f.txt, line 1)\n"},
	{"remove_core = ENG", sc::nation, E, E, {effect::remove_core_nation_tag, 3}, ""},
	{"remove_core = Reb", sc::province, E, sc::rebel, {without_payload(effect::remove_core_reb)}, ""},
	{"remove_core = reb", sc::province, E, sc::nation, {}, "remove_core = reb effect used in an incorrect scope type province (f.txt, line 1)\n"},
	{"add_core = this", sc::state, sc::rebel, E, {}, "add_core = this effect used in an incorrect scope type state (f.txt, line 1)\n"},
	{"add_core = XYZ", sc::province, E, E, {}, "add_core effect given an invalid tag (f.txt, line 1)\n"},
	{"change_controller = reb inherit = REB", sc::province, E, sc::rebel, {},
		"change_controller effect given an invalid tag (f.txt, line 1)\ninherit effect used in an incorrect scope type province (f.txt, line 1)\n"},
	{"change_controller = REB inherit = eng", sc::state, E, E, {effect::change_controller_state_tag, 17},
		"inherit effect used in an incorrect scope type state (f.txt, line 1)\n"},
	{"inherit = eng", sc::nation, E, E, {}, "inherit effect given an invalid tag (f.txt, line 1)\n"},
	{"inherit = this", sc::nation, E, E, {}, "inherit = this effect used in an incorrect scope type nation (f.txt, line 1)\n"},
	// secession and annexation: the null fallbacks
	{"secede_province = XYZ", sc::province, E, E, {without_payload(effect::annex_to_province_null)}, "",
		"secede_province effect given an invalid tag 'XYZ' will assume null (f.txt, line 1)\n"},
	{"secede_province = XYZ", sc::state, E, E, {}, "secede_province effect given an invalid tag 'XYZ' (f.txt, line 1)\n"},
	{"secede_province = NULL secede_province = --- secede_province = FRA", sc::province, E, E,
		{without_payload(effect::annex_to_province_null), without_payload(effect::annex_to_province_null),
		effect::secede_province_tag, 4}, ""},
	{"secede_province = null\nsecede_province = ---", sc::state, E, E, {},
		"secede_province effect given an invalid value 'null' (f.txt, line 1)\nsecede_province effect given an invalid tag '---' (f.txt, line 2)\n"},
	{"secede_province = AB", sc::province, E, E, {}, "secede_province effect given an invalid tag (f.txt, line 1)\n"},
	{"secede_province = reb", sc::state, E, sc::rebel, {without_payload(effect::secede_province_state_reb)}, ""},
	{"secede_province = from", sc::state, E, sc::state, {}, "secede_province = from effect used in an incorrect scope type state (f.txt, line 1)\n"},
	{"secede_province = ENG", sc::nation, E, E, {}, "secede_province effect used in an incorrect scope type nation (f.txt, line 1)\n"},
	{"annex_to = from", sc::nation, E, sc::rebel, {without_payload(effect::annex_to_null)},
		"annex_to = from effect used in an incorrect scope type - will assume null rebel (f.txt, line 1)\n"},
	{"annex_to = this", sc::nation, E, E, {}, "annex_to = this effect used in an incorrect scope type empty (f.txt, line 1)\n"},
	{"annex_to = Null annex_to = ENG", sc::province, E, E, {without_payload(effect::annex_to_province_null)},
		"annex_to effect used in an incorrect scope type province (f.txt, line 1)\n"},
	{"annex_to = null annex_to = nul annex_to = ENG", sc::nation, E, E, {without_payload(effect::annex_to_null),
		effect::annex_to_tag, 3}, "annex_to effect given an invalid tag (f.txt, line 1)\n"},
	{"annex_to = null", sc::pop, E, E, {}, "annex_to effect used in an incorrect scope type pop (f.txt, line 1)\n"},
	// casus belli: from, this, a province number, a tag; the type copied unchecked
	{"casus_belli = { type = conquest target = 3 months = 12 }", sc::nation, E, E, {effect::casus_belli_int, 10, 12, 103}, ""},
	{"add_casus_belli = { type = conquest target = THIS months = 2 }", sc::nation, sc::pop, E, {effect::add_casus_belli_this_pop,
		10, 2}, ""},
	{"add_casus_belli = { type = conquest target = this months = 2 }", sc::nation, sc::rebel, E, {},
		"add_casus_belli = this effect used in an incorrect scope type nation (f.txt, line 1)\n"},
	{"remove_casus_belli = { type = conquest target = from }", sc::nation, E, sc::state, {},
		"remove_casus_belli = from effect used in an incorrect scope type nation (f.txt, line 1)\n"},
	{"casus_belli = { target = -1 }\ncasus_belli = { target = 10 }", sc::nation, E, E, {},
		"casus_belli effect given an invalid province id (f.txt, line 1)\ncasus_belli effect given an invalid province id (f.txt, line 2)\n"},
	{"casus_belli = { type = conquest }\nadd_casus_belli = { target = ENGL }", sc::nation, E, E, {},
		"casus_belli effect given an invalid tag (f.txt, line 1)\nadd_casus_belli effect given an invalid tag (f.txt, line 2)\n"},
	{"casus_belli = { target = ENG months = 70000 }", sc::nation, E, E, {effect::casus_belli_tag, 0, 4464, 3}, ""},
	{"this_remove_casus_belli = { type = nope target = FRA }", sc::nation, E, E, {effect::this_remove_casus_belli_tag, 0, 4},
		"Invalid cb type nope (f.txt line 1)\n"},
	{"this_remove_casus_belli = { type = conquest target = FRA }", sc::province, E, E, {},
		"this_remove_casus_belli effect used in an incorrect scope type province (f.txt, line 1)\n"},
	{"add_war_goal = { casus_belli = conquest }", sc::nation, E, sc::province, {},
		"add_war_goal effect used in an incorrect scope type nation (f.txt, line 1)\n"},
	// war: the war form with both goals, the truce and call-allies forms
	{"war = { target = ENG attacker_goal = { casus_belli = conquest state_province_id = 3 } }", sc::nation, E, E,
		{effect::war_tag, 3, 0, 0, 0, 10, 103, 0}, ""},
	{"war = { target = this call_ally = no defender_goal = { casus_belli = conquest country = FRA } attacker_goal = { tag = this } }",
		sc::nation, sc::state, E, {effect::war_no_ally_this_state, 10, 0, 4, 0, 0, 0}, ""},
	{"war = { target = from attacker_goal = { casus_belli = TEST_END_WAR } }", sc::nation, E, sc::province,
		{effect::war_truce_from_province, 12}, ""},
	{"war = { target = this attacker_goal = { casus_belli = test_end_war } }", sc::nation, sc::rebel, E, {},
		"war = this  (used to create a truce) used in an incorrect scope type nation (f.txt, line 1)\n"},
	{"war = { target = from attacker_goal = { casus_belli = test_end_war } }", sc::nation, E, sc::state, {},
		"war = from effect (used to create a truce) used in an incorrect scope type nation (f.txt, line 1)\n"},
	{"war = { attacker_goal = { casus_belli = test_end_war } }", sc::nation, E, E, {},
		"war = effect (used to create a truce) given an invalid tag (f.txt, line 1)\n"},
	{"war = { target = XYZ attacker_goal = { casus_belli = call_allies_cb } }", sc::nation, E, E, {effect::war_call_allies}, ""},
	{"war = { target = ENG attacker_goal = { casus_belli = call_allies_cb casus_belli = test_end_war } }", sc::nation, E, E,
		{effect::war_truce_tag, 3, 12}, ""},
	{"war = { call_ally = no }\nwar = { target = ABCD }", sc::nation, E, E, {}, "war = effect given an invalid tag (f.txt, line 2)\n"},
	{"war = { target = from }", sc::nation, E, sc::pop, {}, "war = from effect used in an incorrect scope type nation (f.txt, line 1)\n"},
	{"war = { target = ENG }", sc::province, E, E, {}, "war effect used in an incorrect scope type province (f.txt, line 1)\n"},
	{"end_war = from end_war = ENG", sc::nation, E, sc::nation, {without_payload(effect::end_war_from_nation),
		effect::end_war_tag, 3}, ""},
	{"end_war = 1234", sc::nation, E, E, {}, "end_war effect given an invalid tag (f.txt, line 1)\n"},
	// relations and influence
	{"modify_relation = { who = REB value = 5 }", sc::province, E, sc::rebel, {effect::relation_province_reb, 5}, ""},
	{"modify_relation = { who = REB value = 5 }", sc::province, E, sc::nation, {},
		"relation = reb effect used in an incorrect scope type province (f.txt, line 1)\n"},
	{"relation = { with = ENG relation = -50 } relation = { tag = this }", sc::nation, sc::province, E, {effect::relation_tag, 3,
		0xFFCE, effect::relation_this_province, 0}, ""},
	{"relation = { who = ENG }", sc::state, E, E, {}, "relation effect used in an incorrect scope type state (f.txt, line 1)\n"},
	{"diplomatic_influence = { who = ENG value = 10 }", sc::nation, E, E, {effect::diplomatic_influence_tag, 3, 10}, ""},
	{"diplomatic_influence = { who = ENG value = 10 }", sc::province, E, E, {limited(effect::owner_scope_province), 5, 0,
		effect::diplomatic_influence_tag, 3, 10}, ""},
	{"diplomatic_influence = { who = from value = 10 }", sc::province, E, sc::nation, {limited(effect::owner_scope_province), 4,
		0, effect::diplomatic_influence_from_nation, 10}, ""},
	{"diplomatic_influence = { who = reb value = 10 }", sc::province, E, sc::rebel, {},
		"diplomatic_influence effect given an invalid tag (f.txt, line 1)\n"},
	{"diplomatic_influence = { who = this }", sc::province, sc::state, E, {},
		"diplomatic_influence = this effect used in an incorrect scope type province (f.txt, line 1)\n"},
	{"diplomatic_influence = { who = ENG }", sc::state, E, E, {}, "diplomatic_influence effect used in an incorrect scope type state (f.txt, line 1)\n"},
	// political and population blocks
	{"scaled_militancy = { ideology = liberal issue = free_trade factor = 2 }", sc::pop, E, E,
		{effect::scaled_militancy_ideology_pop, 6, 0x0000, 0x4000}, ""},
	{"scaled_militancy = { issue = free_trade factor = 2 value = 5 }", sc::nation, E, E, {effect::scaled_militancy_issue_nation,
		11, 0x0000, 0x40A0}, ""},
	{"scaled_consciousness = { unemployment = 3 factor = 2 }", sc::state, E, E, {effect::scaled_consciousness_unemployment_state,
		0x0000, 0x40C0}, ""},
	{"scaled_consciousness = { value = 2 }", sc::nation, E, E, {effect::scaled_consciousness_unemployment_nation, 0x0000, 0x0000},
		""},
	{"scaled_consciousness = { ideology = liberal }", sc::rebel, E, E, {},
		"scaled_consciousness effect used in an incorrect scope type rebel (f.txt, line 1)\n"},
	{"party_loyalty = { ideology = liberal province_id = 3 loyalty_value = 12.7 }", sc::nation, E, E,
		{effect::party_loyalty_province_id, 103, 6, 12}, ""},
	{"party_loyalty = { ideology = liberal province_id = 3 loyalty_value = -3.9 }", sc::empty, E, E,
		{effect::party_loyalty_province_id, 103, 6, 0xFFFD}, ""},
	{"party_loyalty = { ideology = liberal loyalty_value = 5 }", sc::nation, E, E, {},
		"party_loyalty effect used in an incorrect scope type nation (f.txt, line 1)\n"},
	{"party_loyalty = { ideology = liberal province_id = 10 loyalty_value = 5 }", sc::province, E, E, {effect::party_loyalty, 6,
		5},
		"party_loyalty given an invalid province id (f.txt, line 1)\n"},
	// a loyalty beyond 32 bits stops at the nearer end
	{"party_loyalty = { loyalty_value = 99999999999 } party_loyalty = { loyalty_value = -99999999999 }", sc::province, E, E,
		{effect::party_loyalty, 0, 0xFFFF, effect::party_loyalty, 0, 0x0000}, ""},
	{"ideology = { value = liberal factor = 0.5 }", sc::pop, E, E, {effect::ideology, 6, 0x0000, 0x3F00}, ""},
	{"ideology = { value = liberal factor = 0.5 }", sc::nation, E, E, {}, "ideology effect used in an incorrect scope type nation (f.txt, line 1)\n"},
	{"upper_house = { ideology = liberal value = 1 }", sc::nation, E, E, {effect::upper_house, 6, 0x0000, 0x3F80}, ""},
	{"upper_house = { ideology = liberal value = 1 }", sc::province, E, E, {}, "upper_house effect used in an incorrect scope type province (f.txt, line 1)\n"},
	{"move_issue_percentage = { from = free_trade to = free_trade value = 0.1 }", sc::rebel, E, E, {},
		"move_issue_percentage effect used in an incorrect scope type rebel (f.txt, line 1)\n"},
	{"move_issue_percentage = { to = free_trade value = 1 }", sc::province, E, E, {effect::move_issue_percentage_province, 0, 11,
		0x0000, 0x3F80}, ""},
	{"dominant_issue = { value = free_trad factor = 1 }", sc::pop, E, E, {effect::dominant_issue_pop, 0, 0x0000, 0x3F80},
		"Invalid issue option free_trad (f.txt line 1)\n"},
	{"dominant_issue = { value = free_trade factor = 1 }", sc::state, E, E, {}, "dominant_issue effect used in an incorrect scope type state (f.txt, line 1)\n"},
};

// Each row gives the script text, the main, this and from scopes, the words expected in order and
// the expected report; a second report string follows where an unknown tag is taken as null and a
// node is still written. An empty word list means that the member must leave nothing behind. A
// member that is refused does not stop its neighbours: "annex_to = null annex_to = nul annex_to =
// ENG" reports the middle one and still expects annex_to_null, then annex_to_tag with 3.
TEST(EffectNationKeywords, WordsAndReportsOfEachCase) {
	// The plain world would not do, because the rows that expect 17 need the REB tag. Tags are
	// matched with their case kept, so ENG gives 3 while "eng" is reported as an invalid tag; the
	// special words ignore case, as RANDOM, Culture, THIS and Null show. Province numbers go
	// through the map of the world: 3 becomes 103 and 007 becomes 107, while 10 is reported and
	// leaves 0 in an add_core node.
	nations_world w;
	// Payload values are cut to 16-bit words. A relation of -50 becomes 65536 - 50 = 0xFFCE, and
	// 70000 months become 70000 - 65536 = 4464. Fractions in party_loyalty are dropped towards
	// zero, so 12.7 gives 12 and -3.9 gives -3, or 0xFFFD. The two huge loyalties stop at
	// 0x7FFFFFFF and 0x80000000 first and are cut afterwards, which is why their words are 0xFFFF
	// and 0x0000.
	expect_cases(w, cases);
}

// The owner scope that influence opens in a province is stored as a scope of its own, its empty
// limit word dropped like any scope's.
TEST(EffectNationKeywords, InfluenceOwnerScopeIsStored) {
	// A world of its own keeps this test independent of the rows compiled by the other tests, so
	// whatever they leave in their context cannot shift the words looked at here.
	nations_world w;
	// The same text also stands in the keyword table, where the members alone are compiled and the
	// result is the scope word, size 5, an empty limit word 0, then the influence node with 3 and
	// 10. Here the whole effect goes through to storage, so the form after the limit word has been
	// dropped can be seen. The province as main scope is what forces the owner scope: in a nation
	// the influence node is written directly.
	auto const s = compile_effect(w, "diplomatic_influence = { who = ENG value = 10 }", sc::province);
	// The text is valid in a province, so no report may appear. Looking at this first makes a
	// parser complaint show up by itself rather than only as a puzzling difference in the stored
	// words.
	EXPECT_EQ(s.errors, "");
	// A key that tests false would mean that no effect was stored, and the words read below would
	// then have no meaning, so the test ends here in that case.
	ASSERT_TRUE(s.key);
	// In order: the scope word, its size, the influence word, the tag of ENG and the value. The
	// size counts itself and the three words of the inner node, 1 + 3 = 4; the table row has 5
	// because the limit word is still there. The two code words are plain numbers and not effect::
	// names, so renumbering the codes breaks this test even where the other tables follow along.
	words const node{470, 4, 177, 3, 10};
	// Guards the iterator arithmetic of the next line: with fewer than five stored words, stepping
	// back five from the end would leave the vector, which is undefined behaviour. It has to be an
	// ASSERT, since an EXPECT would report and then go on to that step. The stored words are
	// printed because the size alone would not tell what went wrong.
	ASSERT_GE(s.w.size(), node.size()) << testing::PrintToString(s.w);
	// Only the last five words are compared, so whatever the storage holds in front of the node
	// does not matter, but anything appended after it makes the test fail. The cast to long keeps
	// the offset signed, as iterator differences are.
	EXPECT_EQ(words(s.w.end() - long(node.size()), s.w.end()), node);
}

// ---- every code, once, as its listing gives it ----

struct code_case {
	// The bare code, without the flag bits that the compiled word may carry; the test masks the
	// word before comparing. It also indexes effect::data_sizes, so it must be a real effect code
	// and not a combined word such as without_payload(...) gives.
	int code;
	// One member as it would stand inside an effect block. It must compile without any report and
	// write exactly one node, because the test holds the complete output against the size of a
	// single code.
	char const* text;
	// The scope the member stands in, which often picks the code by itself: "release_vassal = ENG"
	// gives release_vassal_tag in a nation and release_vassal_province_tag in a province.
	sc main;
	// The kind of scope that "this" refers to. It matters for rows that name this and is empty
	// elsewhere. The two masquerade_as_nation rows need no slot at all, since their codes follow
	// from the word alone.
	sc this_slot;
	// The kind of scope that "from" refers to. It is also set in rows that do not name from: the
	// reb words are accepted only with a rebel here, and add_war_goal takes its code from a nation
	// in this slot although its text has no target.
	sc from;
};

// The words this and from write no tag in these rows; the kind of scope is part of the code, so
// one word needs a row for each kind it accepts. Those kinds differ by key: release takes a state
// or a pop as this, the alliance and access keys only a nation or a province. The 52 rows add up
// as five keys with 5 codes each, 7 for release, 7 for release_vassal in a nation and 7 in a
// province, 4 for the change_tag pair and 2 for masquerade_as_nation.
code_case const nations_codes[] = {
	{effect::military_access_tag, "military_access = ENG", sc::nation, E, E},
	{effect::military_access_this_nation, "military_access = this", sc::nation, sc::nation, E},
	{effect::military_access_this_province, "military_access = this", sc::nation, sc::province, E},
	{effect::military_access_from_nation, "military_access = from", sc::nation, E, sc::nation},
	{effect::military_access_from_province, "military_access = from", sc::nation, E, sc::province},
	{effect::end_military_access_tag, "end_military_access = ENG", sc::nation, E, E},
	{effect::end_military_access_this_nation, "end_military_access = this", sc::nation, sc::nation, E},
	{effect::end_military_access_this_province, "end_military_access = this", sc::nation, sc::province, E},
	{effect::end_military_access_from_nation, "end_military_access = from", sc::nation, E, sc::nation},
	{effect::end_military_access_from_province, "end_military_access = from", sc::nation, E, sc::province},
	{effect::create_alliance_tag, "create_alliance = ENG", sc::nation, E, E},
	{effect::create_alliance_this_nation, "create_alliance = this", sc::nation, sc::nation, E},
	{effect::create_alliance_this_province, "create_alliance = this", sc::nation, sc::province, E},
	{effect::create_alliance_from_nation, "create_alliance = from", sc::nation, E, sc::nation},
	{effect::create_alliance_from_province, "create_alliance = from", sc::nation, E, sc::province},
	{effect::leave_alliance_tag, "leave_alliance = ENG", sc::nation, E, E},
	{effect::leave_alliance_this_nation, "leave_alliance = this", sc::nation, sc::nation, E},
	{effect::leave_alliance_this_province, "leave_alliance = this", sc::nation, sc::province, E},
	{effect::leave_alliance_from_nation, "leave_alliance = from", sc::nation, E, sc::nation},
	{effect::leave_alliance_from_province, "leave_alliance = from", sc::nation, E, sc::province},
	{effect::create_vassal_tag, "create_vassal = ENG", sc::nation, E, E},
	{effect::create_vassal_this_nation, "create_vassal = this", sc::nation, sc::nation, E},
	{effect::create_vassal_this_province, "create_vassal = this", sc::nation, sc::province, E},
	{effect::create_vassal_from_nation, "create_vassal = from", sc::nation, E, sc::nation},
	{effect::create_vassal_from_province, "create_vassal = from", sc::nation, E, sc::province},
	{effect::release_tag, "release = ENG", sc::nation, E, E},
	{effect::release_this_nation, "release = this", sc::nation, sc::nation, E},
	{effect::release_this_state, "release = this", sc::nation, sc::state, E},
	{effect::release_this_province, "release = this", sc::nation, sc::province, E},
	{effect::release_this_pop, "release = this", sc::nation, sc::pop, E},
	{effect::release_from_nation, "release = from", sc::nation, E, sc::nation},
	{effect::release_from_province, "release = from", sc::nation, E, sc::province},
	{effect::release_vassal_tag, "release_vassal = ENG", sc::nation, E, E},
	{effect::release_vassal_this_nation, "release_vassal = this", sc::nation, sc::nation, E},
	{effect::release_vassal_this_province, "release_vassal = this", sc::nation, sc::province, E},
	{effect::release_vassal_from_nation, "release_vassal = from", sc::nation, E, sc::nation},
	{effect::release_vassal_from_province, "release_vassal = from", sc::nation, E, sc::province},
	{effect::release_vassal_reb, "release_vassal = reb", sc::nation, E, sc::rebel},
	{effect::release_vassal_random, "release_vassal = random", sc::nation, E, E},
	{effect::release_vassal_province_tag, "release_vassal = ENG", sc::province, E, E},
	{effect::release_vassal_province_this_nation, "release_vassal = this", sc::province, sc::nation, E},
	{effect::release_vassal_province_this_province, "release_vassal = this", sc::province, sc::province, E},
	{effect::release_vassal_province_from_nation, "release_vassal = from", sc::province, E, sc::nation},
	{effect::release_vassal_province_from_province, "release_vassal = from", sc::province, E, sc::province},
	{effect::release_vassal_province_reb, "release_vassal = reb", sc::province, E, sc::rebel},
	{effect::release_vassal_province_random, "release_vassal = random", sc::province, E, E},
	{effect::change_tag_tag, "change_tag = ENG", sc::nation, E, E},
	{effect::change_tag_culture, "change_tag = culture", sc::nation, E, E},
	{effect::change_tag_no_core_switch_tag, "change_tag_no_core_switch = ENG", sc::nation, E, E},
	{effect::change_tag_no_core_switch_culture, "change_tag_no_core_switch = culture", sc::nation, E, E},
	{effect::masquerade_as_nation_this, "masquerade_as_nation = this", sc::nation, E, E},
	{effect::masquerade_as_nation_from, "masquerade_as_nation = from", sc::nation, E, E},
};
// The main scope decides what the right side may be. A nation takes a province number in both core
// keys, yet a tag only in remove_core; provinces and states take tags, this, from and reb. There
// is no null row for secede_province because in a province it writes annex_to_province_null, the
// code already listed under annex_to, and a second row would count as a duplicate. The 84 rows are
// 2 numbers, 16 for add_core, 24 for remove_core, 16 for secession, 7 for inherit, 9 for annex_to
// and 10 for change_controller.
code_case const cores_codes[] = {
	{effect::add_core_int, "add_core = 3", sc::nation, E, E},
	{effect::remove_core_int, "remove_core = 3", sc::nation, E, E},
	{effect::add_core_tag, "add_core = ENG", sc::province, E, E},
	{effect::add_core_this_nation, "add_core = this", sc::province, sc::nation, E},
	{effect::add_core_this_province, "add_core = this", sc::province, sc::province, E},
	{effect::add_core_this_state, "add_core = this", sc::province, sc::state, E},
	{effect::add_core_this_pop, "add_core = this", sc::province, sc::pop, E},
	{effect::add_core_from_province, "add_core = from", sc::province, E, sc::province},
	{effect::add_core_from_nation, "add_core = from", sc::province, E, sc::nation},
	{effect::add_core_reb, "add_core = reb", sc::province, E, sc::rebel},
	{effect::add_core_state_tag, "add_core = ENG", sc::state, E, E},
	{effect::add_core_state_this_nation, "add_core = this", sc::state, sc::nation, E},
	{effect::add_core_state_this_province, "add_core = this", sc::state, sc::province, E},
	{effect::add_core_state_this_state, "add_core = this", sc::state, sc::state, E},
	{effect::add_core_state_this_pop, "add_core = this", sc::state, sc::pop, E},
	{effect::add_core_state_from_province, "add_core = from", sc::state, E, sc::province},
	{effect::add_core_state_from_nation, "add_core = from", sc::state, E, sc::nation},
	{effect::add_core_state_reb, "add_core = reb", sc::state, E, sc::rebel},
	{effect::remove_core_tag, "remove_core = ENG", sc::province, E, E},
	{effect::remove_core_this_nation, "remove_core = this", sc::province, sc::nation, E},
	{effect::remove_core_this_province, "remove_core = this", sc::province, sc::province, E},
	{effect::remove_core_this_state, "remove_core = this", sc::province, sc::state, E},
	{effect::remove_core_this_pop, "remove_core = this", sc::province, sc::pop, E},
	{effect::remove_core_from_province, "remove_core = from", sc::province, E, sc::province},
	{effect::remove_core_from_nation, "remove_core = from", sc::province, E, sc::nation},
	{effect::remove_core_reb, "remove_core = reb", sc::province, E, sc::rebel},
	{effect::remove_core_state_tag, "remove_core = ENG", sc::state, E, E},
	{effect::remove_core_state_this_nation, "remove_core = this", sc::state, sc::nation, E},
	{effect::remove_core_state_this_province, "remove_core = this", sc::state, sc::province, E},
	{effect::remove_core_state_this_state, "remove_core = this", sc::state, sc::state, E},
	{effect::remove_core_state_this_pop, "remove_core = this", sc::state, sc::pop, E},
	{effect::remove_core_state_from_province, "remove_core = from", sc::state, E, sc::province},
	{effect::remove_core_state_from_nation, "remove_core = from", sc::state, E, sc::nation},
	{effect::remove_core_state_reb, "remove_core = reb", sc::state, E, sc::rebel},
	{effect::remove_core_nation_tag, "remove_core = ENG", sc::nation, E, E},
	{effect::remove_core_nation_this_nation, "remove_core = this", sc::nation, sc::nation, E},
	{effect::remove_core_nation_this_province, "remove_core = this", sc::nation, sc::province, E},
	{effect::remove_core_nation_this_state, "remove_core = this", sc::nation, sc::state, E},
	{effect::remove_core_nation_this_pop, "remove_core = this", sc::nation, sc::pop, E},
	{effect::remove_core_nation_from_province, "remove_core = from", sc::nation, E, sc::province},
	{effect::remove_core_nation_from_nation, "remove_core = from", sc::nation, E, sc::nation},
	{effect::remove_core_nation_reb, "remove_core = reb", sc::nation, E, sc::rebel},
	{effect::secede_province_tag, "secede_province = ENG", sc::province, E, E},
	{effect::secede_province_this_nation, "secede_province = this", sc::province, sc::nation, E},
	{effect::secede_province_this_state, "secede_province = this", sc::province, sc::state, E},
	{effect::secede_province_this_province, "secede_province = this", sc::province, sc::province, E},
	{effect::secede_province_this_pop, "secede_province = this", sc::province, sc::pop, E},
	{effect::secede_province_from_nation, "secede_province = from", sc::province, E, sc::nation},
	{effect::secede_province_from_province, "secede_province = from", sc::province, E, sc::province},
	{effect::secede_province_reb, "secede_province = reb", sc::province, E, sc::rebel},
	{effect::secede_province_state_tag, "secede_province = ENG", sc::state, E, E},
	{effect::secede_province_state_this_nation, "secede_province = this", sc::state, sc::nation, E},
	{effect::secede_province_state_this_state, "secede_province = this", sc::state, sc::state, E},
	{effect::secede_province_state_this_province, "secede_province = this", sc::state, sc::province, E},
	{effect::secede_province_state_this_pop, "secede_province = this", sc::state, sc::pop, E},
	{effect::secede_province_state_from_nation, "secede_province = from", sc::state, E, sc::nation},
	{effect::secede_province_state_from_province, "secede_province = from", sc::state, E, sc::province},
	{effect::secede_province_state_reb, "secede_province = reb", sc::state, E, sc::rebel},
	{effect::inherit_tag, "inherit = ENG", sc::nation, E, E},
	{effect::inherit_this_nation, "inherit = this", sc::nation, sc::nation, E},
	{effect::inherit_this_state, "inherit = this", sc::nation, sc::state, E},
	{effect::inherit_this_province, "inherit = this", sc::nation, sc::province, E},
	{effect::inherit_this_pop, "inherit = this", sc::nation, sc::pop, E},
	{effect::inherit_from_nation, "inherit = from", sc::nation, E, sc::nation},
	{effect::inherit_from_province, "inherit = from", sc::nation, E, sc::province},
	{effect::annex_to_tag, "annex_to = ENG", sc::nation, E, E},
	{effect::annex_to_this_nation, "annex_to = this", sc::nation, sc::nation, E},
	{effect::annex_to_this_state, "annex_to = this", sc::nation, sc::state, E},
	{effect::annex_to_this_province, "annex_to = this", sc::nation, sc::province, E},
	{effect::annex_to_this_pop, "annex_to = this", sc::nation, sc::pop, E},
	{effect::annex_to_from_nation, "annex_to = from", sc::nation, E, sc::nation},
	{effect::annex_to_from_province, "annex_to = from", sc::nation, E, sc::province},
	{effect::annex_to_null, "annex_to = null", sc::nation, E, E},
	{effect::annex_to_province_null, "annex_to = null", sc::province, E, E},
	{effect::change_controller_tag, "change_controller = ENG", sc::province, E, E},
	{effect::change_controller_this_nation, "change_controller = this", sc::province, sc::nation, E},
	{effect::change_controller_this_province, "change_controller = this", sc::province, sc::province, E},
	{effect::change_controller_from_nation, "change_controller = from", sc::province, E, sc::nation},
	{effect::change_controller_from_province, "change_controller = from", sc::province, E, sc::province},
	{effect::change_controller_state_tag, "change_controller = ENG", sc::state, E, E},
	{effect::change_controller_state_this_nation, "change_controller = this", sc::state, sc::nation, E},
	{effect::change_controller_state_this_province, "change_controller = this", sc::state, sc::province, E},
	{effect::change_controller_state_from_nation, "change_controller = from", sc::state, E, sc::nation},
	{effect::change_controller_state_from_province, "change_controller = from", sc::state, E, sc::province},
};
// Four keys with the same eight targets, a tag, a province number, four kinds of this and two of
// from, plus add_war_goal make 4 * 8 + 1 = 33. The type comes first in the payload, then the
// months for the two keys that add, then the tag or province if the target is one: conquest
// against province 3 for 12 months gives 10, 12, 103. A this or from target adds no word, so the
// same type for 2 months against a pop leaves just 10, 2. An unknown type is reported but keeps
// its node with type 0.
code_case const casus_belli_codes[] = {
	{effect::casus_belli_tag, "casus_belli = { type = conquest target = ENG months = 1 }", sc::nation, E, E},
	{effect::casus_belli_int, "casus_belli = { type = conquest target = 3 months = 1 }", sc::nation, E, E},
	{effect::casus_belli_this_nation, "casus_belli = { type = conquest target = this months = 1 }", sc::nation, sc::nation, E},
	{effect::casus_belli_this_state, "casus_belli = { type = conquest target = this months = 1 }", sc::nation, sc::state, E},
	{effect::casus_belli_this_province, "casus_belli = { type = conquest target = this months = 1 }", sc::nation, sc::province,
		E},
	{effect::casus_belli_this_pop, "casus_belli = { type = conquest target = this months = 1 }", sc::nation, sc::pop, E},
	{effect::casus_belli_from_nation, "casus_belli = { type = conquest target = from months = 1 }", sc::nation, E, sc::nation},
	{effect::casus_belli_from_province, "casus_belli = { type = conquest target = from months = 1 }", sc::nation, E,
		sc::province},
	{effect::add_casus_belli_tag, "add_casus_belli = { type = conquest target = ENG months = 1 }", sc::nation, E, E},
	{effect::add_casus_belli_int, "add_casus_belli = { type = conquest target = 3 months = 1 }", sc::nation, E, E},
	{effect::add_casus_belli_this_nation, "add_casus_belli = { type = conquest target = this months = 1 }", sc::nation,
		sc::nation, E},
	{effect::add_casus_belli_this_state, "add_casus_belli = { type = conquest target = this months = 1 }", sc::nation, sc::state,
		E},
	{effect::add_casus_belli_this_province, "add_casus_belli = { type = conquest target = this months = 1 }", sc::nation,
		sc::province, E},
	{effect::add_casus_belli_this_pop, "add_casus_belli = { type = conquest target = this months = 1 }", sc::nation, sc::pop, E},
	{effect::add_casus_belli_from_nation, "add_casus_belli = { type = conquest target = from months = 1 }", sc::nation, E,
		sc::nation},
	{effect::add_casus_belli_from_province, "add_casus_belli = { type = conquest target = from months = 1 }", sc::nation, E,
		sc::province},
	{effect::remove_casus_belli_tag, "remove_casus_belli = { type = conquest target = ENG }", sc::nation, E, E},
	{effect::remove_casus_belli_int, "remove_casus_belli = { type = conquest target = 3 }", sc::nation, E, E},
	{effect::remove_casus_belli_this_nation, "remove_casus_belli = { type = conquest target = this }", sc::nation, sc::nation, E},
	{effect::remove_casus_belli_this_state, "remove_casus_belli = { type = conquest target = this }", sc::nation, sc::state, E},
	{effect::remove_casus_belli_this_province, "remove_casus_belli = { type = conquest target = this }", sc::nation, sc::province,
		E},
	{effect::remove_casus_belli_this_pop, "remove_casus_belli = { type = conquest target = this }", sc::nation, sc::pop, E},
	{effect::remove_casus_belli_from_nation, "remove_casus_belli = { type = conquest target = from }", sc::nation, E, sc::nation},
	{effect::remove_casus_belli_from_province, "remove_casus_belli = { type = conquest target = from }", sc::nation, E,
		sc::province},
	{effect::this_remove_casus_belli_tag, "this_remove_casus_belli = { type = conquest target = ENG }", sc::nation, E, E},
	{effect::this_remove_casus_belli_int, "this_remove_casus_belli = { type = conquest target = 3 }", sc::nation, E, E},
	{effect::this_remove_casus_belli_this_nation, "this_remove_casus_belli = { type = conquest target = this }", sc::nation,
		sc::nation, E},
	{effect::this_remove_casus_belli_this_state, "this_remove_casus_belli = { type = conquest target = this }", sc::nation,
		sc::state, E},
	{effect::this_remove_casus_belli_this_province, "this_remove_casus_belli = { type = conquest target = this }", sc::nation,
		sc::province, E},
	{effect::this_remove_casus_belli_this_pop, "this_remove_casus_belli = { type = conquest target = this }", sc::nation, sc::pop,
		E},
	{effect::this_remove_casus_belli_from_nation, "this_remove_casus_belli = { type = conquest target = from }", sc::nation, E,
		sc::nation},
	{effect::this_remove_casus_belli_from_province, "this_remove_casus_belli = { type = conquest target = from }", sc::nation, E,
		sc::province},
	{effect::add_war_goal, "add_war_goal = { casus_belli = conquest }", sc::nation, E, sc::nation},
};
// War takes one of four forms: plain, no_ally when call_ally = no, truce when the attacker goal is
// test_end_war, and call_allies, which ignores even a target such as XYZ. The first two carry both
// goals, defender first, each as casus belli, province and country. Against ENG with an attacker
// goal of conquest on province 3 the payload is 3, then 0, 0, 0, then 10, 103, 0, so a goal left
// out still takes its three words. A truce needs only its months, 12 in the rows that name none,
// after a tag if there is one.
code_case const war_codes[] = {
	{effect::end_war_tag, "end_war = ENG", sc::nation, E, E},
	{effect::end_war_this_nation, "end_war = this", sc::nation, sc::nation, E},
	{effect::end_war_this_province, "end_war = this", sc::nation, sc::province, E},
	{effect::end_war_from_nation, "end_war = from", sc::nation, E, sc::nation},
	{effect::end_war_from_province, "end_war = from", sc::nation, E, sc::province},
	{effect::relation_tag, "relation = { who = ENG value = 1 }", sc::nation, E, E},
	{effect::relation_this_nation, "relation = { who = this value = 1 }", sc::nation, sc::nation, E},
	{effect::relation_this_province, "relation = { who = this value = 1 }", sc::nation, sc::province, E},
	{effect::relation_from_nation, "relation = { who = from value = 1 }", sc::nation, E, sc::nation},
	{effect::relation_from_province, "relation = { who = from value = 1 }", sc::nation, E, sc::province},
	{effect::relation_province_tag, "relation = { who = ENG value = 1 }", sc::province, E, E},
	{effect::relation_province_this_nation, "relation = { who = this value = 1 }", sc::province, sc::nation, E},
	{effect::relation_province_this_province, "relation = { who = this value = 1 }", sc::province, sc::province, E},
	{effect::relation_province_from_nation, "relation = { who = from value = 1 }", sc::province, E, sc::nation},
	{effect::relation_province_from_province, "relation = { who = from value = 1 }", sc::province, E, sc::province},
	{effect::relation_reb, "relation = { who = reb value = 1 }", sc::nation, E, sc::rebel},
	{effect::relation_province_reb, "relation = { who = reb value = 1 }", sc::province, E, sc::rebel},
	{effect::diplomatic_influence_tag, "diplomatic_influence = { who = ENG value = 1 }", sc::nation, E, E},
	{effect::diplomatic_influence_this_nation, "diplomatic_influence = { who = this value = 1 }", sc::nation, sc::nation, E},
	{effect::diplomatic_influence_this_province, "diplomatic_influence = { who = this value = 1 }", sc::nation, sc::province, E},
	{effect::diplomatic_influence_from_nation, "diplomatic_influence = { who = from value = 1 }", sc::nation, E, sc::nation},
	{effect::diplomatic_influence_from_province, "diplomatic_influence = { who = from value = 1 }", sc::nation, E, sc::province},
	{effect::war_tag, "war = { target = ENG }", sc::nation, E, E},
	{effect::war_this_nation, "war = { target = this }", sc::nation, sc::nation, E},
	{effect::war_this_state, "war = { target = this }", sc::nation, sc::state, E},
	{effect::war_this_province, "war = { target = this }", sc::nation, sc::province, E},
	{effect::war_this_pop, "war = { target = this }", sc::nation, sc::pop, E},
	{effect::war_from_nation, "war = { target = from }", sc::nation, E, sc::nation},
	{effect::war_from_province, "war = { target = from }", sc::nation, E, sc::province},
	{effect::war_no_ally_tag, "war = { target = ENG call_ally = no }", sc::nation, E, E},
	{effect::war_no_ally_this_nation, "war = { target = this call_ally = no }", sc::nation, sc::nation, E},
	{effect::war_no_ally_this_state, "war = { target = this call_ally = no }", sc::nation, sc::state, E},
	{effect::war_no_ally_this_province, "war = { target = this call_ally = no }", sc::nation, sc::province, E},
	{effect::war_no_ally_this_pop, "war = { target = this call_ally = no }", sc::nation, sc::pop, E},
	{effect::war_no_ally_from_nation, "war = { target = from call_ally = no }", sc::nation, E, sc::nation},
	{effect::war_no_ally_from_province, "war = { target = from call_ally = no }", sc::nation, E, sc::province},
	{effect::war_truce_tag, "war = { target = ENG attacker_goal = { casus_belli = test_end_war } }", sc::nation, E, E},
	{effect::war_truce_this_nation, "war = { target = this attacker_goal = { casus_belli = test_end_war } }", sc::nation,
		sc::nation, E},
	{effect::war_truce_this_state, "war = { target = this attacker_goal = { casus_belli = test_end_war } }", sc::nation,
		sc::state, E},
	{effect::war_truce_this_province, "war = { target = this attacker_goal = { casus_belli = test_end_war } }", sc::nation,
		sc::province, E},
	{effect::war_truce_this_pop, "war = { target = this attacker_goal = { casus_belli = test_end_war } }", sc::nation, sc::pop,
		E},
	{effect::war_truce_from_nation, "war = { target = from attacker_goal = { casus_belli = test_end_war } }", sc::nation, E,
		sc::nation},
	{effect::war_truce_from_province, "war = { target = from attacker_goal = { casus_belli = test_end_war } }", sc::nation, E,
		sc::province},
	{effect::war_call_allies, "war = { attacker_goal = { casus_belli = call_allies_cb } }", sc::nation, E, E},
};
// The scaled keys choose by what the block contains as well as by scope: an ideology wins over an
// issue, and with neither the unemployment code is written. Its factor is the product, so
// unemployment 3 and factor 2 store 6, as the words 0x0000, 0x40C0: floats take two words, low
// half first. A block with only value = 2 has no unemployment and stores 0. With a province_id
// party_loyalty also compiles in a rebel, nation or empty scope; without one the rows accept it in
// a province and refuse it in a nation.
code_case const politics_codes[] = {
	{effect::move_issue_percentage_nation, "move_issue_percentage = { from = free_trade to = free_trade value = 1 }", sc::nation,
		E, E},
	{effect::move_issue_percentage_state, "move_issue_percentage = { from = free_trade to = free_trade value = 1 }", sc::state, E,
		E},
	{effect::move_issue_percentage_province, "move_issue_percentage = { from = free_trade to = free_trade value = 1 }",
		sc::province, E, E},
	{effect::move_issue_percentage_pop, "move_issue_percentage = { from = free_trade to = free_trade value = 1 }", sc::pop, E, E},
	{effect::scaled_consciousness_ideology_pop, "scaled_consciousness = { ideology = liberal factor = 1 }", sc::pop, E, E},
	{effect::scaled_consciousness_issue_pop, "scaled_consciousness = { issue = free_trade factor = 1 }", sc::pop, E, E},
	{effect::scaled_consciousness_unemployment_pop, "scaled_consciousness = { unemployment = 1 factor = 1 }", sc::pop, E, E},
	{effect::scaled_consciousness_ideology_nation, "scaled_consciousness = { ideology = liberal factor = 1 }", sc::nation, E, E},
	{effect::scaled_consciousness_issue_nation, "scaled_consciousness = { issue = free_trade factor = 1 }", sc::nation, E, E},
	{effect::scaled_consciousness_unemployment_nation, "scaled_consciousness = { unemployment = 1 factor = 1 }", sc::nation, E,
		E},
	{effect::scaled_consciousness_ideology_state, "scaled_consciousness = { ideology = liberal factor = 1 }", sc::state, E, E},
	{effect::scaled_consciousness_issue_state, "scaled_consciousness = { issue = free_trade factor = 1 }", sc::state, E, E},
	{effect::scaled_consciousness_unemployment_state, "scaled_consciousness = { unemployment = 1 factor = 1 }", sc::state, E, E},
	{effect::scaled_consciousness_ideology_province, "scaled_consciousness = { ideology = liberal factor = 1 }", sc::province, E,
		E},
	{effect::scaled_consciousness_issue_province, "scaled_consciousness = { issue = free_trade factor = 1 }", sc::province, E, E},
	{effect::scaled_consciousness_unemployment_province, "scaled_consciousness = { unemployment = 1 factor = 1 }", sc::province,
		E, E},
	{effect::scaled_militancy_ideology_pop, "scaled_militancy = { ideology = liberal factor = 1 }", sc::pop, E, E},
	{effect::scaled_militancy_issue_pop, "scaled_militancy = { issue = free_trade factor = 1 }", sc::pop, E, E},
	{effect::scaled_militancy_unemployment_pop, "scaled_militancy = { unemployment = 1 factor = 1 }", sc::pop, E, E},
	{effect::scaled_militancy_ideology_nation, "scaled_militancy = { ideology = liberal factor = 1 }", sc::nation, E, E},
	{effect::scaled_militancy_issue_nation, "scaled_militancy = { issue = free_trade factor = 1 }", sc::nation, E, E},
	{effect::scaled_militancy_unemployment_nation, "scaled_militancy = { unemployment = 1 factor = 1 }", sc::nation, E, E},
	{effect::scaled_militancy_ideology_state, "scaled_militancy = { ideology = liberal factor = 1 }", sc::state, E, E},
	{effect::scaled_militancy_issue_state, "scaled_militancy = { issue = free_trade factor = 1 }", sc::state, E, E},
	{effect::scaled_militancy_unemployment_state, "scaled_militancy = { unemployment = 1 factor = 1 }", sc::state, E, E},
	{effect::scaled_militancy_ideology_province, "scaled_militancy = { ideology = liberal factor = 1 }", sc::province, E, E},
	{effect::scaled_militancy_issue_province, "scaled_militancy = { issue = free_trade factor = 1 }", sc::province, E, E},
	{effect::scaled_militancy_unemployment_province, "scaled_militancy = { unemployment = 1 factor = 1 }", sc::province, E, E},
	{effect::dominant_issue_pop, "dominant_issue = { value = free_trade factor = 1 }", sc::pop, E, E},
	{effect::dominant_issue_nation, "dominant_issue = { value = free_trade factor = 1 }", sc::nation, E, E},
	{effect::party_loyalty_province_id, "party_loyalty = { ideology = liberal province_id = 3 loyalty_value = 1 }", sc::rebel, E,
		E},
	{effect::party_loyalty, "party_loyalty = { ideology = liberal loyalty_value = 1 }", sc::province, E, E},
	{effect::upper_house, "upper_house = { ideology = liberal value = 1 }", sc::nation, E, E},
	{effect::ideology, "ideology = { value = liberal factor = 1 }", sc::pop, E, E},
};

// Brings tables of different lengths under one type, so that a single loop can walk them all. It
// does not own the rows: the pointer refers to a namespace-level array, which lives as long as the
// program.
struct code_listing {
	// Names the table in a failure message, as the same words, for instance "this", come up in
	// several tables.
	char const* name;
	// First row of the table. An array turns into a pointer here and loses its length, which is
	// why the length has to be kept beside it.
	code_case const* cases;
	// The real number of rows, taken with std::size from the same array as the pointer. Pairing it
	// with another array would make the loop read past the end or skip rows.
	size_t size;
	// Written out by hand on purpose of the comparison at the end of the test: taken from the
	// array it would agree with any table, even one that has lost a row. When a code is added to a
	// table, this number has to be raised as well.
	size_t listed; // the number of codes the listing gives
};
// A new table takes part in the test only once it has an entry here; without one its rows compile
// as C++ but nobody looks at them.
code_listing const listings[] = {
	{"nations", nations_codes, std::size(nations_codes), 52},
	{"cores", cores_codes, std::size(cores_codes), 84},
	{"casus belli", casus_belli_codes, std::size(casus_belli_codes), 33},
	{"war", war_codes, std::size(war_codes), 44},
	{"politics", politics_codes, std::size(politics_codes), 34},
};

// The one node each case writes: its code, the payload size the code table gives, and no_payload
// exactly on the payload-less codes except the bare words of war_call_allies and masquerade_as_nation.
TEST(EffectNationCodes, EveryCodeAsListed) {
	// One world serves all five tables. The rows need its tags, its province numbers and its
	// names, such as conquest, liberal and free_trade, to resolve, since each text has to go
	// through without a report.
	nations_world w;
	// Taken by reference, so no listing is copied. The loop covers the tables in the order given
	// above, and a fatal failure in one of them also keeps the later ones from being tried.
	for(auto const& l : listings) {
		// Starts empty for each table, so a duplicate is found within one table only; the same
		// code placed in two tables would pass here, and each table would still reach its own
		// count.
		std::set<int> seen;
		// Runs by index because the listing holds a bare pointer, over which a range loop cannot
		// go. The bound is the real row count and not the hand-written one, so a wrong number
		// there gives a failed comparison and not a read past the table.
		for(size_t i = 0; i < l.size; ++i) {
			// A reference into the table, valid for the whole step because the table is constant
			// and outlives the test.
			auto const& c = l.cases[i];
			// Adds the table, the text and the three scopes to each failure reported until the end
			// of this step. The scopes are needed beside the text, because rows such as "add_core
			// = this" repeat it word for word and differ only there. They are shown as the numbers
			// of the enumeration, in the order main, this, from.
			SCOPED_TRACE(testing::Message() << l.name << ": " << c.text << " in " << int(c.main) << "/" << int(c.this_slot) << "/"
											<< int(c.from));
			// Gives the words of the member itself, with no enclosing scope around them, so the
			// first word is the code under test. This is what makes the exact size comparison
			// below possible; the stored form that compile_effect yields would not do for it.
			auto const r = compile_members(w, c.text, c.main, c.this_slot, c.from);
			// A row stands for a plain, correct use, so even a report that leaves the node in
			// place counts as a failure. Checked before the words, it also shows the reason when
			// nothing was written.
			EXPECT_EQ(r.errors, "");
			// The next checks read the first word, which does not exist in an empty result. Being
			// fatal, this leaves the whole test function and not just this row, so a member that
			// writes nothing hides the results of the rows and tables after it.
			ASSERT_FALSE(r.w.empty());
			// The mask takes off the flag bits at the top of the word. Without it a code such as
			// release_this_nation, which is written with no_payload set, would differ from its
			// plain value.
			EXPECT_EQ(int(r.w[0] & effect::code_mask), c.code);
			// Looked up with the code the row expects and not with the one that was compiled, so a
			// wrong first word cannot lead to a read outside the table. The value counts the
			// payload words that follow the code.
			auto const size = effect::data_sizes[size_t(c.code)];
			// One word for the code and then the payload. For casus_belli_int that is 1 + 3, for
			// the type, the months and the province; for release_this_nation it is 1 + 0. The
			// exact count catches both a missing payload word and a second node written by the
			// same member.
			EXPECT_EQ(r.w.size(), size_t(1 + size));
			// These three codes have no payload and are still written as the plain code, which the
			// keyword table shows too: its rows for them use the code without without_payload.
			// Another code that is written this way has to be added here, or the next check will
			// expect the flag on it.
			bool const bare = c.code == effect::war_call_allies || c.code == effect::masquerade_as_nation_this ||
				c.code == effect::masquerade_as_nation_from;
			// All four top bits are compared, not just the flag, so any other bit set there fails
			// as well. release_this_nation has size 0 and must show exactly no_payload;
			// create_vassal_tag has a payload and must show 0, and so must war_call_allies,
			// because it is one of the bare codes.
			EXPECT_EQ(r.w[0] & 0xF000, size == 0 && !bare ? effect::no_payload : 0);
			// The second member of what insert returns is false if the code was already there.
			// This catches a row that was copied and given a new text but kept its old code, and
			// names the code, which the plain count below could not do.
			EXPECT_TRUE(seen.insert(c.code).second) << "code " << c.code << " listed twice";
		}
		// Counts different codes, not rows. If one of the 52 rows of the first table is dropped,
		// 51 remains and this fails; if it is overwritten by a copy of another, the count is 51
		// too and the duplicate check above has already named the code. Being an EXPECT, it lets
		// the remaining tables run after a mismatch.
		EXPECT_EQ(seen.size(), l.listed) << l.name;
	}
}

} // namespace

} // namespace effect_nations_test
