// The nations' names on a generated world's map, drawn with the renderer zoomed in far enough that
// a large nation's name would stand well over a hundred pixels high, and read back: each name's ink
// is at most three times the interface's body text high (15 pixels, the 18-point body font at scale
// 1), and no pixel is inked by two names.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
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

TEST(map_label_height_gl, zoomed_in_each_nations_name_stays_under_three_body_texts_high_and_none_inks_over_another) {
	GL_TEST_REQUIRE_CONTEXT();
	test_support::temp_dir folder;
	std::string error;
	ASSERT_TRUE(worldgen::generate(worldgen::options{7, 0.03}, folder.path(), error)) << error;
	test_support::gl_world w(folder.path());
	ASSERT_TRUE(w.start());
	auto& s = w.s();
	auto& d = s.map_view.map_data;
	s.window_size.x_size = screen_w;
	s.window_size.y_size = screen_h;
	s.user_settings.map_projection = map::projection::flat;
	s.user_settings.antialias_level = 0;
	s.user_settings.ui_scale = 1.0f;
	s.user_settings.map_label = 1; // straight names
	s.mouse_state.mouse_x = -10000;
	s.mouse_state.mouse_y = -10000;
	map::load_map(s);
	ASSERT_TRUE(d.loaded);
	map::set_map_mode(s, map::mode::political);
	map::update_map_labels(s, d);
	ASSERT_TRUE(d.label_sources);
	auto const lines = d.label_sources->map_lines;
	ASSERT_GE(lines.size(), 2u);
	float const map_w = float(s.world_map.size_x);
	float const map_h = float(s.world_map.size_y);

	// The camera on the largest name's box, zoomed so that the box spans most of the window's width.
	auto const& largest = *std::max_element(lines.begin(), lines.end(),
		[](auto const& a, auto const& b) { return a.size.x * a.size.y < b.size.x * b.size.y; });
	float const per_map_pixel = 0.8f * float(screen_w) / largest.size.x;
	auto& view = s.map_view;
	view.zoom = per_map_pixel * map_h / float(screen_h);
	view.camera_position = {(largest.origin.x + 0.5f * largest.size.x) / map_w,
		1.0f - (largest.origin.y + 0.5f * largest.size.y) / map_h};
	view.globe_rotation = map::globe_rotation_for(view.camera_position);
	// The names made for this view as the frame makes them.
	(void)map::follow_label_size_cap(d, map::map_label_size_cap(view.zoom, float(screen_h), map_h, s.user_settings.ui_scale));
	map::make_map_label_list(d, s);
	d.province_label_vertices.clear();
	d.province_label_textures.clear();
	auto const made_vertices = d.map_label_vertices;
	auto const made_textures = d.map_label_textures;
	ASSERT_FALSE(made_vertices.empty());

	gltest::framebuffer target(screen_w, screen_h);
	auto draw = [&](uint8_t labels) {
		s.user_settings.map_label = labels;
		target.bind();
		glClearColor(0, 0, 0, 1);
		glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
		map::render(s);
		EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
		return target.read();
	};
	auto const bare = draw(0);
	auto const all = ink_of(draw(1), bare);
	test_support::write_png_if_asked(target, "BRAMO_TEST_PNG", "_map_labels.png");
	EXPECT_LE(tallest_column_run(all), most_ink_rows);

	// Each name alone, its quads taken from the same lines in list order: a name gives as many quads
	// as it does laid alone, or none when it was left out, and its quads stand in its own box.
	auto const font = map::label_font_of(text::get_font(s, text::font_kind::map));
	float const cap = d.label_sources->size_cap;
	std::vector<map::text_line_vertex> in_order;
	std::vector<uint32_t> order_textures;
	map::build_map_label_quads(font, lines, map_w, map_h, d.label_sources->prevent_letterspace, in_order, order_textures, cap);
	{
		// The same quads the frame made, before their sort by texture.
		auto sorted = in_order;
		auto sorted_textures = order_textures;
		map::sort_label_quads(sorted, sorted_textures);
		ASSERT_EQ(sorted.size(), made_vertices.size());
		ASSERT_EQ(std::memcmp(sorted.data(), made_vertices.data(), sorted.size() * sizeof(sorted[0])), 0);
		ASSERT_EQ(sorted_textures, made_textures);
	}
	std::vector<std::vector<bool>> inks;
	size_t next = 0;
	for(auto const& line : lines) {
		std::vector<map::text_line_vertex> alone;
		std::vector<uint32_t> alone_textures;
		map::build_map_label_quads(font, std::span(&line, 1), map_w, map_h, d.label_sources->prevent_letterspace, alone,
			alone_textures, cap);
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
	ASSERT_GE(inks.size(), 2u) << "fewer than two names on screen";
	for(size_t i = 0; i < inks.size(); ++i) {
		EXPECT_LE(tallest_column_run(inks[i]), most_ink_rows) << "name " << i;
		for(size_t j = i + 1; j < inks.size(); ++j) {
			size_t shared = 0;
			for(size_t p = 0; p < inks[i].size(); ++p)
				shared += inks[i][p] && inks[j][p] ? 1 : 0;
			EXPECT_EQ(shared, 0u) << "names " << i << " and " << j;
		}
	}
	d.map_label_vertices = made_vertices;
	d.map_label_textures = made_textures;
	map::release(d);
}

} // namespace

} // namespace map_label_height_gl_test
