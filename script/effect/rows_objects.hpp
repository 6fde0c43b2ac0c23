// Effect rows: modifiers, cultures, ideologies, technologies and inventions, issue and reform
// options, governments, crimes, religions and pop types named by the value.
#pragma once
#include <tuple>

#include "parsing/text/block_parser.hpp"
#include "script/effect/handlers.hpp"
#include "script/effect/keyword_table.hpp"

namespace effect::keywords {

// Both arguments must be string literals, as they are joined at compile time: ("tech_school",
// "modifier name") gives "tech_school effect supplied with invalid modifier name ". The closing
// space keeps the last word apart from whatever is printed next. The second argument describes
// what was looked up, not the key, so nationalvalue and tech_school both speak of a modifier name.
// In activate_technology and add_crime the text sits in a closing reject_form, because their name
// forms use miss_tries_next and a miss there is not yet an error; one text then covers all the
// attempts before it.
#define EFFECT_INVALID_TEXT(key, what) key " effect supplied with invalid " what " "

// clang-format off
inline constexpr auto objects_rows = std::to_array<row>({
	slot_first(make_row("remove_province_modifier", EFFECT_SCOPE_TEXT("remove_province_modifier"),
		name_form(names::modifiers, {.province = remove_province_modifier_province, .state = remove_province_modifier_state},
			EFFECT_INVALID_TEXT("remove_province_modifier", "modifier name"))),
		province_only | state_only),
	slot_first(make_row("remove_country_modifier", EFFECT_SCOPE_TEXT("remove_country_modifier"),
		name_form(names::modifiers, {.nation = remove_country_modifier}, EFFECT_INVALID_TEXT("remove_country_modifier",
			"modifier name"))), nation_only),
	slot_first(make_row("remove_accepted_culture", EFFECT_SCOPE_TEXT("remove_accepted_culture"),
		name_form(names::cultures, {.nation = remove_accepted_culture}, EFFECT_INVALID_TEXT("remove_accepted_culture",
			"culture name"))), nation_only),
	// The this and from forms are bare words (without no_payload), whatever the slots hold.
	slot_first(make_row("ruling_party_ideology", EFFECT_SCOPE_TEXT("ruling_party_ideology"),
		form{.m = match::this_word, .codes = {.nation = ruling_party_ideology_this}, .bare = true},
		form{.m = match::from_word, .codes = {.nation = ruling_party_ideology_from}, .bare = true},
		name_form(names::ideologies, {.nation = ruling_party_ideology_name}, EFFECT_INVALID_TEXT("ruling_party_ideology",
			"ideology name"))), nation_only),
	slot_first(make_row("add_province_modifier", EFFECT_SCOPE_TEXT("add_province_modifier"),
		name_form(names::modifiers, {.province = add_province_modifier_province, .state = add_province_modifier_state},
			EFFECT_INVALID_TEXT("add_province_modifier", "modifier name"))),
		province_only | state_only),
	slot_first(make_row("add_country_modifier", EFFECT_SCOPE_TEXT("add_country_modifier"),
		name_form(names::modifiers, {.nation = add_country_modifier_nation}, EFFECT_INVALID_TEXT("add_country_modifier",
			"modifier name"))), nation_only),
	slot_first(make_row("add_accepted_culture", EFFECT_SCOPE_TEXT("add_accepted_culture"),
		word_form(match::union_word, {.nation = add_accepted_culture_union}), word_form(match::this_union_word,
			{.nation = add_accepted_culture_this_union}),
		word_form(match::from_union_word, {.nation = add_accepted_culture_from_union}), word_form(match::this_word,
			{.nation = add_accepted_culture_this}),
		word_form(match::from_word, {.nation = add_accepted_culture_from}),
		name_form(names::cultures, {.nation = add_accepted_culture_name}, EFFECT_INVALID_TEXT("add_accepted_culture",
			"culture name"))), nation_only),
	// A name that is both a technology and an invention is the technology.
	make_row("activate_technology", EFFECT_SCOPE_TEXT("activate_technology"),
		form{.m = match::name, .codes = {.nation = activate_technology_technology}, .payload = {pay::id},
			.map = names::technologies, .miss_tries_next = true},
		form{.m = match::name, .codes = {.nation = activate_technology_invention}, .payload = {pay::id}, .map = names::inventions,
			.miss_tries_next = true},
		reject_form({EFFECT_INVALID_TEXT("activate_technology", "technology/invention name")})),
	// The reform keys accept any option of their kind; the key alone picks the code.
	make_row("political_reform", EFFECT_SCOPE_TEXT("political_reform"),
		name_form(names::issue_options, {.province = political_reform_province, .nation = political_reform_nation},
			EFFECT_INVALID_TEXT("political_reform", "issue option name"))),
	make_row("social_reform", EFFECT_SCOPE_TEXT("social_reform"),
		name_form(names::issue_options, {.province = social_reform_province, .nation = social_reform_nation},
			EFFECT_INVALID_TEXT("social_reform", "issue option name"))),
	make_row("military_reform", EFFECT_SCOPE_TEXT("military_reform"),
		name_form(names::reform_options, {.nation = military_reform}, EFFECT_INVALID_TEXT("military_reform",
			"issue option name"))),
	make_row("economic_reform", EFFECT_SCOPE_TEXT("economic_reform"),
		name_form(names::reform_options, {.nation = economic_reform}, EFFECT_INVALID_TEXT("economic_reform",
			"issue option name"))),
	slot_first(make_row("primary_culture", EFFECT_SCOPE_TEXT("primary_culture"),
		form{.m = match::from_word, .by = pick::from_slot, .codes = {.nation = primary_culture_from_nation},
			.scope = {EFFECT_SCOPE_TEXT("primary_culture = from")}},
		form{.m = match::this_word, .by = pick::this_slot, .codes = {.province = primary_culture_this_province,
			.state = primary_culture_this_state, .pop = primary_culture_this_pop, .nation = primary_culture_this_nation},
			.scope = {EFFECT_SCOPE_TEXT("primary_culture = this")}},
		name_form(names::cultures, {.nation = primary_culture_name}, EFFECT_INVALID_TEXT("primary_culture", "culture name"))),
			nation_only),
	make_row("enable_ideology", EFFECT_SCOPE_TEXT("enable_ideology"),
		name_form(names::ideologies, every_kind(enable_ideology), EFFECT_INVALID_TEXT("enable_ideology", "ideology name"))),
	make_row("nationalvalue", EFFECT_SCOPE_TEXT("nationalvalue"),
		name_form(names::modifiers, {.province = nationalvalue_province, .nation = nationalvalue_nation},
			EFFECT_INVALID_TEXT("nationalvalue", "modifier name"))),
	slot_first(make_row("tech_school", EFFECT_SCOPE_TEXT("tech_school"),
		name_form(names::modifiers, {.nation = tech_school}, EFFECT_INVALID_TEXT("tech_school", "modifier name"))), nation_only),
	slot_first(make_row("government", EFFECT_SCOPE_TEXT("government"),
		form{.m = match::reb_word, .by = pick::from_slot, .codes = {.rebel = government_reb},
			.scope = {EFFECT_SCOPE_TEXT("government = reb")}},
		name_form(names::governments, {.nation = government_name}, EFFECT_INVALID_TEXT("government", "government name"))),
			nation_only),
	// A crime named "none" wins over the word; the word compiles in every scope.
	make_row("add_crime", EFFECT_SCOPE_TEXT("add_crime"),
		form{.m = match::name, .codes = {.province = add_crime_name}, .payload = {pay::id}, .map = names::crimes,
			.miss_tries_next = true},
		word_form(match::none_word, every_kind(add_crime_none)),
		reject_form({EFFECT_INVALID_TEXT("add_crime", "modifier name")})),
	slot_first(make_row("religion", EFFECT_SCOPE_TEXT("religion"),
		name_form(names::religions, {.nation = religion}, EFFECT_INVALID_TEXT("religion", "religion name"))), nation_only),
	make_row("pop_type", EFFECT_SCOPE_TEXT("pop_type"),
		name_form(names::pop_types, {.pop = pop_type}, EFFECT_INVALID_TEXT("pop_type", "pop type"))),
});
// clang-format on

#undef EFFECT_INVALID_TEXT

// These two keys also have a row in objects_rows: the row handles a bare modifier name as the
// value, and the entry here handles a block after the same key. Nothing ties the two spellings
// together, so renaming a key means changing it in both places. Both entries share
// parse_timed_modifier_effect and differ only in the compile function, so a change to what that
// parser accepts affects province and country modifiers alike. The matching remove keys take a
// name only and therefore have no entry here.
inline constexpr auto objects_block_keys = std::make_tuple(
	parsers::group<&parsers::parse_timed_modifier_effect, &parsers::compile_effect_add_province_modifier_block>("add_province_modifier"),
	parsers::group<&parsers::parse_timed_modifier_effect, &parsers::compile_effect_add_country_modifier_block>("add_country_modifier"));

} // namespace effect::keywords
