// The map's drawing and the map icons: their roots drawn over the map and probed under the mouse.
#include "gui/frame/scenes.hpp"

#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "graphics/window_loop.hpp"
#include "gui/framework/container.hpp"
#include "mapview/map_modes/map_modes.hpp"
#include "mapview/map_view.hpp"
#include "mapview/render_pass.hpp"

namespace ui {

// Draws the map and, separately, at most one icon root over it, chosen by zoom, the ctrl key and
// the map mode. The two probes look for unit icons under the pointer, one for clicks and one for
// tooltips, and pass an earlier hit through unchanged.
void render_map(sys::state& s) {
	map::update_before_drawing(s);
	map::prepare_render(s);
}

namespace {
// Also true without a units root, which lets both probes use that root unchecked after this test.
bool map_icons_hidden(sys::state& s) {
	auto const mode = s.map_view.active_map_mode;
	return !s.ui_data.units_root || s.ui_data.ctrl_held || mode == map::mode::infrastructure || mode == map::mode::rgo_output
		|| mode == map::mode::naval;
}
xy_pair mouse_in_ui_units(sys::state const& s) {
	// At a scale of 1.5, pixel 300 becomes unit 200.
	float const scale = ::window::interface_scale(s);
	return xy_pair{ int16_t(float(s.mouse_state.mouse_x) / scale), int16_t(float(s.mouse_state.mouse_y) / scale) };
}
} // namespace

void ingame_render_map_icons(sys::state& s) {
	auto& ui = s.ui_data;
	auto const zoom = s.map_view.zoom;
	// Written as a negation, so a zoom that is not a number draws nothing either.
	if(!(zoom > 5.0f))
		return;
	if(ui.ctrl_held) {
		// With ctrl held, zooms between 5 and 15 draw no icons at all.
		if(zoom >= 15.0f && ui.province_values_root)
			ui.province_values_root->dispatch_render(s, 0, 0);
		return;
	}
	auto const mode = s.map_view.active_map_mode;
	if((mode == map::mode::infrastructure || mode == map::mode::rgo_output || mode == map::mode::naval) && ui.rgo_icons_root)
		ui.rgo_icons_root->dispatch_render(s, 0, 0);
	else if(ui.units_root)
		ui.units_root->dispatch_render(s, 0, 0);
}

hit_result ingame_probe_unit_icons(sys::state& s, hit_result const& click, hit_result const&) {
	if(click.under_mouse || map_icons_hidden(s))
		return click;
	auto const m = mouse_in_ui_units(s);
	return s.ui_data.units_root->hit_test(s, m.x, m.y, mouse_probe::click);
}

hit_result ingame_probe_unit_icon_tooltips(sys::state& s, hit_result const&, hit_result const& tip) {
	if(tip.under_mouse || map_icons_hidden(s))
		return tip;
	auto const m = mouse_in_ui_units(s);
	return s.ui_data.units_root->hit_test(s, m.x, m.y, mouse_probe::tooltip);
}

} // namespace ui
