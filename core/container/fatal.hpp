// Fatal ends of the container layer: report a caption and a text, then end the process.
#pragma once

namespace dcon {

// Prints "<caption>: <text>" to standard error and ends the process at once with code 1.
// The one place to route container failures to the message box once that layer exists.
[[noreturn]] void fatal_error(char const* caption, char const* text) noexcept;

} // namespace dcon
