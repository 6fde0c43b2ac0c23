// Every main-slot code of the plain keyword rows, against the slot-kind column of the keyword
// tables as written there ("nation 489, state 490, ..."; "any 486" for every kind).
#include <gtest/gtest.h>

#include <sstream>

#include "script/trigger_codes.hpp"
#include "script_fixture.hpp"

namespace {

using namespace script_test;

// The value is part of the case, since it can pick the code: "units_in_province = 3" gives 169 in
// a province while "units_in_province = ENG" gives 638. One key may therefore fill several rows,
// each with its own column.
struct column_case {
	char const* key_and_value; // compiled in each main slot kind
	// A kind left out of the column is a claim too: "nation 242, pop 243" also says that the
	// condition must be refused in a province and in a state.
	char const* column;        // as the keyword table writes it
};

// To add a row, write each kind as nation, state, province, pop or any, then its number, with a
// single comma between pairs; their order does not matter. The number is the bare code, without
// comparison or flag bits, because it also serves as an index into trigger::data_sizes.
column_case const columns[] = {
	// numbers on strata, movements and counts
	{"rich_strata_life_needs = 1", "nation 489, state 490, province 491, pop 492"},
	{"rich_strata_everyday_needs = 1", "nation 493, state 494, province 495, pop 496"},
	{"rich_strata_luxury_needs = 1", "nation 497, state 498, province 499, pop 500"},
	{"middle_strata_life_needs = 1", "nation 501, state 502, province 503, pop 504"},
	{"middle_strata_everyday_needs = 1", "nation 505, state 506, province 507, pop 508"},
	{"middle_strata_luxury_needs = 1", "nation 509, state 510, province 511, pop 512"},
	{"poor_strata_life_needs = 1", "nation 513, state 514, province 515, pop 516"},
	{"poor_strata_everyday_needs = 1", "nation 517, state 518, province 519, pop 520"},
	{"poor_strata_luxury_needs = 1", "nation 521, state 522, province 523, pop 524"},
	{"poor_strata_militancy = 1", "nation 352, state 353, province 354, pop 355"},
	{"middle_strata_militancy = 1", "nation 356, state 357, province 358, pop 359"},
	{"rich_strata_militancy = 1", "nation 360, state 361, province 362, pop 363"},
	{"average_consciousness = 1", "nation 236, state 237, province 238"},
	{"recruited_percentage = 1", "nation 242, pop 243"},
	{"political_reform_want = 1", "nation 190, pop 191"},
	{"agree_with_ruling_party = 1", "pop 297"},
	{"social_movement_strength = 1", "nation 429"},
	{"political_movement_strength = 1", "nation 430"},
	{"national_provinces_occupied = 1", "nation 328"},
	{"constructing_cb_progress = 1", "nation 394"},
	{"civilization_progress = 1", "nation 395"},
	{"rebel_power_fraction = 1", "nation 241"},
	{"num_of_vassals_no_substates = 1", "nation 384"},
	{"total_amount_of_divisions = 1", "nation 182"},
	{"total_amount_of_ships = 1", "nation 194"},
	{"province_control_days = 1", "province 424"},
	{"has_recent_imigration = 1", "province 423"},
	{"has_recent_immigration = 1", "province 423"},
	// named values
	{"ruling_party_ideology = liberal", "nation 187, pop 186, province 703"},
	{"pop_majority_religion = protestant", "nation 338, state 339, province 340"},
	{"pop_majority_culture = british", "nation 341, state 342, province 343"},
	{"pop_majority_ideology = liberal", "nation 348, state 349, province 350, pop 351"},
	{"has_province_modifier = harbour", "province 159"},
	{"trade_goods_in_state = grain", "state 479, province 480"},
	{"can_build_factory_in_capital_state = mill", "nation 431"},
	{"country_units_in_state = ENG", "state 684"},
	// yes/no
	{"has_empty_adjacent_province = yes", "province 272"},
	{"has_empty_adjacent_state = yes", "province 9, state 10"},
	{"crime_higher_than_education = yes", "nation 293, state 294, province 295, pop 296"},
	{"constructing_cb_discovered = yes", "nation 393"},
	{"has_national_minority = yes", "nation 25, state 24, province 23"},
	{"culture_has_union_tag = yes", "nation 366, pop 365"},
	// nations, crises, wars and movements
	{"revolt_percentage = 1", "nation 102"},
	{"social_reform_want = 1", "nation 192, pop 193"},
	{"flashpoint_tension = 1", "state 482, province 691"},
	{"crisis_temperature = 1", "any 486"},
	{"education_spending = 1", "nation 478, state 477, province 476, pop 475"},
	{"total_num_of_ports = 1", "nation 307"},
	{"is_liberation_crisis = yes", "any 484"},
	{"world_wars_enabled = yes", "any 435"},
	{"great_wars_enabled = yes", "any 410"},
	{"controlled_by_rebels = yes", "province 247"},
	{"rich_tax_above_poor = yes", "nation 364"},
	{"has_unclaimed_cores = yes", "nation 73"},
	{"can_create_vassals = yes", "nation 275"},
	{"is_secondary_power = yes", "nation 70, pop 69"},
	{"involved_in_crisis = yes", "nation 488, pop 487"},
	{"political_movement = yes", "pop 433"},
	// relations and named definitions
	{"is_sphere_leader_of = ENG", "nation 413"},
	{"this_culture_union = ENG", "nation 367"},
	{"stronger_army_than = ENG", "nation 674"},
	{"is_possible_vassal = ENG", "nation 276"},
	{"units_in_province = 3", "province 169"},
	{"units_in_province = ENG", "province 638"},
	{"has_country_modifier = harbour", "nation 158, province 607"},
	{"constructing_cb_type = conquest", "nation 396"},
	{"is_ideology_enabled = liberal", "any 189"},
	{"pop_majority_issue = free_trade", "nation 344, state 345, province 346, pop 347"},
	{"is_accepted_culture = british", "nation 31"},
	{"is_accepted_culture = yes", "state 221, province 220, pop 219"},
	{"is_primary_culture = british", "nation 30, pop 32"},
	{"is_primary_culture = yes", "state 202, province 201, pop 200"},
	// spending and the rest
	{"mobilisation_size = 1", "nation 292"},
	{"military_spending = 1", "nation 470, state 469, province 468, pop 467"},
	{"social_spending = 1", "nation 334, province 336, pop 335"},
	{"average_militancy = 1", "nation 233, state 234, province 235"},
	{"war_exhaustion = 1", "nation 89, province 615, pop 602"},
	{"num_of_substates = 1", "nation 383"},
	{"number_of_states = 1", "nation 419"},
	{"total_sunk_by_us = 1", "any 308"},
	{"has_recently_lost_war = yes", "nation 290, pop 718"},
	{"is_state_religion = yes", "state 199, province 198, pop 197"},
	{"can_build_factory = yes", "nation 598, province 599, pop 86"},
	{"is_state_capital = yes", "province 257, pop 722"},
	{"is_greater_power = yes", "nation 329, province 616, pop 330"},
	{"has_culture_core = yes", "pop 244"},
	{"unit_has_leader = yes", "province 735"},
	{"unit_in_battle = yes", "province 181"},
	{"social_movement = yes", "pop 432"},
	{"colonial_nation = yes", "nation 337"},
	{"can_nationalize = yes", "nation 411"},
	{"is_claim_crisis = yes", "any 485"},
	{"is_cultural_union = yes", "nation 74"},
	{"primary_culture = british", "nation 30, pop 671"},
	{"accepted_culture = british", "nation 31"},
	{"has_pop_culture = british", "nation 443, state 441, province 442, pop 440"},
	{"has_pop_religion = protestant", "nation 451, state 449, province 450, pop 448"},
	{"military_access = ENG", "nation 139"},
	{"constructing_cb = ENG", "nation 387"},
	{"has_province_flag = f", "province 738"},
	{"has_global_flag = f", "any 310"},
	{"badboy = 1", "nation 151"},
	{"ruling_party = p", "nation 188"},
	{"is_canal_enabled = 1", "any 256"},
};

// Every name but the first three gives pop, so a misspelt kind in a row would overwrite the pop
// code and leave its own kind without one. The word "any" has to be caught by the caller before
// this is asked.
sc kind_named(std::string const& n) {
	if(n == "nation")
		return sc::nation;
	if(n == "state")
		return sc::state;
	if(n == "province")
		return sc::province;
	return sc::pop;
}

// One world serves all rows and kinds, and accepted compiles follow refused ones in it.
// "average_consciousness = 1" is refused for a pop just before it must compile for a nation with
// no error at all, so the errors checked have to belong to a single compile.
TEST(trigger_code_table, every_main_slot_code_as_written) {
	world w;
	for(auto const& c : columns) {
		// Indexed by the number of the slot kind, with -1 for a kind that has no code. "nation
		// 242, pop 243" leaves four of the six entries at -1.
		std::array<int, 6> expected{-1, -1, -1, -1, -1, -1};
		std::stringstream in(c.column);
		std::string kind;
		int code = 0;
		// Reading the number stops at the comma behind it, and the loop ends when no further pair
		// of word and number can be read.
		while(in >> kind >> code) {
			if(kind == "any")
				expected.fill(code);
			else
				expected[size_t(kind_named(kind))] = code;
			// Left in place, the comma would be read as the next kind and the number after it
			// would fail, so only the first pair of a column would count and the others would be
			// expected to be refused.
			in.ignore(1); // the comma
		}
		for(auto k : {sc::empty, sc::province, sc::state, sc::pop, sc::nation, sc::rebel}) {
			// An empty or a rebel main slot is judged only where an "any" column filled its entry,
			// as for "crisis_temperature = 1", which must give 486 in all six kinds.
			if(k == sc::empty || k == sc::rebel) {
				if(expected[size_t(k)] < 0)
					continue; // slot-dependent fallbacks of a few keys are tested with their forms
			}
			auto const r = compile_members(w, c.key_and_value, k);
			int const want = expected[size_t(k)];
			// A refused condition may leave no words or start with the placeholder that is never
			// true, but it has to say why. The continue also keeps -1 from being used as an index
			// into data_sizes below.
			if(want < 0) {
				EXPECT_TRUE(r.words.empty() || r.words[0] == trigger::never_true_placeholder) << c.key_and_value << " in " << int(k);
				EXPECT_NE(r.errors.find("incorrect scope type"), std::string::npos) << c.key_and_value << " in " << int(k);
				continue;
			}
			// Asserted rather than expected because the checks below read the first word. A
			// failure here ends the whole test, so later rows are not tried.
			ASSERT_FALSE(r.words.empty()) << c.key_and_value << " in " << int(k) << ": " << r.errors;
			EXPECT_EQ(int(r.words[0] & trigger::code_mask), want) << c.key_and_value << " in " << int(k);
			// The compiled condition is its code word plus exactly the data words listed for that
			// code, so a code of data size 0 must give a single word.
			EXPECT_EQ(r.words.size(), size_t(1 + trigger::data_sizes[size_t(want)])) << c.key_and_value;
			// The flag has to agree with the size table in both directions: set on a code without
			// data, clear on a code with data.
			EXPECT_EQ((r.words[0] & trigger::no_payload) != 0, trigger::data_sizes[size_t(want)] == 0) << c.key_and_value;
			EXPECT_EQ(r.errors, "") << c.key_and_value << " in " << int(k);
		}
	}
}

} // namespace
