// The project's one assertion: a programmer's broken precondition stops the program loudly.
#pragma once

// Active in every build the project makes, tests included; a release build that wants the checks
// gone defines ENGINE_ASSERTIONS_OFF. The condition must have no side effects.
#ifdef ENGINE_ASSERTIONS_OFF
#define ENGINE_ASSERT(condition, message) ((void)0)
#else
#define ENGINE_ASSERT(condition, message)                                                              \
	((condition) ? (void)0 : ::platform::assertion_failed(#condition, message, __FILE__, __LINE__))
#endif

namespace platform {

// Prints "Assertion failed: <file>:<line>: <condition>: <message>" to standard error and aborts,
// so a debugger, a death test or the crash handler sees the stop.
[[noreturn]] void assertion_failed(char const* condition, char const* message, char const* file, int line) noexcept;

} // namespace platform
