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

} // namespace parsers
