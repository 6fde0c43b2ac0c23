// The values of a decision's text placeholders for the nation that reads it.
#pragma once

#include "core/data_container_ids.hpp"
#include "text/substitutions.hpp"

namespace sys {
struct state;
}

namespace ui {

// Writes the decision texts' variables for the nation into the map (replacing what it held). Reads
// the state only; the names and the province picked are fixed for the nation and its culture.
void fill_decision_substitutions(sys::state const& state, text::substitution_map& map, dcon::nation_id n);

} // namespace ui
