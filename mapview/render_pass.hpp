// The map's render pass: each frame's drawing of the map surface, borders, rivers, railroads,
// arrows, markers, labels and models, into the multisampled target when antialiasing is on.
#pragma once

namespace sys {
struct state;
}
namespace map {

// Draws the map for the current window size; does nothing until the map's GL objects are loaded.
void render(sys::state& s);

} // namespace map
