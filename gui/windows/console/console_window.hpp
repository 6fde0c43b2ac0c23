// The developer console's window: its log list and its command line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "gui/elements/edit_box.hpp"
#include "gui/elements/scrollbar.hpp"
#include "gui/framework/container.hpp"

namespace ui {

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

} // namespace ui
