// The interface's entries in the window's handler table: the first roots, the frame, and the mouse
// and keys routed to the elements first and then to the current scene and the map.
#pragma once

#include "graphics/window_loop.hpp"

namespace ui {

// Fills the table's interface and input slots (the renderer's and the sound's slots are the start-up's).
void install_interface_handlers(::window::handlers& h);

} // namespace ui
