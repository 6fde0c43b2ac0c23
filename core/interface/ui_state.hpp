// The interface's own state and the chat lines: the element roots, the targets of the mouse and the
// keyboard and what the interface remembers between frames. No rule reads them.
#pragma once

#include <string>

#include "core/data_container_ids.hpp"
#include "core/interface/gfx_objects.hpp"

namespace ui {

class element;

// The interface's half of the game state. Element pointers do not own what they point to; whoever
// destroys an element clears every pointer to it.
struct state {
	element* under_mouse = nullptr;          // found by the click probe at the mouse
	element* left_mouse_down_on = nullptr;   // took the current left press
	element* scroll_target = nullptr;        // found by the scroll probe at the last wheel turn
	element* drag_target = nullptr;          // being dragged
	element* edit_target = nullptr;          // the edit box with the keyboard
	element* mouse_sensitive_target = nullptr; // hidden once the mouse leaves it
	xy_pair relative_mouse_location{ 0, 0 }; // the mouse relative to under_mouse
	element* units_root = nullptr;           // root of the units' map icons
	element* root = nullptr;                 // root of the in-game windows
	bool ctrl_held = false;                  // the control key is down
};

// A chat line: target 0 is everyone.
struct chat_message {
	dcon::nation_id source;
	dcon::nation_id target;
	std::string body;
};

} // namespace ui
