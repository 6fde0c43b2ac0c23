// Effects between nations: cores, secession and annexation, casus belli and wars, relations and
// influence, and the political and population blocks. Exact words and reports through the real
// effect block parser, and every code of these keys checked against its listing once.
#include <gtest/gtest.h>

#include <set>

#include "effect_fixture.hpp"

namespace {

using namespace effect_test;

// Checks the nation-to-nation effects in two ways. A table of whole results covers spellings,
// refusals and fallbacks, and five lists of codes then prove that each listed code can be reached
// by one plain script line with the right payload size. Both use a world in which REB is also a
// real tag, so the special word and the tag can be told apart. A third check follows one effect
// into its stored form, where the layout differs from what the parser first writes. The constant
// here fills scope slots that a row leaves empty; "this" or "from" on an empty slot is refused by
// most keys, as in inherit = this.
constexpr auto E = sc::empty;

// The test world plus a nation whose tag reads like the reb word.
struct nations_world : world {
	// Gives the tag REB the id 17, which then shows up in the results and tells which reading the
	// parser chose. Keys without a rebel form take it as a tag: military_access = REB writes 49,
	// 17. Keys with one prefer the word: release_vassal = REB in a province is an error when the
	// from slot holds a nation, and does not fall back to 17. Tags keep their case, so
	// change_controller = reb finds no tag. try_emplace would leave an entry already present under
	// this tag as it is.
	nations_world() { ctx.map_of_national_tags.try_emplace(nations::tag_to_identifying_int('R', 'E', 'B'), dcon::national_identity_id(17)); }
};

// ---- words and reports ----

keyword_case const cases[] = {
	// alliances, access, vassals, releases, tags
	{"create_vassal = ENG release = this", sc::nation, sc::nation, E, {92, 3, 0x404E}, ""},
	{"release = this", sc::nation, sc::pop, E, {0x4051}, ""},
	{"release = from", sc::nation, E, sc::state, {}, "release = from effect used in an incorrect scope type nation (f.txt, line 1)\n"},
	{"create_alliance = from", sc::nation, E, sc::province, {0x4079}, ""},
	{"create_alliance = from", sc::nation, E, E, {}, "create_alliance = from effect used in an incorrect scope type nation (f.txt, line 1)\n"},
	{"create_vassal = ENG", sc::province, E, E, {}, "create_vassal effect used in an incorrect scope type province (f.txt, line 1)\n"},
	{"military_access = ABCD\nmilitary_access = AB\nleave_alliance = eng", sc::nation, E, E, {},
		"military_access effect given an invalid tag (f.txt, line 1)\nmilitary_access effect given an invalid tag (f.txt, line 2)\n"
		"leave_alliance effect given an invalid tag (f.txt, line 3)\n"},
	{"military_access = REB end_military_access = \xC4NG", sc::nation, E, E, {49, 17, 97, 5}, ""},
	{"release_vassal = Reb", sc::province, E, sc::rebel, {0x418B}, ""},
	{"release_vassal = REB", sc::province, E, sc::nation, {}, "release_vassal = reb effect used in an incorrect scope type province (f.txt, line 1)\n"},
	{"release_vassal = RANDOM release_vassal = ENG", sc::province, E, E, {0x418C, 390, 3}, ""},
	{"release_vassal = random", sc::nation, sc::rebel, sc::rebel, {0x4080}, ""},
	{"release_vassal = this", sc::province, sc::state, E, {}, "release_vassal = this effect used in an incorrect scope type province (f.txt, line 1)\n"},
	{"release_vassal = random", sc::state, E, E, {}, "release_vassal effect used in an incorrect scope type state (f.txt, line 1)\n"},
	{"change_tag = this", sc::nation, sc::nation, E, {}, "change_tag effect given an invalid tag (f.txt, line 1)\n"},
	{"change_tag = Culture change_tag_no_core_switch = FRA", sc::nation, E, E, {0x402C, 45, 4}, ""},
	{"change_tag_no_core_switch = culture", sc::pop, E, E, {},
		"change_tag_no_core_switch effect used in an incorrect scope type pop (f.txt, line 1)\n"},
	{"masquerade_as_nation = from masquerade_as_nation = THIS", sc::nation, E, E, {441, 440}, ""},
	{"masquerade_as_nation = ENG", sc::nation, E, E, {}, "masquerade_as_nation effect given an invalid parameter nation (f.txt, line 1)\n"},
	{"masquerade_as_nation = this", sc::province, E, E, {}, "masquerade_as_nation effect not used in a nation scope (f.txt, line 1)\n"},
	// cores: a number first, only in a nation; a bad number keeps its node with province 0
	{"add_core = 123", sc::province, E, E, {}, "add_core = int effect used in an incorrect scope type province (f.txt, line 1)\n"},
	{"add_core = 10\nadd_core = -1\nremove_core = 10", sc::nation, E, E, {3, 0, 3, 0, 12, 0},
		"add_core = int effect given an invalid province id (f.txt, line 1)\nadd_core = int effect given an invalid province id (f.txt, line 2)\n"
		"remove_core = int effect given an invalid province id (f.txt, line 3)\n"},
	{"add_core = 007 remove_core = 99999999999", sc::nation, E, E, {3, 107, 12, 0}, ""},
	{"add_core = ENG", sc::nation, E, E, {}, "add_core effect used in an incorrect scope type nation (f.txt, line 1)\n"},
	{"remove_core = ENG", sc::nation, E, E, {378, 3}, ""},
	{"remove_core = Reb", sc::province, E, sc::rebel, {0x4013}, ""},
	{"remove_core = reb", sc::province, E, sc::nation, {}, "remove_core = reb effect used in an incorrect scope type province (f.txt, line 1)\n"},
	{"add_core = this", sc::state, sc::rebel, E, {}, "add_core = this effect used in an incorrect scope type state (f.txt, line 1)\n"},
	{"add_core = XYZ", sc::province, E, E, {}, "add_core effect given an invalid tag (f.txt, line 1)\n"},
	{"change_controller = reb inherit = REB", sc::province, E, sc::rebel, {},
		"change_controller effect given an invalid tag (f.txt, line 1)\ninherit effect used in an incorrect scope type province (f.txt, line 1)\n"},
	{"change_controller = REB inherit = eng", sc::state, E, E, {364, 17}, "inherit effect used in an incorrect scope type state (f.txt, line 1)\n"},
	{"inherit = eng", sc::nation, E, E, {}, "inherit effect given an invalid tag (f.txt, line 1)\n"},
	{"inherit = this", sc::nation, E, E, {}, "inherit = this effect used in an incorrect scope type nation (f.txt, line 1)\n"},
	// secession and annexation: the null fallbacks
	{"secede_province = XYZ", sc::province, E, E, {0x419B}, "", "secede_province effect given an invalid tag 'XYZ' will assume null (f.txt, line 1)\n"},
	{"secede_province = XYZ", sc::state, E, E, {}, "secede_province effect given an invalid tag 'XYZ' (f.txt, line 1)\n"},
	{"secede_province = NULL secede_province = --- secede_province = FRA", sc::province, E, E, {0x419B, 0x419B, 55, 4}, ""},
	{"secede_province = null\nsecede_province = ---", sc::state, E, E, {},
		"secede_province effect given an invalid value 'null' (f.txt, line 1)\nsecede_province effect given an invalid tag '---' (f.txt, line 2)\n"},
	{"secede_province = AB", sc::province, E, E, {}, "secede_province effect given an invalid tag (f.txt, line 1)\n"},
	{"secede_province = reb", sc::state, E, sc::rebel, {0x4166}, ""},
	{"secede_province = from", sc::state, E, sc::state, {}, "secede_province = from effect used in an incorrect scope type state (f.txt, line 1)\n"},
	{"secede_province = ENG", sc::nation, E, E, {}, "secede_province effect used in an incorrect scope type nation (f.txt, line 1)\n"},
	{"annex_to = from", sc::nation, E, sc::rebel, {0x419A},
		"annex_to = from effect used in an incorrect scope type - will assume null rebel (f.txt, line 1)\n"},
	{"annex_to = this", sc::nation, E, E, {}, "annex_to = this effect used in an incorrect scope type empty (f.txt, line 1)\n"},
	{"annex_to = Null annex_to = ENG", sc::province, E, E, {0x419B}, "annex_to effect used in an incorrect scope type province (f.txt, line 1)\n"},
	{"annex_to = null annex_to = nul annex_to = ENG", sc::nation, E, E, {0x419A, 70, 3}, "annex_to effect given an invalid tag (f.txt, line 1)\n"},
	{"annex_to = null", sc::pop, E, E, {}, "annex_to effect used in an incorrect scope type pop (f.txt, line 1)\n"},
	// casus belli: from, this, a province number, a tag; the type copied unchecked
	{"casus_belli = { type = conquest target = 3 months = 12 }", sc::nation, E, E, {192, 10, 12, 103}, ""},
	{"add_casus_belli = { type = conquest target = THIS months = 2 }", sc::nation, sc::pop, E, {204, 10, 2}, ""},
	{"add_casus_belli = { type = conquest target = this months = 2 }", sc::nation, sc::rebel, E, {},
		"add_casus_belli = this effect used in an incorrect scope type nation (f.txt, line 1)\n"},
	{"remove_casus_belli = { type = conquest target = from }", sc::nation, E, sc::state, {},
		"remove_casus_belli = from effect used in an incorrect scope type nation (f.txt, line 1)\n"},
	{"casus_belli = { target = -1 }\ncasus_belli = { target = 10 }", sc::nation, E, E, {},
		"casus_belli effect given an invalid province id (f.txt, line 1)\ncasus_belli effect given an invalid province id (f.txt, line 2)\n"},
	{"casus_belli = { type = conquest }\nadd_casus_belli = { target = ENGL }", sc::nation, E, E, {},
		"casus_belli effect given an invalid tag (f.txt, line 1)\nadd_casus_belli effect given an invalid tag (f.txt, line 2)\n"},
	{"casus_belli = { target = ENG months = 70000 }", sc::nation, E, E, {191, 0, 4464, 3}, ""},
	{"this_remove_casus_belli = { type = nope target = FRA }", sc::nation, E, E, {215, 0, 4}, "Invalid cb type nope (f.txt line 1)\n"},
	{"this_remove_casus_belli = { type = conquest target = FRA }", sc::province, E, E, {},
		"this_remove_casus_belli effect used in an incorrect scope type province (f.txt, line 1)\n"},
	{"add_war_goal = { casus_belli = conquest }", sc::nation, E, sc::province, {},
		"add_war_goal effect used in an incorrect scope type nation (f.txt, line 1)\n"},
	// war: the war form with both goals, the truce and call-allies forms
	{"war = { target = ENG attacker_goal = { casus_belli = conquest state_province_id = 3 } }", sc::nation, E, E,
		{223, 3, 0, 0, 0, 10, 103, 0}, ""},
	{"war = { target = this call_ally = no defender_goal = { casus_belli = conquest country = FRA } attacker_goal = { tag = this } }",
		sc::nation, sc::state, E, {232, 10, 0, 4, 0, 0, 0}, ""},
	{"war = { target = from attacker_goal = { casus_belli = TEST_END_WAR } }", sc::nation, E, sc::province, {418, 12}, ""},
	{"war = { target = this attacker_goal = { casus_belli = test_end_war } }", sc::nation, sc::rebel, E, {},
		"war = this  (used to create a truce) used in an incorrect scope type nation (f.txt, line 1)\n"},
	{"war = { target = from attacker_goal = { casus_belli = test_end_war } }", sc::nation, E, sc::state, {},
		"war = from effect (used to create a truce) used in an incorrect scope type nation (f.txt, line 1)\n"},
	{"war = { attacker_goal = { casus_belli = test_end_war } }", sc::nation, E, E, {},
		"war = effect (used to create a truce) given an invalid tag (f.txt, line 1)\n"},
	{"war = { target = XYZ attacker_goal = { casus_belli = call_allies_cb } }", sc::nation, E, E, {419}, ""},
	{"war = { target = ENG attacker_goal = { casus_belli = call_allies_cb casus_belli = test_end_war } }", sc::nation, E, E, {412, 3, 12}, ""},
	{"war = { call_ally = no }\nwar = { target = ABCD }", sc::nation, E, E, {}, "war = effect given an invalid tag (f.txt, line 2)\n"},
	{"war = { target = from }", sc::nation, E, sc::pop, {}, "war = from effect used in an incorrect scope type nation (f.txt, line 1)\n"},
	{"war = { target = ENG }", sc::province, E, E, {}, "war effect used in an incorrect scope type province (f.txt, line 1)\n"},
	{"end_war = from end_war = ENG", sc::nation, E, sc::nation, {0x406E, 107, 3}, ""},
	{"end_war = 1234", sc::nation, E, E, {}, "end_war effect given an invalid tag (f.txt, line 1)\n"},
	// relations and influence
	{"modify_relation = { who = REB value = 5 }", sc::province, E, sc::rebel, {287, 5}, ""},
	{"modify_relation = { who = REB value = 5 }", sc::province, E, sc::nation, {},
		"relation = reb effect used in an incorrect scope type province (f.txt, line 1)\n"},
	{"relation = { with = ENG relation = -50 } relation = { tag = this }", sc::nation, sc::province, E, {182, 3, 0xFFCE, 184, 0}, ""},
	{"relation = { who = ENG }", sc::state, E, E, {}, "relation effect used in an incorrect scope type state (f.txt, line 1)\n"},
	{"diplomatic_influence = { who = ENG value = 10 }", sc::nation, E, E, {177, 3, 10}, ""},
	{"diplomatic_influence = { who = ENG value = 10 }", sc::province, E, E, {0x11D6, 5, 0, 177, 3, 10}, ""},
	{"diplomatic_influence = { who = from value = 10 }", sc::province, E, sc::nation, {0x11D6, 4, 0, 180, 10}, ""},
	{"diplomatic_influence = { who = reb value = 10 }", sc::province, E, sc::rebel, {},
		"diplomatic_influence effect given an invalid tag (f.txt, line 1)\n"},
	{"diplomatic_influence = { who = this }", sc::province, sc::state, E, {},
		"diplomatic_influence = this effect used in an incorrect scope type province (f.txt, line 1)\n"},
	{"diplomatic_influence = { who = ENG }", sc::state, E, E, {}, "diplomatic_influence effect used in an incorrect scope type state (f.txt, line 1)\n"},
	// political and population blocks
	{"scaled_militancy = { ideology = liberal issue = free_trade factor = 2 }", sc::pop, E, E, {250, 6, 0x0000, 0x4000}, ""},
	{"scaled_militancy = { issue = free_trade factor = 2 value = 5 }", sc::nation, E, E, {288, 11, 0x0000, 0x40A0}, ""},
	{"scaled_consciousness = { unemployment = 3 factor = 2 }", sc::state, E, E, {299, 0x0000, 0x40C0}, ""},
	{"scaled_consciousness = { value = 2 }", sc::nation, E, E, {293, 0x0000, 0x0000}, ""},
	{"scaled_consciousness = { ideology = liberal }", sc::rebel, E, E, {},
		"scaled_consciousness effect used in an incorrect scope type rebel (f.txt, line 1)\n"},
	{"party_loyalty = { ideology = liberal province_id = 3 loyalty_value = 12.7 }", sc::nation, E, E, {263, 103, 6, 12}, ""},
	{"party_loyalty = { ideology = liberal province_id = 3 loyalty_value = -3.9 }", sc::empty, E, E, {263, 103, 6, 0xFFFD}, ""},
	{"party_loyalty = { ideology = liberal loyalty_value = 5 }", sc::nation, E, E, {},
		"party_loyalty effect used in an incorrect scope type nation (f.txt, line 1)\n"},
	{"party_loyalty = { ideology = liberal province_id = 10 loyalty_value = 5 }", sc::province, E, E, {264, 6, 5},
		"party_loyalty given an invalid province id (f.txt, line 1)\n"},
	// a loyalty beyond 32 bits stops at the nearer end
	{"party_loyalty = { loyalty_value = 99999999999 } party_loyalty = { loyalty_value = -99999999999 }", sc::province, E, E,
		{264, 0, 0xFFFF, 264, 0, 0x0000}, ""},
	{"ideology = { value = liberal factor = 0.5 }", sc::pop, E, E, {247, 6, 0x0000, 0x3F00}, ""},
	{"ideology = { value = liberal factor = 0.5 }", sc::nation, E, E, {}, "ideology effect used in an incorrect scope type nation (f.txt, line 1)\n"},
	{"upper_house = { ideology = liberal value = 1 }", sc::nation, E, E, {248, 6, 0x0000, 0x3F80}, ""},
	{"upper_house = { ideology = liberal value = 1 }", sc::province, E, E, {}, "upper_house effect used in an incorrect scope type province (f.txt, line 1)\n"},
	{"move_issue_percentage = { from = free_trade to = free_trade value = 0.1 }", sc::rebel, E, E, {},
		"move_issue_percentage effect used in an incorrect scope type rebel (f.txt, line 1)\n"},
	{"move_issue_percentage = { to = free_trade value = 1 }", sc::province, E, E, {261, 0, 11, 0x0000, 0x3F80}, ""},
	{"dominant_issue = { value = free_trad factor = 1 }", sc::pop, E, E, {257, 0, 0x0000, 0x3F80}, "Invalid issue option free_trad (f.txt line 1)\n"},
	{"dominant_issue = { value = free_trade factor = 1 }", sc::state, E, E, {}, "dominant_issue effect used in an incorrect scope type state (f.txt, line 1)\n"},
};

// Some rows need their layout known. A war node holds the code, the tag if one was named, three
// words for the defender's goal and then three for the attacker's: 223, 3, 0, 0, 0, 10, 103, 0 is
// a war on ENG (3) where only the attacker has a goal, of type 10 on province 103. With "this" as
// target the tag word is gone and the code carries the choice. In a block with a repeated key the
// last one counts: call_allies_cb followed by test_end_war gives the truce code 412.
TEST(EffectNationKeywords, WordsAndReportsOfEachCase) {
	// The derived world is needed here: with REB missing from the tag map, rows that expect 17
	// would get an invalid tag report.
	nations_world w;
	// Number handling in these rows is easy to break. In the scaled blocks unemployment multiplies
	// the factor, so 3 and 2 give 6.0 (0x40C0), and without ideology, issue or unemployment the
	// result is 0.0. A later value replaces an earlier factor. Loyalty is cut toward zero, 12.7 to
	// 12 and -3.9 to -3 (0xFFFD). A relation of -50 is stored as 0xFFCE. A loyalty past the 32-bit
	// range keeps the low half of the limit it stops at, hence 0xFFFF at the top and 0x0000 at the
	// bottom.
	expect_cases(w, cases);
}

// The owner scope that influence opens in a province is stored as a scope of its own, its empty
// limit word dropped like any scope's.
TEST(EffectNationKeywords, InfluenceOwnerScopeIsStored) {
	// No tag REB is used here, but the same world keeps ENG at id 3, as in the rows above.
	nations_world w;
	// Goes through compile_effect instead of compile_members, because the subject is the stored
	// effect and not the raw words. For the same text the table above expects 0x11D6, 5, 0, 177,
	// 3, 10: scope code 470 with 0x1000 added, a size, an empty limit word and the influence node.
	auto const s = compile_effect(w, "diplomatic_influence = { who = ENG value = 10 }", sc::province);
	// Checked first, so that a refused script shows its own report next to the failures that
	// follow from it.
	EXPECT_EQ(s.errors, "");
	// Stops the test if nothing was stored, since the words compared below would then have no
	// meaning.
	ASSERT_TRUE(s.key);
	// The size counts itself and what follows it. Raw it is 5: the size word, the limit word and
	// three words of influence. Without the limit word it is 4, and the 0x1000 on the scope code
	// is gone too, leaving 470. The inner node, 177 for a named tag, then ENG as 3 and the value
	// 10, is unchanged.
	words const node{470, 4, 177, 3, 10};
	// Must come before the comparison and must be fatal: with fewer words than the node, the
	// subtraction from end() would reach before the start, which is undefined. The message prints
	// what was stored.
	ASSERT_GE(s.w.size(), node.size()) << testing::PrintToString(s.w);
	// Only the tail is compared, so the test does not depend on what precedes the scope. The size
	// is cast to a signed type because it is used as an iterator offset.
	EXPECT_EQ(words(s.w.end() - long(node.size()), s.w.end()), node);
}

// ---- every code, once, as its listing gives it ----

struct code_case {
	// Plain code without flag bits, so 410 and not 0x419A for annex_to = null. It is also used as
	// an index into effect::data_sizes, so it has to be a valid code before anything is compared.
	int code;
	// Has to compile without errors into exactly one node, as the size check leaves no room for a
	// second one. Influence in a province therefore cannot stand in a code list: it opens an owner
	// scope and writes six words.
	char const* text;
	// One text may serve several codes through this slot alone: release_vassal = ENG is 122 in a
	// nation and 390 in a province.
	sc main;
	// Matters for rows with "this", where each accepted type has its own code: release = this is
	// 78 for a nation, 79 for a state, 80 for a province and 81 for a pop.
	sc this_slot;
	// Matters for rows with "from" and "reb". The word "reb" needs a rebel here, as in
	// release_vassal = reb, which gives 127 in a nation.
	sc from;
};

// Most keys here take five codes in a row: a tag, "this" as nation or province, "from" as nation
// or province. create_alliance runs from 117 to 121 that way. release adds state and pop for
// "this", which pushes its "from" codes to 82 and 83. release_vassal ends with "reb" and "random",
// and its province set repeats the nation set 268 higher, 122 to 390 up to 128 to 396. The
// masquerade rows leave both slots empty on purpose, since that key accepts "this" and "from"
// without looking at the slot types.
code_case const nations_codes[] = {
	{49, "military_access = ENG", sc::nation, E, E},
	{50, "military_access = this", sc::nation, sc::nation, E},
	{51, "military_access = this", sc::nation, sc::province, E},
	{52, "military_access = from", sc::nation, E, sc::nation},
	{53, "military_access = from", sc::nation, E, sc::province},
	{97, "end_military_access = ENG", sc::nation, E, E},
	{98, "end_military_access = this", sc::nation, sc::nation, E},
	{99, "end_military_access = this", sc::nation, sc::province, E},
	{100, "end_military_access = from", sc::nation, E, sc::nation},
	{101, "end_military_access = from", sc::nation, E, sc::province},
	{117, "create_alliance = ENG", sc::nation, E, E},
	{118, "create_alliance = this", sc::nation, sc::nation, E},
	{119, "create_alliance = this", sc::nation, sc::province, E},
	{120, "create_alliance = from", sc::nation, E, sc::nation},
	{121, "create_alliance = from", sc::nation, E, sc::province},
	{102, "leave_alliance = ENG", sc::nation, E, E},
	{103, "leave_alliance = this", sc::nation, sc::nation, E},
	{104, "leave_alliance = this", sc::nation, sc::province, E},
	{105, "leave_alliance = from", sc::nation, E, sc::nation},
	{106, "leave_alliance = from", sc::nation, E, sc::province},
	{92, "create_vassal = ENG", sc::nation, E, E},
	{93, "create_vassal = this", sc::nation, sc::nation, E},
	{94, "create_vassal = this", sc::nation, sc::province, E},
	{95, "create_vassal = from", sc::nation, E, sc::nation},
	{96, "create_vassal = from", sc::nation, E, sc::province},
	{77, "release = ENG", sc::nation, E, E},
	{78, "release = this", sc::nation, sc::nation, E},
	{79, "release = this", sc::nation, sc::state, E},
	{80, "release = this", sc::nation, sc::province, E},
	{81, "release = this", sc::nation, sc::pop, E},
	{82, "release = from", sc::nation, E, sc::nation},
	{83, "release = from", sc::nation, E, sc::province},
	{122, "release_vassal = ENG", sc::nation, E, E},
	{123, "release_vassal = this", sc::nation, sc::nation, E},
	{124, "release_vassal = this", sc::nation, sc::province, E},
	{125, "release_vassal = from", sc::nation, E, sc::nation},
	{126, "release_vassal = from", sc::nation, E, sc::province},
	{127, "release_vassal = reb", sc::nation, E, sc::rebel},
	{128, "release_vassal = random", sc::nation, E, E},
	{390, "release_vassal = ENG", sc::province, E, E},
	{391, "release_vassal = this", sc::province, sc::nation, E},
	{392, "release_vassal = this", sc::province, sc::province, E},
	{393, "release_vassal = from", sc::province, E, sc::nation},
	{394, "release_vassal = from", sc::province, E, sc::province},
	{395, "release_vassal = reb", sc::province, E, sc::rebel},
	{396, "release_vassal = random", sc::province, E, E},
	{43, "change_tag = ENG", sc::nation, E, E},
	{44, "change_tag = culture", sc::nation, E, E},
	{45, "change_tag_no_core_switch = ENG", sc::nation, E, E},
	{46, "change_tag_no_core_switch = culture", sc::nation, E, E},
	{440, "masquerade_as_nation = this", sc::nation, E, E},
	{441, "masquerade_as_nation = from", sc::nation, E, E},
};
// The order of the scope types is not the same for all keys, so a code cannot be worked out from
// its neighbour. For "this", add_core goes nation, province, state, pop (4 to 7), but
// secede_province goes nation, state, province, pop (56 to 59). For "from", add_core puts the
// province first (8, then 9) and secede_province the nation (60, then 61). Codes 3 and 12 belong
// to the number form, which is only accepted in a nation. secede_province = null writes the same
// code 411 as annex_to = null in a province, so that code stands here just once.
code_case const cores_codes[] = {
	{3, "add_core = 3", sc::nation, E, E},
	{12, "remove_core = 3", sc::nation, E, E},
	{2, "add_core = ENG", sc::province, E, E},
	{4, "add_core = this", sc::province, sc::nation, E},
	{5, "add_core = this", sc::province, sc::province, E},
	{6, "add_core = this", sc::province, sc::state, E},
	{7, "add_core = this", sc::province, sc::pop, E},
	{8, "add_core = from", sc::province, E, sc::province},
	{9, "add_core = from", sc::province, E, sc::nation},
	{10, "add_core = reb", sc::province, E, sc::rebel},
	{330, "add_core = ENG", sc::state, E, E},
	{334, "add_core = this", sc::state, sc::nation, E},
	{335, "add_core = this", sc::state, sc::province, E},
	{336, "add_core = this", sc::state, sc::state, E},
	{337, "add_core = this", sc::state, sc::pop, E},
	{338, "add_core = from", sc::state, E, sc::province},
	{339, "add_core = from", sc::state, E, sc::nation},
	{340, "add_core = reb", sc::state, E, sc::rebel},
	{11, "remove_core = ENG", sc::province, E, E},
	{13, "remove_core = this", sc::province, sc::nation, E},
	{14, "remove_core = this", sc::province, sc::province, E},
	{15, "remove_core = this", sc::province, sc::state, E},
	{16, "remove_core = this", sc::province, sc::pop, E},
	{17, "remove_core = from", sc::province, E, sc::province},
	{18, "remove_core = from", sc::province, E, sc::nation},
	{19, "remove_core = reb", sc::province, E, sc::rebel},
	{331, "remove_core = ENG", sc::state, E, E},
	{343, "remove_core = this", sc::state, sc::nation, E},
	{344, "remove_core = this", sc::state, sc::province, E},
	{345, "remove_core = this", sc::state, sc::state, E},
	{346, "remove_core = this", sc::state, sc::pop, E},
	{347, "remove_core = from", sc::state, E, sc::province},
	{348, "remove_core = from", sc::state, E, sc::nation},
	{349, "remove_core = reb", sc::state, E, sc::rebel},
	{378, "remove_core = ENG", sc::nation, E, E},
	{379, "remove_core = this", sc::nation, sc::nation, E},
	{380, "remove_core = this", sc::nation, sc::province, E},
	{381, "remove_core = this", sc::nation, sc::state, E},
	{382, "remove_core = this", sc::nation, sc::pop, E},
	{383, "remove_core = from", sc::nation, E, sc::province},
	{384, "remove_core = from", sc::nation, E, sc::nation},
	{385, "remove_core = reb", sc::nation, E, sc::rebel},
	{55, "secede_province = ENG", sc::province, E, E},
	{56, "secede_province = this", sc::province, sc::nation, E},
	{57, "secede_province = this", sc::province, sc::state, E},
	{58, "secede_province = this", sc::province, sc::province, E},
	{59, "secede_province = this", sc::province, sc::pop, E},
	{60, "secede_province = from", sc::province, E, sc::nation},
	{61, "secede_province = from", sc::province, E, sc::province},
	{62, "secede_province = reb", sc::province, E, sc::rebel},
	{332, "secede_province = ENG", sc::state, E, E},
	{352, "secede_province = this", sc::state, sc::nation, E},
	{353, "secede_province = this", sc::state, sc::state, E},
	{354, "secede_province = this", sc::state, sc::province, E},
	{355, "secede_province = this", sc::state, sc::pop, E},
	{356, "secede_province = from", sc::state, E, sc::nation},
	{357, "secede_province = from", sc::state, E, sc::province},
	{358, "secede_province = reb", sc::state, E, sc::rebel},
	{63, "inherit = ENG", sc::nation, E, E},
	{64, "inherit = this", sc::nation, sc::nation, E},
	{65, "inherit = this", sc::nation, sc::state, E},
	{66, "inherit = this", sc::nation, sc::province, E},
	{67, "inherit = this", sc::nation, sc::pop, E},
	{68, "inherit = from", sc::nation, E, sc::nation},
	{69, "inherit = from", sc::nation, E, sc::province},
	{70, "annex_to = ENG", sc::nation, E, E},
	{71, "annex_to = this", sc::nation, sc::nation, E},
	{72, "annex_to = this", sc::nation, sc::state, E},
	{73, "annex_to = this", sc::nation, sc::province, E},
	{74, "annex_to = this", sc::nation, sc::pop, E},
	{75, "annex_to = from", sc::nation, E, sc::nation},
	{76, "annex_to = from", sc::nation, E, sc::province},
	{410, "annex_to = null", sc::nation, E, E},
	{411, "annex_to = null", sc::province, E, E},
	{84, "change_controller = ENG", sc::province, E, E},
	{85, "change_controller = this", sc::province, sc::nation, E},
	{86, "change_controller = this", sc::province, sc::province, E},
	{87, "change_controller = from", sc::province, E, sc::nation},
	{88, "change_controller = from", sc::province, E, sc::province},
	{364, "change_controller = ENG", sc::state, E, E},
	{365, "change_controller = this", sc::state, sc::nation, E},
	{366, "change_controller = this", sc::state, sc::province, E},
	{367, "change_controller = from", sc::state, E, sc::nation},
	{368, "change_controller = from", sc::state, E, sc::province},
};
// Four keys with eight forms each fill 191 to 222: a tag, a province number, "this" as nation,
// state, province or pop, and "from" as nation or province. The same form of the next key is
// therefore 8 higher, as 193, 201, 209 and 217 show for "this" as a nation. Forms that grant a
// casus belli write type, months and then the target, and the removing ones have no months. With
// "this" or "from" the code says who is meant, so no target word is written. The last row,
// add_war_goal, needs a nation in the from slot; a province there is refused.
code_case const casus_belli_codes[] = {
	{191, "casus_belli = { type = conquest target = ENG months = 1 }", sc::nation, E, E},
	{192, "casus_belli = { type = conquest target = 3 months = 1 }", sc::nation, E, E},
	{193, "casus_belli = { type = conquest target = this months = 1 }", sc::nation, sc::nation, E},
	{194, "casus_belli = { type = conquest target = this months = 1 }", sc::nation, sc::state, E},
	{195, "casus_belli = { type = conquest target = this months = 1 }", sc::nation, sc::province, E},
	{196, "casus_belli = { type = conquest target = this months = 1 }", sc::nation, sc::pop, E},
	{197, "casus_belli = { type = conquest target = from months = 1 }", sc::nation, E, sc::nation},
	{198, "casus_belli = { type = conquest target = from months = 1 }", sc::nation, E, sc::province},
	{199, "add_casus_belli = { type = conquest target = ENG months = 1 }", sc::nation, E, E},
	{200, "add_casus_belli = { type = conquest target = 3 months = 1 }", sc::nation, E, E},
	{201, "add_casus_belli = { type = conquest target = this months = 1 }", sc::nation, sc::nation, E},
	{202, "add_casus_belli = { type = conquest target = this months = 1 }", sc::nation, sc::state, E},
	{203, "add_casus_belli = { type = conquest target = this months = 1 }", sc::nation, sc::province, E},
	{204, "add_casus_belli = { type = conquest target = this months = 1 }", sc::nation, sc::pop, E},
	{205, "add_casus_belli = { type = conquest target = from months = 1 }", sc::nation, E, sc::nation},
	{206, "add_casus_belli = { type = conquest target = from months = 1 }", sc::nation, E, sc::province},
	{207, "remove_casus_belli = { type = conquest target = ENG }", sc::nation, E, E},
	{208, "remove_casus_belli = { type = conquest target = 3 }", sc::nation, E, E},
	{209, "remove_casus_belli = { type = conquest target = this }", sc::nation, sc::nation, E},
	{210, "remove_casus_belli = { type = conquest target = this }", sc::nation, sc::state, E},
	{211, "remove_casus_belli = { type = conquest target = this }", sc::nation, sc::province, E},
	{212, "remove_casus_belli = { type = conquest target = this }", sc::nation, sc::pop, E},
	{213, "remove_casus_belli = { type = conquest target = from }", sc::nation, E, sc::nation},
	{214, "remove_casus_belli = { type = conquest target = from }", sc::nation, E, sc::province},
	{215, "this_remove_casus_belli = { type = conquest target = ENG }", sc::nation, E, E},
	{216, "this_remove_casus_belli = { type = conquest target = 3 }", sc::nation, E, E},
	{217, "this_remove_casus_belli = { type = conquest target = this }", sc::nation, sc::nation, E},
	{218, "this_remove_casus_belli = { type = conquest target = this }", sc::nation, sc::state, E},
	{219, "this_remove_casus_belli = { type = conquest target = this }", sc::nation, sc::province, E},
	{220, "this_remove_casus_belli = { type = conquest target = this }", sc::nation, sc::pop, E},
	{221, "this_remove_casus_belli = { type = conquest target = from }", sc::nation, E, sc::nation},
	{222, "this_remove_casus_belli = { type = conquest target = from }", sc::nation, E, sc::province},
	{258, "add_war_goal = { casus_belli = conquest }", sc::nation, E, sc::nation},
};
// Several groups here keep a fixed distance. The relation codes for a province lie 100 above those
// for a nation, 182 to 282 up to 186 to 286, but the "reb" pair, 275 and 287, does not follow
// that. A war with call_ally = no lies 7 above the same war without it, 223 to 230 up to 229 to
// 236. The truce codes 412 to 418 have the same order of targets as the wars. Code 419 is chosen
// by the attacker's goal type alone, so its row names no target.
code_case const war_codes[] = {
	{107, "end_war = ENG", sc::nation, E, E},
	{108, "end_war = this", sc::nation, sc::nation, E},
	{109, "end_war = this", sc::nation, sc::province, E},
	{110, "end_war = from", sc::nation, E, sc::nation},
	{111, "end_war = from", sc::nation, E, sc::province},
	{182, "relation = { who = ENG value = 1 }", sc::nation, E, E},
	{183, "relation = { who = this value = 1 }", sc::nation, sc::nation, E},
	{184, "relation = { who = this value = 1 }", sc::nation, sc::province, E},
	{185, "relation = { who = from value = 1 }", sc::nation, E, sc::nation},
	{186, "relation = { who = from value = 1 }", sc::nation, E, sc::province},
	{282, "relation = { who = ENG value = 1 }", sc::province, E, E},
	{283, "relation = { who = this value = 1 }", sc::province, sc::nation, E},
	{284, "relation = { who = this value = 1 }", sc::province, sc::province, E},
	{285, "relation = { who = from value = 1 }", sc::province, E, sc::nation},
	{286, "relation = { who = from value = 1 }", sc::province, E, sc::province},
	{275, "relation = { who = reb value = 1 }", sc::nation, E, sc::rebel},
	{287, "relation = { who = reb value = 1 }", sc::province, E, sc::rebel},
	{177, "diplomatic_influence = { who = ENG value = 1 }", sc::nation, E, E},
	{178, "diplomatic_influence = { who = this value = 1 }", sc::nation, sc::nation, E},
	{179, "diplomatic_influence = { who = this value = 1 }", sc::nation, sc::province, E},
	{180, "diplomatic_influence = { who = from value = 1 }", sc::nation, E, sc::nation},
	{181, "diplomatic_influence = { who = from value = 1 }", sc::nation, E, sc::province},
	{223, "war = { target = ENG }", sc::nation, E, E},
	{224, "war = { target = this }", sc::nation, sc::nation, E},
	{225, "war = { target = this }", sc::nation, sc::state, E},
	{226, "war = { target = this }", sc::nation, sc::province, E},
	{227, "war = { target = this }", sc::nation, sc::pop, E},
	{228, "war = { target = from }", sc::nation, E, sc::nation},
	{229, "war = { target = from }", sc::nation, E, sc::province},
	{230, "war = { target = ENG call_ally = no }", sc::nation, E, E},
	{231, "war = { target = this call_ally = no }", sc::nation, sc::nation, E},
	{232, "war = { target = this call_ally = no }", sc::nation, sc::state, E},
	{233, "war = { target = this call_ally = no }", sc::nation, sc::province, E},
	{234, "war = { target = this call_ally = no }", sc::nation, sc::pop, E},
	{235, "war = { target = from call_ally = no }", sc::nation, E, sc::nation},
	{236, "war = { target = from call_ally = no }", sc::nation, E, sc::province},
	{412, "war = { target = ENG attacker_goal = { casus_belli = test_end_war } }", sc::nation, E, E},
	{413, "war = { target = this attacker_goal = { casus_belli = test_end_war } }", sc::nation, sc::nation, E},
	{414, "war = { target = this attacker_goal = { casus_belli = test_end_war } }", sc::nation, sc::state, E},
	{415, "war = { target = this attacker_goal = { casus_belli = test_end_war } }", sc::nation, sc::province, E},
	{416, "war = { target = this attacker_goal = { casus_belli = test_end_war } }", sc::nation, sc::pop, E},
	{417, "war = { target = from attacker_goal = { casus_belli = test_end_war } }", sc::nation, E, sc::nation},
	{418, "war = { target = from attacker_goal = { casus_belli = test_end_war } }", sc::nation, E, sc::province},
	{419, "war = { attacker_goal = { casus_belli = call_allies_cb } }", sc::nation, E, E},
};
// In the scaled blocks the three sources sit side by side: issue, then ideology, then
// unemployment, such as 249, 250 and 251 for militancy in a pop. Consciousness is 3 higher in each
// scope, so ideology gives 253 there. party_loyalty picks its code by whether a province is given:
// with province_id it is 263 in whatever scope these tests try, here a rebel, and without one it
// takes the province it stands in and gives 264.
code_case const politics_codes[] = {
	{259, "move_issue_percentage = { from = free_trade to = free_trade value = 1 }", sc::nation, E, E},
	{260, "move_issue_percentage = { from = free_trade to = free_trade value = 1 }", sc::state, E, E},
	{261, "move_issue_percentage = { from = free_trade to = free_trade value = 1 }", sc::province, E, E},
	{262, "move_issue_percentage = { from = free_trade to = free_trade value = 1 }", sc::pop, E, E},
	{253, "scaled_consciousness = { ideology = liberal factor = 1 }", sc::pop, E, E},
	{252, "scaled_consciousness = { issue = free_trade factor = 1 }", sc::pop, E, E},
	{254, "scaled_consciousness = { unemployment = 1 factor = 1 }", sc::pop, E, E},
	{292, "scaled_consciousness = { ideology = liberal factor = 1 }", sc::nation, E, E},
	{291, "scaled_consciousness = { issue = free_trade factor = 1 }", sc::nation, E, E},
	{293, "scaled_consciousness = { unemployment = 1 factor = 1 }", sc::nation, E, E},
	{298, "scaled_consciousness = { ideology = liberal factor = 1 }", sc::state, E, E},
	{297, "scaled_consciousness = { issue = free_trade factor = 1 }", sc::state, E, E},
	{299, "scaled_consciousness = { unemployment = 1 factor = 1 }", sc::state, E, E},
	{304, "scaled_consciousness = { ideology = liberal factor = 1 }", sc::province, E, E},
	{303, "scaled_consciousness = { issue = free_trade factor = 1 }", sc::province, E, E},
	{305, "scaled_consciousness = { unemployment = 1 factor = 1 }", sc::province, E, E},
	{250, "scaled_militancy = { ideology = liberal factor = 1 }", sc::pop, E, E},
	{249, "scaled_militancy = { issue = free_trade factor = 1 }", sc::pop, E, E},
	{251, "scaled_militancy = { unemployment = 1 factor = 1 }", sc::pop, E, E},
	{289, "scaled_militancy = { ideology = liberal factor = 1 }", sc::nation, E, E},
	{288, "scaled_militancy = { issue = free_trade factor = 1 }", sc::nation, E, E},
	{290, "scaled_militancy = { unemployment = 1 factor = 1 }", sc::nation, E, E},
	{295, "scaled_militancy = { ideology = liberal factor = 1 }", sc::state, E, E},
	{294, "scaled_militancy = { issue = free_trade factor = 1 }", sc::state, E, E},
	{296, "scaled_militancy = { unemployment = 1 factor = 1 }", sc::state, E, E},
	{301, "scaled_militancy = { ideology = liberal factor = 1 }", sc::province, E, E},
	{300, "scaled_militancy = { issue = free_trade factor = 1 }", sc::province, E, E},
	{302, "scaled_militancy = { unemployment = 1 factor = 1 }", sc::province, E, E},
	{257, "dominant_issue = { value = free_trade factor = 1 }", sc::pop, E, E},
	{281, "dominant_issue = { value = free_trade factor = 1 }", sc::nation, E, E},
	{263, "party_loyalty = { ideology = liberal province_id = 3 loyalty_value = 1 }", sc::rebel, E, E},
	{264, "party_loyalty = { ideology = liberal loyalty_value = 1 }", sc::province, E, E},
	{248, "upper_house = { ideology = liberal value = 1 }", sc::nation, E, E},
	{247, "ideology = { value = liberal factor = 1 }", sc::pop, E, E},
};

// Puts tables of different lengths into one array, so a single loop can check them all. It points
// at the tables and copies nothing, which works because they are constants that live as long as
// the program.
struct code_listing {
	// Appears in the trace and in the count message, where it tells which table a failure belongs
	// to.
	char const* name;
	// First row of a table. The length is lost when the array turns into a pointer, so it has to
	// travel in the next field.
	code_case const* cases;
	// Number of rows and the bound of the loop, taken with std::size so that it follows the table
	// when rows are added.
	size_t size;
	// Written by hand and deliberately not derived from the table. A row that is deleted by
	// accident shrinks the table and its size together, and only this number would notice. Adding
	// a code means raising it too.
	size_t listed; // the number of codes the listing gives
};
// A new table is checked only once it has an entry here. The pointer and the size must name the
// same table, or the loop would run past its end or leave rows out. The five counts add up to 247
// codes.
code_listing const listings[] = {
	{"nations", nations_codes, std::size(nations_codes), 52},
	{"cores", cores_codes, std::size(cores_codes), 84},
	{"casus belli", casus_belli_codes, std::size(casus_belli_codes), 33},
	{"war", war_codes, std::size(war_codes), 44},
	{"politics", politics_codes, std::size(politics_codes), 34},
};

// The one node each case writes: its code, the payload size the code table gives, and 0x4000
// exactly on the payload-less codes except the bare words 419, 440 and 441.
TEST(EffectNationCodes, EveryCodeAsListed) {
	// Shared by all five tables. The rows use ENG and plain numbers for their targets, and "reb"
	// only with a rebel in the from slot.
	nations_world w;
	// The tables are taken in the order of the array, and a failed ASSERT inside leaves the whole
	// test, so later tables would then not be looked at.
	for(auto const& l : listings) {
		// Starts empty for each table, so a repeated code is noticed within one table and not
		// across two.
		std::set<int> seen;
		// Counts up to the stored size because the row pointer does not know where its table ends.
		for(size_t i = 0; i < l.size; ++i) {
			// A reference into the constant table, valid for the whole pass and free of copies.
			auto const& c = l.cases[i];
			// The slots belong in the trace because many rows share a text: add_core = this stands
			// in eight rows that differ in scopes alone. They are cast to int so that they can be
			// streamed, and printed as main/this/from.
			SCOPED_TRACE(testing::Message() << l.name << ": " << c.text << " in " << int(c.main) << "/" << int(c.this_slot) << "/"
											<< int(c.from));
			// Uses compile_members, so the first word is the code of the effect itself and not of
			// a block around it.
			auto const r = compile_members(w, c.text, c.main, c.this_slot, c.from);
			// A row must be accepted without complaint. Some refused values still write a node of
			// the right code and size, such as add_core = 10 with province 0, and without this
			// line they would pass the checks below.
			EXPECT_EQ(r.errors, "");
			// Fatal, since the next check reads the first word and an empty result has none.
			ASSERT_FALSE(r.w.empty());
			// The flag bits are masked off here and checked on their own further down, so a wrong
			// code and a wrong flag give separate failures. The word 0x419A passes for code 410.
			EXPECT_EQ(int(r.w[0] & effect::code_mask), c.code);
			// Looked up by the expected code and not by the one written, so a wrong code from the
			// parser cannot lead to an index out of range or change what is expected.
			auto const size = effect::data_sizes[size_t(c.code)];
			// One word for the code plus its payload. This ties the parser to the size table: a
			// reader that steps over a node by that size would lose its place if the parser wrote
			// more or less. It also rules out a second node after the first.
			EXPECT_EQ(r.w.size(), size_t(1 + size));
			// These three have no payload but are written without the flag, so they need to be
			// named. masquerade_as_nation = this gives plain 440, and not 0x41B8.
			bool const bare = c.code == 419 || c.code == 440 || c.code == 441;
			// Looks at all four top bits, so a stray flag such as the 0x1000 seen on scopes fails
			// as well. None of the listed codes reaches 0x1000, so the code itself never touches
			// these bits. Codes with a payload must have them all clear: military_access = ENG is
			// plain 49.
			EXPECT_EQ(r.w[0] & 0xF000, size == 0 && !bare ? effect::no_payload : 0);
			// insert returns false in second when the code was already there. A row copied and
			// left with its old code is caught here by name, where the count below would only say
			// that something is missing.
			EXPECT_TRUE(seen.insert(c.code).second) << "code " << c.code << " listed twice";
		}
		// Compares distinct codes with the hand-written count. The number of rows would not do,
		// because a table with one code doubled and another dropped still has the right length.
		EXPECT_EQ(seen.size(), l.listed) << l.name;
	}
}

} // namespace
