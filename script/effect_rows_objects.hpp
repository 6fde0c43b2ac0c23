// Effect rows: modifiers, cultures, ideologies, technologies and inventions, issue and reform
// options, governments, crimes, religions and pop types named by the value.
#pragma once
#include <tuple>

#include "parsing/text/block_parser.hpp"
#include "script/effect_handlers.hpp"
#include "script/effect_keyword_table.hpp"

namespace effect::keywords {

// Builds the text a row reports when its value names nothing known. The pieces join as adjacent
// string literals while compiling, so both arguments must be literals: "tech_school" with
// "modifier name" gives "tech_school effect supplied with invalid modifier name ", and the
// trailing space keeps whatever is appended apart from the text. Most rows hand it to name_form;
// activate_technology and add_crime hand it to a closing reject_form instead, because their name
// forms set miss_tries_next and a failed lookup must first fall through to the forms after it. The
// key is typed again here, apart from the one given to make_row, so renaming a row means changing
// both.
#define EFFECT_INVALID_TEXT(key, what) key " effect supplied with invalid " what " "

// clang-format off
inline constexpr auto objects_rows = std::to_array<row>({
	slot_first(make_row("remove_province_modifier", EFFECT_SCOPE_TEXT("remove_province_modifier"),
		name_form(names::modifiers, {.province = 115, .state = 350}, EFFECT_INVALID_TEXT("remove_province_modifier", "modifier name"))),
		province_only | state_only),
	slot_first(make_row("remove_country_modifier", EFFECT_SCOPE_TEXT("remove_country_modifier"),
		name_form(names::modifiers, {.nation = 116}, EFFECT_INVALID_TEXT("remove_country_modifier", "modifier name"))), nation_only),
	slot_first(make_row("remove_accepted_culture", EFFECT_SCOPE_TEXT("remove_accepted_culture"),
		name_form(names::cultures, {.nation = 31}, EFFECT_INVALID_TEXT("remove_accepted_culture", "culture name"))), nation_only),
	// The this and from forms are the bare words 420 and 421, whatever the slots hold.
	slot_first(make_row("ruling_party_ideology", EFFECT_SCOPE_TEXT("ruling_party_ideology"),
		form{.m = match::this_word, .codes = {.nation = 420}, .bare = true},
		form{.m = match::from_word, .codes = {.nation = 421}, .bare = true},
		name_form(names::ideologies, {.nation = 113}, EFFECT_INVALID_TEXT("ruling_party_ideology", "ideology name"))), nation_only),
	slot_first(make_row("add_province_modifier", EFFECT_SCOPE_TEXT("add_province_modifier"),
		name_form(names::modifiers, {.province = 188, .state = 342}, EFFECT_INVALID_TEXT("add_province_modifier", "modifier name"))),
		province_only | state_only),
	slot_first(make_row("add_country_modifier", EFFECT_SCOPE_TEXT("add_country_modifier"),
		name_form(names::modifiers, {.nation = 190}, EFFECT_INVALID_TEXT("add_country_modifier", "modifier name"))), nation_only),
	slot_first(make_row("add_accepted_culture", EFFECT_SCOPE_TEXT("add_accepted_culture"),
		word_form(match::union_word, {.nation = 24}), word_form(match::this_union_word, {.nation = 423}),
		word_form(match::from_union_word, {.nation = 425}), word_form(match::this_word, {.nation = 422}),
		word_form(match::from_word, {.nation = 424}),
		name_form(names::cultures, {.nation = 23}, EFFECT_INVALID_TEXT("add_accepted_culture", "culture name"))), nation_only),
	// A name that is both a technology and an invention is the technology.
	make_row("activate_technology", EFFECT_SCOPE_TEXT("activate_technology"),
		form{.m = match::name, .codes = {.nation = 158}, .payload = {pay::id}, .map = names::technologies, .miss_tries_next = true},
		form{.m = match::name, .codes = {.nation = 328}, .payload = {pay::id}, .map = names::inventions, .miss_tries_next = true},
		reject_form({EFFECT_INVALID_TEXT("activate_technology", "technology/invention name")})),
	// The reform keys accept any option of their kind; the key alone picks the code.
	make_row("political_reform", EFFECT_SCOPE_TEXT("political_reform"),
		name_form(names::issue_options, {.province = 388, .nation = 141}, EFFECT_INVALID_TEXT("political_reform", "issue option name"))),
	make_row("social_reform", EFFECT_SCOPE_TEXT("social_reform"),
		name_form(names::issue_options, {.province = 387, .nation = 140}, EFFECT_INVALID_TEXT("social_reform", "issue option name"))),
	make_row("military_reform", EFFECT_SCOPE_TEXT("military_reform"),
		name_form(names::reform_options, {.nation = 150}, EFFECT_INVALID_TEXT("military_reform", "issue option name"))),
	make_row("economic_reform", EFFECT_SCOPE_TEXT("economic_reform"),
		name_form(names::reform_options, {.nation = 151}, EFFECT_INVALID_TEXT("economic_reform", "issue option name"))),
	slot_first(make_row("primary_culture", EFFECT_SCOPE_TEXT("primary_culture"),
		form{.m = match::from_word, .by = pick::from_slot, .codes = {.nation = 30},
			.scope = {EFFECT_SCOPE_TEXT("primary_culture = from")}},
		form{.m = match::this_word, .by = pick::this_slot, .codes = {.province = 28, .state = 27, .pop = 29, .nation = 26},
			.scope = {EFFECT_SCOPE_TEXT("primary_culture = this")}},
		name_form(names::cultures, {.nation = 25}, EFFECT_INVALID_TEXT("primary_culture", "culture name"))), nation_only),
	make_row("enable_ideology", EFFECT_SCOPE_TEXT("enable_ideology"),
		name_form(names::ideologies, every_kind(112), EFFECT_INVALID_TEXT("enable_ideology", "ideology name"))),
	make_row("nationalvalue", EFFECT_SCOPE_TEXT("nationalvalue"),
		name_form(names::modifiers, {.province = 133, .nation = 134}, EFFECT_INVALID_TEXT("nationalvalue", "modifier name"))),
	slot_first(make_row("tech_school", EFFECT_SCOPE_TEXT("tech_school"),
		name_form(names::modifiers, {.nation = 37}, EFFECT_INVALID_TEXT("tech_school", "modifier name"))), nation_only),
	slot_first(make_row("government", EFFECT_SCOPE_TEXT("government"),
		form{.m = match::reb_word, .by = pick::from_slot, .codes = {.rebel = 39}, .scope = {EFFECT_SCOPE_TEXT("government = reb")}},
		name_form(names::governments, {.nation = 38}, EFFECT_INVALID_TEXT("government", "government name"))), nation_only),
	// A crime named "none" wins over the word; the word compiles in every scope.
	make_row("add_crime", EFFECT_SCOPE_TEXT("add_crime"),
		form{.m = match::name, .codes = {.province = 154}, .payload = {pay::id}, .map = names::crimes, .miss_tries_next = true},
		word_form(match::none_word, every_kind(155)),
		reject_form({EFFECT_INVALID_TEXT("add_crime", "modifier name")})),
	slot_first(make_row("religion", EFFECT_SCOPE_TEXT("religion"),
		name_form(names::religions, {.nation = 33}, EFFECT_INVALID_TEXT("religion", "religion name"))), nation_only),
	make_row("pop_type", EFFECT_SCOPE_TEXT("pop_type"),
		name_form(names::pop_types, {.pop = 146}, EFFECT_INVALID_TEXT("pop_type", "pop type"))),
});
// clang-format on

#undef EFFECT_INVALID_TEXT

// These two keys are also in objects_rows, and the two entries serve different shapes of value.
// The row takes a single modifier name and picks its code by scope, 188 in a province or 342 in a
// state for add_province_modifier, while the group here takes a block. Both groups read that block
// with the same parser, parse_timed_modifier_effect, and differ in the function that compiles the
// result, so a change to the parser affects both keys. Each group names its functions as template
// arguments, which is why the list is a tuple and not an array. Keep the spelling equal to the
// row's key, or the two shapes end up under different names.
inline constexpr auto objects_block_keys = std::make_tuple(
	parsers::group<&parsers::parse_timed_modifier_effect, &parsers::compile_effect_add_province_modifier_block>("add_province_modifier"),
	parsers::group<&parsers::parse_timed_modifier_effect, &parsers::compile_effect_add_country_modifier_block>("add_country_modifier"));

} // namespace effect::keywords
