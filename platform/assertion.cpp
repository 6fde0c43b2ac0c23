// The project's one assertion: report and abort.
#include "platform/assertion.hpp"

#include <cstdio>
#include <cstdlib>

namespace platform {

void assertion_failed(char const* condition, char const* message, char const* file, int line) noexcept {
	std::fprintf(stderr, "Assertion failed: %s:%d: %s: %s\n", file, line, condition, message);
	std::fflush(stderr);
	std::abort();
}

} // namespace platform
