// The interface's entries in the window's handler table: the first roots and the mouse and keys
// routed to the elements first and then to the current scene and the map.
#pragma once

#include "graphics/window_loop.hpp"

namespace ui {

// Fills the table's interface and input slots. The frame slot, like the renderer's and the sound's,
// is the start-up's: its frame runs ui::on_frame_ui between its own steps.
void install_interface_handlers(::window::handlers& h);

// A mouse move after the map's own handling: while the map pans the mouse-sensitive window closes;
// otherwise the element under the mouse is told, and the mouse-sensitive window closes once the
// mouse (x, y in window pixels, at the interface scale) leaves its box.
void mouse_move_to_elements(sys::state& s, int32_t x, int32_t y, uint8_t modifiers, float scale);

} // namespace ui
