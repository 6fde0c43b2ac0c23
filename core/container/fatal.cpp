// Fatal ends of the container layer.
#include "core/container/fatal.hpp"

#include <cstdlib>

#include "platform/message_box.hpp"

namespace dcon {

void fatal_error(char const* caption, char const* text) noexcept {
	// A box over the window while there is one, else standard error.
	window::emit_error_message(caption, text, true);
	// No exit handlers: another thread may still be using the state or the pool.
	std::_Exit(1);
}

} // namespace dcon
