// The map drawn on a real context from the fixture world: each land province shows its colour at its
// mid point, a selection brightens its province, borders show at close zoom, the globe leaves the
// corners to the background, and the pass leaves the GL state it promises.
#include "mapview/render_pass.hpp"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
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
#include "graphics/renderer.hpp"
#include "map/rivers.hpp"
#include "mapview/fog_of_war.hpp"
#include "mapview/map_gl.hpp"
#include "mapview/map_uploads.hpp"
#include "mapview/map_view.hpp"
#include "mapview/projections.hpp"
#include "mapview/province_colors.hpp"
#include "mapview/railroads.hpp"
#include "mapview/unit_arrows.hpp"
#include "gamerules/provinces/province_support.hpp"
#include "queries/province_kinds.hpp"
#include "tests/support/gl_harness.hpp"
#include "tests/support/temp_dir.hpp"

namespace render_pass_gl_test {

namespace {

constexpr int screen_w = 256;
constexpr int screen_h = 128;
constexpr gltest::rgba background{ 10, 20, 30, 255 };

// Distinct test colours by province id value (none above 220, so a highlight still shows).
constexpr std::array<gltest::rgba, 9> test_colours = { { { 0, 0, 0, 255 }, { 200, 40, 40, 255 },
	{ 40, 200, 40, 255 }, { 40, 40, 200, 255 }, { 200, 200, 40, 255 }, { 200, 40, 200, 255 },
	{ 40, 200, 200, 255 }, { 120, 80, 200, 255 }, { 220, 140, 60, 255 } } };

uint32_t packed(gltest::rgba c) {
	return uint32_t(c.r) | (uint32_t(c.g) << 8) | (uint32_t(c.b) << 16) | (uint32_t(c.a) << 24);
}

class render_pass_gl : public ::testing::Test {
protected:
	static void SetUpTestSuite() {
		auto const cwd = std::filesystem::current_path();
		std::filesystem::current_path(test_support::data_path("mini_world"));
		world = sys::make_state().release();
		EXPECT_TRUE(world->file_roots.roots_from_text(engine::build_mod_path({})));
		EXPECT_TRUE(world->file_roots.set_assets_folder(ENGINE_TEST_ASSETS_DIR));
		parsers::error_handler err;
		engine::build_one_bookmark(*world, parsers::bookmark_definition{ { 1836, 1, 1 }, "BM_FIRST_THAW" }, err);
		std::filesystem::current_path(cwd);
		EXPECT_FALSE(err.fatal) << err.errors();
	}
	static void TearDownTestSuite() {
		delete world;
		world = nullptr;
	}
	void SetUp() override {
		GL_TEST_REQUIRE_CONTEXT();
		ASSERT_NE(world, nullptr);
		cwd = std::filesystem::current_path();
		std::filesystem::current_path(test_support::data_path("mini_world"));
		auto& s = *world;
		s.window_size.x_size = screen_w;
		s.window_size.y_size = screen_h;
		s.user_settings.antialias_level = 0;
		s.user_settings.gamma = 1.0f;
		s.user_settings.map_projection = map::projection::flat;
		s.map_view.zoom = 1.0f;
		s.map_view.camera_position = { 0.5f, 0.5f };
		s.map_view.globe_rotation = map::globe_rotation_for(s.map_view.camera_position);
		s.map_view.selected_province = dcon::province_id{};
		s.map_view.active_map_mode = map::mode::political;
		// The in-game scene's highlight: the selected or hovered province's own borders.
		s.current_scene.selection_borders = ui::selection_border::province;
		// The mouse far off the map: no hover highlight.
		s.mouse_state.mouse_x = -10000;
		s.mouse_state.mouse_y = -10000;
		while(glGetError() != GL_NO_ERROR) { }
		testing::internal::CaptureStderr();
		map::load_map(s);
		load_messages = testing::internal::GetCapturedStderr();
		ASSERT_TRUE(s.map_view.map_data.loaded) << load_messages;
		ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << load_messages;
		upload_test_colours();
		fb = std::make_unique<gltest::framebuffer>(screen_w, screen_h);
	}
	void TearDown() override {
		fb.reset();
		if(world) {
			map::release(world->map_view.map_data);
			ogl::delete_msaa_buffers(*world);
		}
		std::filesystem::current_path(cwd);
	}

	// The political mode stand-in: each province's test colour in both layers.
	void upload_test_colours() {
		auto& s = *world;
		uint32_t const w = map::province_colors::layer_width(s.container.province_size());
		std::vector<uint32_t> colours(2 * size_t(w), packed({ 60, 60, 60, 255 }));
		for(auto p : s.container.province_range()) {
			auto const c = packed(test_colours[size_t(p.value) % test_colours.size()]);
			colours[p.value] = c;
			colours[w + p.value] = c;
		}
		map::upload_province_texture(s.map_view.map_data.province_color_texture, colours.data(), colours.size(), 2);
	}

	// Four samples for the map's multisampled target of the given size; false where the driver gives none.
	bool four_samples(int32_t width = screen_w, int32_t height = screen_h) {
		world->user_settings.antialias_level = 4;
		ogl::create_msaa_buffers(*world, width, height);
		return world->gl_data.msaa_enabled;
	}

	void draw() {
		fb->bind();
		glClearColor(background.r / 255.0f, background.g / 255.0f, background.b / 255.0f, 1.0f);
		glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
		map::render(*world);
	}

	// The screen pixel at the centre of a province's mid-point pixel (rows counted from the bottom),
	// or false when it is not on the screen.
	bool screen_of_mid_point(dcon::province_id p, int& x, int& y) const {
		auto const& s = *world;
		auto const& d = s.world_map;
		glm::vec2 const mid = s.container.province.mid_point[p];
		glm::vec2 const at((mid.x + 0.5f) / float(d.size_x), 1.0f - (mid.y + 0.5f) / float(d.size_y));
		glm::vec2 out;
		if(!map::map_to_screen(s, at, { float(screen_w), float(screen_h) }, out))
			return false;
		x = int(out.x);
		y = int(out.y);
		return x >= 0 && x < screen_w && y >= 0 && y < screen_h;
	}

	static inline sys::state* world = nullptr;
	std::filesystem::path cwd;
	std::string load_messages;
	std::unique_ptr<gltest::framebuffer> fb;
};

// The land provinces whose mid-point pixel belongs to them (a bent province's may not).
std::vector<dcon::province_id> probe_provinces(sys::state const& s) {
	std::vector<dcon::province_id> out;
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

TEST_F(render_pass_gl, the_flat_map_shows_each_land_province_in_its_colour_and_a_selection_brightens_it) {
	auto& s = *world;
	auto const probes = probe_provinces(s);
	ASSERT_GE(probes.size(), 4u);
	draw();
	ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
	std::vector<gltest::rgba> before;
	for(auto p : probes) {
		int x = 0, y = 0;
		ASSERT_TRUE(screen_of_mid_point(p, x, y)) << "province " << p.value;
		auto const got = fb->pixel(x, y);
		EXPECT_TRUE(gltest::near(got, test_colours[p.value % test_colours.size()])) << "province " << p.value;
		before.push_back(got);
	}
	EXPECT_TRUE(fb->write_png((std::filesystem::temp_directory_path() / "map_flat_zoom1.png").string()));

	// Off the centre and closer, the provinces still on the screen keep their colours there.
	s.map_view.camera_position = { 0.3f, 0.7f };
	s.map_view.zoom = 1.7f;
	draw();
	ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
	int shown = 0;
	for(auto p : probes) {
		int x = 0, y = 0;
		if(!screen_of_mid_point(p, x, y))
			continue;
		++shown;
		EXPECT_TRUE(gltest::near(fb->pixel(x, y), test_colours[p.value % test_colours.size()])) << "moved, province " << p.value;
	}
	EXPECT_GE(shown, 2);
	s.map_view.camera_position = { 0.5f, 0.5f };
	s.map_view.zoom = 1.0f;

	// Selecting province 3 adds the highlight to it and to nothing else.
	dcon::province_id const three{ uint16_t(3) };
	ASSERT_FALSE(provinces::is_sea(s, three));
	s.map_view.selected_province = three;
	auto& d = s.map_view.map_data;
	map::update_province_highlight(d, s, three);
	map::upload_province_texture(d.province_highlight_texture, d.province_highlight_colors.data(),
			d.province_highlight_colors.size(), 1);
	draw();
	ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
	for(size_t i = 0; i < probes.size(); ++i) {
		int x = 0, y = 0;
		ASSERT_TRUE(screen_of_mid_point(probes[i], x, y));
		auto const got = fb->pixel(x, y);
		if(probes[i] == three) {
			gltest::rgba const brighter{ uint8_t(before[i].r + 43), uint8_t(before[i].g + 43), uint8_t(before[i].b + 43), 255 };
			EXPECT_TRUE(gltest::near(got, brighter)) << "the selected province";
		} else {
			EXPECT_TRUE(gltest::near(got, before[i], 2)) << "province " << probes[i].value;
		}
	}
	EXPECT_TRUE(fb->write_png((std::filesystem::temp_directory_path() / "map_flat_selected.png").string()));

	// The pass leaves blending, culling and the restart index off and no vertex array bound.
	EXPECT_FALSE(glIsEnabled(GL_BLEND));
	EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
	EXPECT_FALSE(glIsEnabled(GL_PRIMITIVE_RESTART));
	GLint vertex_array = -1;
	glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vertex_array);
	EXPECT_EQ(vertex_array, 0);
}

TEST_F(render_pass_gl, at_close_zoom_a_national_border_differs_from_the_provinces_beside_it) {
	auto& s = *world;
	auto& d = s.map_view.map_data;
	auto& wm = s.world_map;
	// The middle vertex of the first national border strip.
	map::border_record const* national = nullptr;
	for(auto const& r : wm.border_records) {
		if(r.count > 2 && s.container.province_adjacency_is_valid(r.adj) &&
				(s.container.province_adjacency.type[r.adj] & 0x1E) == 2) {
			national = &r;
			break;
		}
	}
	ASSERT_NE(national, nullptr);
	auto const& v = wm.border_vertices[size_t(national->first + national->count / 2)];
	glm::vec2 const at(float(v.position[0]) / 65535.0f, 1.0f - float(v.position[1]) / 65535.0f);
	s.map_view.camera_position = at;
	s.map_view.zoom = 75.0f;
	draw();
	ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
	EXPECT_TRUE(fb->write_png((std::filesystem::temp_directory_path() / "map_flat_zoom75.png").string()));
	glm::vec2 on;
	ASSERT_TRUE(map::map_to_screen(s, at, { float(screen_w), float(screen_h) }, on));
	auto const border = fb->pixel(int(on.x), int(on.y));

	// Without the border program the same pixel shows the surface.
	auto& program = d.programs[size_t(map::projection::flat)][size_t(map::program_kind::textured_line_b)];
	uint32_t const kept = program;
	program = 0;
	draw();
	program = kept;
	auto const surface = fb->pixel(int(on.x), int(on.y));
	EXPECT_FALSE(gltest::near(border, surface)) << "border " << int(border.r) << "," << int(border.g) << "," << int(border.b);

	// With the mouse on the border, the hovered province's borders are drawn over it.
	s.mouse_state.mouse_x = int32_t(on.x);
	s.mouse_state.mouse_y = int32_t(on.y);
	draw();
	ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
	auto const hovered = fb->pixel(int(on.x), int(on.y));
	EXPECT_FALSE(gltest::near(hovered, border)) << "hovered " << int(hovered.r) << "," << int(hovered.g) << "," << int(hovered.b);
	EXPECT_TRUE(fb->write_png((std::filesystem::temp_directory_path() / "map_flat_zoom75_hover.png").string()));
}

TEST_F(render_pass_gl, the_globe_leaves_the_corners_to_the_background_and_centres_the_cameras_province) {
	auto& s = *world;
	auto const probes = probe_provinces(s);
	ASSERT_FALSE(probes.empty());
	dcon::province_id const p = probes.front();
	auto const& d = s.world_map;
	glm::vec2 const mid = s.container.province.mid_point[p];
	s.map_view.camera_position = { (mid.x + 0.5f) / float(d.size_x), 1.0f - (mid.y + 0.5f) / float(d.size_y) };
	s.map_view.globe_rotation = map::globe_rotation_for(s.map_view.camera_position);
	for(uint8_t projection : { map::projection::globe, map::projection::globe_perspective }) {
		s.user_settings.map_projection = projection;
		draw();
		ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << "projection " << int(projection);
		EXPECT_TRUE(fb->write_png(
				(std::filesystem::temp_directory_path() / ("map_globe_" + std::to_string(projection) + ".png")).string()));
		for(auto [x, y] : { std::pair{ 0, 0 }, std::pair{ screen_w - 1, 0 }, std::pair{ 0, screen_h - 1 },
					std::pair{ screen_w - 1, screen_h - 1 } })
			EXPECT_TRUE(gltest::near(fb->pixel(x, y), background, 0)) << "corner " << x << "," << y;
		EXPECT_TRUE(gltest::near(fb->pixel(screen_w / 2, screen_h / 2), test_colours[p.value % test_colours.size()]))
				<< "projection " << int(projection) << " province " << p.value;
	}
}

TEST_F(render_pass_gl, an_unloaded_map_draws_nothing_and_multisampling_gives_a_similar_image) {
	auto& s = *world;
	auto& d = s.map_view.map_data;
	draw();
	auto const plain = fb->read();

	d.loaded = false;
	draw();
	d.loaded = true;
	auto const nothing = fb->read();
	for(size_t i = 0; i < nothing.size(); i += 4)
		ASSERT_TRUE(gltest::near({ nothing[i], nothing[i + 1], nothing[i + 2], nothing[i + 3] }, background, 0)) << i / 4;

	// Four samples, resolved and post-processed into the bound target.
	if(!four_samples())
		GTEST_SKIP() << "no multisampled target";
	draw();
	ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
	GLint bound = -1;
	glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
	EXPECT_EQ(GLuint(bound), fb->handle());
	auto const smooth = fb->read();
	double total = 0.0;
	for(size_t i = 0; i < smooth.size(); ++i)
		total += std::abs(int(smooth[i]) - int(plain[i])) / 255.0;
	EXPECT_LT(total / double(smooth.size()), 0.03);
}

// With four samples the surface drawn once a pixel under the multisampled layer of everything else
// gives the picture of the surface drawn sample by sample with it, within 2 a channel: from afar and
// up close (untilted), with the map's edge across the screen, a selection and a hover, blurred and
// not; the globe, whose edge is no row, is drawn sample by sample.
TEST_F(render_pass_gl, the_surface_drawn_once_a_pixel_gives_the_picture_drawn_sample_by_sample) {
	auto& s = *world;
	if(!four_samples())
		GTEST_SKIP() << "no multisampled target";
	auto const probes = probe_provinces(s);
	ASSERT_GE(probes.size(), 2u);
	float const perspective = s.user_settings.map_perspective_factor;
	float const blur = s.user_settings.gaussianblur_level;
	s.user_settings.map_perspective_factor = 0.0f;
	s.map_view.selected_province = probes[0];
	struct view {
		uint8_t projection;
		float zoom;
		glm::vec2 camera;
		float blur;
		bool hover;
		bool once_a_pixel;
		bool edge_on_screen; // a whole row of the picture is black: the map ends on the screen
	};
	std::array<view, 6> const views = { {
		{ map::projection::flat, 2.0f, { 0.5f, 0.85f }, 0.0f, false, true, true },
		{ map::projection::flat, 2.0f, { 0.4f, 0.15f }, 1.0f, true, true, true },
		{ map::projection::flat, 1.5f, { 0.3f, 0.5f }, 0.0f, true, true, false },
		{ map::projection::flat, 6.0f, { 0.5f, 0.5f }, 0.0f, true, true, false },
		{ map::projection::flat, 6.0f, { 0.6f, 0.97f }, 1.0f, false, true, true },
		{ map::projection::globe, 1.0f, { 0.5f, 0.5f }, 0.0f, false, false, true },
	} };
	auto black_row = [](std::vector<uint8_t> const& p) {
		for(int y = 0; y < screen_h; ++y) {
			bool black = true;
			for(int x = 0; x < screen_w && black; ++x)
				for(int c = 0; c < 3; ++c)
					black = black && p[4 * size_t(y * screen_w + x) + size_t(c)] == 0;
			if(black)
				return true;
		}
		return false;
	};
	for(size_t i = 0; i < views.size(); ++i) {
		auto const& v = views[i];
		s.user_settings.map_projection = v.projection;
		s.map_view.zoom = v.zoom;
		s.map_view.camera_position = v.camera;
		s.map_view.globe_rotation = map::globe_rotation_for(v.camera);
		s.user_settings.gaussianblur_level = v.blur;
		s.mouse_state.mouse_x = v.hover ? screen_w / 3 : -10000;
		s.mouse_state.mouse_y = v.hover ? screen_h / 2 : -10000;
		auto drawn = [&](map::surface_path path) {
			map::set_surface_path(path);
			map::forget_kept_frame();
			draw();
			return fb->read();
		};
		auto const reference = drawn(map::surface_path::every_sample);
		EXPECT_FALSE(map::surface_drawn_once_a_pixel()) << i;
		auto const got = drawn(map::surface_path::once_a_pixel);
		EXPECT_EQ(map::surface_drawn_once_a_pixel(), v.once_a_pixel) << i;
		ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << i;
		EXPECT_EQ(black_row(reference), v.edge_on_screen) << i;
		ASSERT_EQ(got.size(), reference.size());
		// Within 2 a channel, but for a few pixels on an edge of the reference's picture: a
		// province's diagonal through the pixels' centres is a tie that the two targets'
		// interpolation may break either way. Fewer than half a row, so a lost edge row still fails.
		auto differ = [](std::vector<uint8_t> const& a, size_t i, std::vector<uint8_t> const& b, size_t j) {
			int d = 0;
			for(size_t c = 0; c < 3; ++c)
				d = std::max(d, std::abs(int(a[i + c]) - int(b[j + c])));
			return d;
		};
		int worst = 0;
		size_t worst_at = 0;
		size_t on_edges = 0;
		for(int y = 0; y < screen_h; ++y) {
			for(int x = 0; x < screen_w; ++x) {
				size_t const at = 4 * size_t(y * screen_w + x);
				int const d = differ(got, at, reference, at);
				if(d <= 2)
					continue;
				bool edge = false;
				for(int dy = -1; dy <= 1; ++dy)
					for(int dx = -1; dx <= 1; ++dx)
						if(x + dx >= 0 && x + dx < screen_w && y + dy >= 0 && y + dy < screen_h)
							edge = edge || differ(reference, at, reference, 4 * size_t((y + dy) * screen_w + x + dx)) > 2;
				if(edge) {
					++on_edges;
				} else if(d > worst) {
					worst = d;
					worst_at = at;
				}
			}
		}
		EXPECT_LE(worst, 2) << "view " << i << ": pixel " << (worst_at / 4) % screen_w << ", " << (worst_at / 4) / screen_w;
		EXPECT_LT(on_edges, size_t(screen_w / 2)) << "view " << i;
	}
	map::set_surface_path(map::surface_path::once_a_pixel);
	s.user_settings.map_perspective_factor = perspective;
	s.user_settings.gaussianblur_level = blur;
	s.user_settings.map_projection = map::projection::flat;
	s.mouse_state.mouse_x = -10000;
	s.mouse_state.mouse_y = -10000;
	ogl::delete_msaa_buffers(s);
	s.user_settings.antialias_level = 0;
}

// Clicks on a standing map with four samples: once two frames drawn in a row had the same rivers and
// border classes, the next click's layer starts from them, and its picture equals a fresh drawing
// (the map's edge on the screen, so the surface's edge rows go under the kept layer too); with the
// rivers switched off or the camera moved, they are drawn anew.
TEST_F(render_pass_gl, a_click_on_a_standing_map_starts_from_the_kept_layer_and_draws_the_fresh_picture) {
	auto& s = *world;
	auto& d = s.map_view.map_data;
	if(!four_samples())
		GTEST_SKIP() << "no multisampled target";
	auto const probes = probe_provinces(s);
	ASSERT_GE(probes.size(), 2u);
	s.map_view.zoom = 2.0f;
	s.map_view.camera_position = { 0.5f, 0.5f };
	auto click = [&](dcon::province_id p) {
		s.map_view.selected_province = p;
		map::update_province_highlight(d, s, p);
		map::upload_province_highlight(d);
		draw();
		return fb->read();
	};
	auto fresh = [&] {
		map::forget_kept_frame();
		draw();
		return fb->read();
	};
	auto const first = click(probes[0]);
	EXPECT_FALSE(map::layer_drawn_from_kept());
	EXPECT_TRUE(map::surface_drawn_once_a_pixel());
	click(probes[1]);
	EXPECT_FALSE(map::layer_drawn_from_kept());
	auto const again = click(probes[0]);
	EXPECT_TRUE(map::layer_drawn_from_kept());
	EXPECT_EQ(again, first);
	EXPECT_EQ(again, fresh());
	ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));

	// The other province selected from the kept layer, as drawn without it (the fresh drawing
	// forgot it).
	auto const other = click(probes[1]);
	EXPECT_FALSE(map::layer_drawn_from_kept());
	EXPECT_NE(other, first);
	click(probes[0]);
	EXPECT_TRUE(map::layer_drawn_from_kept());
	EXPECT_EQ(click(probes[1]), other);
	EXPECT_TRUE(map::layer_drawn_from_kept());

	// Another gamma (which the borders' colours go through), then the camera moved: drawn anew, as
	// fresh drawings.
	click(probes[0]);
	click(probes[1]);
	s.user_settings.gamma = 1.5f;
	auto const brighter = click(probes[0]);
	EXPECT_FALSE(map::layer_drawn_from_kept());
	EXPECT_EQ(brighter, fresh());
	s.user_settings.gamma = 1.0f;
	click(probes[1]);
	click(probes[0]);
	s.map_view.camera_position = { 0.45f, 0.5f };
	auto const moved = click(probes[1]);
	EXPECT_FALSE(map::layer_drawn_from_kept());
	EXPECT_EQ(moved, fresh());

	s.map_view.selected_province = dcon::province_id{};
	map::update_province_highlight(d, s, dcon::province_id{});
	map::upload_province_highlight(d);
	ogl::delete_msaa_buffers(s);
	s.user_settings.antialias_level = 0;
}

// Standing still, the submission copies the picture it kept; that copy equals a fresh drawing, with
// and without multisampling, and anything the picture depends on draws it anew.
TEST_F(render_pass_gl, a_kept_picture_equals_a_fresh_one_and_changes_with_the_camera_colours_and_hover) {
	auto& s = *world;
	auto& d = s.map_view.map_data;
	auto const probes = probe_provinces(s);
	ASSERT_GE(probes.size(), 2u);
	auto fresh = [&] {
		map::forget_kept_frame();
		draw();
		return fb->read();
	};
	for(uint8_t samples : { uint8_t(0), uint8_t(4) }) {
		s.user_settings.antialias_level = samples;
		if(samples > 0) {
			ogl::create_msaa_buffers(s, screen_w, screen_h);
			if(!s.gl_data.msaa_enabled)
				continue;
		}
		auto const first = fresh();
		draw();
		ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
		EXPECT_EQ(fb->read(), first) << samples << " samples";

		// The camera moves: the picture changes, and equals a fresh drawing of the new view.
		s.map_view.camera_position = { 0.3f, 0.6f };
		draw();
		auto const moved = fb->read();
		EXPECT_NE(moved, first) << samples << " samples";
		EXPECT_EQ(moved, fresh()) << samples << " samples";
		s.map_view.camera_position = { 0.5f, 0.5f };
		draw();
		EXPECT_EQ(fb->read(), first) << samples << " samples";
	}
	ogl::delete_msaa_buffers(s);
	s.user_settings.antialias_level = 0;

	// A province's new colour shows on the next frame.
	draw();
	dcon::province_id const p = probes[0];
	int x = 0, y = 0;
	ASSERT_TRUE(screen_of_mid_point(p, x, y));
	uint32_t const w = map::province_colors::layer_width(s.container.province_size());
	std::vector<uint32_t> colours(2 * size_t(w), packed({ 60, 60, 60, 255 }));
	gltest::rgba const white{ 250, 250, 250, 255 };
	colours[p.value] = packed(white);
	colours[w + p.value] = packed(white);
	map::upload_province_texture(d.province_color_texture, colours.data(), colours.size(), 2);
	draw();
	EXPECT_TRUE(gltest::near(fb->pixel(x, y), white));
	upload_test_colours();
	draw();
	auto const coloured = fb->read();
	EXPECT_TRUE(gltest::near(fb->pixel(x, y), test_colours[p.value % test_colours.size()]));

	// The mouse over a province: its hover borders show, and leave when it goes.
	int hx = 0, hy = 0;
	ASSERT_TRUE(screen_of_mid_point(probes[1], hx, hy));
	s.mouse_state.mouse_x = hx;
	s.mouse_state.mouse_y = hy;
	draw();
	auto const hovered = fb->read();
	EXPECT_NE(hovered, coloured);
	EXPECT_EQ(hovered, fresh());
	s.mouse_state.mouse_x = -10000;
	s.mouse_state.mouse_y = -10000;
	draw();
	EXPECT_EQ(fb->read(), coloured);
}

// The frame's updates that change nothing the far map shows leave the kept picture: colours sent
// again unchanged (a day that changed none) and the arrows and markers (drawn only up close).
TEST_F(render_pass_gl, unchanged_colours_and_close_up_meshes_leave_the_kept_picture) {
	auto& s = *world;
	auto& d = s.map_view.map_data;
	draw();
	auto const first = fb->read();
	uint64_t const before = map::map_data_generation();
	upload_test_colours();
	map::upload_unit_arrows(d);
	EXPECT_EQ(map::map_data_generation(), before);
	draw();
	EXPECT_EQ(fb->read(), first);

	// One colour differs: sent, and drawn.
	uint32_t const w = map::province_colors::layer_width(s.container.province_size());
	std::vector<uint32_t> colours(2 * size_t(w), packed({ 60, 60, 60, 255 }));
	for(auto p : s.container.province_range()) {
		auto const c = packed(test_colours[size_t(p.value) % test_colours.size()]);
		colours[p.value] = c;
		colours[w + p.value] = c;
	}
	auto const probe = probe_provinces(s).at(0);
	colours[probe.value] = packed({ 250, 250, 250, 255 });
	colours[w + probe.value] = packed({ 250, 250, 250, 255 });
	map::upload_province_texture(d.province_color_texture, colours.data(), colours.size(), 2);
	EXPECT_NE(map::map_data_generation(), before);
	draw();
	int x = 0, y = 0;
	ASSERT_TRUE(screen_of_mid_point(probe, x, y));
	EXPECT_TRUE(gltest::near(fb->pixel(x, y), { 250, 250, 250, 255 }));
	upload_test_colours();
}

// The post pass's blur of radius 1 equals a plain 5 x 5 Gaussian (edges clamped) of the unblurred
// picture, worked out here on the processor.
TEST_F(render_pass_gl, the_blur_is_the_gaussian_of_the_unblurred_picture) {
	auto& s = *world;
	if(!four_samples())
		GTEST_SKIP() << "no multisampled target";
	s.user_settings.gaussianblur_level = 0.0f;
	draw();
	auto const sharp = fb->read();
	s.user_settings.gaussianblur_level = 1.0f;
	draw();
	ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
	auto const blurred = fb->read();
	ASSERT_EQ(sharp.size(), size_t(4 * screen_w * screen_h));
	ASSERT_EQ(blurred.size(), sharp.size());
	int worst = 0;
	for(int y = 0; y < screen_h; ++y) {
		for(int x = 0; x < screen_w; ++x) {
			for(int channel = 0; channel < 3; ++channel) {
				double sum = 0.0;
				double weights = 0.0;
				for(int dy = -2; dy <= 2; ++dy) {
					for(int dx = -2; dx <= 2; ++dx) {
						int const sx = std::clamp(x + dx, 0, screen_w - 1);
						int const sy = std::clamp(y + dy, 0, screen_h - 1);
						double const w = std::exp(-double(dx * dx + dy * dy) / 2.0);
						sum += w * sharp[4 * size_t(sy * screen_w + sx) + size_t(channel)];
						weights += w;
					}
				}
				int const want = int(std::lround(sum / weights));
				int const got = blurred[4 * size_t(y * screen_w + x) + size_t(channel)];
				worst = std::max(worst, std::abs(got - want));
			}
		}
	}
	EXPECT_LE(worst, 1);
	ogl::delete_msaa_buffers(s);
	s.user_settings.antialias_level = 0;
}

TEST_F(render_pass_gl, the_selection_box_is_a_two_pixel_white_outline_and_labels_draw_inside_their_quads) {
	auto& s = *world;
	auto& d = s.map_view.map_data;
	auto& wm = s.world_map;
	s.user_settings.black_map_font = 0;
	draw();
	auto const plain = fb->read();
	auto plain_at = [&](int x, int y) {
		size_t const i = (size_t(y) * screen_w + size_t(x)) * 4;
		return gltest::rgba{ plain[i], plain[i + 1], plain[i + 2], plain[i + 3] };
	};

	// The box from a quarter to three quarters of the window: its edges at x 64 and 192, y 32 and 96.
	map::set_drag_box(d, true, { 0.75f, 0.25f }, { 0.25f, 0.75f }, { 1.0f / screen_w, 1.0f / screen_h });
	draw();
	ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
	gltest::rgba const white{ 255, 255, 255, 255 };
	for(auto [x, y] : { std::pair{ 63, 64 }, std::pair{ 64, 64 }, std::pair{ 191, 64 }, std::pair{ 192, 64 },
				std::pair{ 128, 31 }, std::pair{ 128, 32 }, std::pair{ 128, 95 }, std::pair{ 128, 96 } })
		EXPECT_TRUE(gltest::near(fb->pixel(x, y), white, 0)) << "edge " << x << "," << y;
	for(auto [x, y] : { std::pair{ 62, 64 }, std::pair{ 65, 64 }, std::pair{ 128, 30 }, std::pair{ 128, 33 },
				std::pair{ 128, 64 } })
		EXPECT_TRUE(gltest::near(fb->pixel(x, y), plain_at(x, y), 0)) << "off the edge " << x << "," << y;
	map::set_drag_box(d, false, {}, {}, {});

	// Three glyph quads of one map pixel each: two with a texture that is inside everywhere, then one
	// with a texture that is outside everywhere; each run of one texture is one draw.
	auto texture_of = [](uint8_t value) {
		GLuint t = 0;
		glGenTextures(1, &t);
		glBindTexture(GL_TEXTURE_2D, t);
		std::vector<uint8_t> const texels(64 * 64, value);
		glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 64, 64, 0, GL_RED, GL_UNSIGNED_BYTE, texels.data());
		glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
		glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
		return t;
	};
	GLuint const inside = texture_of(255);
	GLuint const outside = texture_of(0);
	auto const probes = probe_provinces(s);
	ASSERT_GE(probes.size(), 3u);
	d.map_label_vertices.clear();
	d.map_label_textures.clear();
	for(size_t q = 0; q < 3; ++q) {
		glm::vec2 const mid = s.container.province.mid_point[probes[q]];
		glm::vec2 const anchor((mid.x + 0.5f) / float(wm.size_x), (mid.y + 0.5f) / float(wm.size_y));
		for(auto [cx, cy] : { std::pair{ -1.0f, 1.0f }, std::pair{ -1.0f, -1.0f }, std::pair{ 1.0f, -1.0f },
					std::pair{ 1.0f, -1.0f }, std::pair{ 1.0f, 1.0f }, std::pair{ -1.0f, 1.0f } })
			d.map_label_vertices.push_back(
					{ anchor, { cx, cy }, { 1.0f, 0.0f }, { (cx + 1.0f) / 16.0f, (1.0f - cy) / 16.0f }, 0.5f / float(wm.size_x) });
		d.map_label_textures.push_back(q < 2 ? inside : outside);
	}
	glBindBuffer(GL_ARRAY_BUFFER, d.vertex_buffers[size_t(map::mesh_slot::map_labels)]);
	glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(d.map_label_vertices.size() * sizeof(map::text_line_vertex)),
			d.map_label_vertices.data(), GL_STATIC_DRAW);
	glBindBuffer(GL_ARRAY_BUFFER, 0);
	draw();
	ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
	EXPECT_TRUE(fb->write_png((std::filesystem::temp_directory_path() / "map_flat_labels.png").string()));
	EXPECT_EQ(d.map_label_firsts, (std::vector<int32_t>{ 0, 6, 12 }));
	EXPECT_EQ(d.map_label_counts, (std::vector<int32_t>{ 6, 6, 6 }));
	for(size_t q = 0; q < 3; ++q) {
		int x = 0, y = 0;
		ASSERT_TRUE(screen_of_mid_point(probes[q], x, y));
		auto const under = plain_at(x, y);
		// White at 0.8 over the surface where the glyph is (alpha blends the same way: 0.8 x 0.8 + 0.2),
		// the surface where it is not.
		auto blend = [](uint8_t c) { return uint8_t(std::lround(0.8 * 255.0 + 0.2 * c)); };
		gltest::rgba const want =
				q < 2 ? gltest::rgba{ blend(under.r), blend(under.g), blend(under.b), uint8_t(std::lround(0.84 * 255.0)) } : under;
		EXPECT_TRUE(gltest::near(fb->pixel(x, y), want)) << "quad " << q;
		// One map pixel (about 18 screen pixels) to the side, outside the quad, nothing changed.
		EXPECT_TRUE(gltest::near(fb->pixel(x + 14, y), plain_at(x + 14, y), 0)) << "beside quad " << q;
	}
	d.map_label_vertices.clear();
	d.map_label_textures.clear();
	GLuint const t[] = { inside, outside };
	glDeleteTextures(2, t);
	s.user_settings.black_map_font = 1;
}

TEST_F(render_pass_gl, fog_darkens_an_unseen_province_up_close_and_not_from_afar) {
	auto& s = *world;
	auto& d = s.map_view.map_data;
	auto& wm = s.world_map;
	auto const probes = probe_provinces(s);
	ASSERT_FALSE(probes.empty());
	dcon::province_id const p = probes.front();
	glm::vec2 const mid = s.container.province.mid_point[p];
	s.map_view.camera_position = { (mid.x + 0.5f) / float(wm.size_x), 1.0f - (mid.y + 0.5f) / float(wm.size_y) };
	auto centre_with_fog = [&](bool unseen, float zoom) {
		d.province_fow_colors.assign(size_t(s.container.province_size()) + 1, 0xFFFFFFFFu);
		if(unseen)
			d.province_fow_colors[p.value] = 0x7B7B7B7Bu;
		map::upload_province_texture(d.province_fow_texture, d.province_fow_colors.data(), d.province_fow_colors.size(), 1);
		s.map_view.zoom = zoom;
		draw();
		EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
		return fb->pixel(screen_w / 2, screen_h / 2);
	};
	auto const seen_close = centre_with_fog(false, 6.0f);
	auto const unseen_close = centre_with_fog(true, 6.0f);
	EXPECT_TRUE(fb->write_png((std::filesystem::temp_directory_path() / "map_flat_zoom6_fog.png").string()));
	double const seen = double(seen_close.r) + seen_close.g + seen_close.b;
	double const unseen = double(unseen_close.r) + unseen_close.g + unseen_close.b;
	ASSERT_GT(seen, 120.0) << "too dark to measure";
	EXPECT_NEAR(unseen / seen, 0x7B / 255.0, 0.02);
	auto const seen_far = centre_with_fog(false, 1.0f);
	auto const unseen_far = centre_with_fog(true, 1.0f);
	EXPECT_TRUE(gltest::near(unseen_far, seen_far, 0));
}

// The fixture's first bookmark as Corvania's player: Arnholt lies beyond what Corvania and its ally
// Dulmere see, Corvain is Corvania's own.
TEST_F(render_pass_gl, as_corvania_up_close_the_fog_darkens_arnholt_and_leaves_corvain) {
	auto& s = *world;
	auto& d = s.map_view.map_data;
	auto& wm = s.world_map;
	auto const& c = s.container;
	auto nation = [&](std::string_view tag) {
		for(auto n : c.nation_range()) {
			auto const id = c.identity_holder_of_nation(n);
			uint32_t const code = c.national_identity.identifying_int[id];
			if(id && std::string{ char(code >> 16), char(code >> 8), char(code) } == tag)
				return n;
		}
		return dcon::nation_id{};
	};
	auto province = [&](std::string_view name) {
		for(auto p : c.province_range())
			if(s.to_string_view(c.province.name[p]) == name)
				return p;
		return dcon::province_id{};
	};
	auto const corvania = nation("COR");
	auto const arnholt = province("PROV1");
	auto const corvain = province("PROV6");
	ASSERT_TRUE(corvania && arnholt && corvain);
	auto const player_before = s.local_player_nation;
	auto const fog_before = s.user_settings.fow_enabled;
	auto const no_fog_before = s.current_scene.no_fog_of_war;
	auto const fog_colours_before = d.province_fow_colors;
	auto const visible_before = d.visible_provinces;
	s.local_player_nation = corvania;
	s.user_settings.fow_enabled = 1;
	s.map_view.zoom = 6.0f;
	// The centre pixel with the camera on a province's mid point, the fog as the scene has it.
	auto centre_of = [&](dcon::province_id p, bool fog) {
		s.current_scene.no_fog_of_war = fog ? 0 : 1;
		map::update_fog_of_war(d, s);
		map::upload_province_texture(d.province_fow_texture, d.province_fow_colors.data(), d.province_fow_colors.size(), 1);
		glm::vec2 const mid = c.province.mid_point[p];
		s.map_view.camera_position = { (mid.x + 0.5f) / float(wm.size_x), 1.0f - (mid.y + 0.5f) / float(wm.size_y) };
		draw();
		EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
		auto const px = fb->pixel(screen_w / 2, screen_h / 2);
		return double(px.r) + px.g + px.b;
	};
	double const arnholt_fog = centre_of(arnholt, true);
	EXPECT_TRUE(fb->write_png((std::filesystem::temp_directory_path() / "map_corvania_fog_arnholt.png").string()));
	double const arnholt_clear = centre_of(arnholt, false);
	double const corvain_fog = centre_of(corvain, true);
	double const corvain_clear = centre_of(corvain, false);
	s.local_player_nation = player_before;
	s.user_settings.fow_enabled = fog_before;
	s.current_scene.no_fog_of_war = no_fog_before;
	d.province_fow_colors = fog_colours_before;
	d.visible_provinces = visible_before;
	map::upload_province_texture(d.province_fow_texture, d.province_fow_colors.data(), d.province_fow_colors.size(), 1);
	ASSERT_GT(arnholt_clear, 120.0) << "too dark to measure";
	EXPECT_NEAR(arnholt_fog / arnholt_clear, 0.48, 0.03);
	EXPECT_NEAR(corvain_fog, corvain_clear, 3.0);
}

// Up close each line and marker of the map draws over the surface: a river, a railroad between two
// provinces, the arrow of a selected army with a path, and a capital's marker. Each is drawn with the
// camera on it, once with it and once without; its pixels differ from the bare surface there, and
// for the lines only part of the view changes.
TEST_F(render_pass_gl, at_close_zoom_rivers_railroads_an_armys_arrow_and_a_capital_marker_show_over_the_surface) {
	auto& s = *world;
	auto& d = s.map_view.map_data;
	auto& wm = s.world_map;
	auto& c = s.container;
	s.map_view.zoom = 75.0f;
	auto look_at = [&](glm::vec2 fraction) {
		s.map_view.camera_position = fraction;
		s.map_view.globe_rotation = map::globe_rotation_for(fraction);
	};
	auto line_point = [&](std::vector<map::textured_line_vertex> const& v, std::vector<int32_t> const& starts,
						  std::vector<int32_t> const& counts) {
		// The middle of the first strip, between its two sides.
		size_t const i = size_t(starts.front()) + size_t(counts.front()) / 2 / 2 * 2;
		auto const& a = v[i];
		auto const& b = v[i + 1];
		// Line positions count rows from the top, the camera from the bottom.
		return glm::vec2((float(a.position[0]) + float(b.position[0])) / 2.0f / 65535.0f,
			1.0f - (float(a.position[1]) + float(b.position[1])) / 2.0f / 65535.0f);
	};
	// Every pixel: a line up close may be a single pixel wide.
	auto pixels = [&]() {
		draw();
		EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
		std::vector<gltest::rgba> out;
		for(int y = 0; y < screen_h; ++y)
			for(int x = 0; x < screen_w; ++x)
				out.push_back(fb->pixel(x, y));
		return out;
	};
	auto differing = [](std::vector<gltest::rgba> const& a, std::vector<gltest::rgba> const& b) {
		size_t n = 0;
		for(size_t i = 0; i < a.size(); ++i)
			n += gltest::near(a[i], b[i], 12) ? 0 : 1;
		return n;
	};
	struct shown {
		char const* what;
		size_t differing;
		size_t of; // 0: may cover the whole view
	};
	std::vector<shown> results;

	// A river along the longest stretch of land in a row (the fixture's own river image has none),
	// traced and meshed as the map thread does, and loaded with the map.
	ASSERT_TRUE(wm.river_starts.empty());
	{
		int32_t const w = int32_t(wm.size_x);
		int32_t best_row = 0, best_start = 0, best_length = 0;
		for(int32_t y = 0; y < int32_t(wm.size_y); ++y) {
			for(int32_t x = 0, run = 0; x < w; ++x) {
				run = wm.terrain_id_by_pixel[size_t(y * w + x)] != 255 ? run + 1 : 0;
				if(run > best_length) {
					best_length = run;
					best_row = y;
					best_start = x - run + 1;
				}
			}
		}
		ASSERT_GE(best_length, 3);
		std::vector<uint8_t> classes(wm.terrain_id_by_pixel.size(), 255);
		for(int32_t x = best_start; x < best_start + best_length; ++x)
			classes[size_t(best_row * w + x)] = x == best_start ? 0 : 3;
		map::make_river_meshes(wm, classes);
		ASSERT_FALSE(wm.river_starts.empty());
		map::release(d);
		map::load_map(s);
		ASSERT_TRUE(d.loaded);
		upload_test_colours();
	}
	look_at(line_point(wm.river_vertices, wm.river_starts, wm.river_counts));
	s.user_settings.rivers_enabled = 0;
	auto const no_river = pixels();
	s.user_settings.rivers_enabled = 1;
	auto const river = pixels();
	EXPECT_TRUE(fb->write_png((std::filesystem::temp_directory_path() / "map_flat_zoom75_river.png").string()));
	results.push_back({ "river", differing(river, no_river), river.size() });

	// A railroad between the two neighbouring land provinces whose mid points lie furthest apart in y,
	// over a border a railroad may cross (not impassable, not a strait).
	dcon::province_id a, b;
	float apart = 0.0f;
	for(auto j : c.province_adjacency_range()) {
		auto const x = c.province_adjacency_get_connected_provinces(j, 0);
		auto const y = c.province_adjacency_get_connected_provinces(j, 1);
		if(x && y && !provinces::is_sea(s, x) && !provinces::is_sea(s, y) && (c.province_adjacency.type[j] & (8 | 16)) == 0 &&
				std::fabs(c.province.mid_point[x].y - c.province.mid_point[y].y) > apart) {
			apart = std::fabs(c.province.mid_point[x].y - c.province.mid_point[y].y);
			a = x;
			b = y;
		}
	}
	ASSERT_TRUE(a && b);
	// Railroads join mid points less than an eighth of the map's width apart, which on this small map
	// no two neighbours are: for the railroad, b's mid point stands straight above a's.
	auto const b_mid = c.province.mid_point[b];
	c.province.mid_point[b].x = c.province.mid_point[a].x;
	provinces::set_building_level(s, a, economy::province_building_type::railroad, 1);
	provinces::set_building_level(s, b, economy::province_building_type::railroad, 1);
	map::update_railroads(d, s);
	map::upload_railroads(d);
	ASSERT_FALSE(d.railroad_starts.empty()) << "a railroad between neighbours is drawn";
	look_at(line_point(d.railroad_vertices, d.railroad_starts, d.railroad_counts));
	s.user_settings.railroads_enabled = 0;
	auto const no_railroad = pixels();
	s.user_settings.railroads_enabled = 1;
	auto const railroad = pixels();
	EXPECT_TRUE(fb->write_png((std::filesystem::temp_directory_path() / "map_flat_zoom75_railroad.png").string()));
	results.push_back({ "railroad", differing(railroad, no_railroad), railroad.size() });
	provinces::set_building_level(s, a, economy::province_building_type::railroad, 0);
	provinces::set_building_level(s, b, economy::province_building_type::railroad, 0);
	c.province.mid_point[b] = b_mid;
	map::update_railroads(d, s);
	map::upload_railroads(d);

	// A selected army in one province on its way to the other: its arrow crosses the border between them.
	auto const army = c.create_army();
	c.army_set_location(army, a);
	c.army.path.assign(army, std::span<dcon::province_id const>(&b, 1));
	auto const mid_a = c.province.mid_point[a];
	auto const mid_b = c.province.mid_point[b];
	glm::vec2 const between = (mid_a + mid_b) / 2.0f;
	look_at({ between.x / float(wm.size_x), 1.0f - between.y / float(wm.size_y) });
	s.selected_armies.clear();
	map::update_unit_arrows(s, d);
	map::upload_unit_arrows(d);
	auto const no_arrow = pixels();
	s.selected_armies.push_back(army);
	map::update_unit_arrows(s, d);
	map::upload_unit_arrows(d);
	auto const arrow = pixels();
	EXPECT_TRUE(fb->write_png((std::filesystem::temp_directory_path() / "map_flat_zoom75_arrow.png").string()));
	results.push_back({ "arrow", differing(arrow, no_arrow), arrow.size() });
	s.selected_armies.clear();
	c.delete_army(army);
	map::update_unit_arrows(s, d);

	// A capital's marker, without the selection markers (nothing is selected).
	dcon::province_id capital;
	for(auto n : c.nation_range())
		if(c.nation.owned_province_count[n] > 0 && c.province_is_valid(c.nation.capital[n]))
			capital = c.nation.capital[n];
	ASSERT_TRUE(capital);
	ASSERT_FALSE(d.capital_markers.empty());
	glm::vec2 const at = c.province.mid_point[capital];
	look_at({ at.x / float(wm.size_x), 1.0f - at.y / float(wm.size_y) });
	auto const markers = d.capital_markers;
	d.capital_markers.clear();
	map::upload_unit_arrows(d);
	auto const no_marker = pixels();
	d.capital_markers = markers;
	map::upload_unit_arrows(d);
	auto const marker = pixels();
	// The marker's quad is 8 map pixels wide, more than this map's view up close.
	results.push_back({ "capital marker", differing(marker, no_marker), 0 });

	wm.river_vertices.clear();
	wm.river_starts.clear();
	wm.river_counts.clear();
	for(auto const& r : results) {
		EXPECT_GT(r.differing, 10u) << r.what << " shows over the surface";
		if(r.of != 0) {
			EXPECT_LT(r.differing, r.of) << r.what << " covers only part of the view";
		}
	}
}

TEST_F(render_pass_gl, every_pass_runs_without_an_error_in_each_projection_and_zoom) {
	auto& s = *world;
	auto& d = s.map_view.map_data;
	auto& wm = s.world_map;
	auto const probes = probe_provinces(s);
	ASSERT_GE(probes.size(), 3u);
	// Something for every pass: a selection, the mouse over the map, the capital markers, a movement
	// arrow through three provinces, the railroads, a selection box and one label quad.
	s.map_view.selected_province = probes[0];
	s.mouse_state.mouse_x = screen_w / 2;
	s.mouse_state.mouse_y = screen_h / 2;
	map::update_unit_arrows(s, d);
	std::array<glm::vec2, 2> const path = { glm::vec2(s.container.province.mid_point[probes[2]]),
		glm::vec2(s.container.province.mid_point[probes[1]]) };
	map::append_arrow_path(d.unit_arrows[0], float(wm.size_x), float(wm.size_y),
			glm::vec2(s.container.province.mid_point[probes[0]]), path, 0.45f, 0.00001f);
	map::upload_unit_arrows(d);
	map::update_railroads(d, s);
	map::upload_railroads(d);
	map::set_drag_box(d, true, { 0.2f, 0.2f }, { 0.4f, 0.5f }, { 1.0f / screen_w, 1.0f / screen_h });
	d.province_label_vertices.assign(6, map::text_line_vertex{ { 0.5f, 0.5f }, { 1.0f, 1.0f }, { 1.0f, 0.0f }, {}, 0.01f });
	d.province_label_textures.assign(1, d.province_border_texture);
	ASSERT_FALSE(d.capital_markers.empty());
	ASSERT_FALSE(d.unit_arrows[0].vertices.empty());
	for(uint8_t projection : { map::projection::globe, map::projection::flat, map::projection::globe_perspective, uint8_t(7) }) {
		for(float zoom : { 1.0f, 6.0f, 9.0f, 75.0f }) {
			s.user_settings.map_projection = projection;
			s.map_view.zoom = zoom;
			draw();
			EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << "projection " << int(projection) << " zoom " << zoom;
		}
	}
	EXPECT_TRUE(fb->write_png((std::filesystem::temp_directory_path() / "map_projection7_zoom75.png").string()));
	// A projection byte that names no globe draws the flat map.
	auto const seventh = fb->read();
	s.user_settings.map_projection = map::projection::flat;
	draw();
	EXPECT_TRUE(fb->read() == seventh);
	map::set_drag_box(d, false, {}, {}, {});
	for(auto& g : d.unit_arrows)
		g = {};
	d.province_label_vertices.clear();
	d.province_label_textures.clear();
}

// Up close the fixture's factory (the cube model) is drawn through the map's model program, with
// face culling on, over the province that holds it; with the models setting off it is not.
TEST_F(render_pass_gl, up_close_the_factory_model_is_drawn_over_its_province) {
	auto& s = *world;
	auto& d = s.map_view.map_data;
	auto& wm = s.world_map;
	ASSERT_NE(d.programs[size_t(map::projection::flat)][size_t(map::program_kind::model3d)], 0u);
	dcon::province_id with_factory;
	for(auto p : s.container.province_range())
		if(!s.container.factory_location_of_province(p).empty()) {
			with_factory = p;
			break;
		}
	ASSERT_TRUE(with_factory) << "the fixture world builds a factory";
	glm::vec2 const mid = s.container.province.mid_point[with_factory];
	s.map_view.camera_position = { (mid.x + 0.5f) / float(wm.size_x), 1.0f - (mid.y + 0.5f) / float(wm.size_y) };
	s.map_view.zoom = 12.0f;
	auto frame = [&](uint8_t models) {
		s.user_settings.render_models = models;
		draw();
		EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
		std::vector<gltest::rgba> pixels;
		for(int y = 0; y < screen_h; y += 2)
			for(int x = 0; x < screen_w; x += 2)
				pixels.push_back(fb->pixel(x, y));
		return pixels;
	};
	auto const without = frame(0);
	auto const with = frame(1);
	EXPECT_TRUE(fb->write_png((std::filesystem::temp_directory_path() / "map_flat_zoom12_models.png").string()));
	size_t differing = 0;
	for(size_t i = 0; i < with.size(); ++i)
		differing += gltest::near(with[i], without[i], 8) ? 0 : 1;
	EXPECT_GT(differing, 50u) << "the model covers part of the view";
	EXPECT_LT(differing, with.size()) << "and not all of it";
	// Below the model zoom nothing is drawn for them.
	s.map_view.zoom = 6.0f;
	auto const far_without = frame(0);
	auto const far_with = frame(1);
	for(size_t i = 0; i < far_with.size(); ++i)
		ASSERT_TRUE(gltest::near(far_with[i], far_without[i], 0)) << i;
	s.user_settings.render_models = 1;
}

// The multisampled target follows the size drawn to: made at another size (the renderer starts at
// 1024 x 768, a window may open or be resized to any), the map still lands where picking finds it.
TEST_F(render_pass_gl, the_multisampled_target_follows_the_drawn_size_and_picking_agrees_with_the_drawing) {
	auto& s = *world;
	if(!four_samples(1024, 768))
		GTEST_SKIP() << "no multisampled target";
	int const w = 200;
	int const h = 150;
	s.window_size.x_size = w;
	s.window_size.y_size = h;
	gltest::framebuffer target(w, h);
	s.map_view.zoom = 1.1f;
	target.bind();
	glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
	glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
	map::render(s);
	EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
	EXPECT_EQ(s.gl_data.msaa_width, w);
	EXPECT_EQ(s.gl_data.msaa_height, h);
	// Over a grid of points the drawn colour is the picked province's (borders and corners aside).
	int differing = 0;
	int compared = 0;
	for(int y = 2; y < h; y += 4) {
		for(int x = 2; x < w; x += 4) {
			auto const got = target.pixel(x, y);
			int drawn = -1;
			for(size_t k = 1; k < test_colours.size(); ++k)
				if(gltest::near(got, test_colours[k], 12))
					drawn = int(k);
			if(drawn < 0)
				continue;
			++compared;
			auto const p = map::province_at_screen(s, glm::vec2(float(x), float(y)), glm::vec2(float(w), float(h))).province;
			differing += int(p.value % test_colours.size()) != drawn ? 1 : 0;
		}
	}
	ASSERT_GT(compared, 500);
	EXPECT_LT(differing * 10, compared) << differing << " of " << compared;
	s.window_size.x_size = screen_w;
	s.window_size.y_size = screen_h;
	s.user_settings.antialias_level = 0;
	ogl::delete_msaa_buffers(s);
}

} // namespace

} // namespace render_pass_gl_test
