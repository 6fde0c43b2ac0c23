// The crash handler: on a fatal signal, start the crash reporter beside the executable once and wait for it.
#pragma once
#include <string>

namespace sys {

// The reporter program, looked for in the executable's own folder.
inline constexpr char crash_reporter_name[] = "dbg_bramo";

// True when a tracer (a debugger) is attached to the process.
bool debugger_attached();

// The first work of main. The crash lock needs no set-up (it is constant-initialised), so it is
// ready in every case; the handlers are installed only without a debugger, so that a developer's
// debugger sees a crash first.
void set_up_crash_handling();

// Installs the handlers of SIGSEGV, SIGABRT, SIGFPE, SIGILL and SIGBUS on an alternate signal
// stack of the calling thread. The reporter's path is fixed here, outside any signal handler.
void install_crash_handler();

// The crash entry: the first call starts the reporter and waits until it has exited; a call on
// another thread meanwhile waits for that too; later calls return at once. Async-signal-safe.
// A reporter that cannot be started is no error.
void launch_crash_reporter(int signal_number);

} // namespace sys
