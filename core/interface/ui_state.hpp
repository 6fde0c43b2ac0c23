// The interface's own state and the chat lines: the element roots, the targets of the mouse and the
// keyboard and what the interface remembers between frames. No rule reads them.
#pragma once

#include <string>

#include "core/data_container_ids.hpp"

namespace ui {

// The interface's half of the game state.
struct state { };

// A chat line: target 0 is everyone.
struct chat_message {
	dcon::nation_id source;
	dcon::nation_id target;
	std::string body;
};

} // namespace ui
