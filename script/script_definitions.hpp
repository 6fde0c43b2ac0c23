// Scripted triggers (named conditions with slot kinds) and value modifiers (a factor, a base and
// conditional segments), compiled into the state's stores.
#pragma once
#include <string_view>

#include "core/container_types.hpp"
#include "parsing/context/building_context.hpp"
#include "parsing/text/error_handler.hpp"
#include "parsing/text/lexer.hpp"

namespace parsers {

struct trigger_building_context;

// Compiles one definition of the scripted trigger `name` (the generator after its "{") and files
// it under the name with its slot kinds; reports name `line`, the line of the name.
void make_stored_trigger(std::string_view name, token_generator& gen, error_handler& err, int32_t line,
	scenario_building_context& context);

// Compiles a value modifier block into one record; its key (record index + 1), or 0 when it cannot be stored.
[[nodiscard]] dcon::value_modifier_key make_value_modifier(token_generator& gen, error_handler& err,
	trigger_building_context& context);

} // namespace parsers
