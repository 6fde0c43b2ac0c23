// Effect rows: nation and pop values, country and global flags, the global switches.
#pragma once
#include <tuple>

#include "script/effect/keyword_table.hpp"

namespace effect::keywords {

// clang-format off
inline constexpr auto values_rows = std::to_array<row>({
	make_row("remove_random_military_reforms", EFFECT_SCOPE_TEXT("remove_random_military_reforms"),
		value_form({.nation = remove_random_military_reforms}, pay::low_16)),
	make_row("remove_random_economic_reforms", EFFECT_SCOPE_TEXT("remove_random_economic_reforms"),
		value_form({.nation = remove_random_economic_reforms}, pay::low_16)),
	make_row("research_points", EFFECT_SCOPE_TEXT("research_points"), value_form({.nation = research_points}, pay::low_16)),
	make_row("leadership", EFFECT_SCOPE_TEXT("leadership"), value_form({.nation = leadership}, pay::low_16)),
	make_row("add_tax_relative_income", EFFECT_SCOPE_TEXT("add_tax_relative_income"),
		value_form({.nation = add_tax_relative_income}, pay::float_value)),
	make_row("years_of_research", EFFECT_SCOPE_TEXT("years_of_research"), value_form({.nation = years_of_research},
		pay::float_value)),
	make_row("war_exhaustion", EFFECT_SCOPE_TEXT("war_exhaustion"), value_form({.nation = war_exhaustion}, pay::float_value)),
	make_row("plurality", EFFECT_SCOPE_TEXT("plurality"), value_form({.nation = plurality}, pay::float_value)),
	make_row("prestige", EFFECT_SCOPE_TEXT("prestige"), value_form({.nation = prestige}, pay::float_value)),
	make_row("badboy", EFFECT_SCOPE_TEXT("badboy"), value_form({.nation = badboy}, pay::float_value)),
	// 0 and above (negative zero too) is the positive code; below zero, and NaN, the negative one.
	make_row("prestige_factor", EFFECT_SCOPE_TEXT("prestige_factor"),
		form{.m = match::not_negative, .codes = {.nation = prestige_factor_positive}, .payload = {pay::float_value}},
		value_form({.nation = prestige_factor_negative}, pay::float_value)),
	make_row("treasury", EFFECT_SCOPE_TEXT("treasury"), value_form({.province = treasury_province, .nation = treasury_nation},
		pay::float_value)),
	make_row("money", EFFECT_SCOPE_TEXT("money"), value_form({.province = treasury_province, .pop = money_pop,
		.nation = treasury_nation}, pay::float_value)),
	make_row("literacy", EFFECT_SCOPE_TEXT("literacy"), value_form({.pop = literacy}, pay::float_value)),
	make_row("consciousness", EFFECT_SCOPE_TEXT("consciousness"),
		value_form({.province = consciousness_province, .state = consciousness_state, .pop = consciousness_pop,
			.nation = consciousness_nation}, pay::float_value)),
	make_row("militancy", EFFECT_SCOPE_TEXT("militancy"),
		value_form({.province = militancy_province, .state = militancy_state, .pop = militancy_pop, .nation = militancy_nation},
			pay::float_value)),
	make_row("flashpoint_tension", EFFECT_SCOPE_TEXT("flashpoint_tension"), value_form({.province = flashpoint_tension_province,
		.state = flashpoint_tension_state}, pay::float_value)),
	make_row("add_crisis_temperature", EFFECT_SCOPE_TEXT("add_crisis_temperature"), value_form(every_kind(add_crisis_temperature),
		pay::float_value)),
	make_row("add_crisis_interest", EFFECT_SCOPE_TEXT("add_crisis_interest"), value_form({.nation = add_crisis_interest})),
	make_row("nationalize", EFFECT_SCOPE_TEXT("nationalize"), value_form({.nation = nationalize})),
	make_row("neutrality", EFFECT_SCOPE_TEXT("neutrality"), value_form({.nation = neutrality})),
	make_row("election", EFFECT_SCOPE_TEXT("election"), value_form({.nation = election})),
	make_row("assimilate", EFFECT_SCOPE_TEXT("assimilate"), value_form({.province = assimilate_province,
		.state = assimilate_state, .pop = assimilate_pop})),
	make_row("civilized", EFFECT_SCOPE_TEXT("civilized"), word_form(match::yes, {.nation = civilized_yes}), word_form(match::no,
		{.nation = civilized_no})),
	make_row("is_slave", EFFECT_SCOPE_TEXT("is_slave"),
		word_form(match::yes, {.province = is_slave_province_yes, .state = is_slave_state_yes, .pop = is_slave_pop_yes}),
		word_form(match::no, {.province = is_slave_province_no, .state = is_slave_state_no, .pop = is_slave_pop_no})),
	make_row("great_wars_enabled", EFFECT_SCOPE_TEXT("great_wars_enabled"),
		word_form(match::yes, every_kind(great_wars_enabled_yes)), word_form(match::no, every_kind(great_wars_enabled_no))),
	make_row("world_wars_enabled", EFFECT_SCOPE_TEXT("world_wars_enabled"),
		word_form(match::yes, every_kind(world_wars_enabled_yes)), word_form(match::no, every_kind(world_wars_enabled_no))),
	make_row("set_country_flag", EFFECT_SCOPE_TEXT("set_country_flag"),
		value_form({.province = set_country_flag_province, .pop = set_country_flag_pop, .nation = set_country_flag_nation},
			pay::national_flag)),
	make_row("clr_country_flag", EFFECT_SCOPE_TEXT("clr_country_flag"), value_form({.nation = clr_country_flag},
		pay::national_flag)),
	make_row("set_global_flag", EFFECT_SCOPE_TEXT("set_global_flag"), value_form(every_kind(set_global_flag), pay::global_flag)),
	make_row("clr_global_flag", EFFECT_SCOPE_TEXT("clr_global_flag"), value_form(every_kind(clr_global_flag), pay::global_flag)),
});
// clang-format on

inline constexpr auto values_block_keys = std::tuple<>{};

} // namespace effect::keywords
