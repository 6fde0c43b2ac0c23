#include "gui/frame/popup.hpp"

#include <mutex>

#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/window_registry.hpp"
#include "gui/frame/scenes.hpp"

namespace ui {

namespace {

// The popup's agree button: hides the popup.
class popup_close_button : public element {
public:
	message_result test_mouse(sys::state&, int32_t, int32_t, mouse_probe probe) override {
		return probe == mouse_probe::scroll ? message_result::unseen : message_result::consumed;
	}
	message_result on_lbutton_down(sys::state& state, int32_t, int32_t, sys::key_modifiers) override {
		if(parent)
			parent->set_visible(state, false);
		return message_result::consumed;
	}
};

} // namespace

owned_element info_popup::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	if(name == "agreebutton")
		return make_element<popup_close_button>(state, id);
	if(name == "title" || name == "description") {
		auto made = make_element_by_gui_type(state, id);
		(name == "title" ? title : description) = made.get();
		return made;
	}
	return nullptr;
}

owned_element make_info_popup_window(sys::state& state, element_definition_id definition) {
	return make_element<info_popup>(state, definition);
}

void set_pending_popup(sys::state& s, std::string_view title, std::string_view text) {
	auto& ui = s.ui_data;
	std::lock_guard const lock(ui.popup_lock);
	ui.popup_title.assign(title);
	ui.popup_text.assign(text);
	ui.popup_pending = true;
}

void make_info_popup(sys::state& s) {
	auto& ui = s.ui_data;
	std::unique_lock lock(ui.popup_lock);
	if(!ui.popup_pending)
		return;
	auto* popup = static_cast<info_popup*>(window_of(s, window_id::info_popup));
	if(!popup) {
		auto* root = scene_root(s);
		if(!root)
			return; // stays pending until the scene has a root
		popup = static_cast<info_popup*>(make_window(s, window_id::info_popup, *root, true));
		if(!popup) {
			ui.popup_pending = false;
			return;
		}
	}
	ui.popup_pending = false;
	popup->title_text = ui.popup_title;
	popup->description_text = ui.popup_text;
	lock.unlock();
	popup->set_visible(s, true);
	popup->dispatch_update(s);
}

} // namespace ui
