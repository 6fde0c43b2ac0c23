// The keys of the scenes: the map's WASD, the menus, the console and chat keys, and the keys to
// the map.
#include "gui/frame/scenes.hpp"

#include <algorithm>

#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "gui/elements/buttons.hpp"
#include "gui/framework/container.hpp"
#include "gui/framework/factory.hpp"
#include "gui/frame/scene_parts.hpp"
#include "gui/frame/selection.hpp"
#include "gui/framework/window_registry.hpp"
#include "mapview/map_view.hpp"
#include "platform/ascii.hpp"

namespace ui {

namespace {

// The key goes to the map when no top-bar window is open; arrows also drop the mouse-sensitive window.
void key_to_map(sys::state& s, uint32_t key) {
	auto& ui = s.ui_data;
	if(current_topbar_window(s))
		return;
	map::on_key_down(s.map_view, uint8_t(key));
	if(key >= ::window::vk::left && key <= ::window::vk::down) {
		if(auto* m = ui.mouse_sensitive_target)
			m->set_visible(s, false);
		ui.mouse_sensitive_target = nullptr;
	}
}

// The names a window's close button has in the GUI files. A window's "cancel" closes it; one of a
// list's row (a fabrication's) does something else, and rows are never searched.
constexpr std::string_view close_names[] = {"close_button", "closebutton", "close", "cancel", "declinebutton"};

bool is_close_name(sys::state& s, element const& e) {
	auto const name = s.to_string_view(dcon::text_key(e.base_data.name));
	return std::any_of(std::begin(close_names), std::end(close_names),
		[&](std::string_view n) { return text::equals_ascii_ci(name, n); });
}

// The shown, enabled close button among the window's own children: one that hides its parent
// whatever its name, or one named as close buttons are.
button* close_button_of(sys::state& s, element& window) {
	for(int32_t i = 0; auto* c = window.child_at(i); ++i) {
		auto* b = dynamic_cast<button*>(c);
		if(!b || !b->is_visible() || b->disabled)
			continue;
		if(dynamic_cast<generic_close_button*>(b) || is_close_name(s, *b))
			return b;
	}
	return nullptr;
}

// Presses the close button of the topmost shown window that has one, a dialog shown inside a window
// before the window; false when no shown window has one. A request's popup is answered by its own
// buttons, never by Escape.
bool close_topmost_window(sys::state& s, element& root) {
	auto* request = window_of(s, window_id::request_popup);
	for(int32_t i = 0; auto* w = root.child_at(i); ++i) {
		if(!w->is_visible() || w == request)
			continue;
		button* found = nullptr;
		for(int32_t j = 0; auto* d = w->child_at(j); ++j) {
			if(d->is_visible() && (found = close_button_of(s, *d)) != nullptr)
				break;
		}
		if(!found)
			found = close_button_of(s, *w);
		if(found) {
			found->button_action(s);
			return true;
		}
	}
	return false;
}

} // namespace

uint32_t ingame_translate_key(sys::state& s, uint32_t key) {
	if(s.ui_data.edit_target || !s.user_settings.wasd_for_map_movement)
		return key;
	switch(key) {
	case ::window::vk::a: return ::window::vk::left;
	case ::window::vk::s: return ::window::vk::down;
	case ::window::vk::w: return ::window::vk::up;
	case ::window::vk::d: return ::window::vk::right;
	default: return key;
	}
}

uint32_t keep_key(sys::state&, uint32_t key) {
	return key;
}

void show_main_menu(sys::state& s) {
	(void)open_window(s, window_id::frontend_main_menu);
}

void nation_picker_on_key_down(sys::state& s, uint32_t key, uint8_t modifiers) {
	if(auto* root = s.ui_data.nation_picker_root.get();
		root && root->dispatch_key_down(s, sys::virtual_key(key), sys::key_modifiers(modifiers)) == message_result::consumed)
		return;
	if(key == ::window::vk::escape)
		show_main_menu(s);
	if(key == ::window::vk::tab && s.current_scene.toggle_chat)
		s.current_scene.toggle_chat(s);
	map::on_key_down(s.map_view, uint8_t(key));
}

void state_selector_on_key_down(sys::state& s, uint32_t key, uint8_t modifiers) {
	if(auto* root = s.ui_data.select_states_root.get();
		root && root->dispatch_key_down(s, sys::virtual_key(key), sys::key_modifiers(modifiers)) == message_result::consumed)
		return;
	map::on_key_down(s.map_view, uint8_t(key));
	if(key == ::window::vk::escape)
		cancel_state_selection(s);
}

void ingame_on_key_down(sys::state& s, uint32_t key, uint8_t modifiers) {
	auto& ui = s.ui_data;
	if(auto* root = ui.root.get();
		root && root->dispatch_key_down(s, sys::virtual_key(key), sys::key_modifiers(modifiers)) == message_result::consumed)
		return;
	if(key == ::window::vk::escape) {
		if(auto* console = window_of(s, window_id::console); console && console->is_visible()) {
			console->set_visible(s, false);
		} else if(!s.selected_armies.empty() || !s.selected_navies.empty()) {
			s.selected_armies.clear();
			s.selected_navies.clear();
			s.ui_refresh_requested.store(1);
		} else if(ui.root && close_topmost_window(s, *ui.root)) {
			// the menu, when shown in front, is closed here too: a second Escape closes it
		} else if(auto* menu = window_of(s, window_id::main_menu)) {
			show_in_front(s, ui.root.get(), menu);
		} else {
			(void)open_window(s, window_id::main_menu);
		}
	} else if(key == ::window::vk::backquote || key == ::window::vk::backslash) {
		(void)open_window(s, window_id::console);
	} else if(key == ::window::vk::home) {
		auto const player = s.local_player_nation;
		if(auto const capital = player ? s.container.nation.capital[player] : dcon::province_id{}) {
			s.map_view.zoom = std::max(s.map_view.zoom, 8.0f);
			map::center_map_on_province(s, capital);
		}
	} else if(key == ::window::vk::tab) {
		if(s.current_scene.toggle_chat)
			s.current_scene.toggle_chat(s);
	} else if(key >= ::window::vk::digit_1 && key <= ::window::vk::digit_9) {
		use_control_group(s, key - ::window::vk::digit_0, modifiers);
	} else if(key >= ::window::vk::numpad_1 && key <= ::window::vk::numpad_9) {
		use_control_group(s, key - ::window::vk::numpad_0, modifiers);
	}
	key_to_map(s, key);
}

} // namespace ui
