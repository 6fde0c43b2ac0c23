// The first interface roots (the nation-picking root with the front-end windows) and the interface
// scale.
#pragma once

#include <cstdint>

namespace sys {
struct state;
}

namespace ui {

// Makes the four root containers (units, resource icons, province values, the in-game root: plain,
// visible, with a zeroed definition) and then the tooltip window, hidden. Replaces any made before.
void make_interface_roots(sys::state& state);
// Once, before the first frame, under the shared hold: adjusts a few GUI definitions, makes the
// nation-picking root from "lobby" with the front-end console and lobby windows, picks the political
// map mode and the tooltip font.
void create_ui_roots(sys::state& s);
// The interface scale: the in-game root becomes the window size divided by it.
void set_ui_scale(sys::state& s, float scale);
// The in-game root's size in interface units.
void set_root_size(sys::state& s, int32_t width, int32_t height);

} // namespace ui
