// The interface's frame: probes, popup, updates, tooltips and their placement, then the drawing.
#include "gui/frame/frame.hpp"

#include <algorithm>
#include <cmath>

#include <glm/vec2.hpp>

#include "commands/movement.hpp"
#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "graphics/draw_sink.hpp"
#include "graphics/primitives.hpp"
#include "graphics/renderer.hpp"
#include "graphics/window_frame.hpp"
#include "graphics/window_loop.hpp"
#include "gui/elements/shortcuts.hpp"
#include "gui/frame/element_kinds.hpp"
#include "gui/frame/game_updates.hpp"
#include "gui/frame/popup.hpp"
#include "gui/frame/scenes.hpp"
#include "gui/framework/typed_payload.hpp"
#include "mapview/map_modes/map_modes.hpp"
#include "mapview/map_tooltips/province_tooltip.hpp"
#include "mapview/map_view.hpp"
#include "mapview/projections.hpp"
#include "mapview/render_pass.hpp"
#include "queries/military_queries.hpp"
#include "text/layout.hpp"

namespace ui {

namespace {

constexpr int32_t tooltip_width = 400;
constexpr int32_t tooltip_margin = 16;

int32_t half(int32_t v) noexcept {
	return v / 2;
}

void make_tooltip_text(sys::state& s) {
	if(!s.ui_data.tooltip_text)
		s.ui_data.tooltip_text.reset(new text::layout(), [](text::layout* l) { delete l; });
}

text::layout_parameters tooltip_parameters(sys::state& s, int32_t bottom) {
	text::layout_parameters p;
	p.left = 0;
	p.top = 0;
	p.right = int16_t(tooltip_width);
	// Callers pass the root's height less 20, which is -20 while no root exists; the clamp makes
	// that 0 and keeps tall roots within int16_t.
	p.bottom = int16_t(std::clamp(bottom, 0, 32767));
	p.font_id = text::font_id(s.ui_data.tooltip_font);
	p.leading = 0;
	p.alignment = is_rtl(s) ? text::alignment::right : text::alignment::left;
	p.default_colour = text::text_colour::white;
	p.suppress_links = 0;
	p.single_line = 0;
	return p;
}

// Moves the finished layout inside the window's margin and sizes and shows (or hides) the window.
void finish_tooltip(sys::state& s, text::multi_column_layout& writer) {
	auto& l = writer.target;
	int32_t w = writer.x_extent;
	int32_t const h = writer.max_y;
	float dx = float(tooltip_margin);
	// Right to left, the writer's extent is negative. An extent of -300 gives a width of 300 and
	// shifts the chunks by 316, which brings them back to the right of the left margin.
	if(is_rtl(s)) {
		w = -w;
		dx = float(w + tooltip_margin);
	}
	for(auto& c : l.chunks) {
		c.x += dx;
		c.y = int16_t(c.y + tooltip_margin);
	}
	auto* tip = s.ui_data.tooltip_window.get();
	if(!tip)
		return;
	// The margin counts on both sides: text 300 wide makes a window 332 wide. The clamp keeps the
	// sum within int16_t.
	tip->base_data.size_x = int16_t(std::clamp(w + 2 * tooltip_margin, 0, 32767));
	tip->base_data.size_y = int16_t(std::clamp(h + 2 * tooltip_margin, 0, 32767));
	// A layout that received no text has no width, so its window is hidden instead of showing an
	// empty border.
	tip->set_visible(s, w > 0);
}

void hide_tooltip(sys::state& s) {
	if(auto* tip = s.ui_data.tooltip_window.get())
		tip->set_visible(s, false);
}

bool tooltip_shown(sys::state& s) {
	auto* tip = s.ui_data.tooltip_window.get();
	return tip && tip->is_visible();
}

// The map cursor for the selected units over province p.
void movement_cursor(sys::state& s, dcon::province_id p) {
	if(!(s.map_view.zoom > 5.0f) || !p || s.mouse_state.is_dragging || (s.selected_armies.empty() && s.selected_navies.empty()))
		return;
	auto const player = s.local_player_nation;
	// An empty path means the unit can't get there. One such unit is enough for the no-move
	// cursor, and once it is found the && skips the path search for the units after it.
	bool all_reach = true;
	for(auto const a : s.selected_armies)
		all_reach = all_reach && !command::can_move_army(s, player, a, p).empty();
	for(auto const v : s.selected_navies)
		all_reach = all_reach && !command::can_move_navy(s, player, v, p).empty();
	if(!all_reach) {
		::window::set_cursor(s, ::window::cursor_type::no_move);
		return;
	}
	auto const controller = s.container.province_control.nation[p];
	// At war with the controller gives the attack cursor; the player's own provinces and those of
	// nations not at war with the player give the friendly one.
	bool const attack = controller != player && military::are_at_war(s, controller, player);
	::window::set_cursor(s, attack ? ::window::cursor_type::attack_move : ::window::cursor_type::friendly_move);
}

// The tooltip window (its background and every chunk of its layout) at (x, y).
void draw_tooltip(sys::state& s, int32_t x, int32_t y) {
	// Dereferences the window unchecked: call it only after tooltip_shown has returned true.
	s.ui_data.tooltip_window->dispatch_render(s, x, y);
}

} // namespace

void measure_frame_rate(state& ui, std::chrono::steady_clock::time_point now) noexcept {
	if(ui.frame_time == std::chrono::steady_clock::time_point{})
		ui.frame_time = now;
	// The window closes on the 21st call after it opened, and the rate stored is one over the time
	// of all 21 frames, not frames per second. At a steady 60 frames a second that is 1 / 0.35 s,
	// about 2.86. held_threshold relies on this scale.
	if(ui.frame_counter > 20) {
		auto const us = std::chrono::duration_cast<std::chrono::microseconds>(now - ui.frame_time).count();
		// Two calls within the same microsecond keep the former rate, which avoids a division by
		// zero.
		if(us > 0)
			ui.frame_rate = float(1.0 / (double(us) / 1'000'000.0));
		ui.frame_time = now;
		ui.frame_counter = 0;
	}
	ui.frame_counter = uint16_t(ui.frame_counter + 1);
}

// The result is a number of frames. With the rate of about 2.86 measured at 60 frames a second it
// is about 23.8 frames, or 0.4 s; since the rate grows with the frame speed, the delay stays near
// 0.4 s at other steady speeds.
float held_threshold(float frame_rate) noexcept {
	return frame_rate / 60.0f * 500.0f;
}

// p and e are the element's position and size, t the tooltip's size, r the root's. The first side
// with room wins: below, right, left, above, else centred over the element. With p (100, 900), e
// 200x50, t 332x120 and r 1920x1080, 130 units are free below, so the answer is (34, 950). A
// tooltip 140 high goes to the right instead, at (300, 855).
xy_pair place_tooltip(xy_pair p, xy_pair e, xy_pair t, xy_pair r) noexcept {
	auto const centred_x = [&] {
		// The inner max keeps the upper bound from falling below 0 when the tooltip is wider than
		// the root, as std::clamp needs ordered bounds; x is then 0.
		return std::clamp(p.x + half(e.x) - half(t.x), 0, std::max(r.x - t.x, 0));
	};
	auto const centred_y = [&] {
		return std::clamp(p.y + half(e.y) - half(t.y), 0, std::max(r.y - t.y, 0));
	};
	int32_t x = 0;
	int32_t y = 0;
	if(t.y <= r.y - p.y - e.y) {
		x = centred_x();
		y = p.y + e.y;
	} else if(t.x <= r.x - p.x - e.x) {
		x = p.x + e.x;
		y = centred_y();
	} else if(t.x <= p.x) {
		x = p.x - t.x;
		y = centred_y();
	} else if(t.y <= p.y) {
		x = centred_x();
		y = p.y - t.y;
	} else {
		x = centred_x();
		y = centred_y();
	}
	return xy_pair{ int16_t(x), int16_t(y) };
}

text::layout& tooltip_layout(sys::state& s) {
	make_tooltip_text(s);
	return *s.ui_data.tooltip_text;
}

void build_element_tooltip(sys::state& s, element& e, int32_t x, int32_t y, int32_t bottom, int32_t column_gap) {
	auto& l = tooltip_layout(s);
	text::multi_column_layout writer(s, l, tooltip_parameters(s, bottom), column_gap);
	e.fill_tooltip(s, x, y, writer);
	// A button's keyboard shortcut, on a line after the element's own text.
	if(has_shortcut(e)) {
		auto box = text::open_layout_box(writer, 0);
		add_shortcut_tooltip(s, e, writer, box);
		writer.close_box(box);
	}
	// Must come after the last text is written: it reads the writer's final extents and shifts the
	// chunks already in the layout.
	finish_tooltip(s, writer);
}

void build_province_tooltip(sys::state& s, dcon::province_id p) {
	auto* tip = s.ui_data.tooltip_window.get();
	if(!tip)
		return;
	auto& l = tooltip_layout(s);
	int32_t const bottom = s.ui_data.root ? s.ui_data.root->base_data.size_y - 20 : 0;
	text::multi_column_layout writer(s, l, tooltip_parameters(s, bottom), 20);
	map::province_tooltip(s, writer, p);
	finish_tooltip(s, writer);
	// finish_tooltip corrects the sign in its own copy, so the extent is still negative here under
	// a right-to-left locale.
	int32_t const w = std::abs(writer.x_extent);
	auto const& d = s.world_map;
	if(w <= 0 || d.size_x == 0 || d.size_y == 0) {
		hide_tooltip(s);
		return;
	}
	auto const mid = s.container.province.mid_point[p];
	// Map positions run from 0 to 1 with y turned over: a mid-point at a quarter of the map's
	// height becomes 0.75.
	glm::vec2 const map_pos(mid.x / float(d.size_x), 1.0f - mid.y / float(d.size_y));
	float const scale = ::window::interface_scale(s);
	glm::vec2 screen;
	// finish_tooltip may already have shown the window, so a mid-point that can't be placed on the
	// screen has to hide it again.
	if(!map::map_to_screen(s, map_pos, glm::vec2(float(s.window_size.x_size) / scale, float(s.window_size.y_size) / scale), screen)) {
		hide_tooltip(s);
		return;
	}
	tip->base_data.position_x = int16_t(std::trunc(screen.x - float(half(w)) - 8.0f));
	// The drop below the mid-point grows with the zoom: 35 units at zoom 10.
	tip->base_data.position_y = int16_t(std::trunc(screen.y + 3.5f * s.map_view.zoom));
	tip->set_visible(s, true);
}

// Element positions are in scaled units while the mouse is in window pixels: pixel 300 at a scale
// of 1.5 is 200.
xy_pair mouse_in_interface_units(sys::state const& s) noexcept {
	float const scale = ::window::interface_scale(s);
	return xy_pair{ int16_t(float(s.mouse_state.mouse_x) / scale), int16_t(float(s.mouse_state.mouse_y) / scale) };
}

probe_results probe_under_mouse(sys::state& s, element* root) {
	probe_results r;
	if(!root)
		return r;
	auto const m = mouse_in_interface_units(s);
	// Clicks and tooltips are probed apart, as the two answers can be different elements.
	r.click = root->hit_test(s, m.x, m.y, mouse_probe::click);
	r.tip = root->hit_test(s, m.x, m.y, mouse_probe::tooltip);
	// Taken before the map icons are asked, so a pointer over an icon alone doesn't count as over
	// the interface.
	r.over_root = r.click.under_mouse || r.tip.under_mouse;
	auto const& scene = s.current_scene;
	if(!r.click.under_mouse && s.map_view.zoom > 5.0f) {
		// The icons are asked only when no element of the root takes the click. The tooltip probe
		// gets the click answer already updated by the first call, but the tooltip answer from the
		// root, so the two calls can't be swapped.
		auto const click = r.click;
		auto const tip = r.tip;
		if(scene.probe_map_icons)
			r.click = scene.probe_map_icons(s, click, tip);
		if(scene.probe_map_icon_tooltips)
			r.tip = scene.probe_map_icon_tooltips(s, r.click, tip);
	}
	return r;
}

namespace {

// What the prepared frame draws at its submission.
struct pending_frame {
	bool ready = false;
	bool clear_black = false; // a scene without the map starts from black
	bool gl = false;
	bool replay = false; // the interface's calls were kept, not drawn
	int32_t width = 0;
	int32_t height = 0;
};
// Shared by prepare_frame_ui, which fills both, and submit_frame_ui, which draws from them.
pending_frame pending;
ogl::deferred_sink interface_calls;

} // namespace

void on_frame_ui(sys::state& s) {
	on_frame_ui(s, std::chrono::steady_clock::now());
}

void on_frame_ui(sys::state& s, std::chrono::steady_clock::time_point now) {
	prepare_frame_ui(s, now);
	submit_frame_ui(s);
}

size_t kept_interface_calls() {
	return interface_calls.size();
}

void submit_frame_ui(sys::state& s) {
	if(!pending.ready)
		return;
	// Cleared at once, so a second submit without a new prepare draws nothing.
	pending.ready = false;
	if(pending.clear_black)
		ogl::clear_window(pending.width, pending.height, { 0.0f, 0.0f, 0.0f });
	map::submit_render(s);
	if(!pending.gl)
		return;
	ogl::begin_interface_pass(s, pending.width, pending.height);
	if(pending.replay)
		interface_calls.replay(s);
	ogl::end_interface_pass();
}

void prepare_frame_ui(sys::state& s, std::chrono::steady_clock::time_point now) {
	// The early returns below leave this false, and submit_frame_ui then has nothing to draw.
	pending.ready = false;
	answer_game_replacement(s);
	sync_scene(s);
	auto const& scene = s.current_scene;
	if(!scene.get_root)
		return;
	auto& ui = s.ui_data;

	measure_frame_rate(ui, now);
	if(float(ui.held_frames) > held_threshold(ui.frame_rate)) {
		ui.held_signal = true;
		if(auto* held = ui.left_mouse_down_on) {
			// The held signal is a broadcast of the scrollbar's metrics type at its defaults: the step
			// buttons take it.
			typed_payload signal(scrollbar_metrics{});
			held->dispatch_broadcast(s, signal);
		}
	}
	// Counted only while the button is down: a press remembered after its release never repeats.
	if(ui.left_mouse_down_on && s.mouse_state.is_left_mouse_down)
		ui.held_frames = uint16_t(std::min<int32_t>(ui.held_frames + 1, UINT16_MAX));

	scene.per_frame_update(s);

	// A scene whose root does not exist yet draws only the map.
	element* root = scene.get_root(s);
	// Done before the probes, so that hit tests and tooltip placement work with the current size
	// of the interface.
	if(root && ui.root) {
		root->base_data.size_x = ui.root->base_data.size_x;
		root->base_data.size_y = ui.root->base_data.size_y;
	}
	auto probes = probe_under_mouse(s, root);

	make_info_popup(s);
	// A refresh waits while a load is pending. The update can change the elements, so the root is
	// fetched and probed again afterwards; the first probes may no longer match what is there.
	if(s.pending_load.load() == sys::load_request::idle && s.ui_refresh_requested.load() == 1) {
		update_ui_from_game(s);
		keep_info_popup_in_front(s);
		root = scene.get_root(s);
		probes = probe_under_mouse(s, root);
	}

	int32_t const root_height = root ? root->base_data.size_y : 0;
	auto* e = probes.tip.under_mouse;
	// The text is built when the pointer reaches another element. While it stays on the same one,
	// only the rebuilt_every_frame kind is written again; others keep the layout they have.
	if(e != ui.last_tooltip_element) {
		ui.last_tooltip_element = e;
		if(!e || e->tooltip_kind(s) == tooltip_behavior::no_tooltip)
			hide_tooltip(s);
		else
			build_element_tooltip(s, *e, probes.tip.relative_location.x, probes.tip.relative_location.y, root_height - 20, 10);
	} else if(e && e->tooltip_kind(s) == tooltip_behavior::rebuilt_every_frame) {
		build_element_tooltip(s, *e, probes.tip.relative_location.x, probes.tip.relative_location.y, root_height - 20, 10);
	}
	// Over no element with a tooltip none stays up: not the map's after the pointer went onto an
	// element, nor one whose element a list forgot as it scrolled. Over the map the province's is
	// built again below.
	if(!e)
		hide_tooltip(s);
	// Placed anew in each frame while shown, even if the text is unchanged, so the tooltip follows
	// an element that moves.
	if(auto* shown = ui.last_tooltip_element; shown && tooltip_shown(s)) {
		auto* tip = ui.tooltip_window.get();
		auto const root_size = root ? xy_pair{ root->base_data.size_x, root->base_data.size_y } : screen_size(s);
		auto const at = place_tooltip(absolute_position(s, *shown), xy_pair{ shown->base_data.size_x, shown->base_data.size_y },
			xy_pair{ tip->base_data.size_x, tip->base_data.size_y }, root_size);
		tip->base_data.position_x = at.x;
		tip->base_data.position_y = at.y;
	}

	if(scene.shows_map && !probes.click.under_mouse && !probes.tip.under_mouse) {
		int32_t const w = s.window_size.x_size;
		int32_t const h = s.window_size.y_size;
		auto const p = map::province_at_screen(s, glm::vec2(float(s.mouse_state.mouse_x), float(s.mouse_state.mouse_y)),
			glm::vec2(float(w), float(h))).province;
		movement_cursor(s, p);
		auto const mode = s.map_view.active_map_mode;
		// Terrain mode, and political mode unless the scene has nation-picking tooltips, show
		// province tooltips only above zoom 5; the other modes show them at any zoom.
		bool const needs_zoom = mode == map::mode::terrain || (mode == map::mode::political && !scene.nation_picking_tooltips);
		if(!p || (needs_zoom && !(s.map_view.zoom > 5.0f)))
			hide_tooltip(s);
		else
			build_province_tooltip(s, p);
	}

	// Drawing: the map's frame is prepared and the interface's calls are kept, both from the game
	// under the hold; submit_frame_ui draws them after it.
	// GL only with the renderer's context (headless frames draw through the recording sink alone).
	bool const gl = s.gl_data.ui_program != 0;
	pending.width = s.window_size.x_size;
	pending.height = s.window_size.y_size;
	pending.clear_black = !scene.shows_map && gl;
	pending.gl = gl;
	// Stored ahead of the return below, so a frame that draws nothing still records what the
	// pointer is over.
	ui.under_mouse = probes.click.under_mouse;
	ui.relative_mouse_location = probes.click.relative_location;
	s.mouse_state.pointer_over_interface = probes.over_root ? 1 : 0;
	// Without a context nothing is drawn unless a recording sink takes the primitives.
	if(!gl && !s.gl_data.sink)
		return;
	// Without a context the sink takes the calls during this function, and submit_frame_ui has
	// nothing left to do.
	pending.ready = gl;
	scene.render_map(s);
	// A sink a test installed takes the calls at once.
	pending.replay = gl && s.gl_data.sink == nullptr;
	if(pending.replay)
		interface_calls.begin(s);
	// The order is the stacking order: map icons lowest, then the root's elements, then the
	// tooltip on top.
	scene.render_map_icons(s);
	if(root)
		root->dispatch_render(s, 0, 0);
	if(tooltip_shown(s)) {
		auto* tip = ui.tooltip_window.get();
		int32_t x = tip->base_data.position_x;
		int32_t y = tip->base_data.position_y;
		// In this mode the tooltip follows the pointer, 10 units off, and is pulled back at the
		// right and bottom edges: on a screen 1920 wide, a tooltip of 332 with the mouse at 1700
		// would end at 2042, so x becomes 1588.
		if(s.user_settings.tooltip_mode != 0) {
			auto const m = mouse_in_interface_units(s);
			auto const screen = screen_size(s);
			x = m.x + 10 + tip->base_data.size_x > screen.x ? screen.x - tip->base_data.size_x : m.x + 10;
			y = m.y + 10 + tip->base_data.size_y > screen.y ? screen.y - tip->base_data.size_y : m.y + 10;
		}
		draw_tooltip(s, x, y);
	}
	if(pending.replay)
		interface_calls.end(s);
}

} // namespace ui
