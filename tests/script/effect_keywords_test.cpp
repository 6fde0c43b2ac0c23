// Effect keywords: the exact words and reports of representative keys in each slot kind, through
// the real effect block parser.
#include <gtest/gtest.h>

#include "effect_fixture.hpp"

namespace {

using namespace effect_test;

// Compiles short pieces of effect script under chosen scopes and holds the resulting words, errors
// and warnings against a hand-written table. Each row carries the script, its three scope slots
// and the whole expected outcome, and one test walks the rows in order with a single shared world.
// A row may expect both words and errors: a refused effect either vanishes or keeps a zero in its
// node, while its neighbours still compile. Rows are therefore compared in full, and a mismatch in
// one row does not stop the rows after it.
struct keyword_case {
	char const* text;
	// The scope acted on picks the code for one and the same text: grain = 2.5 gives 277 in a
	// nation and 306 in a province, and is an error in a state.
	sc main;
	// Type that the word "this" refers to. With a nation as main scope, primary_culture = this
	// gives 0x401D when the slot holds a pop and an error when it holds a rebel.
	sc this_slot;
	// Type that the word "from" refers to. It also decides "reb": government = reb gives 0x4027
	// with a rebel here and is refused with a nation.
	sc from;
	// Whole output, node after node, each starting with its code word. Numbers are cut to 16 bits,
	// so 70000 becomes 4464 (70000 - 65536) and -1 becomes 0xFFFF. A float takes two words, low
	// half first: 2.5 is 0x40200000, written as 0x0000, 0x4020. A code without payload has 0x4000
	// added, so 0x408B is code 139.
	words expected;
	char const* errors; // exact, with the file "f.txt"
	// Rows fill the fields in declaration order, so the defaulted field has to stay last for them
	// to leave it out. A row without it still checks something: that no warning was raised.
	char const* warnings = "";
};

// Marks a slot that a row does not use. As a main scope it is a real input, though:
// great_wars_enabled, enable_ideology and enable_canal are all expected to compile in it.
constexpr auto E = sc::empty;

// Ids come from the test world: a province number in the script maps to another id (3 to 103, 9 to
// 109), and 12 is refused. Bad values differ by key: capital = 12 keeps its node with province 0,
// while move_pop = -1 writes nothing. Reports may use another name than the script, as railroad is
// reported as infrastructure. Block payloads have a fixed order with 0 for what is absent: a
// revolt with type, culture and ideology gives 174, 31, 2, 0, 6. Names of definitions keep their
// case, so grain is found and Grain is not.
keyword_case const cases[] = {
	// nation and pop values, global switches
	{"research_points = 70000", sc::nation, E, E, {36, 4464}, ""},
	{"research_points = -1", sc::nation, E, E, {36, 0xFFFF}, ""},
	{"prestige_factor = 0", sc::nation, E, E, {148, 0x0000, 0x0000}, ""},
	{"prestige_factor = -0.5", sc::nation, E, E, {149, 0x0000, 0xBF00}, ""},
	{"election = no nationalize = no", sc::nation, E, E, {0x408B, 0x409C}, ""},
	{"world_wars_enabled = true", sc::rebel, E, E, {0x40A2}, ""},
	{"great_wars_enabled = Yes", sc::empty, E, E, {0x409F}, ""},
	{"add_crisis_temperature = 10", sc::pop, E, E, {168, 0x0000, 0x4120}, ""},
	{"money = 2.5", sc::pop, E, E, {90, 0x0000, 0x4020}, ""},
	{"MONEY = 2.5", sc::province, E, E, {307, 0x0000, 0x4020}, ""},
	{"treasury = 1", sc::pop, E, E, {}, "treasury effect used in an incorrect scope type pop (f.txt, line 1)\n"},
	{"militancy = 1", sc::state, E, E, {376, 0x0000, 0x3F80}, ""},
	{"is_slave = yes", sc::province, E, E, {0x416A}, ""},
	{"is_slave = no", sc::pop, E, E, {0x408A}, ""},
	{"is_slave = yes", sc::nation, E, E, {}, "is_slave effect used in an incorrect scope type nation (f.txt, line 1)\n"},
	{"civilized = 1 assimilate = x", sc::nation, E, E, {0x4087},
		"assimilate effect used in an incorrect scope type nation (f.txt, line 1)\n"},
	{"assimilate = x", sc::state, E, E, {0x414D}, ""},
	{"prestige = 1\nliteracy = 1\nbadboy = 1", sc::nation, E, E, {42, 0x0000, 0x3F80, 54, 0x0000, 0x3F80},
		"literacy effect used in an incorrect scope type nation (f.txt, line 2)\n"},
	// flags: created on first use, the same name gives the same id
	{"set_country_flag = a", sc::state, E, E, {}, "set_country_flag effect used in an incorrect scope type state (f.txt, line 1)\n"},
	{"set_news_flag = a clear_news_flag = b clr_country_flag = a", sc::province, E, E, {278, 1},
		"clr_country_flag effect used in an incorrect scope type province (f.txt, line 1)\n"
		"clr_country_flag effect used in an incorrect scope type province (f.txt, line 1)\n"},
	{"remove_country_flag = b set_country_flag = a", sc::pop, E, E, {386, 1},
		"clr_country_flag effect used in an incorrect scope type pop (f.txt, line 1)\n"},
	{"clear_global_flag = g set_global_flag = h clr_global_flag = g", sc::rebel, E, E, {132, 1, 131, 2, 132, 1}, ""},
	// province values, buildings, trade goods, terrain, selectors, pops, capital
	{"railroad = 1", sc::state, E, E, {359, 1}, ""},
	{"railroad = 1", sc::pop, E, E, {}, "infrastructure effect used in an incorrect scope type pop (f.txt, line 1)\n"},
	{"fort = 70000 life_rating = 3", sc::province, E, E, {172, 4464, 32, 3}, ""},
	{"set_province_flag = p clr_province_flag = p", sc::province, E, E, {442, 1, 443, 1}, ""},
	{"immigrator = 2", sc::province, E, E, {}, "province_immigrator effect with invalid value 2 (f.txt, line 1)\n"},
	{"immigrator_selector = -1", sc::province, E, E, {115, 41}, ""},
	{"province_selector = 1", sc::province, E, E, {188, 40}, ""},
	{"province_selector = 0", sc::province, E, E, {}, "province_selector effect with invalid value 0 (f.txt, line 1)\n"},
	{"province_selector = 0", sc::state, E, E, {}, "province_selector effect used in an incorrect scope type state (f.txt, line 1)\n"},
	{"change_terrain = marsh", sc::nation, E, E, {}, "chenge_terrain effect supplied with an invalid terrain \"marsh\" (f.txt, line 1)\n"},
	{"change_terrain = hills", sc::pop, E, E, {438, 29}, ""},
	{"change_terrain = hills", sc::state, E, E, {}, "chenge_terrain effect used in an incorrect scope type state (f.txt, line 1)\n"},
	{"trade_goods = Grain", sc::nation, E, E, {}, "trade_goods effect supplied with invalid commodity name Grain (f.txt, line 1)\n"},
	{"trade_goods = grain", sc::province, E, E, {22, 8}, ""},
	{"reduce_pop = -0.25", sc::province, E, E, {369, 0x0000, 0x0000}, "", "reduce_pop effect with a negative value (f.txt, line 1)\n"},
	{"reduce_pop = 0.25", sc::nation, E, E, {371, 0x0000, 0x3E80}, ""},
	{"reduce_pop = -1", sc::rebel, E, E, {}, "reduce_pop effect used in an incorrect scope type rebel (f.txt, line 1)\n",
		"reduce_pop effect with a negative value (f.txt, line 1)\n"},
	{"move_pop = -1 move_pop = 10", sc::pop, E, E, {},
		"move_pop effect given an invalid province id (f.txt, line 1)\nmove_pop effect given an invalid province id (f.txt, line 1)\n"},
	{"move_pop = 9", sc::pop, E, E, {145, 109}, ""},
	{"move_pop = 9", sc::nation, E, E, {}, "move_pop effect used in an incorrect scope type nation (f.txt, line 1)\n"},
	{"capital = 12", sc::nation, E, E, {1, 0}, "capital effect given an invalid province id (f.txt, line 1)\n"},
	{"capital = 3", sc::nation, E, E, {1, 103}, ""},
	{"capital = 12", sc::province, E, E, {}, "capital effect used in an incorrect scope type province (f.txt, line 1)\n"},
	// objects named by the value
	{"ruling_party_ideology = THIS ruling_party_ideology = from", sc::nation, E, E, {0x01A4, 0x01A5}, ""},
	{"ruling_party_ideology = this", sc::province, E, E, {},
		"ruling_party_ideology effect used in an incorrect scope type province (f.txt, line 1)\n"},
	{"ruling_party_ideology = liberal", sc::nation, E, E, {113, 6}, ""},
	{"ruling_party_ideology = TH\xC9S", sc::nation, E, E, {},
		"ruling_party_ideology effect supplied with invalid ideology name TH\xC9S (f.txt, line 1)\n"},
	{"ruling_party_ideology = nope", sc::nation, E, E, {},
		"ruling_party_ideology effect supplied with invalid ideology name nope (f.txt, line 1)\n"},
	{"add_accepted_culture = Union add_accepted_culture = from_union add_accepted_culture = this", sc::nation, E, E,
		{0x4018, 0x41A9, 0x41A6}, ""},
	{"add_accepted_culture = british", sc::nation, E, E, {23, 2}, ""},
	{"primary_culture = this", sc::nation, sc::pop, E, {0x401D}, ""},
	{"primary_culture = this", sc::nation, sc::rebel, E, {},
		"primary_culture = this effect used in an incorrect scope type nation (f.txt, line 1)\n"},
	{"primary_culture = FROM", sc::nation, E, sc::nation, {0x401E}, ""},
	{"primary_culture = britsh", sc::nation, E, E, {}, "primary_culture effect supplied with invalid culture name britsh (f.txt, line 1)\n"},
	{"government = reb", sc::nation, E, sc::nation, {}, "government = reb effect used in an incorrect scope type nation (f.txt, line 1)\n"},
	{"government = reb government = monarchy", sc::nation, E, sc::rebel, {0x4027, 38, 25}, ""},
	{"add_crime = none", sc::nation, E, E, {0x409B}, ""},
	{"add_crime = piracy", sc::province, E, E, {154, 26}, ""},
	{"add_crime = piracy", sc::nation, E, E, {}, "add_crime effect used in an incorrect scope type nation (f.txt, line 1)\n"},
	{"add_crime = theft", sc::nation, E, E, {}, "add_crime effect supplied with invalid modifier name theft (f.txt, line 1)\n"},
	{"activate_technology = nothing", sc::state, E, E, {},
		"activate_technology effect supplied with invalid technology/invention name nothing (f.txt, line 1)\n"},
	{"activate_technology = telegraph", sc::state, E, E, {},
		"activate_technology effect used in an incorrect scope type state (f.txt, line 1)\n"},
	{"activate_technology = shared activate_technology = telegraph", sc::nation, E, E, {158, 21, 328, 23}, ""},
	{"political_reform = free_trade social_reform = free_trade", sc::nation, E, E, {141, 11, 140, 11}, ""},
	{"political_reform = free_trade", sc::province, E, E, {388, 11}, ""},
	{"military_reform = no_army", sc::nation, E, E, {150, 24}, ""},
	{"economic_reform = nope", sc::province, E, E, {},
		"economic_reform effect supplied with invalid issue option name nope (f.txt, line 1)\n"},
	{"enable_ideology = liberal", sc::empty, E, E, {112, 6}, ""},
	{"remove_country_modifier = Harbour", sc::nation, E, E, {},
		"remove_country_modifier effect supplied with invalid modifier name Harbour (f.txt, line 1)\n"},
	{"remove_province_modifier = harbour", sc::state, E, E, {350, 7}, ""},
	{"remove_province_modifier = nope", sc::nation, E, E, {},
		"remove_province_modifier effect used in an incorrect scope type nation (f.txt, line 1)\n"},
	{"add_country_modifier = harbour", sc::province, E, E, {},
		"add_country_modifier effect used in an incorrect scope type province (f.txt, line 1)\n"},
	{"add_country_modifier = { name = harbour }", sc::province, E, E, {280, 7}, ""},
	{"add_province_modifier = { name = harbour duration = 30 }", sc::state, E, E, {341, 7, 30}, ""},
	{"add_province_modifier = { name = harbour duration = -1 } add_province_modifier = harbour", sc::state, E, E, {342, 7, 342, 7}, ""},
	{"add_province_modifier = { name = nope duration = 10 }", sc::province, E, E, {187, 0, 10}, "Invalid modifier nope (f.txt line 1)\n"},
	{"add_country_modifier = { name = harbour duration = 70000 }", sc::nation, E, E, {189, 7, 4464}, ""},
	{"add_country_modifier = { name = harbour duration = 65536 }", sc::nation, E, E, {189, 7, 0}, ""},
	{"add_country_modifier = { name = harbour }", sc::state, E, E, {},
		"add_country_modifier effect used in an incorrect scope type state (f.txt, line 1)\n"},
	{"pop_type = farmers nationalvalue = harbour", sc::pop, E, E, {146, 27},
		"nationalvalue effect used in an incorrect scope type pop (f.txt, line 1)\n"},
	{"pop_type = farmhand", sc::nation, E, E, {}, "pop_type effect supplied with invalid pop type farmhand (f.txt, line 1)\n"},
	{"tech_school = harbour religion = protestant", sc::nation, E, E, {37, 7, 33, 5}, ""},
	// revolts, variables, units, capital buildings
	{"trigger_revolt = { culture = british }", sc::pop, E, E, {}, "trigger_revolt must have a valid rebel type (f.txt, line 1)\n"},
	{"trigger_revolt = { type = jacobin }", sc::pop, E, E, {}, "trigger_revolt effect used in an incorrect scope type pop (f.txt, line 1)\n"},
	{"trigger_revolt = { type = jacobin culture = british ideology = liberal }", sc::nation, E, E, {174, 31, 2, 0, 6}, ""},
	{"trigger_revolt = { type = jacobin religion = none }", sc::province, E, E, {176, 31, 0, 0, 0}, "Invalid religion none (f.txt line 1)\n"},
	{"sub_unit = { type = infantry value = 7 }", sc::state, E, E, {241, 30, 107}, ""},
	{"sub_unit = { type = infantry value = This }", sc::nation, sc::province, E, {242, 30}, ""},
	{"sub_unit = { value = from }", sc::nation, E, sc::province, {243, 0}, ""},
	{"sub_unit = { type = infantry value = current }", sc::nation, E, E, {},
		"sub_unit effect used in an incorrect scope type nation (f.txt, line 1)\n"},
	{"sub_unit = { type = infantry value = -1 }", sc::province, E, E, {}, "sub_unit effect given an invalid province id (f.txt, line 1)\n"},
	{"build_fort_in_capital = { in_whole_capital_state = yes } build_fort_in_capital = { }", sc::nation, E, E, {0x4110, 0x4112}, ""},
	{"build_bank_in_capital = { limit_to_world_greatest_level = yes in_whole_capital_state = yes }", sc::nation, E, E, {0x418D}, ""},
	{"build_railway_in_capital = { limit_to_world_greatest_level = yes }", sc::nation, E, E, {0x410D}, ""},
	{"build_university_in_capital = { }", sc::province, E, E, {},
		"build_university_in_capital effect used in an incorrect scope type province (f.txt, line 1)\n"},
	{"build_factory_in_capital_state = mil", sc::pop, E, E, {},
		"build_factory_in_capital_state effect supplied with invalid factory name mil (f.txt, line 1)\n"},
	{"build_factory_in_capital_state = mill", sc::nation, E, E, {157, 9}, ""},
	{"build_factory_in_capital_state = mill", sc::pop, E, E, {},
		"build_factory_in_capital_state effect used in an incorrect scope type pop (f.txt, line 1)\n"},
	// renaming, canals, leaders
	{"change_region_name = Foo", sc::nation, E, E, {}, "change_region_name effect used in an incorrect scope type nation (f.txt, line 1)\n"},
	{"enable_canal = 0 enable_canal = 3", sc::nation, E, E, {},
		"canal index 0 out of range (f.txt, line 1)\ncanal index 3 out of range (f.txt, line 1)\n"},
	{"enable_canal = 2", sc::empty, E, E, {130, 2}, ""},
	{"define_general = { name = Nelson }", sc::province, E, E, {}, "define_general effect used in an incorrect scope type (f.txt, line 1)\n"},
	{"define_admiral = { personality = bold background = veteran }", sc::nation, E, E, {256, 0xFFFF, 0xFFFF, 32, 33}, ""},
	{"define_admiral = { personality = rash }", sc::nation, E, E, {256, 0xFFFF, 0xFFFF, 0, 0}, "Invalid leader trait rash (f.txt line 1)\n"},
	// keys named by a definition
	{"grain = 2.5", sc::nation, E, E, {277, 8, 0x0000, 0x4020}, ""},
	{"grain = 2.5", sc::province, E, E, {306, 8, 0x0000, 0x4020}, ""},
	{"grain = 2.5", sc::state, E, E, {}, "variable commodity name effect used in an incorrect scope type (f.txt, line 1)\n"},
	{"steam = Yes steam = 1 steam = no steam = 0 steam = true", sc::nation, E, E, {276, 20, 276, 20, 265, 20, 265, 20, 265, 20}, ""},
	{"shared = yes", sc::nation, E, E, {276, 21}, ""},
	{"telegraph = yes", sc::province, E, E, {}, "variable invention name effect used in an incorrect scope type (f.txt, line 1)\n"},
	{"telegraph = no", sc::nation, E, E, {329, 23}, ""},
	{"nothing = 5", sc::nation, E, E, {}, "unknown effect nothing encountered (f.txt, line 1)\n"},
	{"war = 5", sc::nation, E, E, {}, "unknown effect war encountered (f.txt, line 1)\n"},
};

// All rows run inside this one test, so a failure is told apart by its trace and not by a test
// name. Nothing here stops early, which lets a single run show each row that a parser change has
// moved.
TEST(EffectKeywords, WordsAndReportsOfEachCase) {
	// Built once, outside the loop, and handed to each compile in turn. Rows that create flags are
	// written with their ids in mind: g and h get 1 and 2, and the second use of g gives 1 again.
	world w;
	for(auto const& c : cases) {
		// Set before the compile, so the text is attached to any failure up to the end of this
		// pass. The slots are not part of it: grain = 2.5 stands in three rows, which only the
		// expected values tell apart.
		SCOPED_TRACE(c.text);
		// The slots go in as main, this, from. They share one type, so the compiler would accept
		// them in a wrong order.
		auto const r = compile_members(w, c.text, c.main, c.this_slot, c.from);
		// Compares length and order as well as content. An empty list is a real expectation: the
		// refused effect must leave no word behind, not even its code.
		EXPECT_EQ(r.w, c.expected);
		// The full text is compared, so a second report, a changed line number or a missing
		// newline fails the row.
		EXPECT_EQ(r.errors, c.errors);
		// Kept apart from errors because a warning does not refuse the effect: reduce_pop = -0.25
		// in a province still writes code 369, with the amount raised to 0.0. In a rebel scope
		// reduce_pop = -1 yields both kinds, which shows that the sign is looked at even when the
		// scope is refused.
		EXPECT_EQ(r.warnings, c.warnings);
	}
}

} // namespace
