// The map view's frame update, camera and input.
#include "mapview/map_view.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "graphics/sound.hpp"
#include "mapview/label_meshes.hpp"
#include "mapview/map_labels.hpp"
#include "mapview/map_modes/map_modes.hpp"
#include "mapview/map_meshes.hpp"
#include "mapview/map_uploads.hpp"
#include "mapview/projections.hpp"
#include "mapview/railroads.hpp"
#include "mapview/unit_arrows.hpp"
#include "map/vertex_encoding.hpp"
#include "queries/province_kinds.hpp"

namespace map {

namespace {

// Turns held keys, mouse input and elapsed time into camera movement, zoom, selection and the
// map's pending uploads. Input handlers mostly record intent in the map state: key flags,
// velocities, press positions and the selected province. Once per frame update_before_drawing
// consumes it, reads the changed lists from the game, moves the camera and marks what has to be
// sent. upload_pending then has to run for those marks to reach the GL; update does both in that
// order. The drag box skips the marks and is uploaded as soon as it is built.
constexpr float scroll_speed = 0.175f;
constexpr float fast_scroll_factor = 2.7182817f;
constexpr uint32_t highlight_value = 0x2B2B2B2B;

// Maps a key to the held flag it drives, so press and release agree on the set of keys. Null means
// the camera does not listen to the key, and callers must test for it.
bool* key_flag(map_state& m, uint8_t key) noexcept {
	switch(key) {
		case keys::shift: return &m.fast_scroll_key;
		case keys::page_up: return &m.zoom_in_key;
		case keys::page_down: return &m.zoom_out_key;
		case keys::left: return &m.left_key;
		case keys::up: return &m.up_key;
		case keys::right: return &m.right_key;
		case keys::down: return &m.down_key;
		default: return nullptr;
	}
}

// Whether a release at (x, y) lies within a click's reach of the press.
bool within_click(glm::vec2 press, int32_t x, int32_t y, int32_t width, int32_t height) noexcept {
	// The tolerance grows with the window and is rounded up, so any window with a size allows at
	// least one pixel. At 1920 x 1080 it is ceil(4.8) = 5 pixels across and ceil(2.7) = 3 down.
	float const tx = std::ceil(float(width) * 0.0025f);
	float const ty = std::ceil(float(height) * 0.0025f);
	return std::fabs(press.x - float(x)) <= tx && std::fabs(press.y - float(y)) <= ty;
}

// Adds a push of length speed in the direction (dx, dy). Normalising keeps diagonals from being
// faster: (1, 1) at 0.175 adds about 0.124 on each axis. dx and dy must not both be zero, as that
// would divide by zero; callers check first.
void add_scroll(glm::vec2& velocity, float dx, float dy, float speed) noexcept {
	velocity += glm::vec2(dx, dy) / std::sqrt(dx * dx + dy * dy) * speed;
}

// The shift is the map position under the pointer before the zoom step minus the one after it.
// Adding it brings the old point back under the pointer, subtracting it pushes the point further
// away. Modes 3 and 4 choose between the two by the sign of the wheel zoom's velocity, so zooming
// in and zooming out behave in opposite ways.
void shift_for_zoom_mode(map_state& m, uint8_t zoom_mode, glm::vec2 shift) noexcept {
	switch(zoom_mode) {
		case 0: m.camera_position += shift; break;
		case 1: m.camera_position -= shift; break;
		case 3: m.camera_position += m.zoom_velocity >= 0.0f ? shift : -shift; break;
		case 4: m.camera_position += m.zoom_velocity >= 0.0f ? -shift : shift; break;
		default: break; // 2 (centred) and unknown modes keep the camera
	}
}

// Steps of the camera that need a map: scrolling, damping, movement, both zooms and the globe.
void move_camera(sys::state& s, float dt) noexcept {
	auto const window = s.window_size;
	auto& m = s.map_view;
	auto const& settings = s.user_settings;
	float const map_w = float(s.world_map.size_x);
	float const map_h = float(s.world_map.size_y);

	// Opposite keys held together do not start a scroll by themselves. When this test passes, at
	// least one of dx and dy is non-zero, as add_scroll requires.
	if(m.left_key != m.right_key || m.up_key != m.down_key) {
		float const dx = m.left_key ? -1.0f : (m.right_key ? 1.0f : 0.0f);
		float const dy = m.up_key ? -1.0f : (m.down_key ? 1.0f : 0.0f);
		add_scroll(m.camera_velocity, dx, dy, m.fast_scroll_key ? scroll_speed * fast_scroll_factor : scroll_speed);
	}
	bool const has_window = window.x_size > 0 && window.y_size > 0;
	// Only over the map itself: a pointer resting on the top bar or a window at the edge leaves it.
	if(settings.mouse_edge_scrolling && has_window && s.mouse_state.pointer_inside && !s.mouse_state.pointer_over_interface) {
		float const fx = float(s.mouse_state.mouse_x) / float(window.x_size);
		float const fy = float(s.mouse_state.mouse_y) / float(window.y_size);
		// The outer 2 % of each side scrolls: in a window 1000 pixels wide, x below 20 goes left
		// and x above 980 goes right.
		float const ex = fx < 0.02f ? -1.0f : (fx > 0.98f ? 1.0f : 0.0f);
		float const ey = fy < 0.02f ? -1.0f : (fy > 0.98f ? 1.0f : 0.0f);
		if(ex != 0.0f || ey != 0.0f)
			add_scroll(m.camera_velocity, ex, ey, scroll_speed);
	}
	// Damping also sets the top speed. With one push of 0.175 per frame the velocity settles where
	// (v + 0.175) / 1.125 = v, which is 1.4.
	m.camera_velocity /= 1.125f; // per frame, whatever the frame's length

	// Dividing by the zoom keeps the speed on screen about the same at every zoom. Positions are
	// fractions of the map, so x is also scaled by height over width: on a map twice as wide as
	// high, the same distance is half the fraction in x.
	m.camera_position.y += dt / m.zoom * m.camera_velocity.y;
	m.camera_position.x += (map_h / map_w) * dt / m.zoom * m.camera_velocity.x;
	// The map joins up at its left and right edges, so x wraps, while y stops at the top and
	// bottom.
	m.camera_position.x = wrap_unit(m.camera_position.x);
	m.camera_position.y = std::clamp(m.camera_position.y, 0.0f, 1.0f);

	glm::vec2 const size{float(window.x_size), float(window.y_size)};
	// Finds the map position under a screen point with the camera and zoom as they are at the time
	// of the call. It fails for a window of no size or a point off the map, and the zoom steps
	// below then leave the camera where it is.
	auto anchor = [&](glm::vec2 screen, glm::vec2& out) {
		return has_window && screen_to_map(s, screen, size, settings.map_projection, out);
	};

	glm::vec2 const mouse{float(s.mouse_state.mouse_x), float(s.mouse_state.mouse_y)};
	glm::vec2 before, after;
	// Must be read before the zoom changes, since the shift is the difference between the two
	// readings.
	bool const wheel_before = anchor(mouse, before);
	// The step is proportional to the zoom, so each notch feels alike near and far. One notch from
	// rest (0.85) decaying at 3.33 per second multiplies the zoom by about e^(0.85 / 3.33), or
	// 1.29, in the end, unless a limit stops it.
	m.zoom += m.zoom_velocity * dt * m.zoom;
	m.zoom_velocity *= std::exp(-3.33f * dt);
	m.zoom = std::clamp(m.zoom, min_zoom, max_zoom);
	if(wheel_before && anchor(mouse, after))
		shift_for_zoom_mode(m, settings.zoom_mode, before - after);

	if(m.zoom_in_key)
		m.key_zoom_velocity += 0.1f;
	if(m.zoom_out_key)
		m.key_zoom_velocity -= 0.1f;
	// Key zoom has its own velocity and is anchored at the window's centre, whatever the zoom
	// mode. It runs after the wheel zoom and takes fresh readings, so the wheel's shift is not
	// counted twice.
	glm::vec2 const centre = size / 2.0f;
	bool const key_before = anchor(centre, before);
	m.zoom += m.key_zoom_velocity * dt * m.zoom;
	m.key_zoom_velocity *= std::exp(-dt * settings.zoom_speed);
	m.zoom = std::clamp(m.zoom, min_zoom, max_zoom);
	if(key_before && anchor(centre, after))
		m.camera_position += before - after;

	// Derived from the camera position, so it has to follow the last change to it.
	m.globe_rotation = globe_rotation_for(m.camera_position);
}

} // namespace

void update_before_drawing(sys::state& s, int64_t now_ns) {
	auto& m = s.map_view;
	// Zero means no update has run yet. Taking the current time makes the first frame's dt zero
	// instead of the whole age of the clock.
	if(m.last_update_time == 0)
		m.last_update_time = now_ns;

	update_unit_arrows(s, m.map_data);
	defer_upload(m.map_data, pending_upload::unit_arrows);
	// The railroads' and the labels' lines are read here; their strips and quads are made after the hold.
	if(s.user_settings.railroads_enabled && s.railroads_changed.exchange(0) != 0) {
		// The flag was lowered before this reading, so a change flagged from here on asks for
		// another rebuild in a later frame.
		collect_railroad_lines(m.map_data, s);
		defer_upload(m.map_data, pending_upload::railroads);
	}
	// Labels are rebuilt when flagged; while they are switched off the flags stay raised for later.
	if(s.user_settings.map_label != 0 && s.map_labels_dirty.exchange(0) != 0) {
		collect_map_labels(s, m.map_data);
		defer_upload(m.map_data, pending_upload::map_labels);
	}
	// The names keep at most their height on screen: a zoom across a step of the cap makes their quads
	// again from the lines kept.
	if(s.user_settings.map_label != 0 &&
			follow_label_size_cap(m.map_data, map_label_size_cap(m.zoom, float(s.window_size.y_size), float(s.world_map.size_y),
				s.user_settings.ui_scale)))
		defer_upload(m.map_data, pending_upload::map_labels);
	if(s.user_settings.map_label != 0 && s.province_labels_dirty.exchange(0) != 0) {
		collect_province_labels(s, m.map_data);
		defer_upload(m.map_data, pending_upload::province_labels);
	}

	// A time earlier than the last one counts as no time passed, so the camera does not run
	// backwards.
	int64_t const elapsed_ns = std::max<int64_t>(now_ns - m.last_update_time, 0);
	// Whole microseconds are taken before the conversion to float: 16,666,667 ns becomes 16,666
	// µs, or 0.016666 s.
	float const dt = float(double(elapsed_ns / 1000) / 1000000.0);
	m.last_update_time = now_ns;
	// Wrapping at 600 seconds keeps the float small enough to still resolve a frame's step in a
	// long session.
	m.elapsed_time = std::fmod(m.elapsed_time + dt, 600.0f);

	// Without a map the camera has no aspect to move by.
	if(s.world_map.size_x != 0 && s.world_map.size_y != 0)
		move_camera(s, dt);

	// The flag of the game thread is taken every frame, whatever the selection did.
	bool const colors_dirty = s.map_colors_dirty.exchange(0) != 0;
	// Colours are refilled on a new selection as well as on changed game data. Terrain and region
	// modes skip the refill, and so does a mode whose refill reports nothing, but the highlight is
	// rebuilt in every case.
	if(m.selection_changed || colors_dirty) {
		if(m.active_map_mode != mode::terrain && m.active_map_mode != mode::region &&
				refill_map_mode(s, uint8_t(m.active_map_mode), m.map_data.pending_province_colors))
			defer_upload(m.map_data, pending_upload::province_colors);
		update_province_highlight(m.map_data, s, m.selected_province);
		defer_upload(m.map_data, pending_upload::highlight);
		m.selection_changed = false;
	}
}

void update(sys::state& s, int64_t now_ns) {
	update_before_drawing(s, now_ns);
	upload_pending(s.map_view.map_data, s);
}

namespace {
// At least 1, because a last update time of 0 stands for no update yet.
int64_t steady_now_ns() {
	auto const now = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch());
	return std::max<int64_t>(int64_t(now.count()), 1);
}
} // namespace

void update(sys::state& s) {
	update(s, steady_now_ns());
}

void update_before_drawing(sys::state& s) {
	update_before_drawing(s, steady_now_ns());
}

void on_key_down(map_state& m, uint8_t key) noexcept {
	if(bool* flag = key_flag(m, key))
		*flag = true;
}

void on_key_up(map_state& m, uint8_t key, bool wasd_for_map_movement) noexcept {
	if(wasd_for_map_movement) {
		switch(key) {
			case keys::w: key = keys::up; break;
			case keys::a: key = keys::left; break;
			case keys::s: key = keys::down; break;
			case keys::d: key = keys::right; break;
			default: break;
		}
	}
	if(bool* flag = key_flag(m, key))
		*flag = false;
}

void on_mouse_wheel(map_state& m, float notches) noexcept {
	// Notches add up only to 1.5 either way: from rest, a second quick notch brings 0.85 to 1.5,
	// not 1.7.
	m.zoom_velocity = std::clamp(m.zoom_velocity + 0.85f * notches, -1.5f, 1.5f);
}

void on_lbutton_down(map_state& m, int32_t x, int32_t y) noexcept {
	m.left_button_down_on_map = true;
	// A box left from an earlier drag must not show before the mouse has moved beyond a click's
	// reach.
	m.map_data.drag_box_vertices.clear();
	m.left_press_position = glm::vec2(float(x), float(y));
}

void on_mbutton_down(sys::state& s, int32_t x, int32_t y, int32_t width, int32_t height) noexcept {
	auto& m = s.map_view;
	if(width > 0 && height > 0 && s.world_map.size_x != 0 && s.world_map.size_y != 0) {
		// The anchor is the map point grabbed by the press. It is read in the flat projection
		// whatever the settings say, and on_mouse_move does the same, so the two positions can be
		// subtracted.
		glm::vec2 anchor = m.pan_anchor;
		(void)screen_to_map(s, {float(x), float(y)}, {float(width), float(height)}, projection::flat, anchor);
		m.pan_anchor = anchor;
	}
	// Stops any scrolling still under way, which would otherwise pull the map from under the held
	// pointer.
	m.camera_velocity = glm::vec2(0.0f, 0.0f);
	m.middle_drag_active = true;
}

void on_mbutton_up(map_state& m) noexcept {
	m.middle_drag_active = false;
}

void on_mouse_move(sys::state& s, int32_t x, int32_t y, int32_t width, int32_t height) {
	auto& m = s.map_view;
	// Both the projection and the window fractions below divide by the size.
	if(width <= 0 || height <= 0)
		return;
	glm::vec2 const size{float(width), float(height)};
	if(m.middle_drag_active && s.world_map.size_x != 0 && s.world_map.size_y != 0) {
		glm::vec2 a = m.pan_anchor;
		(void)screen_to_map(s, {float(x), float(y)}, size, projection::flat, a);
		// Moves the camera by the distance between the grabbed point and the one now under the
		// mouse. With the anchor at x = 0.40 and 0.38 under the mouse, the camera goes 0.02 to the
		// right, which brings 0.40 back under it.
		m.camera_position.x = wrap_unit(m.camera_position.x + m.pan_anchor.x - a.x);
		m.camera_position.y = std::clamp(m.camera_position.y + m.pan_anchor.y - a.y, 0.0f, 1.0f);
	}
	if(m.left_button_down_on_map && !within_click(m.left_press_position, x, y, width, height))
		set_drag_box(m.map_data, true, m.left_press_position / size, glm::vec2(float(x), float(y)) / size, 1.0f / size);
	else
		m.map_data.drag_box_vertices.clear();
}

click_result on_lbutton_up(sys::state& s, int32_t x, int32_t y, int32_t width, int32_t height) {
	auto& m = s.map_view;
	// Only a press on the map makes a click on it: a release after a press on an element is none.
	bool const pressed_on_map = m.left_button_down_on_map;
	// The press ends here even when the release turns out not to be a click, so later mouse moves
	// do not draw a box.
	m.left_button_down_on_map = false;
	m.map_data.drag_box_vertices.clear();
	if(!pressed_on_map || !within_click(m.left_press_position, x, y, width, height))
		return {};
	// A point off the map leaves the selection as it was, whereas a point on the map without a
	// province clears it.
	auto const pick = province_at_screen(s, {float(x), float(y)}, {float(width), float(height)});
	if(!pick.on_map)
		return {};

	click_result result;
	dcon::province_id id = pick.province;
	if(id) {
		result.play_click_sound = true;
		result.volume = sound::interface_volume(s);
		if(sound::get_sound_set(s))
			sound::play_ui_sound(s, sound::random_province_click_sound(s), result.volume);
		// Tested after the sound, so a click on sea is heard although it clears the selection.
		if(provinces::is_sea(s, id))
			id = dcon::province_id{};
	}
	// The flag is only raised here; the next frame update lowers it once colours and highlight are
	// rebuilt. Clicking the selected province again costs no rebuild.
	if(m.selected_province != id)
		m.selection_changed = true;
	m.selected_province = id;
	return result;
}

dcon::province_id province_at_map_position(world_map const& d, glm::vec2 p) noexcept {
	// An infinite or NaN x cannot be wrapped. A bad y is caught by the range test below.
	if(!std::isfinite(p.x))
		return {};
	float const w = float(d.size_x);
	float const h = float(d.size_y);
	// Map y runs opposite to the rows: with 100 rows, y = 0.25 gives row 75 and y = 1 gives row 0,
	// while y = 0 gives row 100, which is outside.
	float const row_f = std::trunc(h - h * p.y);
	float const col_f = std::trunc(w * wrap_unit(p.x));
	// Written as a negated conjunction so that NaN, which fails every comparison, is rejected
	// before the casts to size_t.
	if(!(row_f >= 0.0f && row_f < h && col_f >= 0.0f && col_f < w))
		return {};
	size_t const index = size_t(row_f) * size_t(d.size_x) + size_t(col_f);
	// Covers an id map holding fewer entries than the map's size promises.
	if(index >= d.province_id_map.size())
		return {};
	return dcon::province_id{d.province_id_map[index]};
}

screen_pick province_at_screen(sys::state const& s, glm::vec2 screen, glm::vec2 size) noexcept {
	glm::vec2 p;
	if(!(size.x > 0.0f && size.y > 0.0f) || s.world_map.size_x == 0 || s.world_map.size_y == 0 ||
		!screen_to_map(s, screen, size, s.user_settings.map_projection, p))
		return {};
	// on_map is true even if the province is 0, which lets callers tell an empty spot on the map
	// from a miss.
	return screen_pick{province_at_map_position(s.world_map, p), true};
}

void center_map_on_province(sys::state& s, dcon::province_id p) noexcept {
	auto& m = s.map_view;
	if(!s.container.province_is_valid(p) || s.world_map.size_x == 0 || s.world_map.size_y == 0)
		return;
	glm::vec2 const mid = s.container.province.mid_point[p];
	// Mid points are in map pixels, with y counted like the rows of the id map, hence the flip: on
	// a map 2000 high, mid.y = 500 becomes 0.75.
	m.camera_position = glm::vec2(wrap_unit(mid.x / float(s.world_map.size_x)),
		std::clamp(1.0f - mid.y / float(s.world_map.size_y), 0.0f, 1.0f));
}

namespace {

// A province's map position as the camera reads it, x taken to within half a map of `around`.
glm::vec2 camera_position_of(sys::state const& s, dcon::province_id p, float around_x) noexcept {
	glm::vec2 const mid = s.container.province.mid_point[p];
	glm::vec2 pos(mid.x / float(s.world_map.size_x), 1.0f - mid.y / float(s.world_map.size_y));
	// Picks the copy of x nearest to around_x, so the result may lie outside 0 to 1. Around 0.95,
	// a province at 0.05 comes out as 1.05, a distance of 0.1 instead of 0.9.
	pos.x = around_x + (wrap_unit(pos.x - around_x + 0.5f) - 0.5f);
	return pos;
}

} // namespace

void show_nation_first_view(sys::state& s, dcon::nation_id n) noexcept {
	auto& c = s.container;
	if(!c.nation_is_valid(n) || s.world_map.size_x == 0 || s.world_map.size_y == 0)
		return;
	auto const capital = c.nation.capital[n];
	if(!c.province_is_valid(capital))
		return;
	auto& m = s.map_view;
	// Camera and globe rotation have to be in place before the fit below, which projects points
	// through the map state.
	center_map_on_province(s, capital);
	m.globe_rotation = globe_rotation_for(m.camera_position);
	m.camera_velocity = glm::vec2(0.0f);
	m.zoom_velocity = 0.0f;
	m.key_zoom_velocity = 0.0f;

	// The nation's provinces and their neighbours, x taken around the capital (once, at a game's start).
	float const cx = m.camera_position.x;
	std::vector<glm::vec2> points;
	for(auto owned : c.province_ownership_of_nation(n)) {
		auto const p = dcon::province_id(owned);
		points.push_back(camera_position_of(s, p, cx));
		for(auto adj : c.province_adjacency_of_connected_provinces(p)) {
			// An adjacency stores its two ends in no order relied on here, so the end that is not
			// p is the neighbour. Points may repeat, which does not change the fit.
			auto const q0 = c.province_adjacency.connected_provinces[adj][0];
			points.push_back(camera_position_of(s, q0 == p ? c.province_adjacency.connected_provinces[adj][1] : q0, cx));
		}
	}

	glm::vec2 const size = s.window_size.x_size > 0 && s.window_size.y_size > 0
		? glm::vec2(float(s.window_size.x_size), float(s.window_size.y_size)) : glm::vec2(1280.0f, 800.0f);
	// Tests a zoom by writing it into the map state and projecting every point, so m.zoom holds
	// the last trial afterwards. With no points, every zoom fits.
	auto fits = [&](float zoom) {
		m.zoom = zoom;
		for(glm::vec2 const point : points) {
			glm::vec2 screen;
			if(!map_to_screen(s, glm::vec2(wrap_unit(point.x), point.y), size, screen) || screen.x < 0.0f || screen.y < 0.0f
				|| screen.x > size.x || screen.y > size.y)
				return false;
		}
		return true;
	};
	// The fit only grows as the zoom falls: halve the interval a fixed number of times.
	float low = min_zoom;
	float high = max_zoom;
	// The search needs an upper end that fails, so the largest zoom is tried first.
	if(fits(high)) {
		low = high;
	} else {
		// low is either the minimum or a zoom that fitted, and high is one that failed. After 24
		// halvings the gap is about a 17-millionth of the range. If nothing fits, low stays at the
		// minimum.
		for(int i = 0; i < 24; ++i) {
			float const mid = 0.5f * (low + high);
			(fits(mid) ? low : high) = mid;
		}
	}
	// Replaces the last trial, which may have been one that failed.
	m.zoom = low;
}

void update_province_highlight(display_data& d, sys::state& s, dcon::province_id selected) {
	// Ids index the list directly and 0 means no province, so one entry more than the province
	// count is needed. Assigning also wipes the previous marks.
	d.province_highlight_colors.assign(size_t(s.container.province_size()) + 1, 0);
	// The scene marks its provinces (the nation-picking scene the player's); a scene that has not
	// installed its handler marks the selected one.
	if(auto const mark = s.current_scene.highlight_provinces) {
		mark(s, d.province_highlight_colors, selected);
		return;
	}
	if(selected && size_t(selected.value) < d.province_highlight_colors.size())
		d.province_highlight_colors[selected.value] = highlight_value;
}

void set_drag_box(display_data& d, bool active, glm::vec2 a, glm::vec2 b, glm::vec2 pixel) {
	d.drag_box_vertices.clear();
	if(!active)
		return;
	// The corners may come in any order, so each axis is sorted by itself: a drag from (0.6, 0.2)
	// to (0.3, 0.5) spans x 0.3 to 0.6 and y 0.2 to 0.5.
	if(a.x > b.x)
		std::swap(a.x, b.x);
	float const y0 = std::min(a.y, b.y);
	float const y1 = std::max(a.y, b.y);
	auto& v = d.drag_box_vertices;
	add_drag_box_edge(v, {a.x, y0}, {a.x, y1}, pixel, true);
	add_drag_box_edge(v, {b.x, y0}, {b.x, y1}, pixel, true);
	add_drag_box_edge(v, {a.x, y0}, {b.x, y0}, pixel, false);
	add_drag_box_edge(v, {a.x, y1}, {b.x, y1}, pixel, false);
	// Sent at once instead of being marked for upload_pending, so a call with an active box
	// belongs on the main thread.
	upload_drag_box(d);
}

} // namespace map
