// The effect handlers that are not rows of the keyword table: the block-form keys (called with
// their block's record) and the keys whose value fits no row.
#pragma once
#include <cstdint>

#include "parsing/text/error_handler.hpp"
#include "script/effect/arguments.hpp"
#include "script/effect/keyword_table.hpp"
#include "script/effect/parser.hpp"

namespace parsers {

// The codes that fire an event, by the firing effect's this slot; null when an effect whose main
// slot holds that kind fires none.
keyword_forms::by_kind const* country_event_codes(trigger::slot_contents main, bool delayed);
keyword_forms::by_kind const* province_event_codes(trigger::slot_contents main, bool delayed);

// Events fired by number (plain form) and by block (with a delay).
void compile_effect_country_event(effect::keywords::keyword_value const& v, error_handler& err, int32_t line,
	effect_building_context& context);
void compile_effect_province_event(effect::keywords::keyword_value const& v, error_handler& err, int32_t line,
	effect_building_context& context);
void compile_effect_country_event_block(effect_body&, country_event_effect const& b, error_handler& err, int32_t line,
	effect_building_context& context);
void compile_effect_province_event_block(effect_body&, province_event_effect const& b, error_handler& err, int32_t line,
	effect_building_context& context);

void compile_effect_trigger_revolt(effect_body&, trigger_revolt_effect const& b, error_handler& err, int32_t line,
	effect_building_context& context);
void compile_effect_set_variable(effect_body&, variable_effect const& b, error_handler& err, int32_t line,
	effect_building_context& context);
void compile_effect_change_variable(effect_body&, variable_effect const& b, error_handler& err, int32_t line,
	effect_building_context& context);
void compile_effect_sub_unit(effect_body&, sub_unit_effect const& b, error_handler& err, int32_t line, effect_building_context& context);
void compile_effect_build_railway_in_capital(effect_body&, build_in_capital_effect const& b, error_handler& err, int32_t line,
	effect_building_context& context);
void compile_effect_build_fort_in_capital(effect_body&, build_in_capital_effect const& b, error_handler& err, int32_t line,
	effect_building_context& context);
void compile_effect_build_bank_in_capital(effect_body&, build_in_capital_effect const& b, error_handler& err, int32_t line,
	effect_building_context& context);
void compile_effect_build_university_in_capital(effect_body&, build_in_capital_effect const& b, error_handler& err, int32_t line,
	effect_building_context& context);

// The block forms of the modifier keys: timed when the duration is above 0.
void compile_effect_add_province_modifier_block(effect_body&, timed_modifier_effect const& b, error_handler& err, int32_t line,
	effect_building_context& context);
void compile_effect_add_country_modifier_block(effect_body&, timed_modifier_effect const& b, error_handler& err, int32_t line,
	effect_building_context& context);

// Leaders: the name goes to the state's unit names.
void compile_effect_define_general(effect_body&, define_leader_effect const& b, error_handler& err, int32_t line,
	effect_building_context& context);
void compile_effect_define_admiral(effect_body&, define_leader_effect const& b, error_handler& err, int32_t line,
	effect_building_context& context);

} // namespace parsers
