// The console's printing and the chat window's toggle, in the front end and in game.
#include "gui/frame/scenes.hpp"

#include <string>

#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "gui/elements/chat_opening.hpp"
#include "gui/frame/scene_parts.hpp"
#include "gui/framework/container.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/framework/window_registry.hpp"

namespace ui {

namespace {
void console_print_to(sys::state& s, window_id id, std::string_view text) {
	auto* console = window_of(s, id);
	if(!console)
		return;
	(void)send_up(console, s, std::string(text));
	if(!console->is_visible())
		(void)open_window(s, id);
}
// Only a window its root has made: none is made here.
void toggle_chat_window(sys::state& s, window_id id) {
	if(window_of(s, id))
		(void)open_window_with(s, id, chat_opening{});
}
} // namespace

void nation_picker_console_print(sys::state& s, std::string_view text) {
	console_print_to(s, window_id::frontend_console, text);
}
void ingame_console_print(sys::state& s, std::string_view text) {
	console_print_to(s, window_id::console, text);
}
void ingame_toggle_chat(sys::state& s) {
	toggle_chat_window(s, window_id::ingame_lobby);
}
void nation_picker_toggle_chat(sys::state& s) {
	toggle_chat_window(s, window_id::frontend_chat);
}

} // namespace ui
