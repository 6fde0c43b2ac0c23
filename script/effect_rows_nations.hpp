// Effect rows: alliances, access, vassals, releases and tag changes.
#pragma once
#include <tuple>

#include "script/effect_handlers_nations.hpp"
#include "script/effect_keyword_table.hpp"
#include "script/effect_rows_targets.hpp"

namespace effect::keywords {

// The forms of a key whose value is this, from or a tag, in a nation scope.
constexpr row nation_target_row(std::string_view key, std::string_view scope_literal, int16_t tag, by_kind this_codes,
	std::string_view this_literal, by_kind from_codes, std::string_view from_literal, std::string_view tag_literal) {
	return slot_first(make_row(key, scope_literal, this_form(this_codes, this_literal), from_form(from_codes, from_literal),
						  tag_form({.nation = tag}, tag_literal)),
		nation_only);
}

#define EFFECT_NATION_TARGET_ROW(key, tag, this_codes, from_codes) \
	nation_target_row(key, EFFECT_SCOPE_TEXT(key), tag, this_codes, EFFECT_SCOPE_TEXT(key " = this"), from_codes, \
		EFFECT_SCOPE_TEXT(key " = from"), EFFECT_TAG_TEXT(key))

// Rows named "<key> forms" are reached only through the key's own handler, which settles first
// the values that need no slot (random, culture).
// clang-format off
inline constexpr auto nations_rows = std::to_array<row>({
	EFFECT_NATION_TARGET_ROW("military_access", 49, (by_kind{.province = 51, .nation = 50}), (by_kind{.province = 53, .nation = 52})),
	EFFECT_NATION_TARGET_ROW("end_military_access", 97, (by_kind{.province = 99, .nation = 98}), (by_kind{.province = 101, .nation = 100})),
	EFFECT_NATION_TARGET_ROW("create_alliance", 117, (by_kind{.province = 119, .nation = 118}), (by_kind{.province = 121, .nation = 120})),
	EFFECT_NATION_TARGET_ROW("leave_alliance", 102, (by_kind{.province = 104, .nation = 103}), (by_kind{.province = 106, .nation = 105})),
	EFFECT_NATION_TARGET_ROW("create_vassal", 92, (by_kind{.province = 94, .nation = 93}), (by_kind{.province = 96, .nation = 95})),
	EFFECT_NATION_TARGET_ROW("release", 77, (by_kind{.province = 80, .state = 79, .pop = 81, .nation = 78}),
		(by_kind{.province = 83, .nation = 82})),
	procedure_row("release_vassal", &parsers::compile_effect_release_vassal),
	// In a province scope the codes are 390 to 396, form for form.
	slot_first(make_row("release_vassal forms", EFFECT_SCOPE_TEXT("release_vassal"),
		this_form({.province = 124, .nation = 123}, EFFECT_SCOPE_TEXT("release_vassal = this"), nation_only),
		this_form({.province = 392, .nation = 391}, EFFECT_SCOPE_TEXT("release_vassal = this"), province_only),
		from_form({.province = 126, .nation = 125}, EFFECT_SCOPE_TEXT("release_vassal = from"), nation_only),
		from_form({.province = 394, .nation = 393}, EFFECT_SCOPE_TEXT("release_vassal = from"), province_only),
		reb_form(127, EFFECT_SCOPE_TEXT("release_vassal = reb"), nation_only),
		reb_form(395, EFFECT_SCOPE_TEXT("release_vassal = reb"), province_only),
		tag_form({.province = 390, .nation = 122}, EFFECT_TAG_TEXT("release_vassal"))), nation_only | province_only),
	procedure_row("change_tag", &parsers::compile_effect_change_tag),
	slot_first(make_row("change_tag forms", EFFECT_SCOPE_TEXT("change_tag"),
		tag_form({.nation = 43}, EFFECT_TAG_TEXT("change_tag"))), nation_only),
	procedure_row("change_tag_no_core_switch", &parsers::compile_effect_change_tag_no_core_switch),
	slot_first(make_row("change_tag_no_core_switch forms", EFFECT_SCOPE_TEXT("change_tag_no_core_switch"),
		tag_form({.nation = 45}, EFFECT_TAG_TEXT("change_tag_no_core_switch"))), nation_only),
	procedure_row("masquerade_as_nation", &parsers::compile_effect_masquerade_as_nation),
});
// clang-format on

#undef EFFECT_NATION_TARGET_ROW

inline constexpr auto nations_block_keys = std::tuple<>{};

} // namespace effect::keywords
