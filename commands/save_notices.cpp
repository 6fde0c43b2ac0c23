// What the player is told of saves: the log's line after a save, and a failed autosave told once
// per cause.
#include "commands/save_notices.hpp"

#include <string>

#include "core/interface/popup_request.hpp"
#include "core/state.hpp"
#include "gamerules/notifications/notifications.hpp"
#include "serialization/game_files.hpp"
#include "text/lines.hpp"

namespace notification {

namespace {

// A body of one line: the key's text with $x$ the given words, kept by the record.
body_writer line_with_text(char const* key, std::string_view words) {
	return [key, words = std::string(words)](sys::state& st, text::layout_base& w) {
		text::add_line_with_variable(st, w, key, text::variable::x, std::string_view(words));
	};
}

} // namespace

void tell_game_saved(sys::state& s, std::string_view file_name) {
	post(s, message_type::game_saved, "msg_game_saved_title", line_with_text("msg_game_saved_1", file_name),
		s.local_player_nation);
}

void tell_autosave_outcome(sys::state& s, bool written, int32_t error, std::string_view reason) {
	if(written) {
		s.autosave_failure_told = 0;
		return;
	}
	int32_t const cause = error != 0 ? error : sys::save_outcome::cannot_make_save;
	if(cause == s.autosave_failure_told)
		return;
	s.autosave_failure_told = cause;
	// The popup also writes both lines to standard error, which is all a game without a window shows.
	ui::set_pending_popup(s, "Autosave Error", "The game could not be saved automatically: " + std::string(reason) + ".");
	post(s, message_type::autosave_failed, "msg_autosave_failed_title", line_with_text("msg_autosave_failed_1", reason),
		s.local_player_nation);
}

} // namespace notification
