// The generated full-size world drawn on a real context: it loads with every map texture the
// generator writes, draws without a GL error flat and on the globe, and sampled land provinces show
// their owner's colour at their mid points in the political mode.
#include "mapview/render_pass.hpp"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/interface/interface_records.hpp"
#include "core/make_state.hpp"
#include "core/map_state.hpp"
#include "core/settings/user_settings.hpp"
#include "core/state.hpp"
#include "graphics/renderer.hpp"
#include "mapview/map_gl.hpp"
#include "mapview/map_modes/map_modes.hpp"
#include "mapview/map_uploads.hpp"
#include "mapview/map_view.hpp"
#include "mapview/projections.hpp"
#include "queries/province_kinds.hpp"
#include "scenario/build_scenario.hpp"
#include "scenario/refresh.hpp"
#include "tests/support/gl_harness.hpp"
#include "tests/support/temp_dir.hpp"
#include "worldgen/worldgen.hpp"

namespace generated_map_gl_test {

namespace {

constexpr int screen_w = 320;
constexpr int screen_h = 180;
constexpr gltest::rgba background{ 10, 20, 30, 255 };

gltest::rgba unpacked(uint32_t c) {
	return gltest::rgba{ uint8_t(c & 0xFF), uint8_t((c >> 8) & 0xFF), uint8_t((c >> 16) & 0xFF), 255 };
}

TEST(generated_map_gl, the_full_size_world_draws_flat_and_on_the_globe_with_owners_colours_at_mid_points) {
	GL_TEST_REQUIRE_CONTEXT();
	test_support::temp_dir folder;
	std::string error;
	ASSERT_TRUE(worldgen::generate(worldgen::options{ 7, 1.0 }, folder.path(), error)) << error;
	auto const cwd = std::filesystem::current_path();
	std::filesystem::current_path(folder.path());
	auto state = sys::make_state();
	auto& s = *state;
	ASSERT_TRUE(s.file_roots.add_root("."));
	ASSERT_TRUE(s.file_roots.set_assets_folder(ENGINE_TEST_ASSETS_DIR));
	parsers::error_handler err;
	sys::build_scenario(s, err, sys::year_month_day{ 1836, 1, 1 });
	ASSERT_FALSE(err.fatal) << err.errors();
	sys::fill_unsaved_data(s); // the nations' colours among the rest

	s.window_size.x_size = screen_w;
	s.window_size.y_size = screen_h;
	s.user_settings.antialias_level = 0;
	s.user_settings.gamma = 1.0f;
	s.user_settings.vassal_color = 2; // each nation in its own colour
	s.mouse_state.mouse_x = -10000;
	s.mouse_state.mouse_y = -10000;
	while(glGetError() != GL_NO_ERROR) { }
	testing::internal::CaptureStderr();
	map::load_map(s);
	std::string const messages = testing::internal::GetCapturedStderr();
	std::filesystem::current_path(cwd);
	auto& d = s.map_view.map_data;
	auto& wm = s.world_map;
	ASSERT_TRUE(d.loaded) << messages;
	ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << messages;
	// Every texture of the map folder is there: nothing is reported missing.
	EXPECT_EQ(messages.find("map/terrain"), std::string::npos) << messages;

	std::vector<uint32_t> colours;
	ASSERT_TRUE(map::fill_province_colors(s, 2, colours));
	map::upload_province_texture(d.province_color_texture, colours.data(), colours.size(), 2);
	s.map_view.active_map_mode = map::mode::political;

	gltest::framebuffer fb(screen_w, screen_h);
	auto draw = [&]() {
		fb.bind();
		glClearColor(background.r / 255.0f, background.g / 255.0f, background.b / 255.0f, 1.0f);
		glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
		map::render(s);
		EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
	};

	// Twenty owned land provinces spread over the id range, each whose mid-point pixel is its own,
	// seen from afar with the camera on that pixel.
	auto const& c = s.container;
	std::vector<dcon::province_id> owned;
	for(auto p : c.province_range()) {
		glm::vec2 const mid = c.province.mid_point[p];
		size_t const index = size_t(mid.y) * wm.size_x + size_t(mid.x);
		if(!provinces::is_sea(s, p) && c.province_ownership.nation[p] && index < wm.province_id_map.size() &&
				wm.province_id_map[index] == p.value)
			owned.push_back(p);
	}
	ASSERT_GE(owned.size(), 20u);
	s.user_settings.map_projection = map::projection::flat;
	s.map_view.zoom = 3.0f;
	int matching = 0;
	std::string misses;
	for(size_t k = 0; k < 20; ++k) {
		auto const p = owned[k * owned.size() / 20];
		glm::vec2 const mid = c.province.mid_point[p];
		s.map_view.camera_position = { (mid.x + 0.5f) / float(wm.size_x), 1.0f - (mid.y + 0.5f) / float(wm.size_y) };
		draw();
		auto const got = fb.pixel(screen_w / 2, screen_h / 2);
		auto const want = unpacked(c.nation.color[c.province_ownership.nation[p]]);
		if(gltest::near(got, want, 40))
			++matching;
		else
			misses += " " + std::to_string(p.value);
		if(k == 0) {
			EXPECT_TRUE(fb.write_png((std::filesystem::temp_directory_path() / "generated_map_flat.png").string()));
		}
	}
	EXPECT_EQ(matching, 20) << "provinces not in their owner's colour:" << misses;

	// The globe: the corners are background, the centre is map.
	s.user_settings.map_projection = map::projection::globe;
	s.map_view.zoom = 1.0f;
	s.map_view.camera_position = { 0.5f, 0.5f };
	s.map_view.globe_rotation = map::globe_rotation_for(s.map_view.camera_position);
	draw();
	EXPECT_TRUE(fb.write_png((std::filesystem::temp_directory_path() / "generated_map_globe.png").string()));
	for(auto [x, y] : { std::pair{ 0, 0 }, std::pair{ screen_w - 1, 0 }, std::pair{ 0, screen_h - 1 },
			 std::pair{ screen_w - 1, screen_h - 1 } })
		EXPECT_TRUE(gltest::near(fb.pixel(x, y), background, 2)) << x << "," << y;
	EXPECT_FALSE(gltest::near(fb.pixel(screen_w / 2, screen_h / 2), background, 2));

	map::release(d);
	ogl::delete_msaa_buffers(s);
}

} // namespace

} // namespace generated_map_gl_test
