// Every code of the condition keywords, against a column of code numbers per key ("nation 489,
// state 490, ..."; "any 486" for every kind): by the main slot, and for the this / from / reb forms
// by the slot they name.
#include <gtest/gtest.h>

#include <sstream>

#include "script/trigger/codes.hpp"
#include "tests/script/script_fixture.hpp"

namespace trigger_code_table_test {

namespace {

using namespace script_test;

// A row ties one condition text to the code it must compile to in each kind of main slot. For
// province, state, pop and nation, leaving a kind out is a claim as well: `recruited_percentage =
// 1` lists only nation and pop, so compiling it in a province or state slot has to be refused with
// a report. For empty and rebel an omission claims nothing, and the test skips them.
struct column_case {
	// The value selects the code as much as the key does, which is why one key can fill several
	// rows: in a province slot `has_building = fort` is 153, `has_building = bank` is 732 and
	// `has_building = mill` is 619. A block-valued key carries both of its braces inside the
	// string.
	char const* key_and_value; // compiled in each main slot kind
	// read_column turns this text into an array indexed by slot kind, with a negative number for a
	// kind that is not named. The kinds may stand in any order. `any 486` covers every kind, so
	// such a row is also compiled with an empty and a rebel main slot.
	char const* column;        // the code in each main slot kind
	// Held fixed while the main slot runs through the kinds. It matters for rows whose value or
	// block refers to this slot: `continent = this` with a nation here gives 125 to 128, depending
	// on the main slot.
	sc this_slot = sc::empty;
	// Also held fixed, and able to change the code even when the text does not mention from.
	// `party_loyalty` with `province_id = 5` in a province slot is 550 with this empty, 549 with a
	// nation here and 550 again with a province. State and pop main slots have a code only in the
	// last two cases.
	sc from = sc::empty;
};

// The expected codes are literal numbers, not the names from trigger::codes, so renumbering a code
// fails here even if its name moves along with it. Rows can share codes: `steam = yes` and
// `invention = steam` both give 5, 643 and 719, and `tag = ENG` in a province gives the same 112
// as `owned_by = ENG`. Whoever changes a number has to look for it in all rows, those of the
// picked table included.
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
	// counts, scores, needs and spending
	{"num_of_vassals = 1", "nation 111"},
	{"num_of_revolts = 1", "nation 101"},
	{"num_of_allies = 1", "nation 110"},
	{"num_of_ports = 1", "nation 109"},
	{"lost_national = 1", "nation 184"},
	{"everyday_needs = 1", "pop 453"},
	{"luxury_needs = 1", "pop 454"},
	{"cash_reserves = 1", "pop 13"},
	{"consciousness = 1", "nation 458, state 457, province 456, pop 455"},
	{"unemployment = 1", "nation 14, state 15, province 16, pop 17"},
	{"administration_spending = 1", "nation 474, state 473, province 472, pop 471"},
	{"num_of_cities = 1", "nation 103"},
	{"military_score = 1", "nation 319"},
	{"military_score = ENG", "nation 728"},
	{"industrial_score = 1", "nation 313"},
	{"industrial_score = ENG", "nation 729"},
	// status and relations
	{"part_of_sphere = yes", "nation 412"},
	{"is_independant = yes", "nation 22"},
	{"is_mobilised = yes", "nation 291"},
	{"has_factories = yes", "nation 730, state 300"},
	{"has_flashpoint = yes", "state 481"},
	{"is_blockaded = yes", "province 157"},
	{"is_our_vassal = ENG", "nation 397, province 705"},
	{"alliance_with = ENG", "nation 284"},
	{"controlled_by = ENG", "province 248"},
	{"controlled_by = owner", "province 254"},
	{"have_core_in = ENG", "nation 665"},
	// named objects
	{"culture_group = anglo", "nation 45, pop 46, province 663, state 664"},
	{"is_next_reform = free_trade", "nation 239, pop 240"},
	{"is_next_reform = yes_slavery", "nation 625, pop 626"},
	{"nationalvalue = harbour", "nation 312, province 601, pop 600"},
	{"has_country_flag = f", "nation 120, province 606, state 693, pop 605"},
	{"has_building = factory", "state 618, province 620"},
	{"has_building = fort", "province 153"},
	{"has_building = railroad", "province 154"},
	{"has_building = naval_base", "province 155"},
	{"has_building = bank", "province 732"},
	{"has_building = university", "province 733"},
	{"has_building = province_selector", "province 159"},
	{"has_building = immigrator_selector", "province 159"},
	{"has_building = mill", "state 152, province 619"},
	// population, politics and provinces
	{"total_pops = 1", "nation 264, state 265, province 266, pop 267"},
	{"revanchism = 1", "nation 380, pop 381"},
	{"middle_tax = 1", "nation 332, pop 695"},
	{"life_needs = 1", "pop 452"},
	{"corruption = 1", "nation 196"},
	{"war_score = 1", "nation 420"},
	{"plurality = 1", "nation 195, pop 672"},
	{"militancy = 1", "nation 466, state 465, province 464, pop 463"},
	{"nationalism = 1", "province 245"},
	{"life_rating = 1", "province 7, state 8"},
	// relations by tag
	{"substate_of = ENG", "nation 403"},
	{"casus_belli = ENG", "nation 133"},
	{"truce_with = ENG", "nation 258"},
	{"in_default = yes", "nation 721"},
	{"in_default = ENG", "nation 301"},
	{"vassal_of = ENG", "nation 278, province 711"},
	{"in_sphere = ENG", "nation 223"},
	// yes/no, named definitions, province numbers
	{"crisis_exist = yes", "any 483"},
	{"is_substate = yes", "nation 409"},
	{"is_vassal = yes", "nation 185"},
	{"is_overseas = yes", "province 246, state 673, pop 670"},
	{"is_colonial = yes", "nation 337, state 298, province 299, pop 692"},
	{"minorities = yes", "nation 377, state 378, province 379"},
	{"is_coastal = yes", "province 222, state 731"},
	{"is_capital = yes", "province 311"},
	{"big_producer = grain", "nation 426"},
	{"trade_goods = grain", "province 68"},
	{"tech_school = harbour", "nation 29"},
	{"has_faction = jacobin", "nation 71, pop 72"},
	{"government = monarchy", "nation 26, pop 27"},
	{"province_id = 1", "province 277"},
	// war, borders, ownership, cores, control
	{"war_with = ENG", "nation 175"},
	{"neighbour = ENG", "nation 166"},
	{"owned_by = ENG", "province 112, state 632"},
	{"is_core = 1", "nation 93"},
	{"controls = 1", "nation 92"},
	{"state_id = 1", "province 11, state 12"},
	// technologies, inventions, crimes, religions, commodities, terrain, continents
	{"invention = steam", "nation 5, province 643, pop 719"},
	{"invention = telegraph", "nation 622, province 644, pop 720"},
	{"has_crime = smuggling", "province 382"},
	{"religion = protestant", "nation 608, pop 59"},
	{"produces = grain", "nation 229, state 230, province 231, pop 232"},
	{"terrain = hills", "province 66, pop 67"},
	{"continent = harbour", "nation 121, state 122, province 123, pop 124"},
	{"continent = this", "nation 125, state 126, province 127, pop 128", sc::nation, sc::empty},
	{"continent = from", "nation 129, state 130, province 131, pop 132", sc::empty, sc::nation},
	// prestige, taxes, literacy, blockade, yes/no states
	{"prestige = 1", "nation 145"},
	{"rich_tax = 1", "nation 331, pop 694"},
	{"poor_tax = 1", "nation 333, pop 696"},
	{"literacy = 1", "nation 462, state 461, province 460, pop 459"},
	{"blockade = 1", "nation 90"},
	{"civilized = yes", "nation 325, pop 326, province 327"},
	{"is_slave = yes", "nation 18, state 19, province 20, pop 21"},
	{"election = yes", "nation 309"},
	{"is_disarmed = yes", "nation 425, pop 631"},
	// the keys of the common form
	{"always = yes", "any 308"},
	{"capital = 1", "nation 28"},
	{"culture = british", "nation 35, state 33, province 34, pop 32"},
	{"culture = reb", "pop 36, state 37, province 38, nation 39", sc::empty, sc::rebel},
	{"empty = yes", "province 156, state 669"},
	{"exists = ENG", "any 119"},
	{"exists = yes", "nation 118"},
	{"has_pop_type = clerk", "nation 268, state 269, province 270, pop 271"},
	{"money = 1", "nation 183, province 704"},
	{"month = 1", "any 2"},
	{"owns = 1", "nation 91, province 668"},
	{"owns = NORTH", "nation 677"},
	{"owns = north_sea", "nation 726"},
	{"port = yes", "province 3"},
	{"rank = 1", "nation 4"},
	{"region = NORTH", "province 160, state 675, pop 676"},
	{"region = north_sea", "province 723, state 724, pop 725"},
	{"strata = rich", "pop 6"},
	{"strata = middle", "pop 595"},
	{"strata = poor", "pop 596"},
	{"tag = ENG", "nation 161, province 112, state 632, pop 604"},
	{"war = yes", "nation 88, pop 87"},
	{"year = 1", "any 1"},
	{"has_leader = x", "nation 273"},
	{"ai = yes", "nation 274"},
	// keys that name a game object
	{"steam = yes", "nation 5, province 643, pop 719"},
	{"telegraph = yes", "nation 622, province 644, pop 720"},
	{"liberal = 1", "nation 578, state 579, province 580, pop 581"},
	{"clerk = 1", "nation 590, state 591, province 592, pop 593"},
	{"grain = 1", "nation 594"},
	{"free_trade = 1", "nation 582, state 583, province 584, pop 585"},
	{"trade_policy = free_trade", "nation 586, state 587, province 588, pop 589"},
	{"slavery = yes_slavery", "nation 627, state 628, province 629, pop 630"},
	// block keys
	{"relation = { who = ENG }", "nation 537"},
	{"diplomatic_influence = { who = ENG }", "nation 525"},
	{"upper_house = { ideology = liberal }", "nation 543"},
	{"check_variable = { which = v }", "any 542"},
	{"unemployment_by_type = { type = clerk }", "nation 544, state 545, province 546, pop 547"},
	{"pop_unemployment = { type = clerk }", "nation 530, state 531, province 532, pop 533"},
	{"pop_unemployment = { type = this }", "nation 534, state 535, province 536", sc::pop, sc::empty},
	{"work_available = { worker = clerk }", "nation 574, state 575, province 576"},
	{"party_loyalty = { ideology = liberal province_id = 5 }", "nation 548, province 550"},
	{"party_loyalty = { ideology = liberal province_id = 5 }", "nation 548, province 549, state 549, pop 549", sc::empty, sc::nation},
	{"party_loyalty = { ideology = liberal province_id = 5 }", "nation 548, province 550, state 551, pop 551", sc::empty, sc::province},
	{"party_loyalty = { ideology = liberal }", "province 621"},
	{"party_loyalty = { ideology = liberal }", "province 553", sc::empty, sc::nation},
	{"party_loyalty = { ideology = liberal }", "province 597", sc::empty, sc::province},
	{"can_build_railway_in_capital = { in_whole_capital_state = yes limit_to_world_greatest_level = yes }", "nation 566"},
	{"can_build_railway_in_capital = { in_whole_capital_state = yes }", "nation 567"},
	{"can_build_railway_in_capital = { limit_to_world_greatest_level = yes }", "nation 568"},
	{"can_build_railway_in_capital = { }", "nation 569"},
	{"can_build_fort_in_capital = { in_whole_capital_state = yes limit_to_world_greatest_level = yes }", "nation 570"},
	{"can_build_fort_in_capital = { in_whole_capital_state = yes }", "nation 571"},
	{"can_build_fort_in_capital = { limit_to_world_greatest_level = yes }", "nation 572"},
	{"can_build_fort_in_capital = { }", "nation 573"},
	{"can_build_in_province = { building = railroad }", "province 554", sc::empty, sc::nation},
	{"can_build_in_province = { building = railroad limit_to_world_greatest_level = yes }", "province 555", sc::empty, sc::nation},
	{"can_build_in_province = { building = railroad }", "province 556", sc::nation, sc::empty},
	{"can_build_in_province = { building = railroad limit_to_world_greatest_level = yes }", "province 557", sc::nation, sc::empty},
	{"can_build_in_province = { building = fort }", "province 558", sc::empty, sc::nation},
	{"can_build_in_province = { building = fort limit_to_world_greatest_level = yes }", "province 559", sc::empty, sc::nation},
	{"can_build_in_province = { building = fort }", "province 560", sc::nation, sc::empty},
	{"can_build_in_province = { building = fort limit_to_world_greatest_level = yes }", "province 561", sc::nation, sc::empty},
	{"can_build_in_province = { building = naval_base }", "province 562", sc::empty, sc::nation},
	{"can_build_in_province = { building = naval_base limit_to_world_greatest_level = yes }", "province 563", sc::empty, sc::nation},
	{"can_build_in_province = { building = naval_base }", "province 564", sc::nation, sc::empty},
	{"can_build_in_province = { building = naval_base limit_to_world_greatest_level = yes }", "province 565", sc::nation, sc::empty},
};

// One node of the expected code, with exactly its payload and the no-payload flag where it has none.
void expect_node(script_test::result const& r, int want, std::string const& what) {
	// The checks below read words[0], so an empty result must stop here. A failed ASSERT returns
	// from this helper only; the calling loop goes on with its next case. The compiler's reports
	// are printed with the failure, as they usually tell why nothing was written.
	ASSERT_FALSE(r.words.empty()) << what << ": " << r.errors;
	// The first word holds more than the code, the no_payload flag among other things, so it is
	// masked before the comparison. Without the mask, a correct code that has no payload would
	// compare as a different number.
	EXPECT_EQ(int(r.words[0] & trigger::code_mask), want) << what;
	// The size must match exactly: one word for the code plus the payload that data_sizes gives
	// for it. This catches a missing payload word as well as a second node written after the right
	// one. `rich_strata_militancy = 1`, for example, takes three words: the code and two of
	// payload. The index is valid only because callers pass no negative want.
	EXPECT_EQ(r.words.size(), size_t(1 + trigger::data_sizes[size_t(want)])) << what;
	// Checked in both directions: the flag has to be set when the code has no payload and clear
	// when it has one. Comparing two booleans covers both mistakes in one line.
	EXPECT_EQ((r.words[0] & trigger::no_payload) != 0, trigger::data_sizes[size_t(want)] == 0) << what;
	// A correct node is not enough. Text that compiles to the right code but also draws a report
	// fails here.
	EXPECT_EQ(r.errors, "") << what;
}

// Runs the main slot through the kinds while this and from stay as the row sets them. Failures are
// collected with EXPECT, so one run shows all the rows that disagree instead of stopping at the
// first.
TEST(trigger_code_table, every_main_slot_code_as_written) {
	// One world serves the whole table. Names such as liberal, clerk or mill have to be known to
	// it before the first row, and whatever a compile leaves in its context is still there for the
	// rows after it.
	world w;
	for(auto const& c : columns) {
		// Read once per row and then indexed by the slot kind's numeric value, so the array's
		// layout has to follow the enumerators of sc.
		auto const expected = read_column(c.column);
		for(auto k : {sc::empty, sc::province, sc::state, sc::pop, sc::nation, sc::rebel}) {
			// Empty and rebel main slots are tested only where the column gives them a code.
			// `crisis_temperature = 1` is listed as any 486 and so is compiled in both, while
			// `badboy = 1` names only nation and is skipped for them. The other four kinds go on
			// to the refusal check below when they have no code.
			if(k == sc::empty || k == sc::rebel) {
				if(expected[size_t(k)] < 0)
					continue; // slot-dependent fallbacks of a few keys are tested with their forms
			}
			// Each combination is compiled on its own, so the words and reports in r belong to
			// this text and this main slot alone.
			auto const r = compile_members(w, c.key_and_value, k, c.this_slot, c.from);
			int const want = expected[size_t(k)];
			// Failures in a loop all point at the same source line, so this text is what
			// identifies the case. The slot kind appears as its enumerator number, not as a name.
			std::string const what = std::string(c.key_and_value) + " in " + std::to_string(int(k));
			// A refused condition may leave either no words or the placeholder that never holds;
			// both are accepted. The order of the two tests matters, since words[0] may be read
			// only once the vector is known not to be empty. `can_build_factory = yes` in a state
			// slot is such a case: its column has nation, province and pop only.
			if(want < 0) {
				EXPECT_TRUE(r.words.empty() || r.words[0] == trigger::never_true_placeholder) << what;
				// The refusal must be reported. Otherwise a condition that can never hold would go
				// into the game data without its writer being told.
				EXPECT_NE(r.errors, "") << what; // the exact reports are in the keyword tests
				// Leaves before expect_node, where a negative want converted to size_t would index
				// far past the end of data_sizes.
				continue;
			}
			expect_node(r, want, what);
		}
	}
}

// The counterpart of column_case: here the main slot is fixed and the slot that the value refers
// to runs through the kinds. `prestige = this` in a nation slot is 147, 148, 149 or 150, depending
// on whether the this slot holds a nation, state, province or pop.
struct picked_case {
	char const* key_and_value;
	// The main slot still takes part in the choice, so a key can need one row for each main kind.
	// `is_core = this` with a nation in the this slot is 94 in a province and 699 in a state.
	sc main;
	// Selects which slot is varied; the other one stays empty. Rows with the value reb set it too,
	// because the rebels come from the from slot: `religion = reb` in a nation slot is 609 when
	// from holds a rebel.
	bool by_from; // the from slot names the object, else the this slot
	// Same notation as in column_case, but the kinds are those of the varied slot, not of the main
	// slot. A kind that is not named must be refused, and here that includes empty and rebel.
	char const* column;
};

// `controlled_by = reb` is the one row that names all six kinds: a rebel in the from slot gives
// 255, and anything else, even an empty slot, gives 247, the code of `controlled_by_rebels = yes`.
// The other rows leave kinds out, and each gap is a refusal to be checked: `is_core = this` in a
// state slot has codes for nation, province and pop, but none for a state.
picked_case const picked[] = {
	{"num_of_cities = this", sc::nation, false, "nation 105, province 106, state 107, pop 108"},
	{"num_of_cities = from", sc::nation, true, "nation 104"},
	{"military_score = this", sc::nation, false, "nation 321, pop 322, state 323, province 324"},
	{"military_score = from", sc::nation, true, "nation 320"},
	{"industrial_score = this", sc::nation, false, "nation 315, pop 316, state 317, province 318"},
	{"industrial_score = from", sc::nation, true, "nation 314"},
	{"is_our_vassal = this", sc::nation, false, "nation 399, province 400, state 401, pop 402"},
	{"is_our_vassal = this", sc::province, false, "nation 707, province 708, state 709, pop 710"},
	{"is_our_vassal = from", sc::nation, true, "nation 398"},
	{"is_our_vassal = from", sc::province, true, "nation 706"},
	{"alliance_with = this", sc::nation, false, "nation 286, province 287, state 288, pop 289"},
	{"alliance_with = from", sc::nation, true, "nation 285"},
	{"controlled_by = this", sc::province, false, "nation 250, province 251, state 252, pop 253"},
	{"controlled_by = from", sc::province, true, "nation 249"},
	{"controlled_by = reb", sc::province, true, "rebel 255, nation 247, province 247, state 247, pop 247, empty 247"},
	{"have_core_in = this", sc::nation, false, "nation 666"},
	{"have_core_in = from", sc::nation, true, "nation 667"},
	{"culture_group = this", sc::nation, false, "nation 51, province 53, state 55, pop 57"},
	{"culture_group = this", sc::pop, false, "nation 52, province 54, state 56, pop 58"},
	{"culture_group = from", sc::nation, true, "nation 49"},
	{"culture_group = from", sc::pop, true, "nation 50"},
	{"culture_group = reb", sc::nation, true, "rebel 47"},
	{"culture_group = reb", sc::pop, true, "rebel 48"},
	{"substate_of = this", sc::nation, false, "nation 405, province 406, state 407, pop 408"},
	{"substate_of = from", sc::nation, true, "nation 404"},
	{"casus_belli = this", sc::nation, false, "nation 135, state 136, province 137, pop 138"},
	{"casus_belli = from", sc::nation, true, "nation 134"},
	{"truce_with = this", sc::nation, false, "nation 260, province 261, state 262, pop 263"},
	{"truce_with = from", sc::nation, true, "nation 259"},
	{"in_default = this", sc::nation, false, "nation 303, province 304, state 305, pop 306"},
	{"in_default = from", sc::nation, true, "nation 302"},
	{"vassal_of = this", sc::nation, false, "nation 280, province 281, state 282, pop 283"},
	{"vassal_of = this", sc::province, false, "nation 713, province 714, state 715, pop 716"},
	{"vassal_of = from", sc::nation, true, "nation 279"},
	{"vassal_of = from", sc::province, true, "nation 712"},
	{"in_sphere = this", sc::nation, false, "nation 225, province 226, state 227, pop 228"},
	{"in_sphere = from", sc::nation, true, "nation 224"},
	{"war_with = this", sc::nation, false, "nation 177, province 178, state 179, pop 180"},
	{"war_with = from", sc::nation, true, "nation 176"},
	{"neighbour = this", sc::nation, false, "nation 167, province 641"},
	{"neighbour = from", sc::nation, true, "nation 168, province 642"},
	{"owned_by = this", sc::province, false, "nation 114, province 115, state 116, pop 117"},
	{"owned_by = this", sc::state, false, "nation 634, province 635, state 636, pop 637"},
	{"owned_by = from", sc::province, true, "nation 113"},
	{"owned_by = from", sc::state, true, "nation 633"},
	{"is_core = this", sc::province, false, "nation 94, state 95, province 96, pop 97"},
	{"is_core = this", sc::state, false, "nation 699, province 700, pop 701"},
	{"is_core = from", sc::province, true, "nation 98"},
	{"is_core = from", sc::state, true, "nation 702"},
	{"is_core = reb", sc::province, true, "rebel 99"},
	{"religion = this", sc::nation, false, "nation 611, state 612, province 613, pop 614"},
	{"religion = this", sc::pop, false, "nation 62, state 63, province 64, pop 65"},
	{"religion = from", sc::nation, true, "nation 610"},
	{"religion = from", sc::pop, true, "nation 61"},
	{"religion = reb", sc::nation, true, "rebel 609"},
	{"religion = reb", sc::pop, true, "rebel 60"},
	{"prestige = this", sc::nation, false, "nation 147, state 148, province 149, pop 150"},
	{"prestige = from", sc::nation, true, "nation 146"},
	{"culture = this", sc::pop, false, "nation 41, state 42, pop 43, province 44"},
	{"culture = this", sc::province, false, "pop 211, nation 212, state 213, province 214"},
	{"culture = from", sc::pop, true, "nation 40"},
	{"tag = this", sc::nation, false, "province 163, nation 162"},
	{"tag = this", sc::province, false, "pop 117, state 116, province 115, nation 114"},
	{"tag = this", sc::state, false, "pop 637, state 636, province 635, nation 634"},
	{"tag = from", sc::nation, true, "nation 164, province 165"},
	{"tag = from", sc::province, true, "nation 113"},
	{"tag = from", sc::state, true, "nation 633"},
	{"relation = { who = this }", sc::nation, false, "nation 538, province 539, pop 717"},
	{"relation = { who = from }", sc::nation, true, "nation 540, province 541"},
	{"diplomatic_influence = { who = this }", sc::nation, false, "nation 526, province 527"},
	{"diplomatic_influence = { who = from }", sc::nation, true, "nation 528, province 529"},
};

// Unlike the test above, this one skips no kind. `prestige = from` has a code for a nation only,
// so the other five kinds, an empty from slot among them, must each be refused with a report.
TEST(trigger_code_table, every_code_picked_by_the_this_or_from_slot_as_written) {
	world w;
	for(auto const& c : picked) {
		auto const expected = read_column(c.column);
		// Here k is the content of the this or from slot; the main slot comes from the row.
		for(auto k : {sc::empty, sc::province, sc::state, sc::pop, sc::nation, sc::rebel}) {
			// The two conditionals put k into exactly one of the last two arguments, this before
			// from. For `num_of_cities = this` with k as province the call gets nation, province,
			// empty and expects 106; for `num_of_cities = from` with k as nation it gets nation,
			// empty, nation and expects 104. Swapping them would test the wrong slot and turn
			// nearly every row into a refusal.
			auto const r = compile_members(w, c.key_and_value, c.main, c.by_from ? sc::empty : k, c.by_from ? k : sc::empty);
			int const want = expected[size_t(k)];
			std::string const what = std::string(c.key_and_value) + " with " + std::to_string(int(k));
			if(want < 0) {
				// Same rule as for the main slot. `tag = this` in a nation slot with a pop in the
				// this slot ends here, since its column has only province and nation.
				EXPECT_TRUE(r.words.empty() || r.words[0] == trigger::never_true_placeholder) << what;
				EXPECT_NE(r.errors, "") << what;
				continue;
			}
			// Reached only with a code of zero or more, which expect_node needs for its table
			// lookup.
			expect_node(r, want, what);
		}
	}
}

} // namespace

} // namespace trigger_code_table_test
