// The effect code table against lists kept apart from it: the payload sizes of every plain code,
// the code of every keyword and scope key in each main slot kind.
#include <gtest/gtest.h>

#include <array>
#include <sstream>

#include "tests/script/effect/effect_fixture.hpp"

namespace effect_code_table_test {

namespace {

using namespace effect_test;

// The codes of each payload size, as "a–b" ranges and single codes.
struct size_list {
	// Payload words that follow the code word, so a whole effect of this code takes one word more.
	// It is at least 1 in every list here, because the test reads a 0 as "not listed".
	int words;
	// Items are split at commas, and each is one number or two joined by a dash. Adjacent string
	// literals are joined with nothing between them, so a literal that is continued on the next
	// line has to end in a comma, or its last number would run into the first number of the next.
	char const* codes;
	// How many codes the text expands to, written by hand as a checksum: "174-176, 255-256,
	// 259-262, 428" gives 3 + 2 + 4 + 1 = 10. Change it together with the text, or a mistyped
	// range goes unnoticed until the table itself is compared.
	int count;
};
// Codes without a payload are not listed; the test takes whatever is left over as size 0. A code
// that gains, loses or resizes its payload has to be moved here by hand, and the two counts
// involved changed with it.
size_list const size_lists[] = {
	{1,
		"1-3, 11-12, 22-23, 25, 31-33, 36-38, 43, 45, 47-49, 55, 63, 70, 77, 84, 89, 91-92, 97, 102, 107, 112-113, 115-117, 122, "
		"130-134, 140-141, 145-146, 150-154, 157-158, 171-173, 178-181, 183-186, 188, 190, 209-214, 217-222, 238, 240, 242-244, "
		"258, 265-266, 275-276, 278, 280, 283-287, 309, 311, 313, 315, 317, 319, 321, 323, 325, 327-332, 342, 350-351, 359-361, "
		"364, 378, 386-388, 390, 405-408, 413-418, 438-439, 442-443",
		135},
	{2,
		"20-21, 40-42, 54, 90, 114, 129, 142, 144, 147-149, 165, 167-170, 177, 182, 187, 189, 193-198, 201-208, 215-216, 237, "
		"239, 241, 251, 254, 264, 279, 282, 290, 293, 296, 299, 302, 305, 307-308, 310, 312, 314, 316, 318, 320, 322, 324, 326, "
		"341, 369-377, 389, 409, 412, 426",
		78},
	{3, "191-192, 199-200, 245-250, 252-253, 257, 263, 277, 281, 288-289, 291-292, 294-295, 297-298, 300-301, 303-304, 306, 427, 437",
		31},
	{4, "174-176, 255-256, 259-262, 428", 10},
	{5, "429", 1},
	{6, "224-229, 231-236, 430", 13},
	{7, "223, 230, 431", 3},
	{8, "432", 1},
	{9, "433", 1},
	{10, "434", 1},
	{11, "435", 1},
	{12, "436", 1},
};

// Expands the lists into one expected size per code, then compares that array with data_sizes over
// its whole length. The sizes are never taken from the table under test, so a slip in either place
// shows up as a difference.
TEST(EffectCodeTable, PayloadSizesAsListed) {
	// The braces set every entry to 0, which does two jobs: it marks a code as not seen yet for
	// the duplicate check, and it is the expected size of each code that no list mentions.
	std::array<int, effect::plain_code_count> listed{};
	int with_payload = 0;
	for(auto const& l : size_lists) {
		std::stringstream in(l.codes);
		std::string item;
		int count = 0;
		// Splitting at commas leaves a leading space on every item but the first. That does no
		// harm, since the >> into an int skips white space.
		while(std::getline(in, item, ',')) {
			int first = 0;
			int last = 0;
			char dash = 0;
			std::stringstream one(item);
			one >> first;
			// For "11-12" the first read stops at the dash, then dash and last take the rest,
			// giving 11 to 12. For "25" nothing is left, the chained read fails and last falls
			// back to first, so a single code runs through the loop below as a range of one.
			last = (one >> dash >> last) ? last : first;
			// Both ends are included. Each number indexes listed directly, so the lists may only
			// hold codes below plain_code_count.
			for(int c = first; c <= last; ++c) {
				// A size already stored is never 0, so a non-zero entry means an earlier item or
				// list had this code. The check does not stop the test: the later size overwrites
				// the earlier one and the code is counted again.
				EXPECT_EQ(listed[size_t(c)], 0) << "code " << c << " listed twice";
				listed[size_t(c)] = l.words;
				++count;
			}
		}
		// Checked per list so that a failure points at the one with the wrong range, which the
		// total below could not tell.
		EXPECT_EQ(count, l.count) << "list of " << l.words;
		with_payload += count;
	}
	// The lists add up to 276 codes, so 168 left over means 444 plain codes, 0 to 443. A newly
	// added code breaks this line even if it has no payload, which forces a decision about where
	// it belongs.
	EXPECT_EQ(effect::plain_code_count - with_payload, 168); // no payload, 0 among them
	// Runs over every code and not just the listed ones, so a payload given to a code that no list
	// mentions fails as well, against the expected 0.
	for(size_t c = 0; c < effect::plain_code_count; ++c)
		EXPECT_EQ(effect::data_sizes[c], listed[c]) << "code " << c;
}

// One line of effect script and the codes it must compile to. The column is a comma-separated list
// of pairs, a slot kind and then a code name; a kind that is not named must refuse the effect. The
// scope table further down uses the same type with the bare key in the first field, and its test
// adds the " = { }".
struct column_case {
	char const* key_and_value; // compiled in each main slot kind
	char const* column;        // as the keyword table writes it; "any" for every kind
};

// A key appears several times where its value picks the code: prestige_factor by sign, steam and
// telegraph by being a technology or an invention, add_country_modifier by whether a duration is
// given. Options left out of the build_..._in_capital blocks count as no. Different keys may also
// share a code, as set_variable_to_zero does with set_variable, so a row pins down the code and
// not the spelling.
column_case const columns[] = {
	{"remove_random_military_reforms = 1", "nation remove_random_military_reforms"},
	{"remove_random_economic_reforms = 1", "nation remove_random_economic_reforms"},
	{"research_points = 1", "nation research_points"},
	{"leadership = 1", "nation leadership"},
	{"add_tax_relative_income = 1", "nation add_tax_relative_income"},
	{"years_of_research = 1", "nation years_of_research"},
	{"war_exhaustion = 1", "nation war_exhaustion"},
	{"plurality = 1", "nation plurality"},
	{"prestige = 1", "nation prestige"},
	{"badboy = 1", "nation badboy"},
	{"prestige_factor = 1", "nation prestige_factor_positive"},
	{"prestige_factor = -1", "nation prestige_factor_negative"},
	{"treasury = 1", "nation treasury_nation, province treasury_province"},
	{"money = 1", "nation treasury_nation, province treasury_province, pop money_pop"},
	{"literacy = 1", "pop literacy"},
	{"consciousness = 1",
		"pop consciousness_pop, province consciousness_province, state consciousness_state, nation consciousness_nation"},
	{"militancy = 1", "pop militancy_pop, province militancy_province, state militancy_state, nation militancy_nation"},
	{"flashpoint_tension = 1", "state flashpoint_tension_state, province flashpoint_tension_province"},
	{"add_crisis_temperature = 1", "any add_crisis_temperature"},
	{"add_crisis_interest = x", "nation add_crisis_interest"},
	{"nationalize = x", "nation nationalize"},
	{"neutrality = x", "nation neutrality"},
	{"election = x", "nation election"},
	{"assimilate = x", "province assimilate_province, pop assimilate_pop, state assimilate_state"},
	{"civilized = yes", "nation civilized_yes"},
	{"civilized = no", "nation civilized_no"},
	{"is_slave = yes", "state is_slave_state_yes, province is_slave_province_yes, pop is_slave_pop_yes"},
	{"is_slave = no", "state is_slave_state_no, province is_slave_province_no, pop is_slave_pop_no"},
	{"great_wars_enabled = yes", "any great_wars_enabled_yes"},
	{"great_wars_enabled = no", "any great_wars_enabled_no"},
	{"world_wars_enabled = yes", "any world_wars_enabled_yes"},
	{"world_wars_enabled = no", "any world_wars_enabled_no"},
	{"set_country_flag = f", "nation set_country_flag_nation, province set_country_flag_province, pop set_country_flag_pop"},
	{"clr_country_flag = f", "nation clr_country_flag"},
	{"set_global_flag = f", "any set_global_flag"},
	{"clr_global_flag = f", "any clr_global_flag"},
	// province values, buildings, pops
	{"set_province_flag = f", "province set_province_flag"},
	{"clr_province_flag = f", "province clr_province_flag"},
	{"life_rating = 1", "province life_rating_province, state life_rating_state"},
	{"rgo_size = 1", "province rgo_size"},
	{"fort = 1", "province fort_province, state fort_state"},
	{"naval_base = 1", "province naval_base_province, state naval_base_state"},
	{"infrastructure = 1", "province infrastructure_province, state infrastructure_state"},
	{"bank = 1", "province bank_province, state bank_state"},
	{"university = 1", "province university_province, state university_state"},
	{"trade_goods = grain", "province trade_goods"},
	{"change_terrain = hills", "pop change_terrain_pop, province change_terrain_province"},
	{"province_selector = 1", "province add_province_modifier_province"},
	{"province_selector = -1", "province remove_province_modifier_province"},
	{"province_immigrator = 1", "province add_province_modifier_province"},
	{"province_immigrator = -1", "province remove_province_modifier_province"},
	{"reduce_pop = 1", "pop reduce_pop_pop, province reduce_pop_province, state reduce_pop_state, nation reduce_pop_nation"},
	{"move_pop = 1", "pop move_pop"},
	{"capital = 1", "nation capital"},
	// named objects
	{"remove_province_modifier = harbour", "province remove_province_modifier_province, state remove_province_modifier_state"},
	{"remove_country_modifier = harbour", "nation remove_country_modifier"},
	{"remove_accepted_culture = british", "nation remove_accepted_culture"},
	{"ruling_party_ideology = liberal", "nation ruling_party_ideology_name"},
	{"ruling_party_ideology = this", "nation ruling_party_ideology_this"},
	{"ruling_party_ideology = from", "nation ruling_party_ideology_from"},
	{"add_province_modifier = harbour", "province add_province_modifier_province, state add_province_modifier_state"},
	{"add_country_modifier = harbour", "nation add_country_modifier_nation"},
	{"add_province_modifier = { name = harbour duration = 1 }",
		"province add_province_modifier_timed_province, state add_province_modifier_timed_state"},
	{"add_country_modifier = { name = harbour duration = 1 }",
		"nation add_country_modifier_timed_nation, province add_country_modifier_timed_province"},
	{"add_country_modifier = { name = harbour }", "nation add_country_modifier_nation, province add_country_modifier_province"},
	{"add_accepted_culture = union", "nation add_accepted_culture_union"},
	{"add_accepted_culture = this_union", "nation add_accepted_culture_this_union"},
	{"add_accepted_culture = from_union", "nation add_accepted_culture_from_union"},
	{"add_accepted_culture = this", "nation add_accepted_culture_this"},
	{"add_accepted_culture = from", "nation add_accepted_culture_from"},
	{"add_accepted_culture = british", "nation add_accepted_culture_name"},
	{"activate_technology = steam", "nation activate_technology_technology"},
	{"activate_technology = telegraph", "nation activate_technology_invention"},
	{"political_reform = free_trade", "nation political_reform_nation, province political_reform_province"},
	{"social_reform = free_trade", "nation social_reform_nation, province social_reform_province"},
	{"military_reform = no_army", "nation military_reform"},
	{"economic_reform = no_army", "nation economic_reform"},
	{"primary_culture = british", "nation primary_culture_name"},
	{"enable_ideology = liberal", "any enable_ideology"},
	{"nationalvalue = harbour", "nation nationalvalue_nation, province nationalvalue_province"},
	{"tech_school = harbour", "nation tech_school"},
	{"government = monarchy", "nation government_name"},
	{"add_crime = piracy", "province add_crime_name"},
	{"add_crime = none", "any add_crime_none"},
	{"religion = protestant", "nation religion"},
	{"pop_type = farmers", "pop pop_type"},
	// revolts, variables, units, buildings, renaming, leaders
	{"trigger_revolt = { type = jacobin }",
		"nation trigger_revolt_nation, state trigger_revolt_state, province trigger_revolt_province"},
	{"set_variable = { which = v }", "nation set_variable"},
	{"change_variable = { which = v }", "nation change_variable"},
	{"set_variable_to_zero = v", "nation set_variable"},
	{"increment_variable = v", "nation change_variable"},
	{"decrement_variable = v", "nation change_variable"},
	{"sub_unit = { value = 1 }", "any sub_unit_int"},
	{"build_factory_in_capital_state = mill", "nation build_factory_in_capital_state"},
	{"build_railway_in_capital = { in_whole_capital_state = yes limit_to_world_greatest_level = yes }",
		"nation build_railway_in_capital_yes_whole_state_yes_limit"},
	{"build_railway_in_capital = { in_whole_capital_state = yes }", "nation build_railway_in_capital_yes_whole_state_no_limit"},
	{"build_railway_in_capital = { limit_to_world_greatest_level = yes }",
		"nation build_railway_in_capital_no_whole_state_yes_limit"},
	{"build_railway_in_capital = { }", "nation build_railway_in_capital_no_whole_state_no_limit"},
	{"build_fort_in_capital = { in_whole_capital_state = yes limit_to_world_greatest_level = yes }",
		"nation build_fort_in_capital_yes_whole_state_yes_limit"},
	{"build_fort_in_capital = { }", "nation build_fort_in_capital_no_whole_state_no_limit"},
	{"build_bank_in_capital = { in_whole_capital_state = yes }", "nation build_bank_in_capital_yes_whole_state_no_limit"},
	{"build_bank_in_capital = { limit_to_world_greatest_level = yes }", "nation build_bank_in_capital_no_whole_state_yes_limit"},
	{"build_university_in_capital = { in_whole_capital_state = yes limit_to_world_greatest_level = yes }",
		"nation build_university_in_capital_yes_whole_state_yes_limit"},
	{"build_university_in_capital = { }", "nation build_university_in_capital_no_whole_state_no_limit"},
	{"change_province_name = n", "province change_province_name"},
	{"change_region_name = n", "state change_region_name_state, province change_region_name_province"},
	{"enable_canal = 1", "any enable_canal"},
	{"define_general = { name = a }", "nation define_general"},
	{"define_admiral = { name = a }", "nation define_admiral"},
	{"kill_leader = a", "nation kill_leader"},
	{"grain = 1", "nation variable_commodity_name_nation, province variable_commodity_name_province"},
	{"steam = yes", "nation variable_technology_name_yes"},
	{"steam = no", "nation variable_technology_name_no"},
	{"telegraph = yes", "nation variable_invention_name_yes"},
	{"telegraph = no", "nation variable_invention_name_no"},
};

// No row above names empty or rebel, so apart from the "any" rows these two check only that the
// effect is refused.
constexpr sc every_slot[] = {sc::empty, sc::province, sc::state, sc::pop, sc::nation, sc::rebel};

// Compiles each row once per slot kind, and both outcomes are tested: a kind named in the column
// must give exactly that code and its payload, and any other kind must give an error and no words.
TEST(EffectCodeTable, EveryMainSlotCodeAsWritten) {
	// One world serves every compile, while the checks on r.errors need each result to carry only
	// its own messages: the first row is refused in four kinds before nation has to succeed with
	// no error.
	world w;
	for(auto const& c : columns) {
		// Indexed by slot kind, with a negative entry where the column does not name the kind. For
		// "treasury = 1" only the nation and province entries hold a code.
		auto const expected = read_codes(c.column);
		for(auto k : every_slot) {
			auto const r = compile_members(w, c.key_and_value, k, sc::province, sc::province);
			int const want = expected[size_t(k)];
			// A refused effect must leave nothing behind: an error along with a stray code word
			// would fail here too.
			if(want < 0) {
				EXPECT_TRUE(r.w.empty()) << c.key_and_value << " in " << int(k);
				EXPECT_NE(r.errors.find("incorrect scope type"), std::string::npos) << c.key_and_value << " in " << int(k);
				// The checks below read the first word and use want as an index, and neither is
				// possible for a refused effect.
				continue;
			}
			// An ASSERT, since the next lines read r.w[0]. It leaves the whole test, so the rows
			// after a failing one are not run.
			ASSERT_FALSE(r.w.empty()) << c.key_and_value << " in " << int(k) << ": " << r.errors;
			// The first word holds flag bits beside the code, no_payload among them, so they are
			// masked off before comparing.
			EXPECT_EQ(int(r.w[0] & effect::code_mask), want) << c.key_and_value << " in " << int(k);
			// Ties the compiled length to the size table: treasury_nation is code 40, listed above
			// with 2 payload words, so "treasury = 1" in a nation must give 3 words.
			EXPECT_EQ(r.w.size(), size_t(1 + effect::data_sizes[size_t(want)])) << c.key_and_value;
			// These two codes are expected without the no_payload flag, unlike the other codes of
			// size 0.
			bool const bare = want == effect::ruling_party_ideology_this || want == effect::ruling_party_ideology_from;
			// Compared as an exact match, so the flag must be there on a code without payload and
			// must be missing on a code that has one.
			EXPECT_EQ((r.w[0] & effect::no_payload) != 0, effect::data_sizes[size_t(want)] == 0 && !bare) << c.key_and_value;
			// The right code is not enough: a compile that succeeds may not report anything at
			// all.
			EXPECT_EQ(r.errors, "") << c.key_and_value << " in " << int(k);
		}
	}
}

// Scope keys: the code word's code in each main slot kind (random keys carry is_random_scope but on
// the generic scope).
column_case const scope_columns[] = {
	{"if", "any if_scope"},
	{"else_if", "any else_if_scope"},
	{"else", "any else_if_scope"},
	{"hidden_tooltip", "any generic_scope"},
	{"any_neighbor_province", "province x_neighbor_province_scope"},
	{"random_neighbor_province", "province x_neighbor_province_scope"},
	{"any_neighbor_country", "nation x_neighbor_country_scope"},
	{"random_neighbor_country", "nation x_neighbor_country_scope"},
	{"any_country",
		"nation x_decision_country_scope_nation, province x_decision_country_scope, state x_decision_country_scope, pop x_decision_country_scope"},
	{"any_empty_neighbor_province", "province x_empty_neighbor_province_scope"},
	{"random_empty_neighbor_province", "province x_empty_neighbor_province_scope"},
	{"any_greater_power", "any x_greater_power_scope"},
	{"random_greater_power", "any x_greater_power_scope"},
	{"poor_strata", "nation poor_strata_scope_nation, state poor_strata_scope_state, province poor_strata_scope_province"},
	{"middle_strata",
		"nation middle_strata_scope_nation, state middle_strata_scope_state, province middle_strata_scope_province"},
	{"rich_strata", "nation rich_strata_scope_nation, state rich_strata_scope_state, province rich_strata_scope_province"},
	{"any_pop", "nation x_pop_scope_nation, state x_pop_scope_state, province x_pop_scope_province"},
	{"random_pop", "nation x_pop_scope_nation, state x_pop_scope_state, province x_pop_scope_province"},
	{"any_owned", "nation x_owned_scope_nation, state x_owned_scope_state, province generic_scope"},
	{"any_owned_province", "nation x_owned_scope_nation, state x_owned_scope_state, province generic_scope"},
	{"any_prov", "nation x_owned_scope_nation, state x_owned_scope_state, province generic_scope"},
	{"all_core", "nation x_core_scope, province x_core_scope_province"},
	{"any_core", "nation x_core_scope, province x_core_scope_province"},
	{"any_state", "nation x_state_scope"},
	{"random_state", "nation x_state_scope"},
	{"any_substate", "nation x_substate_scope"},
	{"any_defined_country",
		"nation x_event_country_scope_nation, province x_event_country_scope, state x_event_country_scope, pop x_event_country_scope"},
	{"any_existing_country_except_scoped",
		"nation x_decision_country_scope_nation, province x_decision_country_scope, state x_decision_country_scope, pop x_decision_country_scope"},
	{"owner", "state owner_scope_state, province owner_scope_province, nation generic_scope"},
	{"controller", "province controller_scope"},
	{"location", "pop location_scope"},
	{"country", "pop country_scope_pop, state country_scope_state"},
	{"capital_scope", "nation capital_scope, province capital_scope_province"},
	{"this", "nation this_scope_nation, state this_scope_state, province this_scope_province, pop this_scope_pop"},
	{"from", "nation from_scope_nation, state from_scope_state, province from_scope_province, pop from_scope_pop"},
	{"sea_zone", "province sea_zone_scope"},
	{"cultural_union", "nation cultural_union_scope"},
	{"overlord", "nation overlord_scope"},
	{"sphere_owner", "nation sphere_owner_scope"},
	{"flashpoint_tag_scope", "state flashpoint_tag_scope"},
	{"crisis_state_scope", "any crisis_state_scope"},
	{"state_scope", "pop state_scope_pop, province state_scope_province, state generic_scope"},
	{"from_bounce", "any from_bounce_scope"},
	{"this_bounce", "any this_bounce_scope"},
};

// The same two-way check for scope keys, each compiled with an empty body. This isolates the code
// word and its flags, as no inner effect adds words.
TEST(EffectCodeTable, EveryScopeCodeAsWritten) {
	world w;
	for(auto const& c : scope_columns) {
		auto const expected = read_codes(c.column);
		std::string const text = std::string(c.key_and_value) + " = { }";
		// Empty and rebel are not tried here, so an "any" row is checked in these four kinds only.
		for(auto k : {sc::province, sc::state, sc::pop, sc::nation}) {
			auto const r = compile_members(w, text, k, sc::nation, sc::nation);
			int const want = expected[size_t(k)];
			if(want < 0) {
				EXPECT_TRUE(r.w.empty()) << text << " in " << int(k);
				// A longer message than the one for plain effects, so a scope key that was refused
				// as an ordinary effect would not pass.
				EXPECT_NE(r.errors.find("effect scope used in an incorrect scope type"), std::string::npos) << text << " in " << int(k);
				continue;
			}
			// An empty scope still takes three words: the code word, the 2 checked below, and one
			// more whose value is not looked at. Being an ASSERT, it also guards the reads of
			// r.w[0] and r.w[1].
			ASSERT_EQ(r.w.size(), 3u) << text << " in " << int(k) << ": " << r.errors;
			EXPECT_EQ(int(r.w[0] & effect::code_mask), want) << text << " in " << int(k);
			// Expected even though no limit is written in the body. Comparing with the flag
			// itself, and not with 0, requires all of its bits to be set.
			EXPECT_EQ(r.w[0] & effect::scope_has_limit, effect::scope_has_limit) << text;
			// any_pop and random_pop compile to the same code in each kind, so this flag is all
			// that tells them apart in the code word. The key's prefix decides what is expected.
			bool const random = std::string_view(c.key_and_value).starts_with("random_") && want != effect::generic_scope;
			// Checked both ways: a random_ key must carry the flag, and keys such as any_pop or
			// owner must not.
			EXPECT_EQ((r.w[0] & effect::is_random_scope) != 0, random) << text << " in " << int(k);
			// Fits the length checked above: the two words after the code word, this one included,
			// so 3 - 1 = 2.
			EXPECT_EQ(r.w[1], 2) << text;
		}
	}
}

} // namespace

} // namespace effect_code_table_test
