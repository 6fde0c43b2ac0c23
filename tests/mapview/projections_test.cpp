// The projections: round trips between map and screen, the centre, the far side, the tilted flat map,
// the seam, and the shaders' matrix against the processor's formulas.
#include <algorithm>
#include <cmath>
#include <random>

#include <gtest/gtest.h>

#include "mapview/projections.hpp"

namespace projections_test {

namespace {

constexpr glm::vec2 screen_size{1280.0f, 720.0f};

map::camera_view camera(glm::vec2 pos, float zoom, float tilt_factor = 0.185f) {
	return map::camera_view{pos, zoom, map::globe_rotation_for(pos), 400.0f, 200.0f, tilt_factor};
}

// The distance between two map x positions, across the seam.
float x_gap(float a, float b) {
	float const d = std::fabs(a - b);
	return std::min(d, 1.0f - d);
}

TEST(projections, seeded_round_trips_in_every_projection) {
	std::mt19937 rng(4711);
	std::uniform_real_distribution<float> unit(0.0f, 1.0f);
	for(uint8_t proj : {map::projection::globe, map::projection::flat, map::projection::globe_perspective}) {
		int32_t checked = 0;
		for(int32_t i = 0; i < 4000; ++i) {
			float const zoom = 1.0f + 74.0f * unit(rng);
			auto const c = camera({unit(rng), 0.1f + 0.8f * unit(rng)}, zoom);
			// Points near the camera so that most are on screen at every zoom.
			float const spread = 0.5f / zoom;
			glm::vec2 const p{map::wrap_unit(c.camera_position.x + spread * (unit(rng) - 0.5f)),
				std::clamp(c.camera_position.y + spread * (unit(rng) - 0.5f), 0.01f, 0.99f)};
			glm::vec2 screen;
			if(!map::map_to_screen(c, p, screen_size, proj, screen))
				continue;
			glm::vec2 back;
			ASSERT_TRUE(map::screen_to_map(c, screen, screen_size, proj, back)) << int(proj) << " zoom " << zoom;
			EXPECT_LT(x_gap(back.x, p.x), 1e-4f) << int(proj) << " zoom " << zoom << " x " << p.x << " y " << p.y;
			EXPECT_NEAR(back.y, p.y, 1e-4f) << int(proj) << " zoom " << zoom;
			++checked;
		}
		EXPECT_GT(checked, 3000) << int(proj);
	}
}

TEST(projections, screen_centre_is_the_camera_position) {
	for(uint8_t proj : {map::projection::globe, map::projection::flat, map::projection::globe_perspective}) {
		for(glm::vec2 pos : {glm::vec2(0.5f, 0.5f), glm::vec2(0.1f, 0.3f), glm::vec2(0.83f, 0.7f)}) {
			glm::vec2 out;
			ASSERT_TRUE(map::screen_to_map(camera(pos, 3.0f), screen_size / 2.0f, screen_size, proj, out)) << int(proj);
			EXPECT_LT(x_gap(out.x, pos.x), 1e-5f) << int(proj);
			EXPECT_NEAR(out.y, pos.y, 1e-5f) << int(proj);
		}
	}
}

TEST(projections, the_far_side_and_off_the_globe_are_not_visible) {
	auto const c = camera({0.25f, 0.5f}, 1.0f);
	glm::vec2 out;
	EXPECT_FALSE(map::map_to_screen(c, {0.75f, 0.5f}, screen_size, map::projection::globe, out));
	EXPECT_FALSE(map::map_to_screen(c, {0.75f, 0.5f}, screen_size, map::projection::globe_perspective, out));
	EXPECT_TRUE(map::map_to_screen(c, {0.3f, 0.5f}, screen_size, map::projection::globe, out));
	// The window's corner lies off the globe's disc at zoom 1 in both globe projections.
	EXPECT_FALSE(map::screen_to_map(c, {2.0f, 2.0f}, screen_size, map::projection::globe, out));
	EXPECT_FALSE(map::screen_to_map(c, {2.0f, 2.0f}, screen_size, map::projection::globe_perspective, out));
	// The perspective disc grows with the zoom: a point just outside it at zoom 1 is on it at zoom 2.
	glm::vec2 const edge{screen_size.x / 2.0f + 0.3f * screen_size.y, screen_size.y / 2.0f};
	EXPECT_FALSE(map::screen_to_map(camera({0.25f, 0.5f}, 1.0f), edge, screen_size, map::projection::globe_perspective, out));
	EXPECT_TRUE(map::screen_to_map(camera({0.25f, 0.5f}, 2.0f), edge, screen_size, map::projection::globe_perspective, out));
}

TEST(projections, picking_follows_the_tilted_flat_map) {
	// At zoom 40 the default tilt is well above 0: an untilted inverse would miss by many pixels.
	auto const c = camera({0.4f, 0.5f}, 40.0f);
	ASSERT_GT(map::flat_map_tilt_angle(40.0f, 0.185f), 0.2f);
	for(glm::vec2 p : {glm::vec2(0.4f, 0.5f), glm::vec2(0.402f, 0.495f), glm::vec2(0.397f, 0.506f)}) {
		glm::vec2 screen, back;
		ASSERT_TRUE(map::map_to_screen(c, p, screen_size, map::projection::flat, screen));
		ASSERT_TRUE(map::screen_to_map(c, screen, screen_size, map::projection::flat, back));
		EXPECT_NEAR(back.x, p.x, 1e-6f);
		EXPECT_NEAR(back.y, p.y, 1e-6f);
	}
	// A tilt factor from a settings file can turn the map edge-on: above the horizon nothing is hit.
	auto const steep = camera({0.4f, 0.5f}, 75.0f, 1.0f);
	glm::vec2 out;
	EXPECT_FALSE(map::screen_to_map(steep, {640.0f, 10.0f}, screen_size, map::projection::flat, out));
	EXPECT_TRUE(map::screen_to_map(steep, {640.0f, 700.0f}, screen_size, map::projection::flat, out));
}

TEST(projections, flat_picking_wraps_at_the_seam_and_stops_at_the_edges) {
	struct probe {
		glm::vec2 camera;
		glm::vec2 screen;
		bool ok;
		float x; // expected x when ok, in [0, 1)
	};
	// At zoom 1 the window spans (1280 / 720) x (200 / 400) = 0.889 of the map's width.
	probe const cases[] = {
		{{0.99f, 0.5f}, {1280.0f, 360.0f}, true, 0.99f + 0.4444444f - 1.0f}, // past the right edge: wrapped
		{{0.01f, 0.5f}, {0.0f, 360.0f}, true, 0.01f - 0.4444444f + 1.0f},     // past the left edge: wrapped
		{{0.5f, 0.0f}, {640.0f, 0.0f}, false, 0.0f},                          // above the map
		{{0.5f, 1.0f}, {640.0f, 719.0f}, false, 0.0f},                        // below the map
		{{0.5f, 0.5f}, {640.0f, 360.0f}, true, 0.5f},
	};
	for(auto const& t : cases) {
		glm::vec2 out{-1.0f, -1.0f};
		bool const ok = map::screen_to_map(camera(t.camera, 1.0f), t.screen, screen_size, map::projection::flat, out);
		EXPECT_EQ(ok, t.ok) << t.camera.x << " " << t.screen.x;
		EXPECT_GE(out.x, 0.0f); // written even when it fails
		EXPECT_LT(out.x, 1.0f);
		if(t.ok) {
			EXPECT_NEAR(out.x, t.x, 1e-5f);
		}
	}
}

TEST(projections, a_meridian_position_uses_the_meridian_itself) {
	float const a = 17.0f * map::two_pi / 200.0f;
	glm::vec3 const v = map::globe_point({17.0f / 200.0f, 0.5f});
	EXPECT_FLOAT_EQ(v.x, std::cos(a));
	EXPECT_FLOAT_EQ(v.y, std::sin(a));
	// Between meridians the point lies on the chord, inside the sphere.
	EXPECT_LT(glm::length(map::globe_point({17.5f / 200.0f, 0.5f})), 1.0f - 1e-5f);
}

TEST(projections, the_globe_matrices_place_points_where_map_to_screen_does) {
	for(uint8_t proj : {map::projection::globe, map::projection::globe_perspective}) {
		for(float zoom : {1.0f, 4.0f, 30.0f}) {
			auto const c = camera({0.3f, 0.4f}, zoom);
			glm::mat4 const view(glm::mat3(c.globe_rotation));
			glm::mat4 const m = map::projection_matrix(proj, view, {0.0f, 0.0f}, screen_size.x / screen_size.y, 0.0f, zoom);
			for(glm::vec2 p : {glm::vec2(0.3f, 0.4f), glm::vec2(0.31f, 0.41f), glm::vec2(0.29f, 0.395f)}) {
				glm::vec2 expected;
				ASSERT_TRUE(map::map_to_screen(c, p, screen_size, proj, expected));
				glm::vec4 const clip = m * glm::vec4(map::globe_point(p), 1.0f);
				glm::vec2 const window{(clip.x / clip.w + 1.0f) / 2.0f * screen_size.x, (1.0f - clip.y / clip.w) / 2.0f * screen_size.y};
				EXPECT_NEAR(window.x, expected.x, 0.01f) << int(proj) << " zoom " << zoom;
				EXPECT_NEAR(window.y, expected.y, 0.01f) << int(proj) << " zoom " << zoom;
			}
		}
	}
	EXPECT_EQ(map::projection_matrix(7, glm::mat4(2.0f), {0.1f, 0.1f}, 1.0f, 0.0f, 3.0f), glm::mat4(1.0f));
}

} // namespace

} // namespace projections_test
