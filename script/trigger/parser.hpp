// The condition block parsers: the members of a condition block, of a scripted trigger's body,
// and the scopes that nest them.
#pragma once
#include <string_view>

#include "parsing/text/error_handler.hpp"
#include "parsing/text/lexer.hpp"
#include "parsing/text/values.hpp"

namespace parsers {

struct trigger_building_context;

// The (empty) result record of a condition block.
struct trigger_body { };

// Reads the members of a condition block after its "{", through its "}", compiling each.
trigger_body parse_trigger_body(token_generator& gen, error_handler& err, trigger_building_context& context);
// The same with the three parameter keys of a scripted trigger's top level.
trigger_body parse_scripted_trigger_body(token_generator& gen, error_handler& err, trigger_building_context& context);

// A block whose key is no scope keyword: a state definition, a region, a province number or a tag.
void compile_trigger_scope_by_name(std::string_view key, token_generator& gen, error_handler& err,
	trigger_building_context& context);

// The handlers of the scripted trigger parameter keys.
void stored_trigger_main_parameter(trigger_body&, association_type, std::string_view value, error_handler& err, int32_t line,
	trigger_building_context& context);
void stored_trigger_this_parameter(trigger_body&, association_type, std::string_view value, error_handler& err, int32_t line,
	trigger_building_context& context);
void stored_trigger_from_parameter(trigger_body&, association_type, std::string_view value, error_handler& err, int32_t line,
	trigger_building_context& context);

} // namespace parsers
