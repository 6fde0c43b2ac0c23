// The rows of the condition keyword table (see trigger_keyword_table.hpp), grouped by topic.
#pragma once
#include "script/trigger_keyword_table.hpp"

namespace trigger::keywords {

namespace messages {
// Wrong-scope key texts: the key, then " trigger used in an incorrect scope type ".
#define SCOPE_TEXT(text) text " trigger used in an incorrect scope type "
// Both macros join adjacent string literals, so their arguments must be literals; a
// std::string_view variable would not compile. INVALID_TEXT("military_access", "tag") gives
// "military_access trigger supplied with an invalid tag ", and the trailing space keeps the text
// apart from whatever a report appends to it. The second argument is only wording and selects no
// lookup: is_possible_vassal passes "tag" in its reject form too. The preprocessor takes no notice
// of the enclosing namespace, so both names stay visible until the #undef lines below the table.
#define INVALID_TEXT(key, what) key " trigger supplied with an invalid " what " "
} // namespace messages

using sc = slot_contents;

// A form taking the word this, its code picked by the this slot.
constexpr form this_form(by_kind codes, std::string_view scope_text, uint8_t main_kinds = any_kind) {
	// The value only has to be the word this; which code is written depends on the kind in the
	// this slot, while main_kinds limits the primary slot separately. In is_primary_culture, a pop
	// as primary and a nation as this select the pop_only line and its .nation entry, 216. Such
	// lines in a row share one value test and are tried as a group in order, so each needs its own
	// main_kinds: with the same mask twice, the earlier line would hide the later one wherever
	// both have a code.
	return form{.m = match::this_word, .main_kinds = main_kinds, .by = pick::this_slot, .codes = codes, .scope_text = scope_text};
}
// The default any_kind is enough where the row itself already restricts the primary slot, as
// military_access does with nation_only. The primary_culture row has no such limit, and its name
// form also has a code for pops, 671, so it passes nation_only here to keep the from test to
// nations. The mask says nothing about the from slot itself; that one is limited by which entries
// codes fills in.
constexpr form from_form(by_kind codes, std::string_view scope_text, uint8_t main_kinds = any_kind) {
	// The code comes from the kind in the from slot. Kinds left out of codes hold a negative
	// number, which compile_keyword takes as no test: stronger_army_than has 690 for a province
	// and 689 for a nation, so a from slot holding a state yields no code and the scope text is
	// reported. The rows someone_can_form_union_tag and is_releasable_vassal spell out their from
	// forms without a scope text, and in that case the text of the whole row is reported.
	return form{.m = match::from_word, .main_kinds = main_kinds, .by = pick::from_slot, .codes = codes, .scope_text = scope_text};
}
// A three-character tag; an unknown one writes the placeholder and is reported.
constexpr form tag_form(by_kind codes, std::string_view invalid_text, std::string_view scope_text = {}) {
	// match::tag checks nothing but the length of three, so this form takes any three-character
	// value that reaches it, and a tag that is not found is reported here and not handed to a
	// later form. Earlier forms must therefore claim the values they want. In units_in_province
	// the value 100 is three characters long and is read as a number only because the integer form
	// stands before this one. In the same way is_cultural_union tests for yes and no before it
	// tests for a tag.
	return form{.m = match::tag, .codes = codes, .pay = payload::id, .map = names::tags, .placeholder_on_miss = true,
		.scope_text = scope_text, .invalid_text = invalid_text};
}
// Placed last in a row, this form catches the values whose shape no earlier form accepted. For
// military_access the words this and from go to their own forms, three characters go to the tag
// form, and a longer word such as "somewhere" ends here and is reported as an invalid value.
// Without it compile_keyword would run through the forms and neither write nor report anything. A
// form placed after it would not be reached, since it accepts every text.
constexpr form reject_form(std::string_view invalid_text) {
	// The codes stay empty because this form is never emitted: compile_keyword leaves through its
	// reject branch before it looks for an id or a code. The static check of rows against codes
	// passes over it too, since each of its codes is negative. It takes no main_kinds and no scope
	// text, because a value that gets here is reported as a bad value whatever the slots hold; the
	// primary slot has already been checked against the row by then.
	return form{.m = match::reject, .codes = {}, .placeholder_on_miss = true, .invalid_text = invalid_text};
}
// match::name accepts any text, so the lookup in map alone decides, and forms for fixed words must
// come first. In has_pop_culture the word this is tested before the culture names; the other way
// round it would be looked up as a culture and reported as unknown. The rows is_accepted_culture
// and is_primary_culture go on to yes and no after a failed lookup. They write their name form out
// in full, because that needs miss_tries_next, which this helper does not set.
constexpr form name_form(names map, by_kind codes, bool placeholder, std::string_view invalid_text, std::string_view scope_text = {}) {
	// The id found in map becomes the single payload word, and its kind must be the one the code
	// table gives for each code: names::religions beside a code that expects a culture stops the
	// build. Kinds without an entry have no test: ruling_party_ideology has 703 for a province,
	// 186 for a pop and 187 for a nation, but none for a state. The placeholder argument belongs
	// to the row and not to the map: has_province_modifier passes true and has_country_modifier
	// false, though both search names::modifiers.
	return form{.m = match::name, .codes = codes, .pay = payload::id, .map = map, .placeholder_on_miss = placeholder,
		.scope_text = scope_text, .invalid_text = invalid_text};
}

// clang-format off
inline constexpr row keyword_rows[] = {
	// ---- special conversions ----
	make_row("is_canal_enabled", SCOPE_TEXT("is_canal_enabled"), form{.codes = every_kind(256), .pay = payload::canal_index}),
	tight_paren(make_row("badboy", SCOPE_TEXT("badboy"), numeric({.nation = 151}, payload::float_times_badboy_limit))),
	make_row("ruling_party", SCOPE_TEXT("ruling_party"), form{.codes = {.nation = 188}, .pay = payload::text_key_int32}),

	// ---- numbers on strata, movements and counts ----
	make_row("rich_strata_life_needs", SCOPE_TEXT("rich_strata_life_needs"), numeric({.province = 491, .state = 490, .pop = 492, .nation = 489})),
	make_row("rich_strata_everyday_needs", SCOPE_TEXT("rich_strata_everyday_needs"), numeric({.province = 495, .state = 494, .pop = 496, .nation = 493})),
	make_row("rich_strata_luxury_needs", SCOPE_TEXT("rich_strata_luxury_needs"), numeric({.province = 499, .state = 498, .pop = 500, .nation = 497})),
	make_row("middle_strata_life_needs", SCOPE_TEXT("middle_strata_life_needs"), numeric({.province = 503, .state = 502, .pop = 504, .nation = 501})),
	make_row("middle_strata_everyday_needs", SCOPE_TEXT("middle_strata_everyday_needs"), numeric({.province = 507, .state = 506, .pop = 508, .nation = 505})),
	make_row("middle_strata_luxury_needs", SCOPE_TEXT("middle_strata_luxury_needs"), numeric({.province = 511, .state = 510, .pop = 512, .nation = 509})),
	make_row("poor_strata_life_needs", SCOPE_TEXT("poor_strata_life_needs"), numeric({.province = 515, .state = 514, .pop = 516, .nation = 513})),
	make_row("poor_strata_everyday_needs", SCOPE_TEXT("poor_strata_everyday_needs"), numeric({.province = 519, .state = 518, .pop = 520, .nation = 517})),
	make_row("poor_strata_luxury_needs", SCOPE_TEXT("poor_strata_luxury_needs"), numeric({.province = 523, .state = 522, .pop = 524, .nation = 521})),
	make_row("poor_strata_militancy", SCOPE_TEXT("poor_strata_militancy"), numeric({.province = 354, .state = 353, .pop = 355, .nation = 352})),
	make_row("middle_strata_militancy", SCOPE_TEXT("middle_strata_militancy"), numeric({.province = 358, .state = 357, .pop = 359, .nation = 356})),
	make_row("rich_strata_militancy", SCOPE_TEXT("rich_strata_militancy"), numeric({.province = 362, .state = 361, .pop = 363, .nation = 360})),
	make_row("average_consciousness", SCOPE_TEXT("average_consciousness"), numeric({.province = 238, .state = 237, .nation = 236})),
	make_row("recruited_percentage", SCOPE_TEXT("recruited_percentage"), numeric({.pop = 243, .nation = 242})),
	make_row("political_reform_want", SCOPE_TEXT("political_reform_want"), numeric({.pop = 191, .nation = 190})),
	make_row("agree_with_ruling_party", SCOPE_TEXT("agree_with_ruling_party"), numeric({.pop = 297})),
	make_row("social_movement_strength", SCOPE_TEXT("social_movement_strength"), numeric({.nation = 429})),
	make_row("political_movement_strength", SCOPE_TEXT("political_movement_strength"), numeric({.nation = 430})),
	make_row("national_provinces_occupied", SCOPE_TEXT("national_provinces_occupied"), numeric({.nation = 328})),
	make_row("constructing_cb_progress", SCOPE_TEXT("constructing_cb_progress"), numeric({.nation = 394})),
	make_row("civilization_progress", SCOPE_TEXT("civilization_progress"), numeric({.nation = 395})),
	make_row("rebel_power_fraction", SCOPE_TEXT("rebel_power_fraction"), numeric({.nation = 241})),
	make_row("num_of_vassals_no_substates", SCOPE_TEXT("num_of_vassals_no_substates"), numeric({.nation = 384}, payload::low_16)),
	make_row("total_amount_of_divisions", SCOPE_TEXT("total_amount_of_divisions"), numeric({.nation = 182}, payload::low_16)),
	make_row("total_amount_of_ships", SCOPE_TEXT("total_amount_of_ships"), numeric({.nation = 194}, payload::low_16)),
	make_row("province_control_days", SCOPE_TEXT("province_control_days"), numeric({.province = 424}, payload::low_16)),
	make_row("has_recent_imigration", SCOPE_TEXT("has_recent_imigration"),
		form{.codes = {.province = 423}, .pay = payload::low_16, .cmp = compare::immigration}),

	// ---- named cultures, religions, ideologies, goods, modifiers, factories and units ----
	make_row("can_build_factory_in_capital_state", SCOPE_TEXT("can_build_factory_in_capital_state"),
		name_form(names::factory_types, {.nation = 431}, false, INVALID_TEXT("can_build_factory_in_capital_state", "factory type"))),
	slot_first(make_row("country_units_in_state", SCOPE_TEXT("country_units_in_state"),
		this_form({.province = 681, .state = 682, .pop = 683, .nation = 680}, SCOPE_TEXT("country_units_in_state = this")),
		from_form({.nation = 679}, SCOPE_TEXT("country_units_in_state = from")),
		tag_form({.state = 684}, INVALID_TEXT("country_units_in_state", "tag")),
		reject_form(INVALID_TEXT("country_units_in_state", "value"))), state_only),
	make_row("ruling_party_ideology", SCOPE_TEXT("ruling_party_ideology"),
		name_form(names::ideologies, {.province = 703, .pop = 186, .nation = 187}, false, INVALID_TEXT("ruling_party_ideology", "ideology"))),
	make_row("pop_majority_religion", SCOPE_TEXT("pop_majority_religion"),
		this_form({.nation = 727}, SCOPE_TEXT("pop_majority_religion = THIS"), nation_only),
		name_form(names::religions, {.province = 340, .state = 339, .nation = 338}, false, INVALID_TEXT("pop_majority_religion", "religion"))),
	make_row("pop_majority_culture", SCOPE_TEXT("pop_majority_culture"),
		name_form(names::cultures, {.province = 343, .state = 342, .nation = 341}, true, INVALID_TEXT("pop_majority_culture", "culture"))),
	make_row("pop_majority_ideology", SCOPE_TEXT("pop_majority_ideology"),
		name_form(names::ideologies, {.province = 350, .state = 349, .pop = 351, .nation = 348}, false, INVALID_TEXT("pop_majority_ideology", "ideology"))),
	make_row("has_province_modifier", SCOPE_TEXT("has_province_modifier"),
		name_form(names::modifiers, {.province = 159}, true, INVALID_TEXT("has_province_modifier", "modifier"))),
	make_row("trade_goods_in_state", SCOPE_TEXT("trade_goods_in_state"),
		name_form(names::commodities, {.province = 480, .state = 479}, false, INVALID_TEXT("trade_goods_in_state", "commodity"))),

	// ---- yes/no, from-nation union and vassal tests ----
	make_row("has_empty_adjacent_province", SCOPE_TEXT("has_empty_adjacent_province"), yes_no({.province = 272})),
	make_row("has_empty_adjacent_state", SCOPE_TEXT("has_empty_adjacent_state"), yes_no({.province = 9, .state = 10})),
	make_row("crime_higher_than_education", SCOPE_TEXT("crime_higher_than_education"), yes_no({.province = 295, .state = 294, .pop = 296, .nation = 293})),
	make_row("constructing_cb_discovered", SCOPE_TEXT("constructing_cb_discovered"), yes_no({.nation = 393})),
	make_row("has_national_minority", SCOPE_TEXT("has_national_minority"), yes_no({.province = 23, .state = 24, .nation = 25})),
	make_row("culture_has_union_tag", SCOPE_TEXT("culture_has_union_tag"), yes_no({.pop = 365, .nation = 366})),
	make_row("someone_can_form_union_tag", SCOPE_TEXT("someone_can_form_union_tag"),
		form{.m = match::from_word, .by = pick::from_slot, .codes = {.nation = 427}},
		form{.by = pick::from_slot, .codes = {.nation = 428}, .cmp = compare::yes_no}),
	make_row("is_releasable_vassal", SCOPE_TEXT("is_releasable_vassal"),
		form{.m = match::from_word, .by = pick::from_slot, .codes = {.nation = 421}},
		form{.by = pick::from_slot, .codes = {.nation = 422}, .cmp = compare::yes_no}),

	// ---- nations, crises, wars and movements ----
	make_row("revolt_percentage", SCOPE_TEXT("revolt_percentage"), numeric({.nation = 102})),
	make_row("social_reform_want", SCOPE_TEXT("social_reform_want"), numeric({.pop = 193, .nation = 192})),
	make_row("flashpoint_tension", SCOPE_TEXT("flashpoint_tension"), numeric({.province = 691, .state = 482})),
	make_row("crisis_temperature", SCOPE_TEXT("crisis_temperature"), numeric(every_kind(486))),
	make_row("education_spending", SCOPE_TEXT("education_spending"), numeric({.province = 476, .state = 477, .pop = 475, .nation = 478}, payload::hundredths)),
	make_row("total_num_of_ports", SCOPE_TEXT("total_num_of_ports"), numeric({.nation = 307}, payload::low_16)),
	make_row("is_liberation_crisis", SCOPE_TEXT("is_liberation_crisis"), yes_no(every_kind(484))),
	make_row("world_wars_enabled", SCOPE_TEXT("world_wars_enabled"), yes_no(every_kind(435))),
	make_row("great_wars_enabled", SCOPE_TEXT("great_wars_enabled"), yes_no(every_kind(410))),
	make_row("controlled_by_rebels", SCOPE_TEXT("controlled_by_rebels"), yes_no({.province = 247})),
	make_row("rich_tax_above_poor", SCOPE_TEXT("rich_tax_above_poor"), yes_no({.nation = 364})),
	make_row("has_unclaimed_cores", SCOPE_TEXT("has_unclaimed_cores"), yes_no({.nation = 73})),
	make_row("can_create_vassals", SCOPE_TEXT("can_create_vassals"), yes_no({.nation = 275})),
	make_row("has_cultural_sphere", SCOPE_TEXT("has_cultural_sphere"),
		form{.codes = {.nation = 434}, .this_kinds = nation_only, .cmp = compare::yes_no}),
	make_row("is_secondary_power", SCOPE_TEXT("is_secondary_power"), yes_no({.pop = 69, .nation = 70})),
	make_row("involved_in_crisis", SCOPE_TEXT("involved_in_crisis"), yes_no({.pop = 487, .nation = 488})),
	make_row("political_movement", SCOPE_TEXT("political_movement"), yes_no({.pop = 433}),
		form{.by = pick::from_slot, .codes = {.rebel = 623}, .cmp = compare::yes_no}),

	// ---- relations to another nation ----
	slot_first(make_row("is_sphere_leader_of", SCOPE_TEXT("is_sphere_leader_of"),
		this_form({.province = 416, .state = 417, .pop = 418, .nation = 415}, SCOPE_TEXT("is_sphere_leader_of = this")),
		from_form({.nation = 414}, SCOPE_TEXT("is_sphere_leader_of = from")),
		tag_form({.nation = 413}, INVALID_TEXT("is_sphere_leader_of", "tag")),
		reject_form(INVALID_TEXT("is_sphere_leader_of", "value"))), nation_only),
	slot_first(make_row("this_culture_union", SCOPE_TEXT("this_culture_union"),
		this_form({.province = 370, .state = 371, .pop = 372, .nation = 369}, SCOPE_TEXT("this_culture_union = this")),
		form{.m = match::this_union_word, .by = pick::this_slot, .codes = {.province = 374, .state = 375, .pop = 376, .nation = 373},
			.scope_text = SCOPE_TEXT("this_culture_union = this_union")},
		from_form({.nation = 368}, SCOPE_TEXT("this_culture_union = from")),
		tag_form({.nation = 367}, INVALID_TEXT("this_culture_union", "tag")),
		reject_form(INVALID_TEXT("this_culture_union", "value"))), nation_only),
	slot_first(make_row("stronger_army_than", SCOPE_TEXT("stronger_army_than"),
		this_form({.province = 687, .state = 686, .pop = 688, .nation = 685}, SCOPE_TEXT("stronger_army_than = this")),
		from_form({.province = 690, .nation = 689}, SCOPE_TEXT("stronger_army_than = from")),
		tag_form({.nation = 674}, INVALID_TEXT("stronger_army_than", "tag")),
		reject_form(INVALID_TEXT("stronger_army_than", "value"))), nation_only),
	make_row("is_possible_vassal", SCOPE_TEXT("is_possible_vassal"),
		tag_form({.nation = 276}, INVALID_TEXT("is_possible_vassal", "tag")),
		reject_form(INVALID_TEXT("is_possible_vassal", "tag"))),
	slot_first(make_row("units_in_province", SCOPE_TEXT("units_in_province"),
		this_form({.province = 172, .state = 173, .pop = 174, .nation = 171}, SCOPE_TEXT("units_in_province = this")),
		from_form({.nation = 170}, SCOPE_TEXT("units_in_province = from")),
		form{.m = match::integer_text, .codes = {.province = 169}, .pay = payload::uint_of_text, .cmp = compare::numeric},
		tag_form({.province = 638}, INVALID_TEXT("units_in_province", "tag")),
		reject_form(INVALID_TEXT("units_in_province", "value"))), province_only),

	// ---- a named modifier, casus belli, ideology, issue option or culture ----
	make_row("has_country_modifier", SCOPE_TEXT("has_country_modifier"),
		name_form(names::modifiers, {.province = 607, .nation = 158}, false, INVALID_TEXT("has_country_modifier", "modifier"))),
	make_row("constructing_cb_type", SCOPE_TEXT("constructing_cb_type"),
		name_form(names::cb_types, {.nation = 396}, false, INVALID_TEXT("constructing_cb_type", "cb type"))),
	make_row("is_ideology_enabled", SCOPE_TEXT("is_ideology_enabled"),
		name_form(names::ideologies, every_kind(189), false, INVALID_TEXT("is_ideology_enabled", "ideology"))),
	make_row("pop_majority_issue", SCOPE_TEXT("pop_majority_issue"),
		name_form(names::issue_options, {.province = 346, .state = 345, .pop = 347, .nation = 344}, false, INVALID_TEXT("pop_majority_issue", "option name"))),
	make_row("is_accepted_culture", SCOPE_TEXT("is_accepted_culture"),
		this_form({.province = 650, .state = 649, .pop = 647, .nation = 648}, SCOPE_TEXT("is_accepted_culture = this"), nation_only),
		this_form({.province = 654, .state = 653, .pop = 651, .nation = 652}, SCOPE_TEXT("is_accepted_culture = this"), state_only),
		this_form({.province = 658, .state = 657, .pop = 655, .nation = 656}, SCOPE_TEXT("is_accepted_culture = this"), province_only),
		this_form({.province = 662, .state = 661, .pop = 659, .nation = 660}, SCOPE_TEXT("is_accepted_culture = this"), pop_only),
		form{.m = match::name, .codes = {.nation = 31}, .pay = payload::id, .map = names::cultures, .miss_tries_next = true,
			.scope_text = SCOPE_TEXT("is_accepted_culture (treated as accepted_culture)")},
		yes_no({.province = 220, .state = 221, .pop = 219})),
	make_row("is_primary_culture", SCOPE_TEXT("is_primary_culture"),
		this_form({.province = 206, .state = 205, .pop = 203, .nation = 204}, SCOPE_TEXT("is_primary_culture = this"), nation_only),
		this_form({.province = 210, .state = 209, .pop = 207, .nation = 208}, SCOPE_TEXT("is_primary_culture = this"), state_only),
		this_form({.province = 214, .state = 213, .pop = 211, .nation = 212}, SCOPE_TEXT("is_primary_culture = this"), province_only),
		this_form({.province = 218, .state = 217, .pop = 215, .nation = 216}, SCOPE_TEXT("is_primary_culture = this"), pop_only),
		form{.m = match::name, .codes = {.pop = 32, .nation = 30}, .pay = payload::id, .map = names::cultures, .miss_tries_next = true,
			.scope_text = SCOPE_TEXT("is_primary_culture (treated as primary_culture or culture)")},
		yes_no({.province = 201, .state = 202, .pop = 200})),

	// ---- spending, mobilisation, militancy, war exhaustion, states and brigades ----
	make_row("mobilisation_size", SCOPE_TEXT("mobilisation_size"), numeric({.nation = 292})),
	make_row("military_spending", SCOPE_TEXT("military_spending"), numeric({.province = 468, .state = 469, .pop = 467, .nation = 470}, payload::hundredths)),
	make_row("social_spending", SCOPE_TEXT("social_spending"), numeric({.province = 336, .pop = 335, .nation = 334}, payload::hundredths)),
	make_row("average_militancy", SCOPE_TEXT("average_militancy"), numeric({.province = 235, .state = 234, .nation = 233})),
	make_row("war_exhaustion", SCOPE_TEXT("war_exhaustion"), numeric({.province = 615, .pop = 602, .nation = 89}, payload::float_div_100)),
	make_row("num_of_substates", SCOPE_TEXT("num_of_substates"), numeric({.nation = 383}, payload::low_16)),
	make_row("number_of_states", SCOPE_TEXT("number_of_states"), numeric({.nation = 419}, payload::low_16)),
	make_row("brigades_compare", SCOPE_TEXT("brigades_compare"),
		form{.main_kinds = nation_only, .by = pick::this_slot, .codes = {.nation = 385}, .pay = payload::float_value, .cmp = compare::numeric},
		form{.main_kinds = nation_only, .by = pick::from_slot, .codes = {.nation = 386}, .pay = payload::float_value, .cmp = compare::numeric},
		form{.main_kinds = province_only, .by = pick::this_slot, .codes = {.nation = 645}, .pay = payload::float_value, .cmp = compare::numeric},
		form{.main_kinds = province_only, .by = pick::from_slot, .codes = {.nation = 646}, .pay = payload::float_value, .cmp = compare::numeric}),
	make_row("total_sunk_by_us", SCOPE_TEXT("total_sunk_by_us"), numeric(every_kind(308), payload::none)),

	// ---- yes/no on war losses, religion, factories, capitals, great powers, cores, units, movements, crises ----
	make_row("has_recently_lost_war", SCOPE_TEXT("has_recently_lost_war"), yes_no({.pop = 718, .nation = 290})),
	make_row("is_state_religion", SCOPE_TEXT("is_state_religion"), yes_no({.province = 198, .state = 199, .pop = 197})),
	make_row("can_build_factory", SCOPE_TEXT("can_build_factory"), yes_no({.province = 599, .pop = 86, .nation = 598})),
	make_row("is_state_capital", SCOPE_TEXT("is_state_capital"), yes_no({.province = 257, .pop = 722})),
	make_row("is_greater_power", SCOPE_TEXT("is_greater_power"), yes_no({.province = 616, .pop = 330, .nation = 329})),
	make_row("has_culture_core", SCOPE_TEXT("has_culture_core"), yes_no({.pop = 244}),
		form{.main_kinds = province_only, .by = pick::this_slot, .codes = {.pop = 603}, .cmp = compare::yes_no}),
	make_row("unit_has_leader", SCOPE_TEXT("unit_has_leader"), yes_no({.province = 735})),
	make_row("unit_in_battle", SCOPE_TEXT("unit_in_battle"), yes_no({.province = 181})),
	make_row("social_movement", SCOPE_TEXT("social_movement"), yes_no({.pop = 432}),
		form{.by = pick::from_slot, .codes = {.rebel = 624}, .cmp = compare::yes_no}),
	make_row("colonial_nation", SCOPE_TEXT("colonial_nation"), yes_no({.nation = 337})),
	make_row("can_nationalize", SCOPE_TEXT("can_nationalize"), yes_no({.nation = 411})),
	make_row("is_claim_crisis", SCOPE_TEXT("is_claim_crisis"), yes_no(every_kind(485))),

	// ---- culture, religion, tag, this, from or flag name ----
	make_row("is_cultural_union", SCOPE_TEXT("is_cultural_union"),
		form{.m = match::yes_or_no_word, .codes = {.nation = 74}, .cmp = compare::yes_no, .scope_text = SCOPE_TEXT("is_cultural_union = bool")},
		this_form({.pop = 617, .nation = 75}, SCOPE_TEXT("is_cultural_union = this"), pop_only),
		this_form({.province = 78, .state = 77, .pop = 76, .nation = 79}, SCOPE_TEXT("is_cultural_union = this"), nation_only),
		form{.m = match::this_word, .main_kinds = nation_only, .by = pick::from_slot, .codes = {.rebel = 80}},
		tag_form({.nation = 81}, INVALID_TEXT("is_cultural_union", "tag"), SCOPE_TEXT("is_cultural_union = tag")),
		form{.m = match::tag, .main_kinds = uint8_t(any_kind & ~nation_only), .by = pick::this_slot,
			.codes = {.province = 84, .state = 83, .pop = 82, .nation = 85}, .pay = payload::id, .map = names::tags},
		reject_form(INVALID_TEXT("is_cultural_union", "tag"))),
	make_row("primary_culture", SCOPE_TEXT("primary_culture"),
		form{.m = match::this_word, .main_kinds = nation_only, .by = pick::this_slot, .codes = {.province = 206, .state = 205, .pop = 203, .nation = 204},
			.scope_text = SCOPE_TEXT("primary_culture = this"), .pick_fail_text = SCOPE_TEXT("primary_culture")},
		from_form({.province = 640, .nation = 639}, SCOPE_TEXT("primary_culture = from"), nation_only),
		name_form(names::cultures, {.pop = 671, .nation = 30}, true, INVALID_TEXT("primary_culture", "culture"))),
	make_row("accepted_culture", SCOPE_TEXT("accepted_culture"),
		name_form(names::cultures, {.nation = 31}, true, INVALID_TEXT("accepted_culture", "culture"))),
	make_row("has_pop_culture", SCOPE_TEXT("has_pop_culture"),
		form{.m = match::this_word, .codes = {.province = 438, .state = 437, .pop = 436, .nation = 439}, .this_kinds = pop_only,
			.scope_text = SCOPE_TEXT("has_pop_culture = this")},
		name_form(names::cultures, {.province = 442, .state = 441, .pop = 440, .nation = 443}, true, INVALID_TEXT("has_pop_culture", "culture"))),
	make_row("has_pop_religion", SCOPE_TEXT("has_pop_religion"),
		form{.m = match::this_word, .codes = {.province = 446, .state = 445, .pop = 444, .nation = 447}, .this_kinds = pop_only,
			.scope_text = SCOPE_TEXT("has_pop_religion = this")},
		name_form(names::religions, {.province = 450, .state = 449, .pop = 448, .nation = 451}, false, INVALID_TEXT("has_pop_religion", "religion"))),
	slot_first(make_row("military_access", SCOPE_TEXT("military_access"),
		this_form({.province = 143, .state = 142, .pop = 144, .nation = 141}, SCOPE_TEXT("military_access = this")),
		from_form({.nation = 140}, SCOPE_TEXT("military_access = from")),
		tag_form({.nation = 139}, INVALID_TEXT("military_access", "tag")),
		reject_form(INVALID_TEXT("military_access", "value"))), nation_only),
	slot_first(make_row("constructing_cb", SCOPE_TEXT("constructing_cb"),
		this_form({.province = 390, .state = 391, .pop = 392, .nation = 389}, SCOPE_TEXT("constructing_cb = this")),
		from_form({.nation = 388}, SCOPE_TEXT("constructing_cb = from")),
		tag_form({.nation = 387}, INVALID_TEXT("constructing_cb", "tag")),
		reject_form(INVALID_TEXT("constructing_cb", "value"))), nation_only),
	slot_first(make_row("has_province_flag", SCOPE_TEXT("has_province_flag"),
		form{.codes = {.province = 738}, .pay = payload::provincial_flag}), province_only),
	make_row("has_global_flag", SCOPE_TEXT("has_global_flag"),
		form{.m = match::project_bramo_word, .codes = every_kind(308), .cmp = compare::yes_no},
		form{.codes = every_kind(310), .pay = payload::global_flag}),
};
// clang-format on

#undef SCOPE_TEXT
#undef INVALID_TEXT

// The array is declared without a length, so a new row changes this count by itself. Besides
// bounding row_of, it bounds the pairwise duplicate check in trigger_keywords.cpp. Rows may stand
// in any order as long as their keys differ, since they are found by key. The forms inside a row
// may not be reordered freely, because compile_keyword stops at the first one that takes the
// value.
inline constexpr size_t keyword_row_count = sizeof(keyword_rows) / sizeof(keyword_rows[0]);

// The row of a handler key; keyword_row_count when there is none.
constexpr size_t row_of(std::string_view key) noexcept {
	// This is a linear search with an exact, case-sensitive comparison: "badboy" is found and
	// "Badboy" is not, unlike the values this and from, which match in any case. The first hit
	// wins, so a second row with the same key could never be reached; no_duplicate_rows makes that
	// a build error. Since the function is constexpr, a constant key can be resolved by the
	// compiler, and the walk over the table then costs nothing at run time.
	for(size_t i = 0; i < keyword_row_count; ++i)
		if(keyword_rows[i].key == key)
			return i;
	// The result is one past the last valid index, so it has to be compared with keyword_row_count
	// before it is used on keyword_rows. In a constant expression the compiler rejects an index
	// past the end, which turns a misspelt key into a build error; at run time the caller must
	// make the comparison itself.
	return keyword_row_count;
}

} // namespace trigger::keywords
