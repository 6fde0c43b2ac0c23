// Effect rows: alliances, access, vassals, releases and tag changes.
#pragma once
#include <tuple>

#include "script/effect/handlers_nations.hpp"
#include "script/effect/keyword_table.hpp"
#include "script/effect/rows_targets.hpp"

namespace effect::keywords {

// The forms of a key whose value is this, from or a tag, in a nation scope.
constexpr row nation_target_row(std::string_view key, std::string_view scope_literal, int16_t tag, by_kind this_codes,
	std::string_view this_literal, by_kind from_codes, std::string_view from_literal, std::string_view tag_literal) {
	// The word forms and the tag form pick their code from different slots. For military_access =
	// this, the kind in the this slot decides: a province there gives
	// military_access_this_province, while a pop has no code and is reported with the text
	// "military_access = this". A tag takes its code from the main slot, which is why only .nation
	// is filled. The words have four letters and a tag three, so the two never compete for a
	// value. Both by_kind arguments have one type and so do the literals, so swapping this and
	// from compiles without complaint.
	return slot_first(make_row(key, scope_literal, this_form(this_codes, this_literal), from_form(from_codes, from_literal),
						  tag_form({.nation = tag}, tag_literal)),
		nation_only);
}

// The key must be a string literal, since key " = this" relies on the compiler joining adjacent
// literals; "release" gives "release = this" and "release = from". Each by_kind argument needs its
// own parentheses in the calls, because the preprocessor splits arguments at commas and braces do
// not protect them: without parentheses the military_access call would pass six arguments instead
// of four, and the release call eight. The macro is undefined after the table, so it does not
// reach files that include this header.
#define EFFECT_NATION_TARGET_ROW(key, tag, this_codes, from_codes) \
	nation_target_row(key, EFFECT_SCOPE_TEXT(key), tag, this_codes, EFFECT_SCOPE_TEXT(key " = this"), from_codes, \
		EFFECT_SCOPE_TEXT(key " = from"), EFFECT_TAG_TEXT(key))

// Rows named "<key> forms" are reached only through the key's own handler, which settles first
// the values that need no slot (random, culture).
// clang-format off
inline constexpr auto nations_rows = std::to_array<row>({
	EFFECT_NATION_TARGET_ROW("military_access", military_access_tag, (by_kind{.province = military_access_this_province,
		.nation = military_access_this_nation}), (by_kind{.province = military_access_from_province,
		.nation = military_access_from_nation})),
	EFFECT_NATION_TARGET_ROW("end_military_access", end_military_access_tag,
		(by_kind{.province = end_military_access_this_province, .nation = end_military_access_this_nation}),
		(by_kind{.province = end_military_access_from_province, .nation = end_military_access_from_nation})),
	EFFECT_NATION_TARGET_ROW("create_alliance", create_alliance_tag, (by_kind{.province = create_alliance_this_province,
		.nation = create_alliance_this_nation}), (by_kind{.province = create_alliance_from_province,
		.nation = create_alliance_from_nation})),
	EFFECT_NATION_TARGET_ROW("leave_alliance", leave_alliance_tag, (by_kind{.province = leave_alliance_this_province,
		.nation = leave_alliance_this_nation}), (by_kind{.province = leave_alliance_from_province,
		.nation = leave_alliance_from_nation})),
	EFFECT_NATION_TARGET_ROW("create_vassal", create_vassal_tag, (by_kind{.province = create_vassal_this_province,
		.nation = create_vassal_this_nation}), (by_kind{.province = create_vassal_from_province,
		.nation = create_vassal_from_nation})),
	EFFECT_NATION_TARGET_ROW("release", release_tag, (by_kind{.province = release_this_province, .state = release_this_state,
		.pop = release_this_pop, .nation = release_this_nation}),
		(by_kind{.province = release_from_province, .nation = release_from_nation})),
	handler_row("release_vassal", &parsers::compile_effect_release_vassal),
	// In a province scope the codes are the release_vassal_province_* ones, form for form.
	slot_first(make_row("release_vassal forms", EFFECT_SCOPE_TEXT("release_vassal"),
		this_form({.province = release_vassal_this_province, .nation = release_vassal_this_nation},
			EFFECT_SCOPE_TEXT("release_vassal = this"), nation_only),
		this_form({.province = release_vassal_province_this_province, .nation = release_vassal_province_this_nation},
			EFFECT_SCOPE_TEXT("release_vassal = this"), province_only),
		from_form({.province = release_vassal_from_province, .nation = release_vassal_from_nation},
			EFFECT_SCOPE_TEXT("release_vassal = from"), nation_only),
		from_form({.province = release_vassal_province_from_province, .nation = release_vassal_province_from_nation},
			EFFECT_SCOPE_TEXT("release_vassal = from"), province_only),
		reb_form(release_vassal_reb, EFFECT_SCOPE_TEXT("release_vassal = reb"), nation_only),
		reb_form(release_vassal_province_reb, EFFECT_SCOPE_TEXT("release_vassal = reb"), province_only),
		tag_form({.province = release_vassal_province_tag, .nation = release_vassal_tag}, EFFECT_TAG_TEXT("release_vassal"))),
			nation_only | province_only),
	handler_row("change_tag", &parsers::compile_effect_change_tag),
	slot_first(make_row("change_tag forms", EFFECT_SCOPE_TEXT("change_tag"),
		tag_form({.nation = change_tag_tag}, EFFECT_TAG_TEXT("change_tag"))), nation_only),
	handler_row("change_tag_no_core_switch", &parsers::compile_effect_change_tag_no_core_switch),
	slot_first(make_row("change_tag_no_core_switch forms", EFFECT_SCOPE_TEXT("change_tag_no_core_switch"),
		tag_form({.nation = change_tag_no_core_switch_tag}, EFFECT_TAG_TEXT("change_tag_no_core_switch"))), nation_only),
	handler_row("masquerade_as_nation", &parsers::compile_effect_masquerade_as_nation),
});
// clang-format on

#undef EFFECT_NATION_TARGET_ROW

// Empty because the keys of this table take a plain value and none has a block form here. The
// tuple is still defined so that this header offers the same pair of names, rows and block keys,
// as the other row headers. A key that gains a block form gets a parsers::group entry here, as in
// events_block_keys, and that header includes block_parser.hpp for it while this one does not do
// so directly.
inline constexpr auto nations_block_keys = std::tuple<>{};

} // namespace effect::keywords
