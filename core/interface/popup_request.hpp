// The request for the interface's info popup: a title and a text that any thread may raise (the
// network code, a failed load, a problem the window shows without stopping the program).
#pragma once

#include <cstddef>
#include <string_view>

namespace sys {
struct state;
}

namespace ui {

// The most notices that wait for the popup; past it the oldest is dropped, named on standard error.
inline constexpr size_t max_pending_popups = 8;

// Adds a request (a title and a text) behind those already waiting, under the popup's own lock, and
// writes both to standard error, where a headless run (which has no popup) and a log keep them. The
// frames show the requests one after another, in the order they were raised.
void set_pending_popup(sys::state& s, std::string_view title, std::string_view text);

} // namespace ui
