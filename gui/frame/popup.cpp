// The info and error popup: a request from any thread, shown by the next frame.
#include "gui/frame/popup.hpp"

#include <mutex>
#include <string_view>

#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "gui/elements/buttons.hpp"
#include "gui/elements/script_buttons.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/window_registry.hpp"
#include "gui/frame/scenes.hpp"
#include "text/layout.hpp"
#include "text/layout_text.hpp"

namespace ui {

void info_popup_description::on_create(sys::state& state) {
	scrollable_text::on_create(state);
	make_parts(state);
}

void info_popup_description::on_update(sys::state& state) {
	if(!text_area)
		return;
	auto& area = *text_area;
	area.text_layout.chunks.clear();
	area.text_layout.number_of_lines = 0;
	auto p = bordered_layout_parameters(state, area.base_data, area.black_text);
	p.suppress_links = 1;
	text::stacked_layout writer(state, area.text_layout, p);
	auto box = text::open_layout_box(writer, 0);
	// A line break of the text starts a new line.
	std::string_view rest = text;
	for(auto at = rest.find('\n'); at != std::string_view::npos; at = rest.find('\n')) {
		text::add_unparsed_text_to_box(state, writer, box, rest.substr(0, at), p.default_colour, {});
		text::add_line_break_to_box(state, writer, box);
		rest.remove_prefix(at + 1);
	}
	text::add_unparsed_text_to_box(state, writer, box, rest, p.default_colour, {});
	writer.close_box(box);
	update_scrollbar(state);
}

owned_element info_popup::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	if(name == "agreebutton")
		return make_element<generic_close_button>(state, id);
	if(name == "title") {
		auto made = make_element<simple_text_element>(state, id);
		title = made.get();
		return made;
	}
	if(name == "description") {
		auto made = make_element<info_popup_description>(state, id);
		description = made.get();
		return made;
	}
	if(name == "background")
		return make_dialog_background(*this, state, id);
	return nullptr;
}

owned_element make_info_popup_window(sys::state& state, element_definition_id definition) {
	return make_element<info_popup>(state, definition);
}

namespace {

// The popup is drawn in whatever scene is current: it moves to the current scene's root (a scene
// without a root yet keeps it where it is until it has one).
void follow_scene(sys::state& s, info_popup& popup, bool to_front) {
	auto* root = scene_root(s);
	if(!root || !popup.parent)
		return;
	if(popup.parent != root) {
		root->add_child_to_front(popup.parent->remove_child(&popup));
	} else if(to_front) {
		root->move_child_to_front(&popup);
	}
}

} // namespace

void keep_info_popup_in_front(sys::state& s) {
	auto* popup = static_cast<info_popup*>(window_of(s, window_id::info_popup));
	if(popup && popup->is_visible())
		follow_scene(s, *popup, true);
}

void make_info_popup(sys::state& s) {
	auto& ui = s.ui_data;
	auto* popup = static_cast<info_popup*>(window_of(s, window_id::info_popup));
	bool const showing = popup && popup->is_visible();
	// Until its OK is pressed it stays in front of the windows opened after it.
	keep_info_popup_in_front(s);
	{
		std::lock_guard const lock(ui.popup_lock);
		// The notice on screen is read first: the next one waits until the player closes it.
		if(!ui.popup_pending || showing)
			return;
	}
	// Made outside the lock: a problem reported while making it may raise a request of its own.
	if(!popup) {
		auto* root = scene_root(s);
		if(!root)
			return; // stays pending until the scene has a root
		popup = static_cast<info_popup*>(make_window(s, window_id::info_popup, *root, true));
	} else {
		follow_scene(s, *popup, true);
	}
	{
		std::lock_guard const lock(ui.popup_lock);
		if(!popup) {
			// No definition: nothing can be shown, and every waiting request is dropped.
			ui.popup_pending = false;
			ui.popup_waiting.clear();
			return;
		}
		popup->title_text = std::move(ui.popup_title);
		popup->description_text = std::move(ui.popup_text);
		ui.popup_title.clear();
		ui.popup_text.clear();
		ui.popup_pending = !ui.popup_waiting.empty();
		if(ui.popup_pending) {
			ui.popup_title = std::move(ui.popup_waiting.front().title);
			ui.popup_text = std::move(ui.popup_waiting.front().text);
			ui.popup_waiting.pop_front();
		}
	}
	if(popup->title)
		popup->title->set_text(s, popup->title_text);
	if(popup->description)
		popup->description->text = popup->description_text;
	popup->set_visible(s, true);
	popup->dispatch_update(s);
}

} // namespace ui
