// Condition keywords with this / from / reb, tag, number, name and block forms: the exact words
// and reports of each form, and of the handlers (scripted-trigger test, keys naming objects).
#include <gtest/gtest.h>

#include "script/script_definitions.hpp"
#include "tests/script/script_fixture.hpp"
#include "tests/script/trigger/code_words.hpp"

namespace trigger_keyword_forms_test {

namespace {

using namespace script_test;
using namespace script_test::code_words;

// The three scope columns of a row are, in order, the main slot, the this slot and the from slot.
// In "military_score = this", N, P, E the test runs on a nation while this holds a province, so
// the province form of the word is expected. Pop takes O because P is already province. R also
// matters in the from slot: "controlled_by = reb" needs R there to get the rebel form, and with N
// there it falls back to the rebels form. E means that the slot holds nothing, and it is a legal
// main slot for keys such as month or crisis_exist.
constexpr sc E = sc::empty, P = sc::province, S = sc::state, O = sc::pop, N = sc::nation, R = sc::rebel;

// The arguments must be string literals, since the text is joined by the compiler. The key is the
// name the handler reports, which can differ from the word in the script: crime_fighting reports
// administration_spending, low_tax reports poor_tax. The kind is mostly the main slot, but some
// handlers name the slot that failed: "tag = this" on a nation with a pop in this reports pop, and
// "culture = this" on a pop with an empty this slot reports empty.
#define SCOPE(key, kind) key " trigger used in an incorrect scope type " kind " (f.txt, line 1)\n"
// Same sentence without the space before the parenthesis. Reports are compared as whole strings,
// so the two macros can't be merged or swapped. One keyword can need both: "war_with = ENG" on a
// state gives the tight form, while "war_with = from" on a nation with a pop in from gives the
// spaced one. Check the handler's exact text when adding a row.
#define SCOPE_TIGHT(key, kind) key " trigger used in an incorrect scope type " kind "(f.txt, line 1)\n"
// The value is quoted back as the script wrote it, case included, so eng stays eng. For several
// keys the length of the value picks the text: in_sphere and war_with call a three-letter word an
// invalid tag and other lengths an invalid value. The same split explains is_core on a state,
// where yes (three letters) is an invalid tag but no (two letters) is an invalid argument. It
// isn't universal: have_core_in calls the seven-letter ENGLAND an invalid tag too.
#define INVALID(text, value) text " \"" value "\" (f.txt, line 1)\n"
// The text has to bring its own opening parenthesis, as in "capital trigger given an invalid
// province id (", because only the closing one is added here. A report of this shape says nothing
// about what is left in the words: "strata = upper" leaves nothing, "owns = -" leaves the word
// none, and "province_id = 100000" keeps its test with payload 0. The expected words of the row
// have to spell out which of these applies.
#define PLAIN(text) text "f.txt, line 1)\n"

// Each code word by name (code | [no_payload |] comparison), then the payload words.
// ENG is identity 3; province number n is province 100 + n (numbers 1 to 9).
keyword_case const cases[] = {
	// counts, scores, needs and spending
	{"administration_spending = 0.25", N, E, E, {tc::administration_spending_nation | ge, 25}, ""},
	{"crime_fighting = 0.5", O, E, E, {tc::administration_spending_pop | ge, 50}, ""},
	{"crime_fighting = 0.5", R, E, E, {}, SCOPE("administration_spending", "rebel")},
	{"num_of_vassals = 70000", N, E, E, {tc::num_of_vassals_nation | ge, 4464}, ""},
	{"unemployment > 0.5", S, E, E, {tc::unemployment_state | gt, 0x0000, 0x3F00}, ""},
	{"everyday_needs = 1", N, E, E, {}, SCOPE("everyday_needs", "nation")},
	{"military_score = 100", N, E, E, {tc::military_score_nation | ge, 100}, ""},
	{"military_score = this", N, P, E, {tc::military_score_this_province | no_payload | ge}, ""},
	{"military_score > ENG", N, E, E, {tc::military_score_tag_nation | gt, 3}, ""},
	{"military_score = XYZ", N, E, E, {never_true_placeholder},
		INVALID("military_score trigger supplied with an invalid tag", "XYZ")},
	{"military_score = abcd", N, E, E, {tc::military_score_nation | ge, 0},
		"tried to parse  abcd as an unsigned integer on line 1 of file f.txt\n"},
	{"military_score = ENG", S, E, E, {}, SCOPE("military_score", "state")},
	{"industry_score = from", N, E, P, {}, SCOPE("industrial_score = from", "nation")},
	{"industry_score = ENG", N, E, E, {tc::industrial_score_tag_nation | ge, 3}, ""},
	{"number_of_cities = from", S, E, N, {}, SCOPE("num_of_cities", "state")},
	{"num_of_cities = this", N, S, E, {tc::num_of_cities_this_state | no_payload | ge}, ""},
	{"num_of_cities = this", N, R, E, {}, SCOPE("num_of_cities = this", "nation")},
	{"num_of_cities = ENG", N, E, E, {tc::num_of_cities_nation | ge, 0},
		"tried to parse  ENG as an unsigned integer on line 1 of file f.txt\n"},
	// status and relations
	{"is_blockaded = yes", P, E, E, {tc::is_blockaded_province | no_payload | eq}, ""},
	{"is_blockaded < yes", P, E, E, {tc::is_blockaded_province | no_payload | ne}, ""},
	{"part_of_sphere != no", N, E, E, {tc::part_of_sphere_nation | no_payload | eq}, ""},
	{"has_factories = yes", S, E, E, {tc::has_factories_state | no_payload | eq}, ""},
	{"has_factories = yes", P, E, E, {}, SCOPE("has_factories", "province")},
	{"is_our_vassal = ENG", P, E, E, {tc::is_our_vassal_tag_province | eq, 3}, ""},
	{"is_our_vassal = this", P, N, E, {tc::is_our_vassal_province_this_nation | no_payload | eq}, ""},
	{"is_our_vassal = ENG", S, E, E, {}, SCOPE("is_our_vassal", "state")},
	{"alliance_with != ENG", N, E, E, {tc::alliance_with_tag_nation | ne, 3}, ""},
	{"alliance_with = 1", N, E, E, {never_true_placeholder},
		INVALID("alliance_with trigger supplied with an invalid value", "1")},
	{"controlled_by = OWNER", P, E, E, {tc::controlled_by_owner_province | no_payload | eq}, ""},
	{"controlled_by = reb", P, E, R, {tc::controlled_by_reb_rebel | no_payload | eq}, ""},
	{"controlled_by = reb", P, E, N, {tc::controlled_by_rebels_province | no_payload | eq}, ""},
	{"controlled_by = ENG", N, E, E, {}, SCOPE("controlled_by", "nation")},
	{"controlled_by = XYZ", P, E, E, {never_true_placeholder},
		INVALID("controlled_by trigger supplied with an invalid tag", "XYZ")},
	{"have_core_in = ENG", S, E, E, {}, SCOPE("have_core_in = tag", "state")},
	{"have_core_in = XYZ", S, E, E, {never_true_placeholder},
		INVALID("have_core_in trigger supplied with an invalid tag", "XYZ")},
	{"have_core_in = ENGLAND", S, E, E, {never_true_placeholder},
		INVALID("have_core_in trigger supplied with an invalid tag", "ENGLAND")},
	{"have_core_in = from", N, E, P, {}, SCOPE("have_core_in = from", "nation")},
	{"have_core_in = ENG", N, E, E, {tc::have_core_in_tag_nation | eq, 3}, ""},
	// culture group, next reform, national value, country flag, building
	{"culture_group = anglo", P, E, E, {tc::culture_group_province | eq, 2}, ""},
	{"culture_group != anglo", P, E, E, {tc::culture_group_province | ne, 2}, ""},
	{"culture_group = this", O, P, E, {tc::culture_group_pop_this_province | no_payload | eq}, ""},
	{"culture_group = this", S, P, E, {}, SCOPE("culture_group = this", "state")},
	{"culture_group = REB", N, E, R, {tc::culture_group_nation_reb_rebel | no_payload | eq}, ""},
	{"culture_group = reb", N, E, N, {}, SCOPE("culture_group = reb", "nation")},
	{"is_culture_group = celtic", R, E, E, {never_true_placeholder},
		INVALID("culture_group trigger supplied with an invalid culture group", "celtic")},
	{"culture_group = anglo", R, E, E, {}, SCOPE("culture_group", "rebel")},
	{"is_next_reform = free_trade", N, E, E, {tc::is_next_reform_issue_option_nation | eq, 11}, ""},
	{"is_next_reform = yes_slavery", O, E, E, {tc::is_next_reform_reform_option_pop | eq, 5}, ""},
	{"is_next_reform = nothing", S, E, E, {}, INVALID("is_next_reform trigger supplied with an invalid issue/reform",
		"nothing")},
	{"is_next_reform = yes_slavery", S, E, E, {}, SCOPE("is_next_reform", "state")},
	{"nationalvalue = harbour", S, E, E, {}, SCOPE("nationalvalue", "state")},
	{"nationalvalue = harbour", P, E, E, {tc::nationalvalue_province | eq, 7}, ""},
	{"has_country_flag = gamma", N, E, E, {tc::has_country_flag_nation | eq, 1}, ""},
	{"has_news_flag = gamma", S, E, E, {tc::has_country_flag_state | eq, 1}, ""},
	{"has_country_flag = delta", R, E, E, {}, SCOPE("has_country_flag", "rebel")},
	{"has_building = fort", P, E, E, {tc::has_building_fort_province | no_payload | eq}, ""},
	{"has_building = FACTORY", S, E, E, {tc::has_building_factory_state | no_payload | eq}, ""},
	{"has_building = factory", P, E, E, {tc::has_building_factory_province | no_payload | eq}, ""},
	{"has_building = University", P, E, E, {tc::has_building_university_province | no_payload | eq}, ""},
	{"has_building = province_selector", P, E, E, {tc::has_province_modifier_province | eq, 50}, ""},
	{"has_building = Province_Immigrator", P, E, E, {tc::has_province_modifier_province | eq, 51}, ""},
	{"has_building = mill", S, E, E, {tc::has_building_state | eq, 9}, ""},
	{"has_building = mill", P, E, E, {tc::has_building_province | eq, 9}, ""},
	{"has_building = fort", S, E, E, {}, INVALID("has_building trigger supplied with an invalid value", "fort")},
	{"has_building = fort", N, E, E, {}, SCOPE("has_building", "nation")},
	// population, politics and provinces
	{"total_pops = 1000", S, E, E, {tc::total_pops_state | ge, 0x0000, 0x447A}, ""},
	{"middle_tax = 0.25", O, E, E, {tc::middle_tax_pop | ge, 0x0019}, ""},
	{"plurality = 0.5", N, E, E, {tc::plurality_nation | ge, 0x0000, 0x4248}, ""},
	{"pop_militancy > 5", P, E, E, {tc::militancy_province | gt, 0x0000, 0x40A0}, ""},
	{"life_rating < 20", S, E, E, {tc::life_rating_state | lt, 0x0014}, ""},
	{"nationalism = 70000", P, E, E, {tc::nationalism_province | ge, 4464}, ""},
	{"nationalism = 10", N, E, E, {}, SCOPE("nationalism", "nation")},
	{"pop_militancy = 3", R, E, E, {}, SCOPE("militancy", "rebel")},
	{"war_score <> 1", N, E, E, {tc::war_score_nation | ne, 0x0000, 0x3F80}, ""},
	// relations by tag, this or from
	{"truce_with = ENG", N, E, E, {tc::truce_with_tag_nation | eq, 3}, ""},
	{"truce_with < ENG", N, E, E, {tc::truce_with_tag_nation | ne, 3}, ""},
	{"truce_with = THIS", N, N, E, {tc::truce_with_this_nation | no_payload | eq}, ""},
	{"casus_belli = this", N, S, E, {tc::casus_belli_this_state | no_payload | eq}, ""},
	{"casus_belli = this", N, R, E, {}, SCOPE("casus_belli = this", "nation")},
	{"casus_belli = ENG", P, E, E, {}, SCOPE("casus_belli", "province")},
	{"substate_of = from", N, E, P, {}, SCOPE("substate_of = from", "nation")},
	{"in_sphere = eng", N, E, E, {never_true_placeholder}, INVALID("in_sphere trigger supplied with an invalid tag",
		"eng")},
	{"in_sphere = 12", N, E, E, {never_true_placeholder}, INVALID("in_sphere trigger supplied with an invalid value",
		"12")},
	{"in_default = yes", N, E, E, {tc::in_default_bool_nation | no_payload | eq}, ""},
	{"in_default = NO", N, E, E, {tc::in_default_bool_nation | no_payload | ne}, ""},
	{"in_default != yes", N, E, E, {tc::in_default_bool_nation | no_payload | ne}, ""},
	{"in_default = this", N, O, E, {tc::in_default_this_pop | no_payload | eq}, ""},
	{"in_default = maybe", N, E, E, {never_true_placeholder},
		INVALID("in_default trigger supplied with an invalid value", "maybe")},
	{"is_vassal_of = this", P, N, E, {tc::vassal_of_province_this_nation | no_payload | eq}, ""},
	{"vassal_of = ENG", P, E, E, {tc::vassal_of_tag_province | eq, 3}, ""},
	{"vassal_of = ENG", S, E, E, {}, SCOPE("vassal_of", "state")},
	{"is_vassal_of = from", N, E, E, {}, SCOPE("vassal_of = from", "nation")},
	// yes/no, named definitions, province numbers
	{"crisis_exist = yes", P, E, E, {tc::crisis_exist | no_payload | eq}, ""},
	{"crisis_exist != no", E, E, E, {tc::crisis_exist | no_payload | eq}, ""},
	{"is_colonial = yes", N, E, E, {tc::colonial_nation_nation | no_payload | eq}, ""},
	{"is_colonial = yes", O, E, E, {tc::is_colonial_pop | no_payload | eq}, ""},
	{"is_overseas = no", S, E, E, {tc::is_overseas_state | no_payload | ne}, ""},
	{"is_subject = yes", P, E, E, {}, SCOPE("is_vassal", "province")},
	{"has_faction = jacobin", N, E, E, {tc::has_faction_nation | eq, 3}, ""},
	{"has_faction = jacobin", O, E, E, {tc::has_faction_pop | eq, 3}, ""},
	{"has_faction = jacobin", S, E, E, {}, SCOPE("has_faction", "state")},
	{"government = tyranny", P, E, E, {}, INVALID("government trigger supplied with an invalid government type",
		"tyranny")},
	{"tech_school = harbour", S, E, E, {}, SCOPE("tech_school", "state")},
	{"trade_goods != grain", P, E, E, {tc::trade_goods_province | ne, 8}, ""},
	{"big_producer = grain", N, E, E, {tc::big_producer_nation | eq, 8}, ""},
	{"province_id = 5", P, E, E, {tc::province_id_province | eq, 105}, ""},
	{"province_id = 100000", P, E, E, {tc::province_id_province | eq, 0},
		PLAIN("province_id trigger given an invalid province id (")},
	{"province_id = -1", P, E, E, {tc::province_id_province | eq, 0},
		PLAIN("province_id trigger given an invalid province id (")},
	{"province_id = 5", N, E, E, {}, SCOPE("province_id", "nation")},
	// war, borders, ownership, cores, control and state membership
	{"war_with = ENG", N, E, E, {tc::war_with_tag_nation | eq, 3}, ""},
	{"war_with = this", N, S, E, {tc::war_with_this_state | no_payload | eq}, ""},
	{"war_with = from", N, E, N, {tc::war_with_from_nation | no_payload | eq}, ""},
	{"war_with = from", N, E, O, {}, SCOPE("war_with = from", "nation")},
	{"war_with = england", N, E, E, {never_true_placeholder}, INVALID("war_with trigger supplied with an invalid value",
		"england")},
	{"war_with = eng", N, E, E, {never_true_placeholder}, INVALID("war_with trigger supplied with an invalid tag",
		"eng")},
	{"war_with = ENG", S, E, E, {}, SCOPE_TIGHT("war_with", "state")},
	{"neighbor = this", N, P, E, {tc::neighbour_this_province | no_payload | eq}, ""},
	{"neighbor = abcd", N, E, E, {never_true_placeholder}, INVALID("neighbour trigger supplied with an invalid value",
		"abcd")},
	{"owned_by = this", S, O, E, {tc::owned_by_state_this_pop | no_payload | eq}, ""},
	{"owned_by = ENG", S, E, E, {tc::owned_by_tag_state | eq, 3}, ""},
	{"owned_by = ENG", N, E, E, {}, SCOPE_TIGHT("owned_by", "nation")},
	{"owned_by = this", P, E, E, {}, SCOPE("owned_by = this", "province")},
	{"is_core = 5", N, E, E, {tc::is_core_nation | eq, 105}, ""},
	{"is_core != 5", N, E, E, {tc::is_core_nation | ne, 105}, ""},
	{"is_core = 12", N, E, E, {tc::is_core_nation | eq, 0}, PLAIN("is_core trigger given an invalid province id (")},
	{"is_core = 5", P, E, E, {}, SCOPE("is_core", "province")},
	{"is_core = ENG", N, E, E, {never_true_placeholder}, INVALID("is_core trigger supplied with an invalid argument",
		"ENG")},
	{"is_core = yes", P, E, E, {tc::is_core_bool_province | no_payload | eq}, ""},
	{"is_core = no", P, E, E, {tc::is_core_bool_province | no_payload | ne}, ""},
	{"is_core = yes", S, E, E, {never_true_placeholder}, INVALID("is_core trigger supplied with an invalid tag",
		"yes")},
	{"is_core = no", S, E, E, {never_true_placeholder}, INVALID("is_core trigger supplied with an invalid argument",
		"no")},
	{"is_core = this", S, S, E, {}, SCOPE("is_core = this", "state")},
	{"is_core = this", P, S, E, {tc::is_core_province_this_state | no_payload | eq}, ""},
	{"is_core = this", S, P, E, {tc::is_core_state_this_province | no_payload | eq}, ""},
	{"is_core = from", S, E, N, {tc::is_core_state_from_nation | no_payload | eq}, ""},
	{"is_core = reb", P, E, R, {tc::is_core_reb_rebel | no_payload | eq}, ""},
	{"is_core = reb", P, E, N, {}, SCOPE("is_core = reb", "province")},
	{"is_core = reb", S, E, R, {never_true_placeholder}, INVALID("is_core trigger supplied with an invalid tag",
		"reb")},
	{"is_core = this", O, N, E, {never_true_placeholder}, INVALID("is_core trigger supplied with an invalid argument",
		"this")},
	{"is_core = ENG", O, E, E, {tc::is_core_tag_pop | eq, 3}, ""},
	{"controls = 5", N, E, E, {tc::controls_nation | eq, 105}, ""},
	{"controls = -1", N, E, E, {tc::controls_nation | eq, 0}, PLAIN("controls trigger given an invalid province id (")},
	{"state_id = 20000", P, E, E, {tc::state_id_province | eq, 0},
		PLAIN("state_id trigger given an invalid province id (")},
	{"state_id = 3", S, E, E, {tc::state_id_state | eq, 103}, ""},
	{"state_id = 3", N, E, E, {}, SCOPE_TIGHT("state_id", "nation")},
	// technologies, inventions, crimes, religions, commodities, terrain and continents
	{"invention = steam", N, E, E, {tc::invention_technology_nation | eq, 20}, ""},
	{"invention = steam", O, E, E, {tc::invention_technology_pop | eq, 20}, ""},
	{"invention = shared", N, E, E, {tc::invention_technology_nation | eq, 21}, ""},
	{"invention = telegraph", P, E, E, {tc::invention_invention_province | eq, 31}, ""},
	{"invention = telegraph", S, E, E, {}, SCOPE("invention", "state")},
	{"invention = nothing", S, E, E, {},
		"invention trigger supplied with neither a valid technology nor a valid invention nothing (f.txt, line 1)\n"},
	{"has_crime = smuggling", P, E, E, {tc::has_crime_province | eq, 2}, ""},
	{"has_crime = smuggling", N, E, E, {}, SCOPE("has_crime", "nation")},
	{"religion = reb", O, E, R, {tc::religion_pop_reb_rebel | no_payload | eq}, ""},
	{"religion = reb", O, E, N, {}, SCOPE("religion = reb", "pop")},
	{"religion = this", N, P, E, {tc::religion_nation_this_province | no_payload | eq}, ""},
	{"religion = this", P, P, E, {}, SCOPE("religion = this", "province")},
	{"religion != protestant", N, E, E, {tc::religion_nation | ne, 5}, ""},
	{"religion = nothing", P, E, E, {}, INVALID("religion trigger supplied with an invalid religion", "nothing")},
	{"produces = grain", S, E, E, {tc::produces_state | eq, 8}, ""},
	{"terrain = hills", O, E, E, {tc::terrain_pop | eq, 40}, ""},
	{"terrain = hills", S, E, E, {}, SCOPE("terrain", "state")},
	{"continent = harbour", P, E, E, {tc::continent_province | eq, 7}, ""},
	{"continent = this", O, N, E, {tc::continent_this_pop | no_payload | eq}, ""},
	{"continent = this", O, P, E, {}, SCOPE("continent = this", "pop")},
	{"continent = from", S, E, N, {tc::continent_from_state | no_payload | eq}, ""},
	{"continent = atlantis", N, E, E, {}, INVALID("continent trigger supplied with an invalid value", "atlantis")},
	{"continent = atlantis", R, E, E, {}, SCOPE("continent", "rebel")},
	// prestige, tax rates, literacy, blockade and yes/no states
	{"rich_tax = 0.35", N, E, E, {tc::rich_tax_nation | ge, 35}, ""},
	{"rich_tax = 0.53", N, E, E, {tc::rich_tax_nation | ge, 52}, ""},
	{"low_tax = 0.5", O, E, E, {tc::poor_tax_pop | ge, 50}, ""},
	{"low_tax = 0.5", S, E, E, {}, SCOPE_TIGHT("poor_tax", "state")},
	{"literacy > 0.5", S, E, E, {tc::literacy_state | gt, 0x0000, 0x3F00}, ""},
	{"prestige = 10", N, E, E, {tc::prestige_nation | ge, 0x0000, 0x4120}, ""},
	{"prestige = from", N, E, N, {tc::prestige_from_nation | no_payload | ge}, ""},
	{"prestige = this", N, P, E, {tc::prestige_this_province | no_payload | ge}, ""},
	{"prestige > this", N, N, E, {tc::prestige_this_nation | no_payload | gt}, ""},
	{"prestige = this", N, R, E, {}, SCOPE("prestige = this", "nation")},
	{"prestige = abc", N, E, E, {tc::prestige_nation | ge, 0x0000, 0x0000}, ""},
	{"prestige = 10", P, E, E, {}, SCOPE_TIGHT("prestige", "province")},
	{"civilized = no", P, E, E, {tc::civilized_province | no_payload | ne}, ""},
	{"civilized != no", P, E, E, {tc::civilized_province | no_payload | eq}, ""},
	{"civilized = yes", S, E, E, {}, SCOPE("civilized", "state")},
	{"is_slave = yes", O, E, E, {tc::is_slave_pop | no_payload | eq}, ""},
	{"election = yes", N, E, E, {tc::election_nation | no_payload | eq}, ""},
	{"disarmed = yes", O, E, E, {tc::is_disarmed_pop | no_payload | eq}, ""},
	{"disarmed = yes", P, E, E, {}, SCOPE("is_disarmed", "province")},
	{"blockade = 0.2", S, E, E, {}, SCOPE_TIGHT("blockade", "state")},
	// the keys of the common form
	{"always = yes", R, E, E, {tc::always | no_payload | eq}, ""},
	{"always = no", E, E, E, {never_true_placeholder}, ""},
	{"always != no", N, E, E, {tc::always | no_payload | eq}, ""},
	{"war = no", N, E, E, {tc::war_nation | no_payload | ne}, ""},
	{"war < yes", N, E, E, {tc::war_nation | no_payload | ne}, ""},
	{"war <= no", N, E, E, {tc::war_nation | no_payload | eq}, ""},
	{"war = yes", S, E, E, {}, SCOPE_TIGHT("war", "state")},
	{"money = 100", N, E, E, {tc::money_nation | ge, 0x0000, 0x42C8}, ""},
	{"treasury == 100", P, E, E, {tc::money_province | eq, 0x0000, 0x42C8}, ""},
	{"money = 100", S, E, E, {}, SCOPE_TIGHT("money", "state")},
	{"year = 70000", R, E, E, {tc::year | ge, 4464}, ""},
	{"month < 6", E, E, E, {tc::month | lt, 6}, ""},
	{"rank = 3", N, E, E, {tc::rank_nation | ge, 3}, ""},
	{"rank = 3", P, E, E, {}, SCOPE_TIGHT("rank", "province")},
	{"capital = 5", N, E, E, {tc::capital_nation | eq, 105}, ""},
	{"capital = -1", N, E, E, {tc::capital_nation | eq, 0}, PLAIN("capital trigger given an invalid province id (")},
	{"capital = 5", P, E, E, {}, SCOPE_TIGHT("capital", "province")},
	{"culture = THIS", N, N, E, {}, SCOPE("culture = this", "nation")},
	{"culture = this", O, E, E, {}, SCOPE_TIGHT("culture", "empty")},
	{"culture = this", O, N, E, {tc::culture_pop_this_nation | no_payload | eq}, ""},
	{"culture = this", P, O, E, {tc::is_primary_culture_province_this_pop | no_payload | eq}, ""},
	{"culture = from", O, E, N, {tc::culture_from_nation | no_payload | eq}, ""},
	{"culture = from", P, E, N, {}, SCOPE("culture = from", "province")},
	{"culture = reb", O, E, N, {}, SCOPE("culture = reb", "pop")},
	{"culture = reb", S, E, R, {tc::culture_reb_state | no_payload | eq}, ""},
	{"culture = reb", R, E, R, {}, SCOPE("culture = reb", "rebel")},
	{"culture = welsh", R, E, E, {never_true_placeholder}, INVALID("culture trigger supplied with an invalid culture",
		"welsh")},
	{"is_culture = british", P, E, E, {tc::culture_province | eq, 2}, ""},
	{"culture = british", R, E, E, {}, SCOPE("culture", "rebel")},
	{"tag = ENG", N, E, E, {tc::tag_tag_nation | eq, 3}, ""},
	{"tag = ENG", O, E, E, {tc::tag_tag_pop | eq, 3}, ""},
	{"tag = eng", S, E, E, {never_true_placeholder}, INVALID("tag trigger supplied with an invalid tag", "eng")},
	{"tag = ENG", R, E, E, {never_true_placeholder}, SCOPE("tag", "rebel")},
	{"tag = this", O, N, E, {never_true_placeholder}, INVALID("tag trigger supplied with an invalid value", "this")},
	{"tag = this", S, E, E, {never_true_placeholder}, SCOPE("tag = this", "state")},
	{"tag = this", N, O, E, {never_true_placeholder}, SCOPE("tag = this", "pop")},
	{"tag = this", P, O, E, {tc::owned_by_province_this_pop | no_payload | eq}, ""},
	{"tag = from", N, E, P, {tc::tag_nation_from_province | no_payload | eq}, ""},
	{"tag = from", P, E, S, {never_true_placeholder}, SCOPE("tag = from", "state")},
	{"tag = from", S, E, E, {never_true_placeholder}, SCOPE("tag = from", "empty")},
	{"exists = YES", N, E, E, {tc::exists_bool_nation | no_payload | eq}, ""},
	{"exists = no", S, E, E, {}, SCOPE("exists = bool", "state")},
	{"exists = ye", N, E, E, {never_true_placeholder}, INVALID("exists trigger supplied with an invalid value", "ye")},
	{"exists = ENG", O, E, E, {tc::exists_tag | eq, 3}, ""},
	{"exists = XYZ", N, E, E, {never_true_placeholder}, INVALID("exists trigger supplied with an invalid tag", "XYZ")},
	{"owns = 5", N, E, E, {tc::owns_nation | eq, 105}, ""},
	{"owns = 5", P, E, E, {tc::owns_province | eq, 105}, ""},
	{"owns = 5", S, E, E, {}, SCOPE_TIGHT("owns", "state")},
	{"owns = 12", N, E, E, {tc::owns_nation | eq, 0}, PLAIN("owns trigger given an invalid province id (")},
	{"owns = 99999999999", N, E, E, {tc::owns_nation | eq, 0}, ""},
	{"owns = -", N, E, E, {tc::none}, PLAIN("owns trigger given an invalid value (")},
	{"owns = NORTH", N, E, E, {tc::owns_state_nation | eq, 12}, ""},
	{"owns = north_sea", N, E, E, {tc::owns_region_nation | eq, 13}, ""},
	{"owns = NORTH", P, E, E, {}, SCOPE_TIGHT("owns", "province")},
	{"region = NORTH", P, E, E, {tc::region_state_province | eq, 12}, ""},
	{"region = north_sea", O, E, E, {tc::region_region_pop | eq, 13}, ""},
	{"region = nowhere", N, E, E, {}, PLAIN("region trigger not supplied with a state name (")},
	{"region = NORTH", N, E, E, {}, SCOPE_TIGHT("region", "nation")},
	{"strata = Middle", O, E, E, {tc::strata_middle_pop | no_payload | eq}, ""},
	{"strata != poor", O, E, E, {tc::strata_poor_pop | no_payload | ne}, ""},
	{"strata = upper", O, E, E, {}, PLAIN("strata trigger given unknown strata (")},
	{"strata = rich", N, E, E, {}, SCOPE_TIGHT("strata", "nation")},
	{"has_pop_type = clerk", S, E, E, {tc::has_pop_type_state | eq, 3}, ""},
	{"type = nobody", R, E, E, {}, INVALID("has_pop_type trigger supplied with an invalid type name", "nobody")},
	{"pop_type = farmer", R, E, E, {}, SCOPE("has_pop_type", "rebel")},
	{"empty = yes", P, E, E, {tc::empty_province | no_payload | eq}, ""},
	{"empty = no", S, E, E, {tc::empty_state | no_payload | ne}, ""},
	{"empty = yes", N, E, E, {}, SCOPE_TIGHT("empty", "nation")},
	{"port = yes", S, E, E, {}, SCOPE_TIGHT("port", "state")},
	{"factor = 0.5 base = 2", N, E, E, {}, ""},
	{"has_leader = x", S, E, E, {}, SCOPE_TIGHT("has_leader", "state")},
	{"ai = no", N, E, E, {tc::ai_nation | no_payload | ne}, ""},
	{"is_ai != no", N, E, E, {tc::ai_nation | no_payload | eq}, ""},
	{"ai = yes", P, E, E, {}, SCOPE("ai", "province")},
	// keys that name a game object
	{"steam = yes", N, E, E, {tc::invention_technology_nation | eq, 20}, ""},
	{"steam = no", N, E, E, {tc::invention_technology_nation | ne, 20}, ""},
	{"steam != no", N, E, E, {tc::invention_technology_nation | eq, 20}, ""},
	{"steam > yes", N, E, E, {tc::invention_technology_nation | ne, 20}, ""},
	{"steam = true", N, E, E, {tc::invention_technology_nation | ne, 20}, ""},
	{"steam = 1", P, E, E, {tc::invention_technology_province | eq, 20}, ""},
	{"steam = yes", S, E, E, {}, PLAIN("named technology trigger used in an invalid context (")},
	{"telegraph = Y", O, E, E, {tc::invention_invention_pop | eq, 31}, ""},
	{"telegraph = yes", S, E, E, {}, PLAIN("named invention trigger used in an invalid context (")},
	{"reactionary = yes", N, E, E, {tc::invention_technology_nation | eq, 22}, ""},
	{"liberal = 0.2", N, E, E, {tc::variable_ideology_name_nation | ge, 6, 0xCCCD, 0x3E4C}, ""},
	{"liberal == 0.2", O, E, E, {tc::variable_ideology_name_pop | eq, 6, 0xCCCD, 0x3E4C}, ""},
	{"liberal = 1", R, E, E, {}, PLAIN("named ideology trigger used in an invalid context (")},
	{"clerk < 0.5", P, E, E, {tc::variable_pop_type_name_province | lt, 3, 0x0000, 0x3F00}, ""},
	{"clerk = 0.5", E, E, E, {}, PLAIN("named pop type trigger used in an invalid context (")},
	{"grain = 30", N, E, E, {tc::variable_good_name | ge, 8, 0x0000, 0x41F0}, ""},
	{"grain = 5", P, E, E, {}, PLAIN("named commodity trigger used in an invalid context (")},
	{"free_trade = 30", N, E, E, {tc::variable_issue_name_nation | ge, 11, 0x999A, 0x3E99}, ""},
	{"free_trade = 30", R, E, E, {}, PLAIN("named issue option trigger used in an invalid context (")},
	{"trade_policy = free_trade", O, E, E, {tc::variable_issue_group_name_pop | eq, 2, 11}, ""},
	{"trade_policy = yes_slavery", R, E, E, {}, PLAIN("named issue trigger used with an invalid option name (")},
	{"trade_policy = free_trade", R, E, E, {}, PLAIN("named issue trigger used in an invalid context (")},
	{"slavery != yes_slavery", N, E, E, {tc::variable_reform_group_name_nation | ne, 3, 5}, ""},
	{"slavery = free_trade", S, E, E, {tc::variable_reform_group_name_state | eq, 3, 6}, ""},
	{"slavery = nothing", N, E, E, {}, PLAIN("named reform trigger used with an invalid option name (")},
	{"slavery = yes_slavery", E, E, E, {}, PLAIN("named reform trigger used in an invalid context (")},
	{"abc = 1", N, E, E, {}, "unknown key: abc found in trigger(f.txt, line 1)\n"},
	{"Steam = yes", N, E, E, {}, "unknown key: Steam found in trigger(f.txt, line 1)\n"},
	// block keys: the comparison comes from the block's value
	{"relation = { who = THIS value = 50 }", N, P, E, {tc::relation_this_province | ge, 50}, ""},
	{"relation != { who = this value > 50 }", N, P, E, {tc::relation_this_province | gt, 50}, ""},
	{"relation = { who = this value = 5 }", N, O, E, {tc::relation_this_pop | ge, 5}, ""},
	{"relation = { who = ENG value = 70000 }", N, E, E, {tc::relation_tag_nation | ge, 4464, 3}, ""},
	{"relation = { who = eng value = 1 }", N, E, E, {never_true_placeholder},
		INVALID("relation trigger supplied with an invalid tag", "eng")},
	{"relation = { value = 1 }", N, E, E, {never_true_placeholder},
		INVALID("relation trigger supplied with an invalid tag", "")},
	{"relation = { who = this }", S, N, E, {}, PLAIN("relation trigger used in an invalid context (")},
	{"relation = { who = from }", N, E, O, {}, PLAIN("relation = from trigger used in an invalid context (")},
	{"relation = { who = this }", N, S, E, {}, PLAIN("relation = this trigger used in an invalid context (")},
	{"diplomatic_influence = { who = from value = 10 }", N, E, P, {tc::diplomatic_influence_from_province | ge, 10},
		""},
	{"diplomatic_influence = { who = from value = 10 }", N, E, O, {}, SCOPE("diplomatic_influence", "nation")},
	{"diplomatic_influence = { who = ENG value < 10 }", N, E, E, {tc::diplomatic_influence_tag_nation | lt, 10, 3}, ""},
	{"diplomatic_influence = { who = ENG }", P, E, E, {}, SCOPE("diplomatic_influence", "province")},
	{"diplomatic_influence = { who = England }", N, E, E, {never_true_placeholder},
		INVALID("diplomatic_influence trigger supplied with an invalid tag", "England")},
	{"pop_unemployment = { type = from value = 0.1 }", N, O, N, {tc::pop_unemployment_this_nation | ge, 0xCCCD, 0x3DCC},
		""},
	{"pop_unemployment = { type = THIS value = 0.1 }", N, N, E, {},
		PLAIN("pop_unemployment = this trigger used in an invalid context (")},
	{"pop_unemployment = { type = this }", O, O, E, {},
		PLAIN("pop_unemployment = this trigger used in an invalid context (")},
	{"pop_unemployment = { type = clerk value = 0.5 }", S, E, E, {tc::pop_unemployment_state | ge, 0x0000, 0x3F00, 3},
		""},
	{"pop_unemployment = { type = nobody }", S, E, E, {},
		PLAIN("pop_unemployment trigger supplied with an invalid pop type (")},
	{"pop_unemployment = { type = clerk }", R, E, E, {},
		PLAIN("pop_unemployment trigger used in an invalid context (")},
	{"unemployment_by_type = { type = farmer value < 0.5 }", P, E, E, {tc::unemployment_by_type_province | lt, 0x0000,
		0x3F00, 4}, ""},
	{"unemployment_by_type = { type = nobody }", P, E, E, {},
		INVALID("unemployment_by_type trigger supplied with an invalid pop type", "nobody")},
	{"unemployment_by_type = { type = farmer }", E, E, E, {},
		PLAIN("unemployment_by_type trigger used in an invalid context (")},
	{"work_available != { worker = clerk }", N, E, E, {tc::work_available_nation | eq, 3}, ""},
	{"work_available = { worker = farmer }", P, E, E, {tc::work_available_province | eq, 4}, ""},
	{"work_available = { worker = clerk worker = farmer }", N, E, E, {},
		PLAIN("work_available trigger used with an unsupported number of worker types (")},
	{"work_available = { }", N, E, E, {},
		PLAIN("work_available trigger used with an unsupported number of worker types (")},
	{"work_available = { worker = clerk }", O, E, E, {}, PLAIN("work_available trigger used in an invalid context (")},
	{"can_build_in_province = { building = Fort }", P, N, N,
		{tc::can_build_in_province_fort_no_limit_this_nation | no_payload | eq}, ""},
	{"can_build_in_province = { building = fort limit_to_world_greatest_level = yes }", P, N, N,
		{tc::can_build_in_province_fort_yes_limit_this_nation | no_payload | eq}, ""},
	{"can_build_in_province = { building = railroad }", P, O, N,
		{tc::can_build_in_province_railroad_no_limit_from_nation | no_payload | eq}, ""},
	{"can_build_in_province = { building = naval_base limit_to_world_greatest_level = yes }", P, E, N,
		{tc::can_build_in_province_naval_base_yes_limit_from_nation | no_payload | eq}, ""},
	{"can_build_in_province = { building = factory }", P, N, E, {}, ""},
	{"can_build_in_province = { building = fort }", P, P, P, {},
		PLAIN("can_build_in_province trigger used in an invalid context (")},
	{"can_build_in_province = { building = fort }", N, N, N, {},
		PLAIN("can_build_in_province trigger used in an invalid context (")},
	{"can_build_railway_in_capital = { }", N, E, E,
		{tc::can_build_railway_in_capital_no_whole_state_no_limit | no_payload | eq}, ""},
	{"can_build_railway_in_capital = { in_whole_capital_state = yes limit_to_world_greatest_level = yes }", N, E, E,
		{tc::can_build_railway_in_capital_yes_whole_state_yes_limit | no_payload | eq}, ""},
	{"can_build_fort_in_capital != { in_whole_capital_state = yes }", N, E, E,
		{tc::can_build_fort_in_capital_yes_whole_state_no_limit | no_payload | eq}, ""},
	{"can_build_fort_in_capital = { limit_to_world_greatest_level = yes }", N, E, E,
		{tc::can_build_fort_in_capital_no_whole_state_yes_limit | no_payload | eq}, ""},
	{"can_build_fort_in_capital = { }", S, E, E, {},
		PLAIN("can_build_fort_in_capital trigger used in an invalid context (")},
	{"party_loyalty = { ideology = liberal province_id = 0 value = 25.7 }", P, E, E, {tc::party_loyalty_province | ge,
		25, 6}, ""},
	{"party_loyalty = { ideology = liberal value = 10 }", P, E, N, {tc::party_loyalty_province_from_nation | ge, 10, 6},
		""},
	{"party_loyalty = { ideology = liberal value = 10 }", P, E, P, {tc::party_loyalty_province_from_province | ge, 10,
		6}, ""},
	{"party_loyalty = { ideology = liberal value = 10 }", N, E, E, {},
		PLAIN("party_loyalty trigger used in an invalid context (")},
	{"party_loyalty = { ideology = liberal province_id = -3 }", N, E, E, {},
		"party_loyalty trigger supplied with an invalid province id -3 (f.txt, line 1)\n"},
	{"party_loyalty = { ideology = liberal province_id = 5 value = 10 }", O, E, R, {},
		PLAIN("party_loyalty trigger used in an invalid context (")},
	{"party_loyalty = { ideology = liberal province_id = 5 value > -1.5 }", S, E, N,
		{tc::party_loyalty_from_nation_province_id | gt, 105, 0xFFFF, 6}, ""},
	{"party_loyalty = { ideology = liberal province_id = 5 }", N, E, E, {tc::party_loyalty_nation_province_id | ge, 105,
		0, 6}, ""},
	{"party_loyalty = { ideology = liberal province_id = 5 }", P, E, E, {tc::party_loyalty_province_province_id | ge,
		105, 0, 6}, ""},
	{"party_loyalty = { ideology = liberal province_id = 5 }", S, E, P,
		{tc::party_loyalty_from_province_province_id | ge, 105, 0, 6}, ""},
	{"party_loyalty = { ideology = nobody province_id = -3 }", N, E, E, {},
		INVALID("party_loyalty trigger supplied with an invalid ideology", "nobody")},
	{"check_variable = { which = v value = 3 }", R, E, E, {tc::check_variable | ge, 0x0000, 0x4040, 1}, ""},
	{"upper_house = { ideology = liberal value > 0.5 }", N, E, E, {tc::upper_house | gt, 0x0000, 0x3F00, 6}, ""},
	{"upper_house = { ideology = liberal }", P, E, E, {}, PLAIN("upper_house trigger used in an invalid context (")},
	{"upper_house = { ideology = nobody }", P, E, E, {},
		INVALID("upper_house trigger supplied with an invalid ideology", "nobody")},
};

#undef SCOPE
#undef SCOPE_TIGHT
#undef INVALID
#undef PLAIN

TEST(trigger_keyword_forms, words_and_reports) {
	// The names in the rows resolve against the definitions of this world, so the expected ids
	// move if those definitions are added to or reordered. An id belongs to a kind of object, not
	// to a spelling: free_trade is issue option 11 under trade_policy but reform option 6 under
	// slavery. Lookups respect case for such names (Steam is an unknown key although steam is 20),
	// while fixed words such as FACTORY, Middle or THIS are accepted in any of the spellings tried
	// here.
	world w;
	// With a number, a plain = compiles to ge and == to eq; with a name, tag or province number, =
	// is eq. Yes/no tests know just eq and ne: an operator other than = or == counts as not equal,
	// and no flips the result, so "war < yes" is ne and "war <= no" is eq. Which check comes first
	// depends on the key: "continent = atlantis" on a rebel reports the scope, whereas "culture =
	// welsh" on a rebel reports the name. Rows with two mistakes hold that order in place.
	expect_cases(w, cases);
}

// Placeholders take the place of a test inside a group: a bad tag makes an and-group false.
TEST(trigger_keyword_forms, placeholders_stand_in_the_group) {
	// This test and the next ones need the group head or state kept between compilations, which
	// the one-line rows of the table don't show.
	world w;
	// The bad test is put first and a valid one after it, so the result also shows that
	// compilation carries on past the mistake and that the second test is not swallowed by it.
	auto const r = compile_condition(w, "tag = XYZ is_independant = yes", sc::nation);
	// The word after the group code is the group's size, counting itself but not the code: 1 for
	// the size, 1 for the placeholder and 1 for is_independant makes 3. If the bad test were
	// dropped instead, the size would be 2 and the group would hold for any independent nation, so
	// a mistyped tag would widen the condition rather than disable it.
	EXPECT_EQ(r.words, (words{tc::generic_scope, 3, never_true_placeholder,
		tc::is_independant_nation | no_payload | eq}));
	// The whole text is compared, so this also shows that the valid test adds no report of its own
	// and that the bad tag is reported once.
	EXPECT_EQ(r.errors, "tag trigger supplied with an invalid tag \"XYZ\" (f.txt, line 1)\n");
	// owns with an unknown name leaves word 0, which holds.
	auto const o = compile_condition(w, "OR = { owns = nowhere war = yes }", sc::nation);
	EXPECT_EQ(o.words, (words{or_generic_scope, 3, tc::none, tc::war_nation | no_payload | eq}));
}

// The steps of this test depend on their order, because the three compilations share one context
// and names registered by one are still there for the next. The first must leave the flag map
// untouched, the second adds alpha, and the third has to find that same entry again.
TEST(trigger_keyword_forms, flags_variables_and_leaders_are_registered_on_use) {
	// A single world for the whole test is what lets a flag survive from one call to the next.
	// With a fresh world for the third call, the payload would again be 1, and the lookup of an
	// existing flag would not be tested at all.
	world w;
	(void)compile_members(w, "has_country_flag = refused", sc::rebel);
	// The scope has to be checked before the name is looked up, since looking up an unknown flag
	// creates it. In the other order, refused would take the first entry here, and alpha below
	// would no longer be number 1. The check must stay ahead of the next call, which does add a
	// flag.
	EXPECT_EQ(w.ctx.map_of_national_flags.size(), 0u); // no flag for a test in the wrong scope
	(void)compile_members(w, "has_country_flag = alpha", sc::state);
	// The three tests are written in one text so that their words lie one after another, and the
	// fixed indexes below rely on this order. check_variable takes words 0 to 3 (code, two for the
	// float, one for the variable), has_country_flag takes 4 and 5, and has_leader takes 6 to 8.
	// Leaving value out of check_variable doesn't shorten it. The quotes around Sir X keep the
	// name with its space together as one value.
	auto const r = compile_members(w,
		"check_variable = { which = alpha } has_country_flag = alpha has_leader = \"Sir X\"", sc::nation);
	// The sum is 4 + 2 + 3 = 9, with no group head or size word, as the helper for members returns
	// just the tests. This is an ASSERT because the lines below index up to word 8; with a shorter
	// result they would read past the end of the vector.
	ASSERT_EQ(r.words.size(), 9u);
	// The variable's number comes after the two words of the compared value, the same layout as
	// the check_variable row of the table, where 0x0000, 0x4040 (3.0) is followed by 1.
	EXPECT_EQ(r.words[3], 1); // the first variable
	// If the lookup had made a second entry for alpha instead of reusing the first, this would be
	// 2. The flag was set up by a test on a state and is used here on a nation, so the number
	// doesn't depend on the scope of the test.
	EXPECT_EQ(r.words[5], 1); // the flag made by the state test, found again
	// The code word carries eq without no_payload, which tells that payload words follow. There
	// are two of them, forming one 32-bit number with the low half first: an index of 70000
	// (0x11170) would be stored as 0x1170, 0x0001. Both halves are widened to 32 bits before the
	// shift, so no bits are lost when they are joined again.
	EXPECT_EQ(r.words[6], tc::has_leader_nation | eq);
	// The payload is the unit name id less one, i.e. the name's index.
	auto const index = uint32_t(r.words[7]) | (uint32_t(r.words[8]) << 16);
	// The payload is checked by following it back to the text rather than against a fixed number,
	// so the test doesn't depend on how many unit names the world holds already.
	auto const& names = w.state->unit_names;
	// Has to stop the test on failure, as index is used as a subscript on the next line. It also
	// catches a payload that still is an invalid id: 0xFFFF in both halves gives 4294967295, far
	// beyond the table.
	ASSERT_LT(index, names.offsets.size());
	// The names lie in one character buffer and offsets holds the start of each. The comparison
	// reads up to the terminating zero, so it also proves that the name is stored with its
	// terminator and without the quotes of the script.
	EXPECT_STREQ(names.text.data() + names.offsets[index], "Sir X");
	// Registering a new variable or leader name is not an error: an unknown name is created
	// without a report, unlike an unknown tag or pop type in the table.
	EXPECT_EQ(r.errors, "");
}

// Versions of a scripted trigger are chosen by the slots where `test` is written.
TEST(trigger_keyword_forms, scripted_trigger_versions) {
	// Holds both the stored versions and the cases that look them up, so the definitions must come
	// before the loop.
	world w;
	// A collector apart from the one that fills r.errors, with its own file name. Mistakes in a
	// definition are reported under st.txt and mistakes where test is used under f.txt, so neither
	// can be taken for the other.
	parsers::error_handler err("st.txt");
	// Compiles one version of a scripted trigger into the shared context. Calling it again with
	// the same name adds a further version instead of replacing the first. The body starts just
	// after the opening brace, which is why the texts below end with a closing brace that has no
	// partner.
	auto define = [&](std::string_view name, std::string_view body) {
		// The generator reads from the view it is given, so the text must outlive the call. The
		// string literals passed below do.
		parsers::token_generator gen(body);
		// Compiles the body at once, while the definition is being read. Names used inside it are
		// therefore resolved against what the context holds at that moment, which the last step of
		// this test relies on.
		parsers::make_stored_trigger(name, gen, err, gen.current_line, w.ctx);
	};
	// Versions are numbered from 1 in the order they are defined, across all names: by_scope gets
	// 1 and 2, overlapping 3 and 4, needs_pop_this 5. These numbers are the payloads expected
	// below, so a definition inserted or moved here changes them.
	define("by_scope", "main_parameter = nation war = yes }");
	define("by_scope", "main_parameter = province port = yes }");
	// The two versions overlap on purpose. The first fits a nation, and the second names no slot
	// at all and so fits any main scope. On a nation both match, and the use is refused as
	// ambiguous rather than settled in favour of the closer match; on a province just the second
	// is left, giving 4.
	define("overlapping", "main_parameter = nation war = yes }");
	define("overlapping", "is_liberation_crisis = yes }");
	// Restricts the this slot and leaves the main slot open. An empty this slot does not satisfy
	// the restriction, so the same use on a nation fails without a pop in this and gives 5 with
	// one.
	define("needs_pop_this", "this_parameter = pop is_liberation_crisis = yes }");
	// Stops here if a definition was refused, since the version numbers below would no longer mean
	// anything. It also makes sure that err is still empty when the last definition of this test
	// adds its report.
	ASSERT_EQ(err.errors(), "");
	// The from slot is left out because no definition above restricts it.
	struct test_case {
		char const* text;
		// Chooses between the versions of by_scope: a nation gives 1, a province 2, and a state
		// fits neither and is reported.
		sc main;
		sc this_slot;
		// Either the code word of test followed by the version number, or nothing at all. A failed
		// lookup leaves no placeholder, so the test simply disappears from its group. With != the
		// comparison in the code word changes but the choice of version does not: a province still
		// gets 2.
		words expected;
		// Two failures have separate texts: a name with no version at all is unknown, as By_scope
		// with its capital letter is, while a name whose versions don't fit is reported as having
		// no match for the local parameters.
		char const* errors;
	} const tests[] = {
		{"test = by_scope", sc::nation, sc::empty, {tc::test | eq, 1}, ""},
		{"test = by_scope", sc::province, sc::empty, {tc::test | eq, 2}, ""},
		{"test != by_scope", sc::province, sc::empty, {tc::test | ne, 2}, ""},
		{"test = by_scope", sc::state, sc::empty, {},
			"test trigger was unable to find a version of by_scope that matched the local parameters (f.txt, line 1)\n"},
		{"test = overlapping", sc::nation, sc::empty, {},
			"test trigger found multiple matching possibilities for the name overlapping (f.txt, line 1)\n"},
		{"test = overlapping", sc::province, sc::empty, {tc::test | eq, 4}, ""},
		{"test = needs_pop_this", sc::nation, sc::empty, {},
			"test trigger was unable to find a version of needs_pop_this that matched the local parameters (f.txt, line 1)\n"},
		{"test = needs_pop_this", sc::nation, sc::pop, {tc::test | eq, 5}, ""},
		{"test = By_scope", sc::nation, sc::empty, {},
			"test trigger used with an unknown scripted trigger By_scope (f.txt, line 1)\n"},
	};
	// The cases can share the world because using a trigger adds no version, so their order
	// doesn't matter.
	for(auto const& t : tests) {
		auto const r = compile_members(w, t.text, t.main, t.this_slot);
		// The script text is printed on failure, since the rows have no names. Both checks are
		// EXPECTs, so one wrong row still lets the rest run.
		EXPECT_EQ(r.words, t.expected) << t.text;
		EXPECT_EQ(r.errors, t.errors) << t.text;
	}
	// A definition sees only the versions compiled before it, not itself.
	define("recursive", "main_parameter = nation test = recursive }");
	// Had the version been stored before its body was compiled, the inner test would have found it
	// and no report would appear. Refusing it rules out a trigger that calls itself, as a body can
	// refer just to lower-numbered versions. This definition comes after the loop because its
	// report would otherwise trip the check that the definitions are clean of errors.
	EXPECT_EQ(err.errors(), "test trigger used with an unknown scripted trigger recursive (st.txt, line 1)\n");
}

} // namespace

namespace {

using namespace script_test;

// A block with a mistake on each line: each report names the line of its key, block keys
// included, and the good tests around them stay.
TEST(trigger_keyword_forms, a_bad_block_reports_each_line) {
	// The table compiles one line at a time and so can't show a wrong line number or a parser that
	// loses its place after an error. This test puts the different kinds of failure one after
	// another in a single block.
	world w;
	auto const r = compile_condition(w,
		"war = yes\n"
		"tag = eng\n"
		"relation = {\n who = XYZ\n value = 5\n}\n"
		"owns = nowhere\n"
		"strata = rich\n"
		"work_available = {\n worker = clerk\n worker = farmer\n}\n"
		"test = unknown_one\n"
		"not_a_key = yes\n"
		"is_core = ENG\n"
		"capital = 40 }",
		sc::nation);
	EXPECT_EQ(r.errors, "tag trigger supplied with an invalid tag \"eng\" (f.txt, line 2)\n"
						"relation trigger supplied with an invalid tag \"XYZ\" (f.txt, line 3)\n"
						"owns trigger given an invalid value (f.txt, line 7)\n"
						"strata trigger used in an incorrect scope type nation(f.txt, line 8)\n"
						"work_available trigger used with an unsupported number of worker types (f.txt, line 9)\n"
						"test trigger used with an unknown scripted trigger unknown_one (f.txt, line 13)\n"
						"unknown key: not_a_key found in trigger(f.txt, line 14)\n"
						"is_core trigger supplied with an invalid argument \"ENG\" (f.txt, line 15)\n"
						"capital trigger given an invalid province id (f.txt, line 16)\n");
	// war, two placeholders, the always-true word of owns, the placeholder of is_core and capital
	// with 0, in one and-group.
	EXPECT_EQ(r.words, (std::vector<uint16_t>{0x02E3, 8, 0x1858, 0x6934, 0x6934, 0x0000, 0x6934, 0x101C, 0x0000}));
}

} // namespace

} // namespace trigger_keyword_forms_test
