// What the player is told of saves: a save from the menu in the log, and a failed autosave once per
// cause in the log, the error popup and standard error.
#pragma once

#include <cstdint>
#include <string_view>

namespace sys {
struct state;
}

namespace notification {

// "Game saved as <name>" in the local player's log.
void tell_game_saved(sys::state& s, std::string_view file_name);

// After each due autosave: a failure is told, with its reason in words, when its cause (`error`, as
// save_outcome has it) differs from the one told last; a success forgets the cause, so that the next
// failure is told again.
void tell_autosave_outcome(sys::state& s, bool written, int32_t error, std::string_view reason);

} // namespace notification
