// The map view's frame update and input on a small map: timing and the opening zoom, held keys, edge
// scrolling, wrapping, zoom modes, the selection refresh, clicks, hover, centring, the first view of a
// nation, panning and the box.
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "core/interface/interface_records.hpp"
#include "core/make_state.hpp"
#include "core/state.hpp"
#include "mapview/map_view.hpp"
#include "mapview/projections.hpp"

namespace map_view_test {

namespace {

constexpr sys::window_size window{1000, 600};
constexpr int64_t frame_ns = 16'666'667;

// An 8 x 4 map: land provinces 1 (west) and 2 (east) in the lower half, sea provinces 3 and 4 above.
// Array row 0 is the map's bottom row.
class map_view_test : public ::testing::Test {
protected:
	// The province map has 4 rows of 8, so entries 0 to 15 are rows 0 and 1 (land) and 16 to 31
	// are rows 2 and 3 (sea). The mouse starts in the middle of the window, where edge scrolling
	// has no effect, so tests that do not set it see a still camera.
	void SetUp() override {
		ASSERT_TRUE(s.container.province_resize(4));
		s.province_definitions.first_sea_province = dcon::province_id{3};
		auto& d = s.world_map;
		d.size_x = 8;
		d.size_y = 4;
		d.province_id_map = {1, 1, 1, 1, 2, 2, 2, 2, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 3, 3, 3, 3, 4, 4, 4, 4};
		// Mid-points are in map pixels counted from the bottom row, while camera positions are
		// fractions counted from the top: (6, 1) is x 6 / 8 = 0.75 and y 1 - 1 / 4 = 0.75.
		s.container.province.mid_point[dcon::province_id{2}] = glm::vec2(6.0f, 1.0f);
		mouse(500, 300);
		s.window_size = window;
	}
	void mouse(int32_t x, int32_t y, uint8_t inside = 1) {
		s.mouse_state.mouse_x = x;
		s.mouse_state.mouse_y = y;
		s.mouse_state.pointer_inside = inside;
	}
	// Frames from now on at 60 per second; the first ever update has a time step of 0.
	void frames(int32_t n) {
		// The clock moves before the call, so after an earlier update at now the first frame
		// already has a full step of about 16.7 ms.
		for(int32_t i = 0; i < n; ++i) {
			now += frame_ns;
			map::update(s, now);
		}
	}
	// Uses the flat projection whatever the setting is, and the window size as literals, so it
	// answers for the 1000 x 600 window only.
	glm::vec2 under_mouse() {
		glm::vec2 p;
		EXPECT_TRUE(map::screen_to_map(s, {float(s.mouse_state.mouse_x), float(s.mouse_state.mouse_y)}, {1000.0f, 600.0f},
			map::projection::flat, p));
		return p;
	}
	// The release lands at the press point plus (dx, dy). The window's size goes with it because
	// the distance still taken as a click is a share of that size.
	void press_and_release(int32_t x, int32_t y, int32_t dx, int32_t dy, map::click_result& r) {
		map::on_lbutton_down(m, x, y);
		r = map::on_lbutton_up(s, x + dx, y + dy, window.x_size, window.y_size);
	}

	// The order of these members matters: s refers into the object that state owns and m into s,
	// and members are initialised in the order they are declared.
	std::unique_ptr<sys::state> state = sys::make_state();
	sys::state& s = *state;
	map::map_state& m = s.map_view;
	int64_t now = 1'000;
};

TEST_F(map_view_test, first_update_has_no_time_step_and_the_map_opens_with_a_short_zoom_in) {
	map::update(s, now);
	EXPECT_EQ(m.last_update_time, now);
	EXPECT_EQ(m.zoom, 1.0f);
	EXPECT_EQ(m.elapsed_time, 0.0f);
	// 120 steps of 16,666,667 ns add up to 2.00000004 s, well inside the tolerance on elapsed_time
	// below.
	frames(120); // two seconds
	EXPECT_NEAR(m.zoom, 1.35f, 0.02f);
	EXPECT_NEAR(m.elapsed_time, 2.0f, 1e-3f);
	// By now the opening zoom has all but run out: two more seconds may move it by less than 0.01.
	float const settled = m.zoom;
	frames(120);
	EXPECT_NEAR(m.zoom, settled, 0.01f);
}

TEST_F(map_view_test, wheel_and_zoom_stay_in_their_bounds) {
	map::on_mouse_wheel(m, 10.0f);
	// The velocity is cut to 1.5 either way, so one large wheel step cannot throw the zoom further
	// than that. The step of -10 below ends at exactly -1.5.
	EXPECT_EQ(m.zoom_velocity, 1.5f);
	map::update(s, now);
	// 40 rounds of 10 frames are about 6.7 s of zooming in. The bound is checked after each round,
	// and the exact equality after the loop shows that the zoom reaches the limit and rests on it.
	for(int32_t i = 0; i < 40; ++i) {
		map::on_mouse_wheel(m, 1.0f);
		frames(10);
		ASSERT_LE(m.zoom, map::max_zoom);
	}
	EXPECT_EQ(m.zoom, map::max_zoom);
	map::on_mouse_wheel(m, -10.0f);
	EXPECT_EQ(m.zoom_velocity, -1.5f);
	for(int32_t i = 0; i < 60; ++i) {
		map::on_mouse_wheel(m, -1.0f);
		frames(10);
		ASSERT_GE(m.zoom, map::min_zoom);
	}
	EXPECT_EQ(m.zoom, map::min_zoom);
}

TEST_F(map_view_test, held_keys_steer_the_camera) {
	// From rest, one update adds 0.175 and divides by 1.125, giving about 0.156. The push does not
	// depend on the frame's length: these cases run with a time step of 0 and still get it.
	float const step = 0.175f / 1.125f;
	// Two axes together keep the length of one: about 0.11 on each, and 0.11 x sqrt(2) is 0.156
	// again, so a diagonal is no faster than a straight scroll.
	float const diagonal = step / std::sqrt(2.0f);
	struct held {
		// An initializer_list does not own its elements. They live as long as the cases array that
		// is brace-initialised in place, so a copy of a case must not outlive it.
		std::initializer_list<uint8_t> keys;
		glm::vec2 velocity;
	};
	// Negative y is up. An opposite pair cancels out while nothing else is held, but once a key of
	// the other axis joins in, left beats right and up beats down. Shift multiplies the push by
	// 2.7182817, here 0.156 to about 0.423.
	held const cases[] = {
		{{}, {0.0f, 0.0f}},
		{{map::keys::left}, {-step, 0.0f}},
		{{map::keys::left, map::keys::right}, {0.0f, 0.0f}},
		{{map::keys::left, map::keys::right, map::keys::up}, {-diagonal, -diagonal}}, // left wins the pair
		{{map::keys::up, map::keys::down}, {0.0f, 0.0f}},
		{{map::keys::up, map::keys::down, map::keys::right}, {diagonal, -diagonal}}, // up wins the pair
		{{map::keys::down, map::keys::shift}, {0.0f, step * 2.7182817f}},
		{{map::keys::page_up, 90}, {0.0f, 0.0f}}, // zoom and unknown keys do not scroll
	};
	for(auto const& c : cases) {
		// A new map state drops the keys and velocity of the case before, and its forgotten update
		// time makes the next update one without a time step.
		m = map::map_state{};
		s.world_map.size_x = 8;
		s.world_map.size_y = 4;
		for(auto k : c.keys)
			map::on_key_down(m, k);
		map::update(s, now);
		EXPECT_NEAR(m.camera_velocity.x, c.velocity.x, 1e-6f) << c.keys.size();
		EXPECT_NEAR(m.camera_velocity.y, c.velocity.y, 1e-6f) << c.keys.size();
	}
	// Releases lower the flags; with the letter keys on, W, A, S, D release the arrows.
	map::on_key_down(m, map::keys::up);
	map::on_key_down(m, map::keys::left);
	map::on_key_up(m, map::keys::w, false);
	EXPECT_TRUE(m.up_key);
	map::on_key_up(m, map::keys::w, true);
	map::on_key_up(m, map::keys::a, true);
	EXPECT_FALSE(m.up_key);
	EXPECT_FALSE(m.left_key);
}

TEST_F(map_view_test, the_zoom_keys_zoom_about_the_screen_centre) {
	// Stops the opening zoom, so that the growth checked below comes from the key alone.
	m.zoom_velocity = 0.0f;
	map::update(s, now);
	map::on_key_down(m, map::keys::page_up);
	frames(30);
	EXPECT_GT(m.zoom, 1.05f);
	EXPECT_NEAR(m.camera_position.x, 0.5f, 1e-5f);
	EXPECT_NEAR(m.camera_position.y, 0.5f, 1e-5f);
}

TEST_F(map_view_test, edge_scrolling_follows_the_mouse_and_needs_a_window) {
	// inside comes last with a default of 1, so only the rows about a pointer outside the window
	// have to name it.
	struct probe {
		int32_t x, y;
		uint8_t enabled;
		sys::window_size win;
		glm::vec2 velocity;
		uint8_t inside = 1;
	};
	float const step = 0.175f / 1.125f;
	probe const cases[] = {
		{5, 300, 1, window, {-step, 0.0f}},
		{995, 300, 1, window, {step, 0.0f}},
		{500, 599, 1, window, {0.0f, step}},
		{500, 300, 1, window, {0.0f, 0.0f}},
		{5, 300, 0, window, {0.0f, 0.0f}},
		{5, 300, 1, {0, 0}, {0.0f, 0.0f}}, // minimised
		// The starting (0, 0) before the pointer ever moved in the window, and a pointer that left it
		// at an edge: neither scrolls.
		{0, 0, 1, window, {0.0f, 0.0f}, 0},
		{995, 300, 1, window, {0.0f, 0.0f}, 0},
	};
	for(auto const& c : cases) {
		// Velocity carries over from one update to the next, so it is cleared here, or a case
		// would start with what is left of the push before it.
		m.camera_velocity = glm::vec2(0.0f);
		m.camera_position = glm::vec2(0.5f);
		s.user_settings.mouse_edge_scrolling = c.enabled;
		mouse(c.x, c.y, c.inside);
		s.window_size = c.win;
		map::update(s, now += frame_ns);
		EXPECT_NEAR(m.camera_velocity.x, c.velocity.x, 1e-6f) << c.x << " " << c.y;
		EXPECT_NEAR(m.camera_velocity.y, c.velocity.y, 1e-6f) << c.x << " " << c.y;
		// A window of size 0 must not bring a division by zero into the camera, because a NaN
		// position would spoil the updates after it.
		EXPECT_TRUE(std::isfinite(m.camera_position.x) && std::isfinite(m.camera_position.y));
	}
}

TEST_F(map_view_test, x_wraps_and_y_stops_at_the_edges) {
	m.zoom_velocity = 0.0f;
	// Takes up the time step of 0, so that the two updates below run with exactly 0.1 s.
	map::update(s, now);
	m.camera_position = {0.99f, 0.99f};
	m.camera_velocity = {2.0f, 5.0f};
	map::update(s, now += 100'000'000);
	// The velocity is damped first, 2 / 1.125 = 1.78, and 0.5 x 0.1 x 1.78 = 0.089 is added: 0.99
	// + 0.089 = 1.079, which wraps to 0.079. The way back runs from 0.01 to -0.079 and wraps to
	// 0.921.
	EXPECT_NEAR(m.camera_position.x, 0.99f + 0.5f * 0.1f * 2.0f / 1.125f - 1.0f, 1e-5f);
	EXPECT_EQ(m.camera_position.y, 1.0f);
	m.camera_position = {0.01f, 0.01f};
	m.camera_velocity = {-2.0f, -5.0f};
	map::update(s, now += 100'000'000);
	EXPECT_NEAR(m.camera_position.x, 0.01f - 0.5f * 0.1f * 2.0f / 1.125f + 1.0f, 1e-5f);
	EXPECT_EQ(m.camera_position.y, 0.0f);
}

TEST_F(map_view_test, zoom_modes_decide_what_happens_to_the_point_under_the_mouse) {
	struct mode_case {
		uint8_t mode;
		float velocity;
		bool fixed;
	};
	// Mode 0 holds the point both ways, 3 only while zooming in and 4 only while zooming out.
	// Modes 1 and 2 let it move, and so does the unknown mode 9.
	mode_case const cases[] = {
		{0, 1.0f, true}, {1, 1.0f, false}, {2, 1.0f, false}, {3, 1.0f, true}, {4, 1.0f, false},
		{0, -1.0f, true}, {3, -1.0f, false}, {4, -1.0f, true}, {9, 1.0f, false},
	};
	for(auto const& c : cases) {
		m = map::map_state{};
		s.world_map.size_x = 8;
		s.world_map.size_y = 4;
		// Starts away from both zoom limits, so that a velocity of either sign can change the
		// zoom.
		m.zoom = 3.0f;
		m.zoom_velocity = c.velocity;
		s.user_settings.zoom_mode = c.mode;
		// The mouse must be off the centre: a zoom about the centre would also hold a point that
		// lies there, and the modes would look the same.
		mouse(800, 200);
		// This update only records the time, so the point is first measured at zoom 3. The next
		// update makes the whole 0.1 s change.
		map::update(s, now);
		glm::vec2 const before = under_mouse();
		// now itself stays where it is, since the next case starts from a new map state with no
		// update time.
		map::update(s, now + 100'000'000);
		glm::vec2 const after = under_mouse();
		ASSERT_NE(m.zoom, 3.0f);
		float const moved = glm::length(after - before);
		if(c.fixed)
			EXPECT_LT(moved, 1e-5f) << int(c.mode) << " " << c.velocity;
		else
			EXPECT_GT(moved, 1e-3f) << int(c.mode) << " " << c.velocity;
	}
}

TEST_F(map_view_test, a_selection_change_or_the_colour_flag_refreshes_the_highlight) {
	m.selected_province = dcon::province_id{2};
	// One update takes in the change and lowers both flags. The colours have one entry more than
	// there are provinces, because entry 0 belongs to the invalid id.
	m.selection_changed = true;
	map::update(s, now);
	EXPECT_FALSE(m.selection_changed);
	EXPECT_EQ(s.map_colors_dirty.load(), 0);
	EXPECT_EQ(m.map_data.province_highlight_colors, (std::vector<uint32_t>{0, 0, 0x2B2B2B2B, 0, 0}));

	// Without a selection change the game thread's flag alone refreshes it.
	m.selected_province = dcon::province_id{1};
	// Writing selected_province alone does not recolour the map. Code that changes it must also
	// raise selection_changed or the colour flag, or the old highlight stays.
	map::update(s, now += frame_ns);
	EXPECT_EQ(m.map_data.province_highlight_colors[1], 0u);
	s.map_colors_dirty = 1;
	map::update(s, now += frame_ns);
	EXPECT_EQ(m.map_data.province_highlight_colors, (std::vector<uint32_t>{0, 0x2B2B2B2B, 0, 0, 0}));
	EXPECT_EQ(s.map_colors_dirty.load(), 0);
}

TEST_F(map_view_test, the_scene_marks_the_highlighted_provinces_when_it_has_a_handler) {
	// A scene marking every sea province, whatever is selected.
	s.current_scene.highlight_provinces = [](sys::state&, std::vector<uint32_t>& colors, dcon::province_id) {
		// The handler gets the colours already sized and zeroed, and it replaces the usual
		// marking: entry 2 stays 0 below although province 2 is selected.
		colors[3] = colors[4] = 0x2B2B2B2B;
	};
	m.selected_province = dcon::province_id{2};
	m.selection_changed = true;
	map::update(s, now);
	EXPECT_EQ(m.map_data.province_highlight_colors, (std::vector<uint32_t>{0, 0, 0, 0x2B2B2B2B, 0x2B2B2B2B}));
	s.current_scene.highlight_provinces = nullptr;
}

TEST_F(map_view_test, a_release_is_a_click_only_near_its_press) {
	// ceil(1000 x 0.25 %) = 3 pixels across, ceil(600 x 0.25 %) = 2 down.
	struct release {
		int32_t dx, dy;
		bool selects;
	};
	// Each axis has its own limit, and the limit itself still counts: (-3, 2) is a click although
	// it is about 3.6 pixels long, while (0, 3) is shorter and is none.
	release const cases[] = {{0, 0, true}, {3, 0, true}, {-3, 2, true}, {4, 0, false}, {0, 3, false}, {-4, -3, false}};
	for(auto const& c : cases) {
		// The selection is emptied each time, since clicking the province already selected raises
		// no change and the next click would look ignored.
		m.selected_province = dcon::province_id{};
		m.selection_changed = false;
		map::click_result r;
		// Pixel (300, 450) is map x 0.5 - 0.2 x 0.833 = 0.333 and y 0.75, which is column 2 of row
		// 1.
		press_and_release(300, 450, c.dx, c.dy, r); // over province 1
		EXPECT_EQ(m.selected_province, c.selects ? dcon::province_id{1} : dcon::province_id{}) << c.dx << " " << c.dy;
		EXPECT_EQ(m.selection_changed, c.selects);
		EXPECT_EQ(r.play_click_sound, c.selects);
		// The release ends the press whether or not it counted as a click.
		EXPECT_FALSE(m.left_button_down_on_map);
	}
}

TEST_F(map_view_test, a_release_without_a_press_on_the_map_selects_nothing) {
	map::click_result r;
	press_and_release(300, 450, 0, 0, r); // over province 1
	ASSERT_EQ(m.selected_province, dcon::province_id{1});
	// The next press went to an element at the same point: its release is no click on the map.
	m.selected_province = dcon::province_id{};
	m.selection_changed = false;
	// The old press point is still at this very pixel, so the distance alone would accept the
	// release. The lowered left_button_down_on_map is what refuses it.
	r = map::on_lbutton_up(s, 300, 450, window.x_size, window.y_size);
	EXPECT_EQ(m.selected_province, dcon::province_id{});
	EXPECT_FALSE(m.selection_changed);
	EXPECT_FALSE(r.play_click_sound);
}

TEST_F(map_view_test, clicks_select_land_clear_on_sea_and_ignore_the_space_off_the_globe) {
	map::click_result r;
	press_and_release(700, 450, 0, 0, r); // province 2
	EXPECT_EQ(m.selected_province, dcon::province_id{2});
	EXPECT_TRUE(r.play_click_sound);
	EXPECT_FLOAT_EQ(r.volume, s.user_settings.interface_volume * s.user_settings.master_volume);

	m.selection_changed = false;
	// Clicking the selected province again keeps it selected and does not raise the flag, so no
	// needless refresh follows.
	press_and_release(700, 450, 0, 0, r); // the same again
	EXPECT_FALSE(m.selection_changed);

	// Sea counts as a hit on the map: it plays the sound and takes the selection from province 2
	// to none, which is a change.
	press_and_release(700, 150, 0, 0, r); // sea province 4: the sound, and no selection
	EXPECT_TRUE(r.play_click_sound);
	EXPECT_EQ(m.selected_province, dcon::province_id{});
	EXPECT_TRUE(m.selection_changed);

	m.selected_province = dcon::province_id{2};
	m.selection_changed = false;
	s.user_settings.map_projection = map::projection::globe;
	// Off the globe nothing is hit at all, so unlike a click on the sea this one leaves the
	// selection alone.
	press_and_release(2, 2, 0, 0, r); // the window's corner is off the globe
	EXPECT_FALSE(r.play_click_sound);
	EXPECT_EQ(m.selected_province, dcon::province_id{2});
	EXPECT_FALSE(m.selection_changed);
}

// The pick under a window position, edges, the wrap and the projection setting's fallback included.
// At zoom 1 in the 1000 x 600 window the flat view spans map x camera +- 0.4167 and y camera +- 0.5.
TEST_F(map_view_test, the_pick_at_a_screen_position) {
	// on_map and province are separate answers: the top edge is on the map and still gives
	// province 0. For the seam, camera 0.9 and pixel 900 give 0.9 + 0.4 x 0.833 = 1.233, which
	// wraps to 0.233, column 1.
	struct pick_case {
		char const* what;
		uint8_t setting;
		glm::vec2 camera;
		glm::vec2 screen;
		glm::vec2 size;
		bool on_map;
		uint16_t province;
	} const cases[] = {
		{"west land", map::projection::flat, {0.5f, 0.5f}, {300, 450}, {1000, 600}, true, 1},
		{"east sea", map::projection::flat, {0.5f, 0.5f}, {700, 150}, {1000, 600}, true, 4},
		{"right of the seam: x 1.23 wraps to the west", map::projection::flat, {0.9f, 0.5f}, {900, 450}, {1000, 600}, true, 1},
		{"left of the seam: x -0.32 wraps to the east", map::projection::flat, {0.1f, 0.5f}, {0, 450}, {1000, 600}, true, 2},
		{"the top edge, y 0: row H is outside", map::projection::flat, {0.5f, 0.5f}, {300, 0}, {1000, 600}, true, 0},
		{"the bottom edge, y 1: row 0", map::projection::flat, {0.5f, 0.5f}, {300, 600}, {1000, 600}, true, 1},
		{"above the map", map::projection::flat, {0.5f, 0.0f}, {500, 10}, {1000, 600}, false, 0},
		{"below the map", map::projection::flat, {0.5f, 1.0f}, {500, 590}, {1000, 600}, false, 0},
		{"an empty window", map::projection::flat, {0.5f, 0.5f}, {500, 300}, {0, 0}, false, 0},
		{"unknown setting 3 picks as flat", 3, {0.5f, 0.5f}, {300, 450}, {1000, 600}, true, 1},
		{"unknown setting 255 picks as flat", 255, {0.9f, 0.5f}, {900, 450}, {1000, 600}, true, 1},
		{"off the globe", map::projection::globe, {0.5f, 0.5f}, {2, 2}, {1000, 600}, false, 0},
		{"off the perspective globe", map::projection::globe_perspective, {0.5f, 0.5f}, {2, 2}, {1000, 600}, false, 0},
	};
	for(auto const& c : cases) {
		s.user_settings.map_projection = c.setting;
		m.camera_position = c.camera;
		m.zoom = 1.0f;
		auto const pick = map::province_at_screen(s, c.screen, c.size);
		EXPECT_EQ(pick.on_map, c.on_map) << c.what;
		EXPECT_EQ(pick.province, dcon::province_id{c.province}) << c.what;
	}

	// Map positions that no screen position gives: only whole rows count, x wraps.
	struct position_case {
		// These go straight to province_at_map_position. NaN has to be caught before the position
		// becomes a column or row, as converting it to an integer is undefined in C++.
		glm::vec2 at;
		uint16_t province;
	} const positions[] = {
		{{0.99999994f, 0.75f}, 2}, // the last column, not the next row's first pixel
		{{1.0f, 0.75f}, 1},        // the same as x 0
		{{-0.25f, 0.75f}, 2},
		{{0.2f, 1.3f}, 0},         // more than a pixel below the bottom
		{{std::nanf(""), 0.75f}, 0},
		{{0.2f, std::nanf("")}, 0},
	};
	for(auto const& c : positions)
		EXPECT_EQ(map::province_at_map_position(s.world_map, c.at), dcon::province_id{c.province}) << c.at.x << "," << c.at.y;
}

TEST(map_projection, a_setting_that_names_no_projection_is_the_flat_map) {
	for(uint8_t setting : {0, 1, 2})
		EXPECT_EQ(map::projection_of(setting), setting);
	// The message casts the setting to int because a uint8_t would print as a character.
	for(uint8_t setting : {3, 4, 128, 255})
		EXPECT_EQ(map::projection_of(setting), map::projection::flat) << int(setting);
}

TEST_F(map_view_test, centring_moves_only_the_camera) {
	m.zoom = 4.0f;
	m.camera_velocity = {0.1f, 0.0f};
	// The velocity survives, so a map that was scrolling goes on from the new place at the next
	// update. An invalid province changes nothing.
	map::center_map_on_province(s, dcon::province_id{2});
	EXPECT_FLOAT_EQ(m.camera_position.x, 0.75f);
	EXPECT_FLOAT_EQ(m.camera_position.y, 0.75f);
	EXPECT_EQ(m.zoom, 4.0f);
	EXPECT_EQ(m.camera_velocity.x, 0.1f);
	map::center_map_on_province(s, dcon::province_id{});
	EXPECT_FLOAT_EQ(m.camera_position.x, 0.75f);
}

// A 400 x 200 map: the nation holds provinces 1 (its capital) and 2, province 3 borders 2, province 4
// lies far off and borders nothing of the nation's.
TEST(first_view, stands_on_the_capital_at_the_closest_zoom_that_shows_the_nation_and_its_neighbours) {
	auto state = sys::make_state();
	auto& s = *state;
	auto& c = s.container;
	ASSERT_TRUE(c.province_resize(4));
	s.world_map.size_x = 400;
	s.world_map.size_y = 200;
	s.window_size = window;
	dcon::province_id const p1{1}, p2{2}, p3{3}, p4{4};
	// As fractions of the map, the provinces lie at (0.25, 0.5), (0.3, 0.45), (0.35, 0.575) and
	// (0.75, 0.9).
	c.province.mid_point[p1] = glm::vec2(100.0f, 100.0f);
	c.province.mid_point[p2] = glm::vec2(120.0f, 110.0f);
	c.province.mid_point[p3] = glm::vec2(140.0f, 85.0f);
	c.province.mid_point[p4] = glm::vec2(300.0f, 20.0f);
	auto const n = c.create_nation();
	c.province_ownership_set_nation(p1, n);
	c.province_ownership_set_nation(p2, n);
	(void)c.create_province_adjacency(p2, p3);
	(void)c.create_province_adjacency(p3, p4);
	c.nation.capital[n] = p1;
	// A moving camera to start with, so that the check for a still view below means something.
	s.map_view.camera_velocity = glm::vec2(0.3f, 0.1f);

	map::show_nation_first_view(s, n);
	auto const& m = s.map_view;
	EXPECT_FLOAT_EQ(m.camera_position.x, 0.25f);
	EXPECT_FLOAT_EQ(m.camera_position.y, 0.5f);
	EXPECT_EQ(m.camera_velocity, glm::vec2(0.0f)) << "the view stands still";
	glm::vec2 const size(float(window.x_size), float(window.y_size));
	auto on_screen = [&](dcon::province_id p, float zoom) {
		// Works on a copy of the view, so trying another zoom leaves the state's own camera as it
		// was.
		auto view = s.map_view;
		view.zoom = zoom;
		auto const mid = c.province.mid_point[p];
		glm::vec2 screen;
		// screen is read only after map_to_screen has succeeded, which the order of the && terms
		// ensures.
		return map::map_to_screen(map::camera_of(view, s.world_map, s.user_settings.map_perspective_factor),
			glm::vec2(mid.x / 400.0f, 1.0f - mid.y / 200.0f), size, s.user_settings.map_projection, screen)
			&& screen.x >= 0.0f && screen.y >= 0.0f && screen.x <= size.x && screen.y <= size.y;
	};
	EXPECT_GT(m.zoom, 1.5f) << "a nation of two provinces is not shown as the whole world";
	for(auto p : {p1, p2, p3})
		EXPECT_TRUE(on_screen(p, m.zoom)) << p.index();
	// Province 3 sets the limit. On the flat map half the window spans 0.4167 / zoom of the width,
	// and this province lies 0.1 from the capital, so it would leave the screen at a zoom of about
	// 4.17.
	EXPECT_FALSE(on_screen(p3, m.zoom * 1.05f)) << "a closer zoom loses the neighbour";
	EXPECT_FALSE(on_screen(p4, m.zoom)) << "what borders no province of the nation may stay off the screen";

	// A nation without a capital keeps the view.
	auto const other = c.create_nation();
	auto const kept = m.camera_position;
	float const zoom = m.zoom;
	map::show_nation_first_view(s, other);
	EXPECT_EQ(m.camera_position, kept);
	EXPECT_EQ(m.zoom, zoom);
}

TEST_F(map_view_test, the_middle_button_drags_the_map_under_the_mouse) {
	m.camera_velocity = {0.3f, 0.3f};
	// The press stores the map point under the mouse, here the camera's own (0.5, 0.5), and stops
	// the scrolling, which would otherwise pull the map away from the mouse.
	map::on_mbutton_down(s, 500, 300, 1000, 600);
	EXPECT_TRUE(m.middle_drag_active);
	EXPECT_EQ(m.camera_velocity, glm::vec2(0.0f));
	EXPECT_NEAR(m.pan_anchor.x, 0.5f, 1e-6f);
	// The camera moves against the mouse to keep the stored point under it: x goes to 0.5 - 0.083
	// = 0.417 and y to 0.5 - 0.1 = 0.4.
	map::on_mouse_move(s, 600, 360, 1000, 600);
	// 100 pixels are 100 / 1000 x (1000 / 600) x (4 / 8) of the map's width; 60 are 60 / 600 of its height.
	EXPECT_NEAR(m.camera_position.x, 0.5f - 0.1f * (1000.0f / 600.0f) * 0.5f, 1e-5f);
	EXPECT_NEAR(m.camera_position.y, 0.4f, 1e-5f);
	map::on_mbutton_up(m);
	glm::vec2 const kept = m.camera_position;
	map::on_mouse_move(s, 900, 100, 1000, 600);
	EXPECT_EQ(m.camera_position, kept);
}

TEST_F(map_view_test, a_left_drag_shows_the_selection_box) {
	map::on_lbutton_down(m, 100, 100);
	map::on_mouse_move(s, 102, 101, 1000, 600); // within a click's reach
	EXPECT_TRUE(m.map_data.drag_box_vertices.empty());
	// 200 pixels across is far past the 3 that still count as a click, so the box appears. The
	// release removes it again.
	map::on_mouse_move(s, 300, 200, 1000, 600);
	EXPECT_EQ(m.map_data.drag_box_vertices.size(), 24u);
	(void)map::on_lbutton_up(s, 300, 200, 1000, 600);
	EXPECT_TRUE(m.map_data.drag_box_vertices.empty());
	EXPECT_EQ(m.selected_province, dcon::province_id{}); // a drag selects nothing
}

TEST(drag_box, outline_of_two_pixels_kept_inside_the_screen) {
	map::display_data d;
	glm::vec2 const pixel{0.01f, 0.02f};
	// The corners come unsorted in x, 0.6 before 0.3, so the box has to order them itself.
	map::set_drag_box(d, true, {0.6f, 0.2f}, {0.3f, 0.5f}, pixel);
	ASSERT_EQ(d.drag_box_vertices.size(), 24u);
	uint16_t lo_x = 65535, hi_x = 0, lo_y = 65535, hi_y = 0;
	for(auto const& v : d.drag_box_vertices) {
		lo_x = std::min(lo_x, v[0]);
		hi_x = std::max(hi_x, v[0]);
		lo_y = std::min(lo_y, v[1]);
		hi_y = std::max(hi_y, v[1]);
	}
	// The outline reaches one pixel beyond the box on each side: 0.3 - 0.01 = 0.29 of 65535 is
	// about 19005. The tolerance of 2 leaves room for rounding to 16 bits.
	EXPECT_NEAR(lo_x, (0.3f - 0.01f) * 65535.0f, 2.0f);
	EXPECT_NEAR(hi_x, (0.6f + 0.01f) * 65535.0f, 2.0f);
	EXPECT_NEAR(lo_y, (0.2f - 0.02f) * 65535.0f, 2.0f);
	EXPECT_NEAR(hi_y, (0.5f + 0.02f) * 65535.0f, 2.0f);

	// At the screen's corner the outline stops at the edge instead of wrapping to the far side.
	map::set_drag_box(d, true, {0.0f, 0.0f}, {1.0f, 1.0f}, pixel);
	// One pixel inward is 0.01 x 65535 = 655 in x and 0.02 x 65535 = 1311 in y, which these bounds
	// allow for. Vertices left from the box before, near 19005, would fail, so the second call
	// replaces the first.
	for(auto const& v : d.drag_box_vertices) {
		EXPECT_TRUE(v[0] <= 700 || v[0] >= 64800) << v[0];
		EXPECT_TRUE(v[1] <= 1400 || v[1] >= 64100) << v[1];
	}
	// With the box switched off the corners do not matter and the vertex list is emptied.
	map::set_drag_box(d, false, {0.1f, 0.1f}, {0.2f, 0.2f}, pixel);
	EXPECT_TRUE(d.drag_box_vertices.empty());
}

TEST_F(map_view_test, without_a_map_the_camera_stays_put_and_nothing_is_picked) {
	// Takes away the map but leaves the provinces, so province 2 is still a valid id with a
	// mid-point when the camera is asked to centre on it.
	s.world_map = map::world_map{};
	map::on_key_down(m, map::keys::right);
	map::on_mouse_wheel(m, 1.0f);
	map::update(s, now);
	frames(30);
	EXPECT_EQ(m.camera_position, glm::vec2(0.5f, 0.5f));
	EXPECT_EQ(m.zoom, 1.0f);
	EXPECT_FALSE(map::province_at_screen(s, {500, 300}, {1000, 600}).on_map);
	map::center_map_on_province(s, dcon::province_id{2});
	EXPECT_EQ(m.camera_position, glm::vec2(0.5f, 0.5f));
}

} // namespace

} // namespace map_view_test
