// A damaged install on a real context: a copy of the fixture world whose colour maps are empty
// files. Each is reported once by name, and the provinces show the map mode's colours as they do
// over the intact files (far off and up close).
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/interface/interface_records.hpp"
#include "core/make_state.hpp"
#include "core/map_state.hpp"
#include "core/state.hpp"
#include "engine/startup.hpp"
#include "gamerules/provinces/province_support.hpp"
#include "mapview/map_gl.hpp"
#include "mapview/projections.hpp"
#include "mapview/province_colors.hpp"
#include "mapview/render_pass.hpp"
#include "queries/province_kinds.hpp"
#include "tests/support/gl_harness.hpp"
#include "tests/support/temp_dir.hpp"

namespace map_textures_gl_test {

namespace {

constexpr int screen_w = 256;
constexpr int screen_h = 128;

// Map-mode colours by province id value.
constexpr std::array<gltest::rgba, 5> test_colours = { { { 200, 40, 40, 255 }, { 40, 200, 40, 255 },
	{ 40, 40, 200, 255 }, { 200, 200, 40, 255 }, { 200, 40, 200, 255 } } };

gltest::rgba colour_of(dcon::province_id p) {
	return test_colours[size_t(p.value) % test_colours.size()];
}

using test_support::in_folder;

class damaged_world : public ::testing::Test {
protected:
	static void SetUpTestSuite() {
		in_folder here(test_support::data_path("mini_world"));
		world = sys::make_state().release();
		EXPECT_TRUE(world->file_roots.roots_from_text(engine::build_mod_path({})));
		EXPECT_TRUE(world->file_roots.set_assets_folder(ENGINE_TEST_ASSETS_DIR));
		parsers::error_handler err;
		engine::build_one_bookmark(*world, parsers::bookmark_definition{ { 1836, 1, 1 }, "BM_FIRST_THAW" }, err);
		EXPECT_FALSE(err.fatal) << err.errors();
	}
	static void TearDownTestSuite() {
		delete world;
		world = nullptr;
	}
	void SetUp() override {
		GL_TEST_REQUIRE_CONTEXT();
		ASSERT_NE(world, nullptr);
		auto& s = *world;
		s.window_size.x_size = screen_w;
		s.window_size.y_size = screen_h;
		s.user_settings.antialias_level = 0;
		s.user_settings.gamma = 1.0f;
		s.user_settings.map_projection = map::projection::flat;
		s.map_view.active_map_mode = map::mode::political;
		s.map_view.selected_province = dcon::province_id{};
		s.mouse_state.mouse_x = -10000;
		s.mouse_state.mouse_y = -10000;
		fb = std::make_unique<gltest::framebuffer>(screen_w, screen_h);
		// The fixture world with the map folder's texture files as they are, to damage one by one.
		std::filesystem::copy(test_support::data_path("mini_world"), copy.path(),
				std::filesystem::copy_options::recursive);
	}
	void TearDown() override {
		fb.reset();
		if(world)
			map::release(world->map_view.map_data);
	}

	// Loads the map's GL objects from the game folder (what load_map reports is kept), the test
	// colours in both layers of every province.
	void load_from(std::filesystem::path const& folder) {
		auto& s = *world;
		in_folder here(folder);
		glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
		glPixelStorei(GL_PACK_ALIGNMENT, 1);
		while(glGetError() != GL_NO_ERROR) { }
		testing::internal::CaptureStderr();
		map::load_map(s);
		messages = testing::internal::GetCapturedStderr();
		uint32_t const w = map::province_colors::layer_width(s.container.province_size());
		std::vector<uint32_t> colours(2 * size_t(w), 0xFF3C3C3Cu);
		for(auto p : s.container.province_range()) {
			auto const c = colour_of(p);
			uint32_t const packed = uint32_t(c.r) | (uint32_t(c.g) << 8) | (uint32_t(c.b) << 16) | (uint32_t(c.a) << 24);
			colours[p.value] = packed;
			colours[w + p.value] = packed;
		}
		map::upload_province_texture(s.map_view.map_data.province_color_texture, colours.data(), colours.size(), 2);
	}

	// Draws with the camera on the province's mid point; its screen pixel there.
	bool draw_over(dcon::province_id p, float zoom, int& x, int& y) {
		auto& s = *world;
		auto const& d = s.world_map;
		glm::vec2 const mid = s.container.province.mid_point[p];
		glm::vec2 const at((mid.x + 0.5f) / float(d.size_x), 1.0f - (mid.y + 0.5f) / float(d.size_y));
		s.map_view.camera_position = at;
		s.map_view.globe_rotation = map::globe_rotation_for(at);
		s.map_view.zoom = zoom;
		fb->bind();
		glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
		glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
		map::render(s);
		glm::vec2 out;
		if(!map::map_to_screen(s, at, { float(screen_w), float(screen_h) }, out))
			return false;
		x = int(out.x);
		y = int(out.y);
		return x >= 2 && x < screen_w - 2 && y >= 2 && y < screen_h - 2;
	}

	// The land provinces whose mid-point pixel is their own.
	std::vector<dcon::province_id> probes() const {
		std::vector<dcon::province_id> out;
		auto const& s = *world;
		auto const& d = s.world_map;
		for(auto p : s.container.province_range()) {
			if(provinces::is_sea(s, p))
				continue;
			glm::vec2 const mid = s.container.province.mid_point[p];
			size_t const index = size_t(mid.y) * d.size_x + size_t(mid.x);
			if(index < d.province_id_map.size() && d.province_id_map[index] == p.value)
				out.push_back(p);
		}
		return out;
	}

	size_t count_of(std::string const& line) const {
		size_t n = 0;
		for(size_t at = messages.find(line); at != std::string::npos; at = messages.find(line, at + 1))
			++n;
		return n;
	}

	static inline sys::state* world = nullptr;
	test_support::temp_dir copy;
	std::string messages;
	std::unique_ptr<gltest::framebuffer> fb;
};

TEST_F(damaged_world, an_empty_colour_map_is_reported_once_and_the_provinces_keep_their_colours) {
	auto const probed = probes();
	ASSERT_GE(probed.size(), 4u);
	// Up close the land mixes the terrain colour map with the mode's colour; from afar the political
	// colour map shades the mode's colour alone.
	struct row {
		char const* file;
		float zoom;
	};
	for(auto const& r : { row{ "colormap.dds", 6.0f }, row{ "colormap_political.dds", 1.0f } }) {
		SCOPED_TRACE(r.file);
		// What each province shows over the intact files.
		load_from(copy.path());
		EXPECT_EQ(messages.find("could not be read"), std::string::npos) << messages;
		std::vector<gltest::rgba> intact;
		for(auto p : probed) {
			int x = 0, y = 0;
			ASSERT_TRUE(draw_over(p, r.zoom, x, y)) << p.value;
			intact.push_back(fb->pixel(x, y));
			// From afar that is the mode's colour itself.
			if(r.zoom < 5.0f) {
				EXPECT_TRUE(gltest::probe_rect(*fb, x - 2, y - 2, 5, 5, colour_of(p))) << "province " << p.value;
			}
		}
		map::release(world->map_view.map_data);

		copy.write(std::string("map/terrain/") + r.file, "");
		load_from(copy.path());
		EXPECT_EQ(count_of(std::string("Texture map/terrain/") + r.file + " could not be read (empty)"), 1u) << messages;
		EXPECT_EQ(count_of("could not be read"), 1u) << messages;
		ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
		for(size_t i = 0; i < probed.size(); ++i) {
			int x = 0, y = 0;
			ASSERT_TRUE(draw_over(probed[i], r.zoom, x, y));
			EXPECT_TRUE(gltest::probe_rect(*fb, x - 2, y - 2, 5, 5, intact[i])) << "province " << probed[i].value;
		}
		ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
		if(char const* png_dir = std::getenv("BRAMO_TEST_PNG_DIR")) {
			EXPECT_TRUE(fb->write_png(std::string(png_dir) + "/damaged_" + r.file + ".png"));
		}
		map::release(world->map_view.map_data);
		// The next row damages its own file over intact ones.
		std::filesystem::copy_file(test_support::data_path("mini_world") / "map/terrain" / r.file,
				copy.path() / "map/terrain" / r.file, std::filesystem::copy_options::overwrite_existing);
	}
}

} // namespace

} // namespace map_textures_gl_test
