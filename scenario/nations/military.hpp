// Unit types of the units folder.
#pragma once
#include <cstdint>
#include <string_view>

#include "core/definitions/game_definitions.hpp"
#include "parsing/text/block_parser.hpp"
#include "parsing/context/building_context.hpp"

namespace parsers {

// Unit type ids are 8 bits wide: ids 1 to 255.
inline constexpr size_t max_unit_types = 255;

void parse_units_file(token_generator& gen, error_handler& err, scenario_building_context& context);
military::unit_definition parse_unit_type(token_generator& gen, error_handler& err, scenario_building_context& context);

} // namespace parsers
