// Files of the "scripted triggers" folder: each top-level group defines a named condition.
#include "parsing/text/block_parser.hpp"
#include "scenario/culture/culture.hpp"
#include "script/script_definitions.hpp"

namespace parsers {
namespace {

inline constexpr auto scripted_triggers_file = make_block<no_result, scenario_building_context>(any_group<&make_stored_trigger>());

} // namespace

void parse_scripted_triggers_file(token_generator& gen, error_handler& err, scenario_building_context& context) {
	(void)parse_file(scripted_triggers_file, gen, err, context);
}

} // namespace parsers
