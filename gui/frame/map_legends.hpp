// The legend windows of the map modes: made from their GUI definitions on first need, one shown for
// the chosen mode and the others hidden.
#pragma once
#include <cstdint>

namespace sys {
struct state;
}

namespace ui {

// Shows the legend of map mode `mode` (made and placed in front on the interface's root the first
// time it is needed) and hides every other legend that exists; a legend whose definition is missing
// stays absent and its mode goes without one. Modes outside 1 to 45 hide them all. The map view
// calls it through map::map_state::open_legends.
void show_map_legends(sys::state& state, uint8_t mode);

} // namespace ui
