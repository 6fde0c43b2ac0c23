// Registries made while building: flag and variable ids, pop types from the poptypes folder, the
// base unit types, the reserved commodity and the issue and reform types.
#pragma once
#include <string_view>

#include "parsing/text/error_handler.hpp"
#include "parsing/context/building_context.hpp"

namespace parsers {


// The two base unit types "army_base" (land) and "navy_base" (naval), ids 1 and 2 on a fresh state.
void make_base_unit_types(scenario_building_context& context);

// Commodity 1 is kept for the money good: made here when no commodity exists yet.
void make_reserved_commodity(scenario_building_context& context);

// A unit, leader or name-list name in the game's code page, added to the state's unit names: text
// the code page gives as it is goes in without being converted, as the text keys do.
dcon::unit_name_id add_unit_name(sys::state& state, std::string_view game_text);


} // namespace parsers
