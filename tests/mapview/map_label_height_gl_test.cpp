// The nations' names on a generated world's map, drawn with the renderer and read back name by name:
// zoomed in far enough that a large nation's name would stand well over a hundred pixels high, each
// name's ink is at most three times the interface's body text high (15 pixels, the 18-point body font
// at scale 1); zoomed in and seen whole, where small nations' names crowd, no pixel is inked by two
// names.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/state.hpp"
#include "mapview/label_meshes.hpp"
#include "mapview/map_gl.hpp"
#include "mapview/map_labels.hpp"
#include "mapview/map_modes/map_modes.hpp"
#include "mapview/map_view.hpp"
#include "mapview/projections.hpp"
#include "mapview/render_pass.hpp"
#include "tests/support/gl_frames.hpp"
#include "tests/support/gl_harness.hpp"
#include "tests/support/gl_world.hpp"
#include "tests/support/temp_dir.hpp"
#include "text/fonts.hpp"
#include "worldgen/worldgen.hpp"

namespace map_label_height_gl_test {

namespace {

constexpr int screen_w = 1024;
constexpr int screen_h = 768;
// Three body text heights, and a fifth more for a name laid at a slant (a column then cuts its letters
// longer than they are high) and for the smoothing at the letters' edges.
constexpr int most_ink_rows = int(3 * 15 * 1.2f);

// Which pixels differ from the frame without names by more than 60 over the three channels.
std::vector<bool> ink_of(std::vector<uint8_t> const& with, std::vector<uint8_t> const& without) {
	std::vector<bool> out(with.size() / 4, false);
	for(size_t i = 0; i < out.size(); ++i) {
		int d = 0;
		for(size_t k = 0; k < 3; ++k)
			d += std::abs(int(with[4 * i + k]) - int(without[4 * i + k]));
		out[i] = d > 60;
	}
	return out;
}

// The longest run of inked rows down any column, gaps of up to 2 rows bridged.
int tallest_column_run(std::vector<bool> const& ink) {
	int tallest = 0;
	for(int x = 0; x < screen_w; ++x) {
		int start = -1;
		int last = -100;
		for(int y = 0; y < screen_h; ++y) {
			if(!ink[size_t(y) * screen_w + size_t(x)])
				continue;
			if(y - last > 3)
				start = y;
			last = y;
			tallest = std::max(tallest, last - start + 1);
		}
	}
	return tallest;
}

// The generated world's map loaded and drawn flat in the political mode, its names straight.
class map_names : public ::testing::Test {
protected:
	void SetUp() override {
		GL_TEST_REQUIRE_CONTEXT();
		target = std::make_unique<gltest::framebuffer>(screen_w, screen_h);
		std::string error;
		ASSERT_TRUE(worldgen::generate(worldgen::options{7, 0.03}, folder.path(), error)) << error;
		w = std::make_unique<test_support::gl_world>(folder.path());
		ASSERT_TRUE(w->start());
		auto& s = w->s();
		s.window_size.x_size = screen_w;
		s.window_size.y_size = screen_h;
		s.user_settings.map_projection = map::projection::flat;
		s.user_settings.antialias_level = 0;
		s.user_settings.ui_scale = 1.0f;
		s.user_settings.map_label = 1;
		s.mouse_state.mouse_x = -10000;
		s.mouse_state.mouse_y = -10000;
		map::load_map(s);
		ASSERT_TRUE(s.map_view.map_data.loaded);
		map::set_map_mode(s, map::mode::political);
		map::update_map_labels(s, s.map_view.map_data);
		ASSERT_TRUE(s.map_view.map_data.label_sources);
		ASSERT_GE(s.map_view.map_data.label_sources->map_lines.size(), 2u);
	}
	void TearDown() override {
		if(w)
			map::release(w->s().map_view.map_data);
	}

	// The view at that zoom and camera, its names made as the frame makes them.
	void look(float zoom, glm::vec2 camera) {
		auto& s = w->s();
		auto& view = s.map_view;
		view.zoom = zoom;
		view.camera_position = camera;
		view.globe_rotation = map::globe_rotation_for(camera);
		(void)map::follow_label_size_cap(view.map_data,
			map::map_label_size_cap(zoom, float(screen_h), float(s.world_map.size_y), s.user_settings.ui_scale));
		map::make_map_label_list(view.map_data, s);
		view.map_data.province_label_vertices.clear();
		view.map_data.province_label_textures.clear();
	}
	std::vector<uint8_t> draw(uint8_t labels, char const* png = nullptr) {
		auto& s = w->s();
		s.user_settings.map_label = labels;
		target->bind();
		glClearColor(0, 0, 0, 1);
		glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
		map::render(s);
		EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
		if(png)
			test_support::write_png_if_asked(*target, "BRAMO_TEST_PNG", png);
		return target->read();
	}

	// The ink of each name of the view drawn alone, in the list's order. The quads are made again from
	// the same lines in list order (the frame's list is the same quads sorted by texture, which the
	// test checks): a name gives as many quads as it does laid alone, or none when it was left out, and
	// its quads stand in its own box.
	std::vector<std::vector<bool>> ink_by_name(std::vector<uint8_t> const& bare) {
		auto& s = w->s();
		auto& d = s.map_view.map_data;
		auto const lines = d.label_sources->map_lines;
		float const map_w = float(s.world_map.size_x);
		float const map_h = float(s.world_map.size_y);
		auto const font = map::label_font_of(text::get_font(s, text::font_kind::map));
		bool const spacing = d.label_sources->prevent_letterspace;
		float const cap = d.label_sources->size_cap;
		auto const made_vertices = d.map_label_vertices;
		auto const made_textures = d.map_label_textures;
		std::vector<map::text_line_vertex> in_order;
		std::vector<uint32_t> order_textures;
		map::build_map_label_quads(font, lines, map_w, map_h, spacing, in_order, order_textures, cap);
		auto sorted = in_order;
		auto sorted_textures = order_textures;
		map::sort_label_quads(sorted, sorted_textures);
		EXPECT_TRUE(sorted.size() == made_vertices.size() &&
			std::memcmp(sorted.data(), made_vertices.data(), sorted.size() * sizeof(sorted[0])) == 0 &&
			sorted_textures == made_textures) << "the quads differ from the frame's";
		std::vector<std::vector<bool>> inks;
		size_t next = 0;
		for(auto const& line : lines) {
			std::vector<map::text_line_vertex> alone;
			std::vector<uint32_t> alone_textures;
			map::build_map_label_quads(font, std::span(&line, 1), map_w, map_h, spacing, alone, alone_textures, cap);
			size_t const n = alone.size();
			if(n == 0 || next + n > in_order.size())
				continue;
			std::vector<map::label_box> boxes;
			map::label_quad_boxes(std::span(in_order).subspan(next, n), map_w, map_h, boxes);
			float const slack = 2.0f * (boxes[0].high.x - boxes[0].low.x);
			bool inside = true;
			for(auto const& b : boxes) {
				glm::vec2 const mid = 0.5f * (b.low + b.high);
				inside = inside && mid.x >= line.origin.x - slack && mid.x <= line.origin.x + line.size.x + slack &&
					mid.y >= line.origin.y - slack && mid.y <= line.origin.y + line.size.y + slack;
			}
			if(!inside)
				continue; // left out: the quads there are the next name's
			d.map_label_vertices.assign(in_order.begin() + std::ptrdiff_t(next), in_order.begin() + std::ptrdiff_t(next + n));
			d.map_label_textures.assign(order_textures.begin() + std::ptrdiff_t(next / 6),
				order_textures.begin() + std::ptrdiff_t((next + n) / 6));
			next += n;
			map::upload_label_lists(d);
			auto ink = ink_of(draw(1), bare);
			if(std::count(ink.begin(), ink.end(), true) > 0)
				inks.push_back(std::move(ink));
		}
		EXPECT_EQ(next, in_order.size()) << "the quads were not all matched to their names";
		d.map_label_vertices = made_vertices;
		d.map_label_textures = made_textures;
		map::upload_label_lists(d);
		return inks;
	}

	test_support::temp_dir folder;
	std::unique_ptr<test_support::gl_world> w;
	std::unique_ptr<gltest::framebuffer> target;
};

// The pixels inked by two names, each pair named once.
std::vector<std::string> shared_ink(std::vector<std::vector<bool>> const& inks) {
	std::vector<std::string> found;
	std::vector<int32_t> owner(size_t(screen_w) * screen_h, -1);
	std::vector<bool> named(inks.size() * inks.size(), false);
	for(size_t i = 0; i < inks.size(); ++i)
		for(size_t p = 0; p < owner.size(); ++p) {
			if(!inks[i][p])
				continue;
			if(owner[p] >= 0 && !named[size_t(owner[p]) * inks.size() + i]) {
				named[size_t(owner[p]) * inks.size() + i] = true;
				found.push_back("names " + std::to_string(owner[p]) + " and " + std::to_string(i) + " at " +
					std::to_string(p % screen_w) + "," + std::to_string(p / screen_w));
			}
			owner[p] = int32_t(i);
		}
	return found;
}

TEST_F(map_names, zoomed_in_each_name_stays_under_three_body_texts_high_and_none_inks_over_another) {
	auto& s = w->s();
	auto const& lines = s.map_view.map_data.label_sources->map_lines;
	float const map_w = float(s.world_map.size_x);
	float const map_h = float(s.world_map.size_y);
	// The camera on the largest name's box, zoomed so that the box spans most of the window's width.
	auto const& largest = *std::max_element(lines.begin(), lines.end(),
		[](auto const& a, auto const& b) { return a.size.x * a.size.y < b.size.x * b.size.y; });
	float const per_map_pixel = 0.8f * float(screen_w) / largest.size.x;
	look(per_map_pixel * map_h / float(screen_h), {(largest.origin.x + 0.5f * largest.size.x) / map_w,
		1.0f - (largest.origin.y + 0.5f * largest.size.y) / map_h});
	auto const bare = draw(0);
	EXPECT_LE(tallest_column_run(ink_of(draw(1, "_zoomed_in.png"), bare)), most_ink_rows);
	auto const inks = ink_by_name(bare);
	ASSERT_GE(inks.size(), 2u) << "fewer than two names on screen";
	for(size_t i = 0; i < inks.size(); ++i)
		EXPECT_LE(tallest_column_run(inks[i]), most_ink_rows) << "name " << i;
	EXPECT_EQ(shared_ink(inks), std::vector<std::string>{});
}

TEST_F(map_names, seen_whole_no_name_inks_over_another) {
	look(0.3f, {0.5f, 0.5f});
	auto const bare = draw(0);
	(void)draw(1, "_whole.png");
	auto const inks = ink_by_name(bare);
	ASSERT_GE(inks.size(), 5u) << "too few names on screen";
	EXPECT_EQ(shared_ink(inks), std::vector<std::string>{});
}

} // namespace

} // namespace map_label_height_gl_test
