// Effect rows: events, leaders, renaming, canals, national variables, units and capital buildings.
#pragma once
#include <tuple>

#include "parsing/text/block_parser.hpp"
#include "script/effect/handlers.hpp"
#include "script/effect/keyword_table.hpp"

namespace effect::keywords {

// clang-format off
inline constexpr auto events_rows = std::to_array<row>({
	handler_row("country_event", &parsers::compile_effect_country_event),
	handler_row("province_event", &parsers::compile_effect_province_event),
	make_row("kill_leader", EFFECT_SCOPE_TEXT("kill_leader"), value_form({.nation = kill_leader}, pay::unit_name_int32)),
	make_row("change_province_name", EFFECT_SCOPE_TEXT("change_province_name"), value_form({.province = change_province_name},
		pay::text_key_int32)),
	make_row("change_region_name", EFFECT_SCOPE_TEXT("change_region_name"), value_form({.province = change_region_name_province,
		.state = change_region_name_state}, pay::text_key_int32)),
	make_row("enable_canal", EFFECT_SCOPE_TEXT("enable_canal"),
		form{.m = match::canal_index, .codes = every_kind(enable_canal), .payload = {pay::low_16},
			.miss = {"canal index ", shows::decimal, " out of range ("}}),
	make_row("set_variable_to_zero", EFFECT_SCOPE_TEXT("set_variable"),
		form{.codes = {.nation = set_variable}, .payload = {pay::national_variable, pay::float_zero}}),
	make_row("increment_variable", EFFECT_SCOPE_TEXT("change_variable"),
		form{.codes = {.nation = change_variable}, .payload = {pay::national_variable, pay::float_one}}),
	make_row("decrement_variable", EFFECT_SCOPE_TEXT("change_variable"),
		form{.codes = {.nation = change_variable}, .payload = {pay::national_variable, pay::float_minus_one}}),
	make_row("build_factory_in_capital_state", EFFECT_SCOPE_TEXT("build_factory_in_capital_state"),
		name_form(names::factory_types, {.nation = build_factory_in_capital_state},
			"build_factory_in_capital_state effect supplied with invalid factory name ")),
});
// clang-format on

inline constexpr auto events_block_keys = std::make_tuple(
	parsers::group<&parsers::parse_country_event_effect, &parsers::compile_effect_country_event_block>("country_event"),
	parsers::group<&parsers::parse_province_event_effect, &parsers::compile_effect_province_event_block>("province_event"),
	parsers::group<&parsers::parse_trigger_revolt_effect, &parsers::compile_effect_trigger_revolt>("trigger_revolt"),
	parsers::group<&parsers::parse_variable_effect, &parsers::compile_effect_set_variable>("set_variable"),
	parsers::group<&parsers::parse_variable_effect, &parsers::compile_effect_change_variable>("change_variable"),
	parsers::group<&parsers::parse_sub_unit_effect, &parsers::compile_effect_sub_unit>("sub_unit"),
	parsers::group<&parsers::parse_build_in_capital_effect, &parsers::compile_effect_build_railway_in_capital>("build_railway_in_capital"),
	parsers::group<&parsers::parse_build_in_capital_effect, &parsers::compile_effect_build_fort_in_capital>("build_fort_in_capital"),
	parsers::group<&parsers::parse_build_in_capital_effect, &parsers::compile_effect_build_bank_in_capital>("build_bank_in_capital"),
	parsers::group<&parsers::parse_build_in_capital_effect, &parsers::compile_effect_build_university_in_capital>(
		"build_university_in_capital"),
	parsers::group<&parsers::parse_define_leader_effect, &parsers::compile_effect_define_general>("define_general"),
	parsers::group<&parsers::parse_define_leader_effect, &parsers::compile_effect_define_admiral>("define_admiral"));

} // namespace effect::keywords
