// Leader portrait sets from the file names of gfx/interface/leaders.
#pragma once
#include "parsing/text/error_handler.hpp"
#include "parsing/context/building_context.hpp"

namespace parsers {

// Every *.dds file named <set>_admiral_<n> or <set>_general_<n> gets a sprite in the set <set>;
// other files are passed over without a word. Sets past the capacity of 126 are refused with an
// error naming the file.
void load_leader_portraits(error_handler& err, scenario_building_context& context);

} // namespace parsers
