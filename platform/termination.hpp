// Termination signals: SIGTERM and SIGINT ask the program to end in order instead of killing it.
#pragma once

namespace sys {

// Installs the handlers of SIGTERM and SIGINT, which only note the request; the loops that run
// the program look at it and end as a closed window or a quit would. A second signal ends the
// program at once, as it would without the handlers. Installed before SDL starts, so that SDL
// keeps them.
void install_termination_handler();

// True once a termination signal arrived. Async-signal-safe to set, cheap to read.
[[nodiscard]] bool termination_requested();

} // namespace sys
