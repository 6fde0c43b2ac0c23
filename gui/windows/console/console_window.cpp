// The developer console's window: its log list and its command line.
#include "gui/windows/console/console_window.hpp"

#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "gui/framework/child_table.hpp"
#include "gui/framework/typed_payload.hpp"
#include "text/layout_text.hpp"

namespace ui {

namespace {

// The layout's line break in markup.
constexpr std::string_view line_break = "\\n";

} // namespace

void console_edit::add_to_history(sys::state&, std::string_view line) {
	history.insert(history.begin(), std::string(line));
	history_position = 0;
}

void console_edit::edit_box_enter(sys::state& state, std::string_view entered) {
	if(!entered.empty())
		add_to_history(state, entered);
}

namespace {
void close_console(sys::state& state, element* console) {
	if(console)
		console->set_visible(state, false);
}
} // namespace

void console_edit::edit_box_esc(sys::state& state) {
	close_console(state, parent);
}
void console_edit::edit_box_backtick(sys::state& state) {
	close_console(state, parent);
}
void console_edit::edit_box_back_slash(sys::state& state) {
	close_console(state, parent);
}

void console_list::on_create(sys::state& state) {
	make_parts(state);
}

void console_list::on_update(sys::state& state) {
	auto* console = dynamic_cast<console_window*>(parent);
	if(!text_area || !console)
		return;
	auto& area = *text_area;
	area.text_layout.chunks.clear();
	area.text_layout.number_of_lines = 0;
	auto p = box_layout_parameters(state, area.base_data, font_is_black(definition_font(base_data)));
	p.font_id = definition_font(base_data);
	p.suppress_links = 1;
	text::stacked_layout writer(state, area.text_layout, p);
	auto box = text::open_layout_box(writer, 0);
	text::add_parsed_text_to_box(state, writer, box, console->log, text::substitution_map{});
	writer.close_box(box);
	update_scrollbar(state);
}

namespace {

constexpr child_row<console_window> console_children[] = {
	{"console_list", &kept_child<console_window, console_list, &console_window::list>},
	{"console_edit", &kept_child<console_window, console_edit, &console_window::edit>},
};

} // namespace

owned_element make_console_window(sys::state& state, element_definition_id definition) {
	return make_element<console_window>(state, definition);
}

owned_element console_window::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<console_window>(console_children, *this, state, name, id);
}

void console_window::on_create(sys::state& state) {
	window::on_create(state);
	set_visible(state, false);
}

void console_window::on_show(sys::state& state) {
	state.ui_data.edit_target = edit;
}

void console_window::on_hide(sys::state& state) {
	state.ui_data.edit_target = nullptr;
}

void console_window::append_line(sys::state& state, std::string_view line) {
	log.append(line);
	log.append(line_break);
	// Keep the newest lines: a longer log would overflow the layout's 16-bit line positions.
	int32_t lines = 0;
	for(size_t at = log.find(line_break); at != std::string::npos; at = log.find(line_break, at + line_break.size()))
		++lines;
	while(lines > log_line_limit) {
		auto const end = log.find(line_break);
		log.erase(0, end + line_break.size());
		--lines;
	}
	if(list)
		list->dispatch_update(state);
}

void console_window::clear_log(sys::state& state) {
	log.clear();
	if(list)
		list->dispatch_update(state);
}

message_result console_window::on_message(sys::state& state, typed_payload& payload) {
	if(auto const* line = payload.get<std::string>()) {
		append_line(state, *line);
		return message_result::consumed;
	}
	if(payload.holds<console_notice>())
		return message_result::consumed;
	return message_result::unseen;
}

} // namespace ui
