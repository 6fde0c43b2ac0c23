// Effect rows: casus belli, war goals, wars, peace, relations and influence.
#pragma once
#include <tuple>

#include "parsing/text/block_parser.hpp"
#include "script/effect/handlers_nations.hpp"
#include "script/effect/keyword_table.hpp"
#include "script/effect/rows_targets.hpp"

namespace effect::keywords {

// clang-format off
inline constexpr auto war_rows = std::to_array<row>({
	slot_first(make_row("end_war", EFFECT_SCOPE_TEXT("end_war"),
		this_form({.province = end_war_this_province, .nation = end_war_this_nation}, EFFECT_SCOPE_TEXT("end_war = this")),
		from_form({.province = end_war_from_province, .nation = end_war_from_nation}, EFFECT_SCOPE_TEXT("end_war = from")),
		tag_form({.nation = end_war_tag}, EFFECT_TAG_TEXT("end_war"))), nation_only),
});
// clang-format on

inline constexpr auto war_block_keys = std::make_tuple(
	parsers::group<&parsers::parse_casus_belli_effect, &parsers::compile_effect_casus_belli>("casus_belli"),
	parsers::group<&parsers::parse_casus_belli_effect, &parsers::compile_effect_add_casus_belli>("add_casus_belli"),
	parsers::group<&parsers::parse_remove_casus_belli_effect, &parsers::compile_effect_remove_casus_belli>("remove_casus_belli"),
	parsers::group<&parsers::parse_remove_casus_belli_effect, &parsers::compile_effect_this_remove_casus_belli>(
		"this_remove_casus_belli"),
	parsers::group<&parsers::parse_add_war_goal_effect, &parsers::compile_effect_add_war_goal>("add_war_goal"),
	parsers::group<&parsers::parse_war_effect, &parsers::compile_effect_war>("war"),
	parsers::group<&parsers::parse_relation_effect, &parsers::compile_effect_relation>("relation"),
	parsers::group<&parsers::parse_relation_effect, &parsers::compile_effect_relation>("modify_relation"),
	parsers::group<&parsers::parse_diplomatic_influence_effect, &parsers::compile_effect_diplomatic_influence>(
		"diplomatic_influence"));

} // namespace effect::keywords
