// Fatal ends of the container layer.
#include "core/container/fatal.hpp"

#include <cstdio>
#include <cstdlib>

namespace dcon {

void fatal_error(char const* caption, char const* text) noexcept {
	std::fprintf(stderr, "%s: %s\n", caption, text);
	std::fflush(stderr);
	// No exit handlers: another thread may still be using the state or the pool.
	std::_Exit(1);
}

} // namespace dcon
