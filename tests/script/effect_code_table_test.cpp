// The effect code table against the tables as written: the payload sizes of every plain code,
// the code of every keyword and scope key in each main slot kind.
#include <gtest/gtest.h>

#include <array>
#include <sstream>

#include "effect_fixture.hpp"

namespace {

using namespace effect_test;

// The payload size lists, copied as written ("a–b" ranges and single codes).
struct size_list {
	// Payload words after the code word, which is not counted.
	int words;
	char const* codes;
	// The number of codes the list should name, kept apart from the text so that a slip in copying
	// a range shows up.
	int count;
};
// Codes with no payload are in no list. The test treats a code missing here as size 0, so a new
// code with a payload has to be added to the list of its size and to that count.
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

// Expands the lists into one size per code, checks them for duplicates and totals, and only then
// compares them with effect::data_sizes. A failure in the first part points at the lists, one in
// the last loop at a difference between lists and table.
TEST(EffectCodeTable, PayloadSizesAsListed) {
	// Zero-filled, which does two jobs: 0 marks a code not yet listed, and it is the expected size
	// of a code that no list names.
	std::array<int, effect::plain_code_count> listed{};
	int with_payload = 0;
	for(auto const& l : size_lists) {
		std::stringstream in(l.codes);
		std::string item;
		int count = 0;
		while(std::getline(in, item, ',')) {
			int first = 0;
			int last = 0;
			char dash = 0;
			std::stringstream one(item);
			one >> first;
			// For 130-134 the dash and the second number are read and last is 134. For a single
			// code such as 122 the read of the dash fails, the condition is false and last becomes
			// first. The blank left after each comma is skipped by the reads.
			last = (one >> dash >> last) ? last : first;
			for(int c = first; c <= last; ++c) {
				// This has to come before the store below, since a repeated code is recognised by
				// its non-zero size. The index is not range-checked, so codes in the lists must
				// stay below plain_code_count.
				EXPECT_EQ(listed[size_t(c)], 0) << "code " << c << " listed twice";
				listed[size_t(c)] = l.words;
				++count;
			}
		}
		EXPECT_EQ(count, l.count) << "list of " << l.words;
		with_payload += count;
	}
	// The list counts add up to 276, and with 168 codes without payload that makes 444, the number
	// at which the scope codes start.
	EXPECT_EQ(effect::plain_code_count - with_payload, 168); // no payload, 0 among them
	// Runs over the unlisted codes too, so a payload size given to one of them by mistake is
	// caught.
	for(size_t c = 0; c < effect::plain_code_count; ++c)
		EXPECT_EQ(effect::data_sizes[c], listed[c]) << "code " << c;
}

struct column_case {
	char const* key_and_value; // compiled in each main slot kind
	char const* column;        // as the keyword table writes it; "any" for every kind
};

// The value is part of a case because it can choose the code as much as the key does.
// prestige_factor gives 148 for 1 and 149 for -1; add_country_modifier in a nation gives 190 for a
// bare name and 189 for a block with a duration. A slot kind that a row does not name must be
// refused.
column_case const columns[] = {
	{"remove_random_military_reforms = 1", "nation 152"},
	{"remove_random_economic_reforms = 1", "nation 153"},
	{"research_points = 1", "nation 36"},
	{"leadership = 1", "nation 91"},
	{"add_tax_relative_income = 1", "nation 142"},
	{"years_of_research = 1", "nation 147"},
	{"war_exhaustion = 1", "nation 41"},
	{"plurality = 1", "nation 114"},
	{"prestige = 1", "nation 42"},
	{"badboy = 1", "nation 54"},
	{"prestige_factor = 1", "nation 148"},
	{"prestige_factor = -1", "nation 149"},
	{"treasury = 1", "nation 40, province 307"},
	{"money = 1", "nation 40, province 307, pop 90"},
	{"literacy = 1", "pop 165"},
	{"consciousness = 1", "pop 169, province 372, state 373, nation 374"},
	{"militancy = 1", "pop 170, province 375, state 376, nation 377"},
	{"flashpoint_tension = 1", "state 167, province 389"},
	{"add_crisis_temperature = 1", "any 168"},
	{"add_crisis_interest = x", "nation 166"},
	{"nationalize = x", "nation 156"},
	{"neutrality = x", "nation 143"},
	{"election = x", "nation 139"},
	{"assimilate = x", "province 163, pop 164, state 333"},
	{"civilized = yes", "nation 135"},
	{"civilized = no", "nation 136"},
	{"is_slave = yes", "state 34, province 362, pop 35"},
	{"is_slave = no", "state 137, province 363, pop 138"},
	{"great_wars_enabled = yes", "any 159"},
	{"great_wars_enabled = no", "any 160"},
	{"world_wars_enabled = yes", "any 161"},
	{"world_wars_enabled = no", "any 162"},
	{"set_country_flag = f", "nation 47, province 278, pop 386"},
	{"clr_country_flag = f", "nation 48"},
	{"set_global_flag = f", "any 131"},
	{"clr_global_flag = f", "any 132"},
	// province values, buildings, pops
	{"set_province_flag = f", "province 442"},
	{"clr_province_flag = f", "province 443"},
	{"life_rating = 1", "province 32, state 351"},
	{"rgo_size = 1", "province 171"},
	{"fort = 1", "province 172, state 360"},
	{"naval_base = 1", "province 173, state 361"},
	{"infrastructure = 1", "province 89, state 359"},
	{"bank = 1", "province 405, state 406"},
	{"university = 1", "province 407, state 408"},
	{"trade_goods = grain", "province 22"},
	{"change_terrain = hills", "pop 438, province 439"},
	{"province_selector = 1", "province 188"},
	{"province_selector = -1", "province 115"},
	{"province_immigrator = 1", "province 188"},
	{"province_immigrator = -1", "province 115"},
	{"reduce_pop = 1", "pop 144, province 369, state 370, nation 371"},
	{"move_pop = 1", "pop 145"},
	{"capital = 1", "nation 1"},
	// named objects
	{"remove_province_modifier = harbour", "province 115, state 350"},
	{"remove_country_modifier = harbour", "nation 116"},
	{"remove_accepted_culture = british", "nation 31"},
	{"ruling_party_ideology = liberal", "nation 113"},
	{"ruling_party_ideology = this", "nation 420"},
	{"ruling_party_ideology = from", "nation 421"},
	{"add_province_modifier = harbour", "province 188, state 342"},
	{"add_country_modifier = harbour", "nation 190"},
	{"add_province_modifier = { name = harbour duration = 1 }", "province 187, state 341"},
	{"add_country_modifier = { name = harbour duration = 1 }", "nation 189, province 279"},
	{"add_country_modifier = { name = harbour }", "nation 190, province 280"},
	{"add_accepted_culture = union", "nation 24"},
	{"add_accepted_culture = this_union", "nation 423"},
	{"add_accepted_culture = from_union", "nation 425"},
	{"add_accepted_culture = this", "nation 422"},
	{"add_accepted_culture = from", "nation 424"},
	{"add_accepted_culture = british", "nation 23"},
	{"activate_technology = steam", "nation 158"},
	{"activate_technology = telegraph", "nation 328"},
	{"political_reform = free_trade", "nation 141, province 388"},
	{"social_reform = free_trade", "nation 140, province 387"},
	{"military_reform = no_army", "nation 150"},
	{"economic_reform = no_army", "nation 151"},
	{"primary_culture = british", "nation 25"},
	{"enable_ideology = liberal", "any 112"},
	{"nationalvalue = harbour", "nation 134, province 133"},
	{"tech_school = harbour", "nation 37"},
	{"government = monarchy", "nation 38"},
	{"add_crime = piracy", "province 154"},
	{"add_crime = none", "any 155"},
	{"religion = protestant", "nation 33"},
	{"pop_type = farmers", "pop 146"},
	// revolts, variables, units, buildings, renaming, leaders
	{"trigger_revolt = { type = jacobin }", "nation 174, state 175, province 176"},
	{"set_variable = { which = v }", "nation 245"},
	{"change_variable = { which = v }", "nation 246"},
	{"set_variable_to_zero = v", "nation 245"},
	{"increment_variable = v", "nation 246"},
	{"decrement_variable = v", "nation 246"},
	{"sub_unit = { value = 1 }", "any 241"},
	{"build_factory_in_capital_state = mill", "nation 157"},
	{"build_railway_in_capital = { in_whole_capital_state = yes limit_to_world_greatest_level = yes }", "nation 267"},
	{"build_railway_in_capital = { in_whole_capital_state = yes }", "nation 268"},
	{"build_railway_in_capital = { limit_to_world_greatest_level = yes }", "nation 269"},
	{"build_railway_in_capital = { }", "nation 270"},
	{"build_fort_in_capital = { in_whole_capital_state = yes limit_to_world_greatest_level = yes }", "nation 271"},
	{"build_fort_in_capital = { }", "nation 274"},
	{"build_bank_in_capital = { in_whole_capital_state = yes }", "nation 398"},
	{"build_bank_in_capital = { limit_to_world_greatest_level = yes }", "nation 399"},
	{"build_university_in_capital = { in_whole_capital_state = yes limit_to_world_greatest_level = yes }", "nation 401"},
	{"build_university_in_capital = { }", "nation 404"},
	{"change_province_name = n", "province 129"},
	{"change_region_name = n", "state 20, province 21"},
	{"enable_canal = 1", "any 130"},
	{"define_general = { name = a }", "nation 255"},
	{"define_admiral = { name = a }", "nation 256"},
	{"kill_leader = a", "nation 409"},
	{"grain = 1", "nation 277, province 306"},
	{"steam = yes", "nation 276"},
	{"steam = no", "nation 265"},
	{"telegraph = yes", "nation 266"},
	{"telegraph = no", "nation 329"},
};

// No row names empty or rebel, so in these two kinds only the rows marked "any" compile; the rest
// must be refused there.
constexpr sc every_slot[] = {sc::empty, sc::province, sc::state, sc::pop, sc::nation, sc::rebel};

// Compiles each row once per slot kind and checks either the refusal or the code, length, payload
// flag and silence of the result.
TEST(EffectCodeTable, EveryMainSlotCodeAsWritten) {
	world w;
	for(auto const& c : columns) {
		// Indexed by slot kind; a negative entry means the key is not allowed in that kind.
		auto const expected = read_column(c.column);
		for(auto k : every_slot) {
			// The this and from slots stay province throughout, so a difference between two
			// results of a row comes from the main slot alone.
			auto const r = compile_members(w, c.key_and_value, k, sc::province, sc::province);
			int const want = expected[size_t(k)];
			// A refusal has to show both signs: nothing written and a report. Words without a
			// report, or a dropped key without one, would each fail here.
			if(want < 0) {
				EXPECT_TRUE(r.w.empty()) << c.key_and_value << " in " << int(k);
				EXPECT_NE(r.errors.find("incorrect scope type"), std::string::npos) << c.key_and_value << " in " << int(k);
				continue;
			}
			// An assert and not an expect, because the first word is read next. It ends the whole
			// test, so later rows are not tried after such a failure.
			ASSERT_FALSE(r.w.empty()) << c.key_and_value << " in " << int(k) << ": " << r.errors;
			// The mask strips the flag bits that share the word with the code.
			EXPECT_EQ(int(r.w[0] & effect::code_mask), want) << c.key_and_value << " in " << int(k);
			// The exact length shows that one effect was written and nothing after it. Prestige in
			// a nation has code 42 with two payload words, so three words are expected.
			EXPECT_EQ(r.w.size(), size_t(1 + effect::data_sizes[size_t(want)])) << c.key_and_value;
			// Codes 420 and 421, the ruling party ideology taken from this or from, have no
			// payload and yet are written without the no_payload flag.
			bool const bare = want == 420 || want == 421;
			// The flag has to agree with the size table: code 159 has no payload and carries it,
			// code 42 has two words and does not. 422 to 425 also have no payload but, unlike the
			// two bare codes, do carry it.
			EXPECT_EQ((r.w[0] & effect::no_payload) != 0, effect::data_sizes[size_t(want)] == 0 && !bare) << c.key_and_value;
			EXPECT_EQ(r.errors, "") << c.key_and_value << " in " << int(k);
		}
	}
}

// Scope keys: the code word's code in each main slot kind (random keys carry 0x2000 but on 444).
column_case const scope_columns[] = {
	{"if", "any 503"},
	{"else_if", "any 504"},
	{"else", "any 504"},
	{"hidden_tooltip", "any 444"},
	{"any_neighbor_province", "province 445"},
	{"random_neighbor_province", "province 445"},
	{"any_neighbor_country", "nation 446"},
	{"random_neighbor_country", "nation 446"},
	{"any_country", "nation 508, province 506, state 506, pop 506"},
	{"any_empty_neighbor_province", "province 449"},
	{"random_empty_neighbor_province", "province 449"},
	{"any_greater_power", "any 450"},
	{"random_greater_power", "any 450"},
	{"poor_strata", "nation 451, state 452, province 453"},
	{"middle_strata", "nation 454, state 455, province 456"},
	{"rich_strata", "nation 457, state 458, province 459"},
	{"any_pop", "nation 460, state 461, province 462"},
	{"random_pop", "nation 460, state 461, province 462"},
	{"any_owned", "nation 463, state 464, province 444"},
	{"any_owned_province", "nation 463, state 464, province 444"},
	{"any_prov", "nation 463, state 464, province 444"},
	{"all_core", "nation 465, province 495"},
	{"any_core", "nation 465, province 495"},
	{"any_state", "nation 466"},
	{"random_state", "nation 466"},
	{"any_substate", "nation 493"},
	{"any_defined_country", "nation 507, province 505, state 505, pop 505"},
	{"any_existing_country_except_scoped", "nation 508, province 506, state 506, pop 506"},
	{"owner", "state 469, province 470, nation 444"},
	{"controller", "province 471"},
	{"location", "pop 472"},
	{"country", "pop 473, state 474"},
	{"capital_scope", "nation 475, province 494"},
	{"this", "nation 476, state 477, province 478, pop 479"},
	{"from", "nation 480, state 481, province 482, pop 483"},
	{"sea_zone", "province 484"},
	{"cultural_union", "nation 485"},
	{"overlord", "nation 486"},
	{"sphere_owner", "nation 487"},
	{"flashpoint_tag_scope", "state 489"},
	{"crisis_state_scope", "any 490"},
	{"state_scope", "pop 491, province 492, state 444"},
	{"from_bounce", "any 509"},
	{"this_bounce", "any 510"},
};

// Does for the scope keys what the test above does for plain keys. An empty block is enough, since
// the code is chosen from the key and the slot kinds before any member is read.
TEST(EffectCodeTable, EveryScopeCodeAsWritten) {
	world w;
	for(auto const& c : scope_columns) {
		auto const expected = read_column(c.column);
		std::string const text = std::string(c.key_and_value) + " = { }";
		// Leaves out empty and rebel, so "any" in the scope table is checked for these four kinds
		// only.
		for(auto k : {sc::province, sc::state, sc::pop, sc::nation}) {
			// With this and from both set to nation, the keys that switch to those slots have a
			// kind to switch to.
			auto const r = compile_members(w, text, k, sc::nation, sc::nation);
			int const want = expected[size_t(k)];
			if(want < 0) {
				EXPECT_TRUE(r.w.empty()) << text << " in " << int(k);
				EXPECT_NE(r.errors.find("effect scope used in an incorrect scope type"), std::string::npos) << text << " in " << int(k);
				continue;
			}
			// The three words are the code, the size and the limit word, which is still there
			// because the scope is not simplified. A key that simplifies itself at once, such as
			// random_owned in a province, would leave no words for an empty block and fail here.
			ASSERT_EQ(r.w.size(), 3u) << text << " in " << int(k) << ": " << r.errors;
			EXPECT_EQ(int(r.w[0] & effect::code_mask), want) << text << " in " << int(k);
			// The limit flag is set even though the block has no limit: it says that the limit
			// word is present, not that it is used.
			EXPECT_EQ(r.w[0] & effect::scope_has_limit, effect::scope_has_limit) << text;
			// Keys with any_ and random_ share a code, as 445 for neighbouring provinces, so this
			// bit is all that tells them apart. Code 444 is the generic scope, which holds its
			// members without choosing among several targets.
			bool const random = std::string_view(c.key_and_value).starts_with("random_") && want != 444;
			EXPECT_EQ((r.w[0] & effect::is_random_scope) != 0, random) << text << " in " << int(k);
			// The size word counts itself and the limit word but not the code word, hence 2 for
			// three words.
			EXPECT_EQ(r.w[1], 2) << text;
		}
	}
}

} // namespace
