// The interface's entries in the window loop's handler table.
#include "gui/frame/window_handlers.hpp"

#include <algorithm>

#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "gui/framework/container.hpp"
#include "gui/frame/frame.hpp"
#include "gui/frame/game_updates.hpp"
#include "gui/frame/roots.hpp"
#include "gui/frame/scenes.hpp"
#include "gui/framework/interface_state.hpp"
#include "mapview/map_view.hpp"

namespace ui {

namespace {

// Adapts the window loop's handler table to the interface: short forwarding functions turn keys,
// text and pointer positions into calls on an element, on the installed scene's handlers or on the
// map, and one installer puts their addresses in the table. Scene handlers are reached through
// s.current_scene, where a slot may be empty and is tested before the call. A pointer move goes to
// the map first, then to the element stored in ui_data.under_mouse, and may close the
// mouse-sensitive window, whose pointer and box also live in ui_data.
sys::key_modifiers mods(::window::key_modifiers m) {
	return sys::key_modifiers(m);
}

// A scene without a translator leaves the key as it came.
uint32_t translate_key(sys::state& s, uint32_t key) {
	return s.current_scene.translate_key ? s.current_scene.translate_key(s, key) : key;
}
void on_key_down(sys::state& s, uint32_t key, ::window::key_modifiers m) {
	if(s.current_scene.on_key_down)
		s.current_scene.on_key_down(s, key, m);
}
void edit_key_down(sys::state& s, element& e, uint32_t key, ::window::key_modifiers m) {
	(void)e.dispatch_key_down(s, sys::virtual_key(key), mods(m));
}
void on_text(sys::state& s, element& e, char32_t cp) {
	e.on_text(s, uint32_t(cp));
}
void on_map_key_up(sys::state& s, uint32_t key) {
	// Only the low byte of the key is passed on, as the map's handler is given the key in 8 bits.
	map::on_key_up(s.map_view, uint8_t(key), s.user_settings.wasd_for_map_movement != 0);
}
void lbutton_down_element(sys::state& s, element& e, int32_t x, int32_t y, ::window::key_modifiers m) {
	(void)e.dispatch_lbutton_down(s, x, y, mods(m));
}
void rbutton_down_element(sys::state& s, element& e, int32_t x, int32_t y, ::window::key_modifiers m) {
	(void)e.dispatch_rbutton_down(s, x, y, mods(m));
}
void on_mouse_move(sys::state& s, int32_t x, int32_t y, ::window::key_modifiers m) {
	map::on_mouse_move(s, x, y, s.window_size.x_size, s.window_size.y_size);
	mouse_move_to_elements(s, x, y, uint8_t(m), ::window::interface_scale(s));
}
void close_mouse_sensitive(sys::state& s) {
	auto& ui = s.ui_data;
	if(auto* target = ui.mouse_sensitive_target)
		target->set_visible(s, false);
	// Once the pointer is cleared, further calls do nothing, and mouse_move_to_elements returns
	// early after a pan has closed the window.
	ui.mouse_sensitive_target = nullptr;
}
void on_drag(sys::state& s, element& e, int32_t ox, int32_t oy, int32_t x, int32_t y, ::window::key_modifiers m) {
	e.on_drag(s, ox, oy, x, y, mods(m));
}
void on_middle_down(sys::state& s, int32_t x, int32_t y) {
	map::on_mbutton_down(s, x, y, s.window_size.x_size, s.window_size.y_size);
}
void on_middle_up(sys::state& s) {
	map::on_mbutton_up(s.map_view);
}
element* scroll_probe(sys::state& s, int32_t x, int32_t y, xy_pair& relative) {
	auto* root = scene_root(s);
	// Without a root, relative keeps the value the caller gave it; with one it is written even
	// when nothing was hit.
	if(!root)
		return nullptr;
	auto const hit = root->hit_test(s, x, y, mouse_probe::scroll);
	relative = hit.relative_location;
	return hit.under_mouse;
}
void on_scroll(sys::state& s, element& e, int32_t x, int32_t y, float amount, ::window::key_modifiers m) {
	(void)e.dispatch_scroll(s, x, y, amount, mods(m));
}
bool in_units_root(sys::state& s, element const& e) {
	return is_in_subtree(&e, s.ui_data.units_root.get());
}
void on_map_wheel(sys::state& s, float amount) {
	map::on_mouse_wheel(s.map_view, amount);
}
void hide_element(sys::state& s, element& e) {
	e.set_visible(s, false);
}

} // namespace

void mouse_move_to_elements(sys::state& s, int32_t x, int32_t y, uint8_t modifiers, float scale) {
	auto& ui = s.ui_data;
	// While the middle button drags the map, the element under the mouse is not told of the move.
	if(s.map_view.middle_drag_active) {
		close_mouse_sensitive(s);
	} else if(auto* e = ui.under_mouse) {
		(void)e->dispatch_mouse_move(s, ui.relative_mouse_location.x, ui.relative_mouse_location.y, sys::key_modifiers(modifiers));
	}
	if(!ui.mouse_sensitive_target)
		return;
	// Written as a negated comparison so that a NaN scale also becomes 1, as zero and negative
	// ones do.
	if(!(scale > 0.0f))
		scale = 1.0f;
	// Truncated toward zero, as the box is kept in whole interface units.
	auto const ux = int32_t(std::clamp(float(x) / scale, -2.0e9f, 2.0e9f));
	// The clamp keeps the value inside int32_t, since converting a float beyond that range is
	// undefined. At scale 1.5, y = 301 gives 200.67 and so 200.
	auto const uy = int32_t(std::clamp(float(y) / scale, -2.0e9f, 2.0e9f));
	auto const& box = ui.mouse_sensitive_box;
	// The box is left, top, right, bottom, with its edges counted as inside: for a right edge of
	// 200, ux = 200 keeps the window open and 201 closes it.
	if(ux < box[0] || ux > box[2] || uy < box[1] || uy > box[3])
		close_mouse_sensitive(s);
}

// Writes just the slots named here and leaves the rest of the table as it was.
void install_interface_handlers(::window::handlers& h) {
	h.create_ui_roots = &create_ui_roots;
	h.on_hold_taken = &answer_game_replacement;
	h.set_root_size = &set_root_size;
	h.translate_key = &translate_key;
	h.on_key_down = &on_key_down;
	h.edit_key_down = &edit_key_down;
	h.on_text = &on_text;
	h.on_map_key_up = &on_map_key_up;
	h.lbutton_down_element = &lbutton_down_element;
	h.rbutton_down_element = &rbutton_down_element;
	h.on_lbutton_down_map = &on_lbutton_down_map;
	h.on_rbutton_down_map = &on_rbutton_down_map;
	h.on_lbutton_up = &on_lbutton_up;
	h.on_mouse_move = &on_mouse_move;
	h.probe_pointer = &probe_pointer;
	h.on_drag = &on_drag;
	h.on_middle_down = &on_middle_down;
	h.on_middle_up = &on_middle_up;
	h.scroll_probe = &scroll_probe;
	h.on_scroll = &on_scroll;
	h.in_units_root = &in_units_root;
	h.on_map_wheel = &on_map_wheel;
	h.hide_element = &hide_element;
}

} // namespace ui
