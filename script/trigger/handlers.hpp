// Condition keywords compiled by a handler of their own rather than a row of the keyword table:
// the scripted-trigger test, keys that name a game object, and the keys that take a block.
#pragma once
#include <cstdint>
#include <string_view>

#include "parsing/text/error_handler.hpp"
#include "parsing/text/values.hpp"
#include "script/trigger/arguments.hpp"
#include "script/trigger/parser.hpp"

namespace parsers {

struct trigger_building_context;

// `test = name`: the one version of the scripted trigger whose slot kinds fit the slots here.
void compile_trigger_test(association_type a, std::string_view name, error_handler& err, int32_t line,
	trigger_building_context& context);

// `key = value` where the key is no keyword: a technology, invention, ideology, pop type,
// commodity, issue option, issue or reform, looked up in that order.
void compile_trigger_by_name(trigger_body&, std::string_view key, association_type a, std::string_view value, error_handler& err,
	int32_t line, trigger_building_context& context);

// The block keys; the comparison is the one written before the block's `value`.
void compile_trigger_relation(trigger_body&, relation_arguments const& r, error_handler& err, int32_t line,
	trigger_building_context& context);
void compile_trigger_diplomatic_influence(trigger_body&, relation_arguments const& r, error_handler& err, int32_t line,
	trigger_building_context& context);
void compile_trigger_upper_house(trigger_body&, upper_house_arguments const& r, error_handler& err, int32_t line,
	trigger_building_context& context);
void compile_trigger_party_loyalty(trigger_body&, party_loyalty_arguments const& r, error_handler& err, int32_t line,
	trigger_building_context& context);
void compile_trigger_check_variable(trigger_body&, check_variable_arguments const& r, error_handler& err, int32_t line,
	trigger_building_context& context);
void compile_trigger_work_available(trigger_body&, work_available_arguments const& r, error_handler& err, int32_t line,
	trigger_building_context& context);
void compile_trigger_pop_unemployment(trigger_body&, unemployment_by_type_arguments const& r, error_handler& err, int32_t line,
	trigger_building_context& context);
void compile_trigger_unemployment_by_type(trigger_body&, unemployment_by_type_arguments const& r, error_handler& err,
	int32_t line, trigger_building_context& context);
void compile_trigger_can_build_in_province(trigger_body&, can_build_in_province_arguments const& r, error_handler& err,
	int32_t line, trigger_building_context& context);
void compile_trigger_can_build_fort_in_capital(trigger_body&, can_build_in_capital_arguments const& r, error_handler& err,
	int32_t line, trigger_building_context& context);
void compile_trigger_can_build_railway_in_capital(trigger_body&, can_build_in_capital_arguments const& r, error_handler& err,
	int32_t line, trigger_building_context& context);

} // namespace parsers
