// The edit box: a one-line text that takes the keyboard focus when clicked and edits its UTF-8
// text around a cursor; and the console window's elements (its log list and its command line).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "gui/container.hpp"
#include "gui/kinds/scrollbar.hpp"
#include "gui/kinds/texts.hpp"

namespace ui {

class edit_box : public simple_text {
public:
	int32_t cursor = 0; // in bytes, always at the start of a code point

	message_result test_mouse(sys::state& state, int32_t x, int32_t y, mouse_probe probe) override;
	// Takes the focus.
	message_result on_lbutton_down(sys::state& state, int32_t x, int32_t y, sys::key_modifiers mods) override;
	message_result on_key_down(sys::state& state, sys::virtual_key key, sys::key_modifiers mods) override;
	// A typed character as a code point, stored as UTF-8; codes below 32, 96 and 127 are ignored.
	void on_text(sys::state& state, uint32_t code_point) override;
	// The background, then the text with a bar at the cursor.
	void render(sys::state& state, int32_t x, int32_t y) override;
	// Only the dark-text bit: the typed text stays.
	void on_reset_text(sys::state& state) override;
	void on_create(sys::state& state) override;

	virtual void edit_box_tab(sys::state& state, std::string_view text);
	virtual void edit_box_enter(sys::state& state, std::string_view text);
	virtual void edit_box_update(sys::state& state, std::string_view text);
	virtual void edit_box_up(sys::state& state);
	virtual void edit_box_down(sys::state& state);
	virtual void edit_box_esc(sys::state& state);
	virtual void edit_box_backtick(sys::state& state);
	virtual void edit_box_back_slash(sys::state& state);
	virtual void set_cursor(sys::state& state, int32_t position);

	bool has_focus(sys::state const& state) const noexcept;

private:
	// The text changed: stored, laid out and announced.
	void changed(sys::state& state, std::string next);
};

// The console's command line: an edit box with the lines entered, newest first.
class console_edit : public edit_box {
public:
	std::vector<std::string> history;
	int32_t history_position = 0;

	void add_to_history(sys::state& state, std::string_view line);
	// Return keeps the line; escape and the two console keys close the console.
	void edit_box_enter(sys::state& state, std::string_view text) override;
	void edit_box_esc(sys::state& state) override;
	void edit_box_backtick(sys::state& state) override;
	void edit_box_back_slash(sys::state& state) override;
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

// The UTF-8 bytes of a code point; empty for surrogates and values past U+10FFFF.
std::string utf8_of(uint32_t code_point);

} // namespace ui
