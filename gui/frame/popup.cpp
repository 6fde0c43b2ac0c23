#include "gui/frame/popup.hpp"

#include <mutex>

#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "gui/elements/buttons.hpp"
#include "gui/elements/script_buttons.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/window_registry.hpp"
#include "gui/frame/scenes.hpp"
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
	text::add_unparsed_text_to_box(state, writer, box, text, p.default_colour, {});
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

void make_info_popup(sys::state& s) {
	auto& ui = s.ui_data;
	{
		std::lock_guard const lock(ui.popup_lock);
		if(!ui.popup_pending)
			return;
	}
	// Made outside the lock: a problem reported while making it may raise a request of its own.
	auto* popup = static_cast<info_popup*>(window_of(s, window_id::info_popup));
	if(!popup) {
		auto* root = scene_root(s);
		if(!root)
			return; // stays pending until the scene has a root
		popup = static_cast<info_popup*>(make_window(s, window_id::info_popup, *root, true));
	}
	{
		std::lock_guard const lock(ui.popup_lock);
		ui.popup_pending = false;
		if(!popup)
			return; // no definition: the request is dropped
		popup->title_text = ui.popup_title;
		popup->description_text = ui.popup_text;
	}
	if(popup->title)
		popup->title->set_text(s, popup->title_text);
	if(popup->description)
		popup->description->text = popup->description_text;
	popup->set_visible(s, true);
	popup->dispatch_update(s);
}

} // namespace ui
