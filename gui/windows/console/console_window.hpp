// The developer console's window: its log list and its command line with hints, Tab completion and
// the history of executed lines; the opener, the line writer and the frame-rate counter.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "gui/elements/edit_box.hpp"
#include "gui/elements/scrollbar.hpp"
#include "gui/framework/container.hpp"
#include "text/layout.hpp"

namespace ui {

// The console's command line: an edit box with the lines executed, newest first.
class console_edit : public edit_box {
public:
	// The longest command line: far more than any command with its arguments takes.
	static constexpr size_t line_bytes = 256;
	console_edit() noexcept { max_bytes = line_bytes; }

	std::vector<std::string> history;
	// 0 while not browsing; k shows the k-th line from the newest.
	int32_t history_position = 0;
	// Grey hints: the rest of the word being typed, and what it names (right-aligned).
	std::string completion_hint;
	std::string detail_hint;
	// Set when the console opens: the text of the key that opened it (a backslash or a backtick)
	// arrives after its key press and is dropped once.
	bool drop_toggle_character = false;

	void add_to_history(sys::state& state, std::string_view line);
	// Runs the line; hints are recomputed for what remains.
	void edit_box_enter(sys::state& state, std::string_view text) override;
	void edit_box_update(sys::state& state, std::string_view text) override;
	void edit_box_tab(sys::state& state, std::string_view text) override;
	void edit_box_up(sys::state& state) override;
	void edit_box_down(sys::state& state) override;
	// Escape and the two console keys close the console.
	void edit_box_esc(sys::state& state) override;
	void edit_box_backtick(sys::state& state) override;
	void edit_box_back_slash(sys::state& state) override;
	void on_text(sys::state& state, uint32_t code_point) override;
	message_result on_key_down(sys::state& state, sys::virtual_key key, sys::key_modifiers mods) override;
	void render(sys::state& state, int32_t x, int32_t y) override;

	void on_text_changed(sys::state& state, std::string_view text);
	void on_autocomplete(sys::state& state, std::string_view text);
	void on_history_up(sys::state& state);
	void on_history_down(sys::state& state);

private:
	text::layout completion_layout;
	text::layout detail_layout;
	void set_hints(sys::state& state, std::string completion, std::string detail);
	void close_own_window(sys::state& state);
};

// The console's log: a scrollable text of the window's log.
class console_list : public scrollable_text {
public:
	void on_create(sys::state& state) override;
	void on_update(sys::state& state) override;
};

// A notice of the command executor to the console window, consumed without action.
struct console_notice {
	uint32_t value = 0;
};

class console_window : public window {
public:
	// The newest lines are kept.
	static constexpr int32_t log_line_limit = 500;

	console_list* list = nullptr;
	console_edit* edit = nullptr;
	// Lines of markup, each followed by the layout's line break (backslash, n).
	std::string log;
	bool made = false; // the hiding at creation makes no sound

	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
	// Made hidden: the console starts closed.
	void on_create(sys::state& state) override;
	void on_show(sys::state& state) override;
	void on_hide(sys::state& state) override;
	// A string is a line for the log, kept even while the console is closed.
	message_result on_message(sys::state& state, typed_payload& payload) override;

	void clear_log(sys::state& state);
	void append_line(sys::state& state, std::string_view line);
};

// Opens the in-game console when it is hidden and closes it when it is shown, making it on first
// use (the window plays its sounds as it opens and closes). Answers the console, null when the GUI files lack it.
element* toggle_console_window(sys::state& state);
// Offers one line of console markup to the element (the console window), then up from its parent.
void log_to_console(sys::state& state, element* console, std::string_view line);

// The frame rate of the frame before, as a whole number replaced at most ten times a second.
class fps_counter : public simple_text {
public:
	std::chrono::steady_clock::time_point last_frame_time{};
	std::chrono::steady_clock::time_point last_text_time{};

	void on_create(sys::state& state) override;
	void render(sys::state& state, int32_t x, int32_t y) override;
	// The step of render at the time `now`.
	void count_frame(sys::state& state, std::chrono::steady_clock::time_point now);
};

// Shows or hides the frame-rate counter in front of the in-game root, making it on first use.
// Answers whether it is shown.
bool toggle_fps_counter(sys::state& state);

} // namespace ui
