// Effect rows: nation and pop values, country and global flags, the global switches.
#pragma once
#include <tuple>

#include "script/effect_keyword_table.hpp"

namespace effect::keywords {

// clang-format off
inline constexpr auto values_rows = std::to_array<row>({
	make_row("remove_random_military_reforms", EFFECT_SCOPE_TEXT("remove_random_military_reforms"), value_form({.nation = 152}, pay::low_16)),
	make_row("remove_random_economic_reforms", EFFECT_SCOPE_TEXT("remove_random_economic_reforms"), value_form({.nation = 153}, pay::low_16)),
	make_row("research_points", EFFECT_SCOPE_TEXT("research_points"), value_form({.nation = 36}, pay::low_16)),
	make_row("leadership", EFFECT_SCOPE_TEXT("leadership"), value_form({.nation = 91}, pay::low_16)),
	make_row("add_tax_relative_income", EFFECT_SCOPE_TEXT("add_tax_relative_income"), value_form({.nation = 142}, pay::float_value)),
	make_row("years_of_research", EFFECT_SCOPE_TEXT("years_of_research"), value_form({.nation = 147}, pay::float_value)),
	make_row("war_exhaustion", EFFECT_SCOPE_TEXT("war_exhaustion"), value_form({.nation = 41}, pay::float_value)),
	make_row("plurality", EFFECT_SCOPE_TEXT("plurality"), value_form({.nation = 114}, pay::float_value)),
	make_row("prestige", EFFECT_SCOPE_TEXT("prestige"), value_form({.nation = 42}, pay::float_value)),
	make_row("badboy", EFFECT_SCOPE_TEXT("badboy"), value_form({.nation = 54}, pay::float_value)),
	// 0 and above (negative zero too) is the positive code; below zero, and NaN, the negative one.
	make_row("prestige_factor", EFFECT_SCOPE_TEXT("prestige_factor"),
		form{.m = match::not_negative, .codes = {.nation = 148}, .payload = {pay::float_value}},
		value_form({.nation = 149}, pay::float_value)),
	make_row("treasury", EFFECT_SCOPE_TEXT("treasury"), value_form({.province = 307, .nation = 40}, pay::float_value)),
	make_row("money", EFFECT_SCOPE_TEXT("money"), value_form({.province = 307, .pop = 90, .nation = 40}, pay::float_value)),
	make_row("literacy", EFFECT_SCOPE_TEXT("literacy"), value_form({.pop = 165}, pay::float_value)),
	make_row("consciousness", EFFECT_SCOPE_TEXT("consciousness"),
		value_form({.province = 372, .state = 373, .pop = 169, .nation = 374}, pay::float_value)),
	make_row("militancy", EFFECT_SCOPE_TEXT("militancy"),
		value_form({.province = 375, .state = 376, .pop = 170, .nation = 377}, pay::float_value)),
	make_row("flashpoint_tension", EFFECT_SCOPE_TEXT("flashpoint_tension"), value_form({.province = 389, .state = 167}, pay::float_value)),
	make_row("add_crisis_temperature", EFFECT_SCOPE_TEXT("add_crisis_temperature"), value_form(every_kind(168), pay::float_value)),
	make_row("add_crisis_interest", EFFECT_SCOPE_TEXT("add_crisis_interest"), value_form({.nation = 166})),
	make_row("nationalize", EFFECT_SCOPE_TEXT("nationalize"), value_form({.nation = 156})),
	make_row("neutrality", EFFECT_SCOPE_TEXT("neutrality"), value_form({.nation = 143})),
	make_row("election", EFFECT_SCOPE_TEXT("election"), value_form({.nation = 139})),
	make_row("assimilate", EFFECT_SCOPE_TEXT("assimilate"), value_form({.province = 163, .state = 333, .pop = 164})),
	make_row("civilized", EFFECT_SCOPE_TEXT("civilized"), word_form(match::yes, {.nation = 135}), word_form(match::no, {.nation = 136})),
	make_row("is_slave", EFFECT_SCOPE_TEXT("is_slave"),
		word_form(match::yes, {.province = 362, .state = 34, .pop = 35}),
		word_form(match::no, {.province = 363, .state = 137, .pop = 138})),
	make_row("great_wars_enabled", EFFECT_SCOPE_TEXT("great_wars_enabled"),
		word_form(match::yes, every_kind(159)), word_form(match::no, every_kind(160))),
	make_row("world_wars_enabled", EFFECT_SCOPE_TEXT("world_wars_enabled"),
		word_form(match::yes, every_kind(161)), word_form(match::no, every_kind(162))),
	make_row("set_country_flag", EFFECT_SCOPE_TEXT("set_country_flag"),
		value_form({.province = 278, .pop = 386, .nation = 47}, pay::national_flag)),
	make_row("clr_country_flag", EFFECT_SCOPE_TEXT("clr_country_flag"), value_form({.nation = 48}, pay::national_flag)),
	make_row("set_global_flag", EFFECT_SCOPE_TEXT("set_global_flag"), value_form(every_kind(131), pay::global_flag)),
	make_row("clr_global_flag", EFFECT_SCOPE_TEXT("clr_global_flag"), value_form(every_kind(132), pay::global_flag)),
});
// clang-format on

inline constexpr auto values_block_keys = std::tuple<>{};

} // namespace effect::keywords
