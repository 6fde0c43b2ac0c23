// The request for the interface's info popup: a title and a text that any thread may raise (the
// network code, a failed load, a problem the window shows without stopping the program).
#pragma once

#include <string_view>

namespace sys {
struct state;
}

namespace ui {

// Replaces the pending request's title and text, written under the popup's own lock, and writes
// both to standard error, where a headless run (which has no popup) and a log keep them. The next
// frame shows the request; a newer one replaces it.
void set_pending_popup(sys::state& s, std::string_view title, std::string_view text);

} // namespace ui
