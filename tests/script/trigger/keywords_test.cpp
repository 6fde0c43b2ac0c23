// Condition keywords: the exact words and reports of representative keys in each slot kind.
#include <gtest/gtest.h>

#include "tests/script/script_fixture.hpp"
#include "tests/script/trigger/code_words.hpp"

namespace trigger_keywords_test {

namespace {

using namespace script_test;
using namespace script_test::code_words;

// Each code word by name (code | [no_payload |] comparison), then the payload words.
keyword_case const cases[] = {
	// special conversions
	{"is_canal_enabled = 1", sc::province, sc::empty, sc::empty, {tc::is_canal_enabled | eq, 1}, ""},
	{"is_canal_enabled != 2", sc::empty, sc::empty, sc::empty, {tc::is_canal_enabled | ne, 2}, ""},
	{"is_canal_enabled = 0", sc::nation, sc::empty, sc::empty, {}, "canal index 0 out of range (f.txt, line 1)\n"},
	{"is_canal_enabled = 3", sc::nation, sc::empty, sc::empty, {}, "canal index 3 out of range (f.txt, line 1)\n"},
	{"badboy > 0.8", sc::nation, sc::empty, sc::empty, {tc::badboy_nation | gt, 0x0000, 0x41A0}, ""},
	{"badboy = 0.5", sc::nation, sc::empty, sc::empty, {tc::badboy_nation | ge, 0x0000, 0x4148}, ""},
	{"ruling_party = x", sc::province, sc::empty, sc::empty, {},
		"ruling_party trigger used in an incorrect scope type province (f.txt, line 1)\n"},
	{"\n\nbadboy = 1", sc::state, sc::empty, sc::empty, {},
		"badboy trigger used in an incorrect scope type state(f.txt, line 3)\n"},
	// numbers on strata, movements and counts
	{"middle_strata_everyday_needs = 0.5", sc::province, sc::empty, sc::empty,
		{tc::middle_strata_everyday_needs_province | ge, 0x0000, 0x3F00}, ""},
	{"poor_strata_militancy > 4", sc::nation, sc::empty, sc::empty, {tc::poor_strata_militancy_nation | gt, 0x0000,
		0x4080}, ""},
	{"rich_strata_militancy <> 1", sc::pop, sc::empty, sc::empty, {tc::rich_strata_militancy_pop | ne, 0x0000, 0x3F80},
		""},
	{"agree_with_ruling_party = 0.3", sc::nation, sc::empty, sc::empty, {},
		"agree_with_ruling_party trigger used in an incorrect scope type nation (f.txt, line 1)\n"},
	{"num_of_vassals_no_substates = 70000", sc::nation, sc::empty, sc::empty,
		{tc::num_of_vassals_no_substates_nation | ge, 4464}, ""},
	{"has_recent_imigration = 6", sc::province, sc::empty, sc::empty, {tc::has_recent_imigration_province | le, 6}, ""},
	{"has_recent_imigration > 6", sc::province, sc::empty, sc::empty, {tc::has_recent_imigration_province | gt, 6}, ""},
	// Both spellings read an integer, with yes and no as 1 and 0.
	{"has_recent_immigration = yes", sc::province, sc::empty, sc::empty, {tc::has_recent_imigration_province | le, 1},
		""},
	{"has_recent_immigration = 6", sc::province, sc::empty, sc::empty, {tc::has_recent_imigration_province | le, 6},
		""},
	{"has_recent_immigration < 12", sc::province, sc::empty, sc::empty, {tc::has_recent_imigration_province | lt, 12},
		""},
	{"has_recent_immigration = No", sc::province, sc::empty, sc::empty, {tc::has_recent_imigration_province | le, 0},
		""},
	{"has_recent_imigration = YES", sc::province, sc::empty, sc::empty, {tc::has_recent_imigration_province | le, 1},
		""},
	{"has_recent_imigration = no", sc::province, sc::empty, sc::empty, {tc::has_recent_imigration_province | le, 0},
		""},
	{"has_recent_immigration = 3", sc::state, sc::empty, sc::empty, {},
		"has_recent_imigration trigger used in an incorrect scope type state (f.txt, line 1)\n"},
	// named cultures, religions, ideologies, goods, modifiers, factories, units
	{"country_units_in_state = FROM", sc::state, sc::empty, sc::nation,
		{tc::country_units_in_state_from_nation | no_payload | eq}, ""},
	{"country_units_in_state != this", sc::state, sc::pop, sc::empty,
		{tc::country_units_in_state_this_pop | no_payload | ne}, ""},
	{"country_units_in_state != ENG", sc::state, sc::empty, sc::empty, {tc::country_units_in_state_tag_state | ne, 3},
		""},
	{"country_units_in_state = eng", sc::state, sc::empty, sc::empty, {never_true_placeholder},
		"country_units_in_state trigger supplied with an invalid tag \"eng\" (f.txt, line 1)\n"},
	{"country_units_in_state = ENGL", sc::state, sc::empty, sc::empty, {never_true_placeholder},
		"country_units_in_state trigger supplied with an invalid value \"ENGL\" (f.txt, line 1)\n"},
	{"country_units_in_state = bogus", sc::province, sc::empty, sc::empty, {},
		"country_units_in_state trigger used in an incorrect scope type province (f.txt, line 1)\n"},
	{"country_units_in_state = this", sc::state, sc::empty, sc::empty, {},
		"country_units_in_state = this trigger used in an incorrect scope type state (f.txt, line 1)\n"},
	{"pop_majority_religion = this", sc::province, sc::empty, sc::empty, {},
		"pop_majority_religion = THIS trigger used in an incorrect scope type province (f.txt, line 1)\n"},
	{"pop_majority_religion = this", sc::nation, sc::nation, sc::empty,
		{tc::pop_majority_religion_this_nation | no_payload | eq}, ""},
	{"pop_majority_religion = nothing", sc::pop, sc::empty, sc::empty, {},
		"pop_majority_religion trigger supplied with an invalid religion \"nothing\" (f.txt, line 1)\n"},
	{"ruling_party_ideology = liberal", sc::province, sc::empty, sc::empty, {tc::ruling_party_ideology_province | eq,
		6}, ""},
	{"pop_majority_culture = nothing", sc::nation, sc::empty, sc::empty, {never_true_placeholder},
		"pop_majority_culture trigger supplied with an invalid culture \"nothing\" (f.txt, line 1)\n"},
	{"pop_majority_ideology = nothing", sc::nation, sc::empty, sc::empty, {},
		"pop_majority_ideology trigger supplied with an invalid ideology \"nothing\" (f.txt, line 1)\n"},
	{"has_province_modifier = nothing", sc::nation, sc::empty, sc::empty, {never_true_placeholder},
		"has_province_modifier trigger supplied with an invalid modifier \"nothing\" (f.txt, line 1)\n"},
	{"trade_goods_in_state = grain", sc::province, sc::empty, sc::empty, {tc::trade_goods_in_state_province | eq, 8},
		""},
	{"can_build_factory_in_capital_state = mill", sc::nation, sc::empty, sc::empty,
		{tc::can_build_factory_in_capital_state_nation | eq, 9}, ""},
	{"can_build_factory_in_capital_state = mill", sc::state, sc::empty, sc::empty, {},
		"can_build_factory_in_capital_state trigger used in an incorrect scope type state (f.txt, line 1)\n"},
	// yes/no and the from-nation tests
	{"has_empty_adjacent_province = yes", sc::province, sc::empty, sc::empty,
		{tc::has_empty_adjacent_province_province | no_payload | eq}, ""},
	{"has_empty_adjacent_province != yes", sc::province, sc::empty, sc::empty,
		{tc::has_empty_adjacent_province_province | no_payload | ne}, ""},
	{"has_empty_adjacent_state = no", sc::state, sc::empty, sc::empty,
		{tc::has_empty_adjacent_state_state | no_payload | ne}, ""},
	{"has_national_minority = yes", sc::nation, sc::empty, sc::empty,
		{tc::has_national_minority_nation | no_payload | eq}, ""},
	{"culture_has_union_tag = no", sc::nation, sc::empty, sc::empty,
		{tc::culture_has_union_tag_nation | no_payload | ne}, ""},
	{"someone_can_form_union_tag = FROM", sc::province, sc::empty, sc::nation,
		{tc::someone_can_form_union_tag_from_nation | no_payload | eq}, ""},
	{"someone_can_form_union_tag = yes", sc::nation, sc::empty, sc::empty, {},
		"someone_can_form_union_tag trigger used in an incorrect scope type nation (f.txt, line 1)\n"},
	{"is_releasable_vassal = this", sc::nation, sc::empty, sc::nation,
		{tc::is_releasable_vassal_bool_from_nation | no_payload | ne}, ""},
	{"is_releasable_vassal < no", sc::nation, sc::empty, sc::nation,
		{tc::is_releasable_vassal_bool_from_nation | no_payload | eq}, ""},
	// nations, crises, wars and movements
	{"controlled_by_rebels = yes", sc::province, sc::empty, sc::empty,
		{tc::controlled_by_rebels_province | no_payload | eq}, ""},
	{"controlled_by_rebels != no", sc::province, sc::empty, sc::empty,
		{tc::controlled_by_rebels_province | no_payload | eq}, ""},
	{"involved_in_crisis >= yes", sc::nation, sc::empty, sc::empty, {tc::involved_in_crisis_nation | no_payload | ne},
		""},
	{"is_secondary_power = yes", sc::pop, sc::empty, sc::empty, {tc::is_secondary_power_pop | no_payload | eq}, ""},
	{"great_wars_enabled = no", sc::empty, sc::empty, sc::empty, {tc::great_wars_enabled | no_payload | ne}, ""},
	{"education_spending = 0.25", sc::state, sc::empty, sc::empty, {tc::education_spending_state | ge, 25}, ""},
	{"flashpoint_tension = 50", sc::province, sc::empty, sc::empty, {tc::flashpoint_tension_province | ge, 0x0000,
		0x4248}, ""},
	{"crisis_temperature > 80", sc::pop, sc::empty, sc::empty, {tc::crisis_temperature | gt, 0x0000, 0x42A0}, ""},
	{"total_num_of_ports > 3", sc::nation, sc::empty, sc::empty, {tc::total_num_of_ports_nation | gt, 3}, ""},
	{"political_movement = yes", sc::nation, sc::empty, sc::rebel,
		{tc::political_movement_bool_from_rebel | no_payload | eq}, ""},
	{"political_movement = yes", sc::pop, sc::empty, sc::empty, {tc::political_movement_bool_pop | no_payload | eq},
		""},
	{"political_movement = yes", sc::nation, sc::empty, sc::empty, {},
		"political_movement trigger used in an incorrect scope type nation (f.txt, line 1)\n"},
	{"has_cultural_sphere = yes", sc::nation, sc::province, sc::empty, {},
		"has_cultural_sphere trigger used in an incorrect scope type nation (f.txt, line 1)\n"},
	// relations to another nation
	{"is_sphere_leader_of = ENG", sc::nation, sc::empty, sc::empty, {tc::is_sphere_leader_of_tag_nation | eq, 3}, ""},
	{"is_sphere_leader_of = THIS", sc::nation, sc::state, sc::empty,
		{tc::is_sphere_leader_of_this_state | no_payload | eq}, ""},
	{"is_sphere_leader_of = from", sc::nation, sc::empty, sc::province, {},
		"is_sphere_leader_of = from trigger used in an incorrect scope type nation (f.txt, line 1)\n"},
	{"this_culture_union = this_union", sc::nation, sc::pop, sc::empty,
		{tc::this_culture_union_this_union_pop | no_payload | eq}, ""},
	{"this_culture_union = from", sc::nation, sc::empty, sc::nation,
		{tc::this_culture_union_from_nation | no_payload | eq}, ""},
	{"this_culture_union = abcd", sc::nation, sc::empty, sc::empty, {never_true_placeholder},
		"this_culture_union trigger supplied with an invalid value \"abcd\" (f.txt, line 1)\n"},
	{"this_culture_union = abcd", sc::state, sc::empty, sc::empty, {},
		"this_culture_union trigger used in an incorrect scope type state (f.txt, line 1)\n"},
	{"stronger_army_than = from", sc::nation, sc::empty, sc::province,
		{tc::stronger_army_than_from_province | no_payload | eq}, ""},
	{"units_in_province = 5", sc::province, sc::empty, sc::empty, {tc::units_in_province_province | ge, 5}, ""},
	{"units_in_province = 123", sc::province, sc::empty, sc::empty, {tc::units_in_province_province | ge, 123}, ""},
	{"units_in_province = -5", sc::province, sc::empty, sc::empty, {tc::units_in_province_province | ge, 0},
		"tried to parse  -5 as an unsigned integer on line 1 of file f.txt\n"},
	{"country_units_in_province = FRA", sc::province, sc::empty, sc::empty, {tc::units_in_province_tag_province | eq,
		4}, ""},
	{"country_units_in_province = FRA", sc::state, sc::empty, sc::empty, {},
		"units_in_province trigger used in an incorrect scope type state (f.txt, line 1)\n"},
	{"is_possible_vassal = ENG", sc::state, sc::empty, sc::empty, {},
		"is_possible_vassal trigger used in an incorrect scope type state (f.txt, line 1)\n"},
	{"is_possible_vassal = ENGL", sc::state, sc::empty, sc::empty, {never_true_placeholder},
		"is_possible_vassal trigger supplied with an invalid tag \"ENGL\" (f.txt, line 1)\n"},
	// a named modifier, cb, ideology, issue option or culture
	{"has_country_modifier = harbour", sc::province, sc::empty, sc::empty, {tc::has_country_modifier_province | eq, 7},
		""},
	{"has_country_modifier = nothing", sc::state, sc::empty, sc::empty, {},
		"has_country_modifier trigger supplied with an invalid modifier \"nothing\" (f.txt, line 1)\n"},
	{"constructing_cb_type = conquest", sc::nation, sc::empty, sc::empty, {tc::constructing_cb_type_nation | eq, 10},
		""},
	{"is_ideology_enabled = liberal", sc::province, sc::empty, sc::empty, {tc::is_ideology_enabled | eq, 6}, ""},
	{"pop_majority_issue = free_trade is_claim_crisis = no", sc::pop, sc::empty, sc::empty,
		{tc::pop_majority_issue_pop | eq, 11, tc::is_claim_crisis | no_payload | ne}, ""},
	{"is_accepted_culture = british", sc::province, sc::empty, sc::empty, {},
		"is_accepted_culture (treated as accepted_culture) trigger used in an incorrect scope type province (f.txt, line 1)\n"},
	{"is_accepted_culture = britsh", sc::state, sc::empty, sc::empty,
		{tc::is_accepted_culture_bool_state | no_payload | ne}, ""},
	{"is_accepted_culture = THIS", sc::province, sc::pop, sc::empty,
		{tc::is_accepted_culture_province_this_pop | no_payload | eq}, ""},
	{"is_accepted_culture = yes", sc::nation, sc::empty, sc::empty, {},
		"is_accepted_culture trigger used in an incorrect scope type nation (f.txt, line 1)\n"},
	{"is_primary_culture = british", sc::pop, sc::empty, sc::empty, {tc::is_primary_culture_pop | eq, 2}, ""},
	{"is_primary_culture = this", sc::pop, sc::nation, sc::empty,
		{tc::is_primary_culture_pop_this_nation | no_payload | eq}, ""},
	{"is_primary_culture = yes", sc::state, sc::empty, sc::empty, {tc::is_primary_culture_bool_state | no_payload | eq},
		""},
	// spending, mobilisation, militancy, war exhaustion, states and brigades
	{"military_spending = 0.25", sc::state, sc::empty, sc::empty, {tc::military_spending_state | ge, 25}, ""},
	{"social_spending < 0.125", sc::nation, sc::empty, sc::empty, {tc::social_spending_nation | lt, 12}, ""},
	{"social_spending = 0.057", sc::nation, sc::empty, sc::empty, {tc::social_spending_nation | ge, 5}, ""},
	{"military_spending = 0.53", sc::nation, sc::empty, sc::empty, {tc::military_spending_nation | ge, 52}, ""},
	{"war_exhaustion = 50", sc::nation, sc::empty, sc::empty, {tc::war_exhaustion_nation | ge, 0x0000, 0x3F00}, ""},
	{"mobilisation_size <= 2", sc::nation, sc::empty, sc::empty, {tc::mobilisation_size_nation | le, 0x0000, 0x4000},
		""},
	{"brigades_compare = 1.5", sc::nation, sc::empty, sc::nation, {tc::brigades_compare_nation_from_nation | ge, 0x0000,
		0x3FC0}, ""},
	{"brigades_compare = 1.5", sc::province, sc::nation, sc::nation, {tc::brigades_compare_province_this_nation | ge,
		0x0000, 0x3FC0}, ""},
	{"brigades_compare = 1.5", sc::province, sc::empty, sc::empty, {},
		"brigades_compare trigger used in an incorrect scope type province (f.txt, line 1)\n"},
	{"total_sunk_by_us > 3", sc::state, sc::empty, sc::empty, {tc::always | no_payload | gt}, ""},
	{"num_of_substates = 70000", sc::nation, sc::empty, sc::empty, {tc::num_of_substates_nation | ge, 4464}, ""},
	// yes/no on war losses and the rest
	{"recently_lost_war = yes", sc::pop, sc::empty, sc::empty, {tc::has_recently_lost_war_pop | no_payload | eq}, ""},
	{"recently_lost_war = yes", sc::state, sc::empty, sc::empty, {},
		"has_recently_lost_war trigger used in an incorrect scope type state (f.txt, line 1)\n"},
	{"colonial_nation != no", sc::nation, sc::empty, sc::empty, {tc::colonial_nation_nation | no_payload | eq}, ""},
	{"colonial_nation >= yes", sc::nation, sc::empty, sc::empty, {tc::colonial_nation_nation | no_payload | ne}, ""},
	{"has_culture_core = yes", sc::province, sc::pop, sc::empty, {tc::has_culture_core_bool_this_pop | no_payload | eq},
		""},
	{"social_movement = yes", sc::nation, sc::empty, sc::rebel, {tc::social_movement_bool_from_rebel | no_payload | eq},
		""},
	{"can_build_factory = true", sc::nation, sc::empty, sc::empty, {tc::can_build_factory_nation | no_payload | ne},
		""},
	// culture, religion, tag, this, from or flag name
	{"is_cultural_union = YES", sc::nation, sc::empty, sc::empty, {tc::is_cultural_union_bool_nation | no_payload | eq},
		""},
	{"is_cultural_union = yes", sc::pop, sc::empty, sc::empty, {},
		"is_cultural_union = bool trigger used in an incorrect scope type pop (f.txt, line 1)\n"},
	{"is_cultural_union = This", sc::nation, sc::state, sc::empty,
		{tc::is_cultural_union_nation_this_state | no_payload | eq}, ""},
	{"is_cultural_union = this", sc::nation, sc::empty, sc::rebel,
		{tc::is_cultural_union_this_from_rebel | no_payload | eq}, ""},
	{"is_cultural_union = ENG", sc::province, sc::pop, sc::empty, {tc::is_cultural_union_tag_this_pop | eq, 3}, ""},
	{"is_cultural_union = ENG", sc::province, sc::empty, sc::empty, {},
		"is_cultural_union = tag trigger used in an incorrect scope type province (f.txt, line 1)\n"},
	{"is_cultural_union = from", sc::nation, sc::empty, sc::nation, {never_true_placeholder},
		"is_cultural_union trigger supplied with an invalid tag \"from\" (f.txt, line 1)\n"},
	{"primary_culture = from", sc::nation, sc::empty, sc::province,
		{tc::primary_culture_from_province | no_payload | eq}, ""},
	{"primary_culture = this", sc::nation, sc::empty, sc::empty, {},
		"primary_culture trigger used in an incorrect scope type empty(f.txt, line 1)\n"},
	{"primary_culture = british", sc::pop, sc::empty, sc::empty, {tc::primary_culture_pop | eq, 2}, ""},
	{"has_accepted_culture = nothing", sc::pop, sc::empty, sc::empty, {never_true_placeholder},
		"accepted_culture trigger supplied with an invalid culture \"nothing\" (f.txt, line 1)\n"},
	{"accepted_culture = british", sc::pop, sc::empty, sc::empty, {},
		"accepted_culture trigger used in an incorrect scope type pop (f.txt, line 1)\n"},
	{"has_pop_religion = nothing", sc::nation, sc::empty, sc::empty, {},
		"has_pop_religion trigger supplied with an invalid religion \"nothing\" (f.txt, line 1)\n"},
	{"has_pop_culture = this", sc::state, sc::pop, sc::empty, {tc::has_pop_culture_this_state | no_payload | eq}, ""},
	{"has_pop_culture = this", sc::state, sc::nation, sc::empty, {},
		"has_pop_culture = this trigger used in an incorrect scope type state (f.txt, line 1)\n"},
	{"military_access = from", sc::nation, sc::empty, sc::nation, {tc::military_access_from_nation | no_payload | eq},
		""},
	{"military_access != this", sc::nation, sc::pop, sc::empty, {tc::military_access_this_pop | no_payload | ne}, ""},
	{"military_access = 12", sc::nation, sc::empty, sc::empty, {never_true_placeholder},
		"military_access trigger supplied with an invalid value \"12\" (f.txt, line 1)\n"},
	{"military_access = this", sc::province, sc::nation, sc::empty, {},
		"military_access trigger used in an incorrect scope type province (f.txt, line 1)\n"},
	{"constructing_cb = this", sc::nation, sc::state, sc::empty, {tc::constructing_cb_this_state | no_payload | eq},
		""},
	{"military_access = \xC4NG", sc::nation, sc::empty, sc::empty, {tc::military_access_tag_nation | eq, 5}, ""},
	{"has_global_flag = Project_Bramo", sc::nation, sc::empty, sc::empty, {tc::always | no_payload | eq}, ""},
	{"has_global_flag != project_bramo", sc::nation, sc::empty, sc::empty, {tc::always | no_payload | ne}, ""},
	{"has_global_flag = alpha has_global_flag = beta has_global_flag = alpha", sc::pop, sc::empty, sc::empty,
		{tc::has_global_flag | eq, 1, tc::has_global_flag | eq, 2, tc::has_global_flag | eq, 1}, ""},
	{"has_province_flag = alpha", sc::province, sc::empty, sc::empty, {tc::has_province_flag_province | eq, 1}, ""},
	{"has_province_flag = alpha", sc::state, sc::empty, sc::empty, {},
		"has_province_flag trigger used in an incorrect scope type state (f.txt, line 1)\n"},
};

// Each row gives the script text, the main, THIS and FROM slots, the expected words and the
// expected report. The slots choose the code: `is_primary_culture = yes` compiles to the state
// variant when the main slot is a state and is refused in the nation rows of similar tests. A
// refusal takes one of two forms that must not be mixed up: a wrong slot gives no words at all,
// while many unknown names give never_true_placeholder. A bad number is different again:
// `units_in_province = -5` is reported yet still compiles, with payload 0.
TEST(trigger_keywords, words_and_reports) {
	// One world serves the whole table, so payloads such as 3 for ENG, 2 for british or 6 for
	// liberal depend on the order in which its names were set up. Flag numbers are handed out on
	// first use: alpha, beta, alpha gives 1, 2, 1, so a repeated name keeps its number. A new row
	// that uses another global flag ahead of that one could shift these values.
	world w;
	// Payloads are 16-bit words. Floats take two, low half first: `badboy > 0.8` is scaled by 25
	// to 20.0, bits 0x41A00000, stored as 0x0000, 0x41A0. Integers keep their low 16 bits, so
	// 70000 becomes 70000 - 65536 = 4464. Spending fractions become whole percents by truncation:
	// 0.125 gives 12 and 0.53 gives 52, as its binary value lies just under 0.53. A plain `=`
	// means ge for most numbers, le for has_recent_imigration and eq for names. On yes/no
	// triggers, operators other than `=` count as "not equal", so `>= yes` gives ne and `< no`
	// gives eq.
	expect_cases(w, cases);
}

// Neither call below is told a slot, so the variant of the code that comes out shows which main
// slot the function chose. is_secondary_power also has a pop variant in the table, which makes the
// nation variant here proof that decisions are read against a nation. In the same way the province
// variant of controlled_by_rebels shows that a focus limit is read against a province.
TEST(trigger_keywords, decision_and_focus_contexts_fix_their_slots) {
	world w;
	// The type is local to this test, so the two functions have to take their context as a
	// template argument. Holding nothing but `outer`, it also pins down what they may ask of a
	// context: using a second member in either of them would stop this test from compiling.
	struct file_context {
		// Held by reference, so whatever the compiler registers lands in the world's own context
		// and state, where the checks below read it. The world must outlive this object, which the
		// order of declaration in the test ensures.
		parsers::scenario_building_context& outer;
	} fc{w.ctx};
	// One handler serves both calls, so a single look at its text afterwards covers the decision
	// and the focus.
	parsers::error_handler err("d.txt");
	// The text has a closing brace but no opening one, because these functions read a body whose
	// opening brace has already been consumed. The final brace is what ends the trigger.
	parsers::token_generator g1("is_secondary_power = yes }");
	// The result is a key to the stored trigger, not the words themselves, unlike the result of
	// compile_members in the next test. The words have to be looked up through the state.
	auto const k1 = parsers::make_decision_trigger(g1, err, fc);
	// Reading consumes a generator's tokens, so the second text gets a generator of its own.
	parsers::token_generator g2("controlled_by_rebels = yes }");
	// The choice of keyword matters here: a trigger used in a slot it doesn't support leaves a
	// report and no words, so an unsuitable main slot would show up in the error text as well as
	// in the word compared below.
	auto const k2 = parsers::make_focus_limit(g2, err, fc);
	// This is checked ahead of the words because a report explains a wrong word better than the
	// mismatch does. It doesn't stop the test, so both words are still compared if it fails.
	EXPECT_EQ(err.errors(), "");
	// The lookup takes two steps: the key's value selects an entry in trigger_data_indices, and
	// that entry is the position of the trigger's first word in trigger_data. Using the key's
	// value directly as a position in trigger_data would read some unrelated word. One word is
	// enough to compare, since a yes/no test carries no payload and says so with the no_payload
	// bit.
	EXPECT_EQ(w.state->trigger_data[size_t(w.state->trigger_data_indices[k1.value])],
		tc::is_secondary_power_nation | no_payload | eq);
	// Both lookups happen after both triggers were stored, so the first one also shows that adding
	// the focus limit left the decision's key pointing at the right words.
	EXPECT_EQ(w.state->trigger_data[size_t(w.state->trigger_data_indices[k2.value])],
		tc::controlled_by_rebels_province | no_payload | eq);
	// The cast produces a slot value with no name of its own, which reaches the fallback text. If
	// 7 is ever given to a new slot kind, this line needs a different unused number.
	EXPECT_EQ(trigger::slot_contents_name(trigger::slot_contents(7)), "unknown");
}

// The payload here is a 32-bit number derived from a text key, and that key depends on which texts
// the world already holds. It is therefore worked out at run time instead of being written as a
// constant row in the table, where ruling_party appears only with a slot it refuses.
TEST(trigger_keywords, ruling_party_stores_the_text_key_less_one) {
	world w;
	// Compiling comes before the test touches the text itself, so the compiler has to register
	// "whigs" on its own and can't lean on a key made beforehand.
	auto const r = compile_members(w, "ruling_party = whigs", sc::nation);
	// This relies on adding the same text twice giving back the same key. If each call made a new
	// one, the comparison at the end would fail even with a correct payload.
	auto const key = w.state->add_key_win1252("whigs");
	// A hard stop, because the lines below index words 0 to 2 and would read past the end of a
	// shorter result. The three words are the code and the two halves of the key.
	ASSERT_EQ(r.words.size(), 3u);
	// A plain `=` stays eq here, since the payload names something and is not an amount to reach.
	// The no_payload bit is absent because two words follow.
	EXPECT_EQ(r.words[0], tc::ruling_party_nation | eq);
	// The halves are joined low word first, the same order as for floats. Each is widened to 32
	// bits before the shift so that the high half is handled as unsigned. For example, a key value
	// of 70001 would be stored as 70000, or 0x00011170, giving the words 0x1170 and 0x0001.
	EXPECT_EQ(uint32_t(r.words[1]) | (uint32_t(r.words[2]) << 16), key.value - 1);
}

// A flag name gets its number when it is first registered, so a refused or specially handled test
// that still registered its name would shift the numbers of later flags. The words alone can't
// reveal that, which is why this test looks at the maps and discards the compiled results.
TEST(trigger_keywords, province_flags_are_created_only_after_the_slot_test) {
	// The checks compare total counts, not differences, so they need a fresh world in which no
	// flag has been named yet.
	world w;
	(void)compile_members(w, "has_province_flag = alpha", sc::state);
	// The table shows that a state slot is refused for this trigger. The count proves the order of
	// work inside it: had the name been looked up before the slot was tested, alpha would already
	// have an entry here.
	EXPECT_EQ(w.ctx.map_of_provincial_flags.size(), 0u);
	(void)compile_members(w, "has_global_flag = project_bramo", sc::state);
	// The name project_bramo compiles to the constant `always`, in either letter case, as the
	// table shows. It must get there without touching the flag map, whereas an ordinary name such
	// as alpha is given a number.
	EXPECT_EQ(w.ctx.map_of_global_flags.size(), 0u);
}

} // namespace

} // namespace trigger_keywords_test
