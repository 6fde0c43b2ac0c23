// Label glyph quads from hand-made glyphs and atlas records: the size scale, letter spacing and its
// clamp, centring, the height cap, names that would cover each other, letters kept their advance apart on a bend, spaces and tileless glyphs, lines that carry nothing (and never give a value that is
// not a number), the texture order against a plain exchange sort, and province names.
#include <cmath>
#include <limits>
#include <unordered_map>
#include <vector>

#include <gtest/gtest.h>

#include "mapview/label_meshes.hpp"

namespace label_meshes_test {

namespace {

constexpr float golden = 1.618034f;
constexpr uint32_t space = 3;

// Glyph 1 and 2 have tiles (on pages 0 and 1), glyph 3 is the space, glyph 4 has no tile.
struct glyph_atlas {
	std::unordered_map<uint32_t, text::glyph_position> positions = {
		{1, {2.0f, -40.0f, 30.0f, 9, 1}},
		{2, {1.0f, -44.0f, 36.0f, 64 + 18, 1}},
		{3, {0.0f, 0.0f, 20.0f, 0, 0}},
		{4, {0.0f, 0.0f, 25.0f, 0, 0}},
		{5, {-32.0f, -48.0f, 30.0f, 9, 1}}, // its quad's centre is the pen's point
	};
	std::vector<uint32_t> pages = {11, 12};
	map::label_font font() const {
		return map::label_font{&positions, pages, space};
	}
};

// Glyphs with an advance of one atlas unit at size 1 each (64 x 256 in shaped units).
text::glyph_run glyphs(std::vector<uint32_t> ids) {
	text::glyph_run run;
	for(auto id : ids)
		run.push_back(text::shaped_glyph{id, 0, 64 * 256, 0, 0, 0});
	return run;
}

map::text_line level_line(text::glyph_run run, float width) {
	return map::text_line{std::move(run), {0.5f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f}, {width, 10.0f}};
}

bool all_finite(std::vector<map::text_line_vertex> const& v) {
	for(auto const& x : v)
		for(float f : {x.position.x, x.position.y, x.corner.x, x.corner.y, x.direction.x, x.direction.y, x.texture.x,
			x.texture.y, x.size})
			if(!std::isfinite(f))
				return false;
	return true;
}

TEST(label_meshes, the_size_scale) {
	struct size_case {
		float z;
		float size;
	};
	size_case const cases[] = {
		{2.5f, golden},
		{1.0f, std::pow(golden, -0.4f)},
		{std::pow(golden, 8.5f) / 0.8f * 1.0001f, std::pow(golden, 9.0f)},
		{1e30f, std::pow(golden, 9.0f)},
		{std::pow(golden, 0.6f) / 0.8f, std::pow(golden, 0.6f)}, // up to the knee: fifths of a power
		{std::pow(golden, 1.2f) / 0.8f, golden},                  // past it: whole powers
		{std::pow(golden, 3.2f) / 0.8f, std::pow(golden, 3.0f)},
	};
	for(auto const& c : cases)
		EXPECT_NEAR(map::map_label_size(c.z), c.size, c.size * 1e-5f) << c.z;
	// No size at all gives a tiny one, not an undefined conversion.
	EXPECT_TRUE(std::isfinite(map::map_label_size(0.0f)));
	EXPECT_TRUE(std::isfinite(map::map_label_size(std::numeric_limits<float>::quiet_NaN())));

	EXPECT_EQ(map::province_label_size(100.0f), 100.0f);
	EXPECT_EQ(map::province_label_size(200.0f), 200.0f);
	EXPECT_EQ(map::province_label_size(300.0f), 250.0f);
}

TEST(label_meshes, letters_spread_up_to_twice_the_size_and_stay_together_where_the_locale_says) {
	glyph_atlas atlas;
	// A level line 1000 pixels long with two glyphs of width 1: the raw size is 1000, far above the
	// largest size, so the spacing is clamped to twice that size.
	float const zq = std::pow(golden, 9.0f);
	std::vector<map::text_line> const lines = {level_line(glyphs({1, 1}), 1000.0f)};
	for(bool prevent : {false, true}) {
		std::vector<map::text_line_vertex> v;
		std::vector<uint32_t> t;
		map::build_map_label_quads(atlas.font(), lines, 2000.0f, 1000.0f, prevent, v, t);
		ASSERT_EQ(v.size(), 12u);
		ASSERT_EQ(t, (std::vector<uint32_t>{11, 11}));
		// Walked distances are twice the map pixels: each glyph moves the pen by (size + spacing) / 2.
		float const spacing = prevent ? 0.0f : 2.0f * zq;
		float const pitch = (zq + spacing) / 2.0f;
		EXPECT_NEAR((v[6].position.x - v[0].position.x) * 2000.0f, pitch, 0.05f) << prevent;
		// The pen starts so that the text, spacing included, is centred on the line.
		float const start = ((2000.0f - (2.0f * spacing + zq) * 2.0f) + spacing) * 0.25f;
		float const sigma = zq / 4000.0f;
		float const gx = 2.0f * (2.0f / 64.0f) + 1.0f;
		float const gy = 1.5f - 2.0f * (40.0f / 64.0f);
		// The quad's centre stands off the pen by its bearing and half its cell, at the quad's own
		// scale (its half width is sigma of the map's width) along and across the line.
		EXPECT_NEAR(v[0].position.x, start / 2000.0f + sigma * gx, 1e-5f) << prevent;
		EXPECT_NEAR(v[0].position.y, 5.0f / 1000.0f - sigma * (2000.0f / 1000.0f) * gy, 1e-6f) << prevent;
		EXPECT_EQ(v[0].size, sigma);
		EXPECT_EQ(v[0].direction, glm::vec2(1.0f, 0.0f));
	}
	// With prevented spacing the two glyphs sit in the middle: 500 - zq / 2 and 500.
	std::vector<map::text_line_vertex> v;
	std::vector<uint32_t> t;
	map::build_map_label_quads(atlas.font(), lines, 2000.0f, 1000.0f, true, v, t);
	float const sigma = zq / 4000.0f;
	float const gx = 2.0f * (2.0f / 64.0f) + 1.0f;
	EXPECT_NEAR(v[6].position.x * 2000.0f - sigma * gx * 2000.0f, 500.0f, 0.05f);
}

TEST(label_meshes, names_stay_under_the_height_cap_of_the_view) {
	glyph_atlas atlas;
	// Raw size 1000 would give the largest size, 1.618034^9 (76 map pixels an em); the cap holds it to 20.
	std::vector<map::text_line> const lines = {level_line(glyphs({1, 1}), 1000.0f)};
	std::vector<map::text_line_vertex> v;
	std::vector<uint32_t> t;
	map::build_map_label_quads(atlas.font(), lines, 2000.0f, 1000.0f, false, v, t, 20.0f);
	ASSERT_EQ(v.size(), 12u);
	for(auto const& x : v)
		EXPECT_NEAR(x.size * 2.0f * 2000.0f, 20.0f, 1e-3f);

	// The cap on screen: zoom x window height / map height screen pixels a map pixel, at most three times
	// the 15-pixel body text (times the interface scale), less than a fifth of a power below it.
	struct view {
		float zoom, window_h, map_h, scale;
	};
	for(auto const& c : {view{1.0f, 800.0f, 1000.0f, 1.0f}, view{4.0f, 800.0f, 1000.0f, 1.0f}, view{10.0f, 780.0f, 2048.0f, 1.5f},
			view{75.0f, 1080.0f, 600.0f, 0.5f}}) {
		float const on_screen = map::map_label_size_cap(c.zoom, c.window_h, c.map_h, c.scale) * c.zoom * c.window_h / c.map_h;
		EXPECT_LE(on_screen, 45.0f * c.scale * 1.0001f) << c.zoom;
		EXPECT_GT(on_screen, 45.0f * c.scale * std::pow(golden, -0.2f) * 0.9999f) << c.zoom;
	}
	// Without a window (minimised) there is no cap.
	EXPECT_TRUE(std::isinf(map::map_label_size_cap(2.0f, 0.0f, 1000.0f, 1.0f)));
}

TEST(label_meshes, a_name_that_would_cover_another_steps_down_or_is_left_out) {
	glyph_atlas atlas;
	float const zq = std::pow(golden, 9.0f);
	float const map_w = 2000.0f;
	float const map_h = 1000.0f;
	auto build = [&](std::vector<map::text_line> const& lines, std::vector<map::text_line_vertex>& v) {
		std::vector<uint32_t> t;
		map::build_map_label_quads(atlas.font(), lines, map_w, map_h, false, v, t);
		EXPECT_EQ(t.size() * 6, v.size());
	};
	// A: box 600 x 100, three glyphs along y = 50 at raw size 400 (the largest size): anchors at
	// 50 - zq / 4000 x 0.25 x 1000 = 50 - 0.0625 zq, boxes zq / 2 each way, so down to y = 0.5625 zq + 50.
	// B: smaller box 300 x 40, two glyphs along y = 125 at raw size 300 (also the largest size): at that
	// size its boxes reach up to 125 - 0.5625 zq, into A's; a fifth of a power smaller they clear them.
	map::text_line const a{glyphs({1, 1, 1}), {0.5f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f}, {600.0f, 100.0f}};
	map::text_line const b{glyphs({1, 1}), {0.5f, 0.0f, 0.0f, 0.0f}, {200.0f, 105.0f}, {300.0f, 40.0f}};
	std::vector<map::text_line_vertex> alone_a, alone_b, both;
	build({a}, alone_a);
	build({b}, alone_b);
	build({b, a}, both); // B first in the list: the larger box is laid first all the same
	ASSERT_EQ(alone_a.size(), 18u);
	ASSERT_EQ(both.size(), 30u);
	// Out in list order: B's two quads, then A's three as A alone has them.
	for(size_t i = 0; i < 18; ++i) {
		EXPECT_EQ(both[12 + i].position, alone_a[i].position) << i;
		EXPECT_EQ(both[12 + i].size, alone_a[i].size) << i;
	}
	EXPECT_NEAR(alone_b[0].size * 2.0f * map_w, zq, 1e-3f);
	EXPECT_NEAR(both[0].size * 2.0f * map_w, zq * std::pow(golden, -0.2f), 1e-3f);

	std::vector<map::label_box> boxes_alone, boxes;
	map::label_quad_boxes(alone_b, map_w, map_h, boxes_alone);
	map::label_quad_boxes(both, map_w, map_h, boxes);
	auto covers = [](std::span<map::label_box const> x, std::span<map::label_box const> y) {
		for(auto const& p : x)
			for(auto const& q : y)
				if(map::label_boxes_overlap(p, q))
					return true;
		return false;
	};
	std::span<map::label_box const> const laid_a = std::span(boxes).subspan(2, 3);
	EXPECT_TRUE(covers(boxes_alone, laid_a)); // the fixture shows the fault at full size
	EXPECT_FALSE(covers(std::span(boxes).subspan(0, 2), laid_a));

	// Two names on one box: the tie goes by list order, and the second clears at no size, so it is left out.
	map::text_line const a2{glyphs({2, 2, 2}), a.coefficients, a.origin, a.size};
	std::vector<map::text_line_vertex> tie;
	build({a, a2}, tie);
	ASSERT_EQ(tie.size(), 18u);
	for(size_t i = 0; i < 18; ++i)
		EXPECT_EQ(tie[i].texture, alone_a[i].texture) << i;
}

TEST(label_meshes, letters_on_a_bend_stay_their_advance_apart) {
	glyph_atlas atlas;
	// A deep U across a tall box: the straight way between neighbours at the bottom of the bend is
	// shorter than the arc between them.
	float const map_w = 400.0f;
	float const map_h = 1000.0f;
	std::vector<map::text_line> const lines = {
		map::text_line{glyphs({5, 5, 5, 5, 5, 5, 5}), {1.0f, -4.0f, 4.0f, 0.0f}, {0.0f, 0.0f}, {60.0f, 600.0f}},
	};
	for(bool prevent : {true, false}) {
		std::vector<map::text_line_vertex> v;
		std::vector<uint32_t> t;
		map::build_map_label_quads(atlas.font(), lines, map_w, map_h, prevent, v, t);
		ASSERT_EQ(v.size(), 42u);
		// The glyph's size is the quad's: size = zq / (2 map_w); without spacing a glyph's own advance
		// of one unit is zq / 2 map pixels, with it no less.
		float const advance = v[0].size * map_w;
		for(size_t q = 1; q < 7; ++q) {
			glm::vec2 const a(v[(q - 1) * 6].position.x * map_w, v[(q - 1) * 6].position.y * map_h);
			glm::vec2 const b(v[q * 6].position.x * map_w, v[q * 6].position.y * map_h);
			EXPECT_GE(glm::length(b - a), advance * 0.999f) << "glyph " << q << (prevent ? " without" : " with") << " spacing";
		}
	}
}

TEST(label_meshes, quads_carry_their_cell_and_corners_and_spaces_and_tileless_glyphs_make_none) {
	glyph_atlas atlas;
	std::vector<map::text_line> const lines = {level_line(glyphs({1, space, 4, 2}), 300.0f)};
	std::vector<map::text_line_vertex> v;
	std::vector<uint32_t> t;
	map::build_map_label_quads(atlas.font(), lines, 400.0f, 200.0f, false, v, t);
	ASSERT_EQ(v.size(), 12u);
	EXPECT_EQ(t, (std::vector<uint32_t>{11, 12}));
	// Glyph 1: slot 9 is column 1, row 1 of page 0; glyph 2: slot 82 is column 2, row 2 of page 1.
	std::vector<glm::vec2> const corners = {{-1, 1}, {-1, -1}, {1, -1}, {1, -1}, {1, 1}, {-1, 1}};
	std::vector<glm::vec2> const cell = {{0, 0}, {0, 1}, {1, 1}, {1, 1}, {1, 0}, {0, 0}};
	for(size_t i = 0; i < 6; ++i) {
		EXPECT_EQ(v[i].corner, corners[i]);
		EXPECT_EQ(v[i].texture, glm::vec2(0.125f) + cell[i] * 0.125f);
		EXPECT_EQ(v[6 + i].texture, glm::vec2(0.25f) + cell[i] * 0.125f);
		EXPECT_EQ(v[i].position, v[0].position);
	}
	// The space and the tileless glyph still move the pen: the second quad is three pitches on.
	EXPECT_GT(v[6].position.x, v[0].position.x);
}

TEST(label_meshes, lines_that_carry_nothing_give_no_quad_and_no_value_that_is_not_a_number) {
	glyph_atlas atlas;
	float const nan = std::numeric_limits<float>::quiet_NaN();
	float const inf = std::numeric_limits<float>::infinity();
	auto line = [&](auto&& change) {
		auto l = level_line(glyphs({1, 2}), 300.0f);
		change(l);
		return l;
	};
	std::vector<map::text_line> const lines = {
		line([](map::text_line& l) { l.glyphs.clear(); }),                             // n = 0
		line([](map::text_line& l) { l.glyphs = glyphs({1, 2}); for(auto& g : l.glyphs) g.x_advance = 0; }), // w_t = 0
		line([&](map::text_line& l) { l.coefficients[2] = nan; }),
		line([&](map::text_line& l) { l.coefficients[1] = inf; }),
		line([&](map::text_line& l) { l.size.x = inf; }),
		line([&](map::text_line& l) { l.origin.y = nan; }),
		line([](map::text_line& l) { l.size = {0.0f, 10.0f}; }),
		line([](map::text_line& l) { l.size = {300.0f, 0.0f}; }),
		line([](map::text_line& l) { l.coefficients = {2.0f, 1.0f, 0.0f, 0.0f}; }),       // meets [0, 1] only before t = 0
		line([](map::text_line& l) { l.coefficients = {-3.0f, 0.0f, 1.0f, 0.0f}; }),      // a curve outside [0, 1]
	};
	for(size_t i = 0; i < lines.size(); ++i) {
		std::vector<map::text_line_vertex> v;
		std::vector<uint32_t> t;
		map::build_map_label_quads(atlas.font(), std::span(lines).subspan(i, 1), 400.0f, 200.0f, false, v, t);
		EXPECT_TRUE(v.empty()) << i;
		map::build_province_label_quads(atlas.font(), std::span(lines).subspan(i, 1), 400.0f, 200.0f, v, t);
		if(i != 8 && i != 9) { // province names always run over [0, 1]
			EXPECT_TRUE(v.empty()) << i;
		}
		EXPECT_TRUE(all_finite(v)) << i;
	}

	// A steep and a curved line that do carry text give finite vertices only.
	std::vector<map::text_line> const good = {
		map::text_line{glyphs({1, 2, 1}), {-1.0f, 4.0f, 0.0f, 0.0f}, {10.0f, 10.0f}, {50.0f, 80.0f}},
		map::text_line{glyphs({1, 2, 1}), {0.1f, 0.2f, 1.5f, -1.0f}, {10.0f, 10.0f}, {150.0f, 40.0f}},
		map::text_line{glyphs({1, 2}), {0.5f, 0.0f, 0.0f, 0.0f}, {10.0f, 10.0f}, {1e-30f, 40.0f}},
	};
	// Each on its own: they share a box, so together the later ones would step aside.
	std::vector<map::text_line_vertex> v;
	std::vector<uint32_t> t;
	for(size_t i = 0; i < good.size(); ++i)
		map::build_map_label_quads(atlas.font(), std::span(good).subspan(i, 1), 400.0f, 200.0f, false, v, t);
	EXPECT_GE(v.size(), 36u);
	EXPECT_TRUE(all_finite(v));
}

// The ordering as the plain exchange sort does it: neighbours swap while the later has the larger texture.
void exchange_sort(std::vector<map::text_line_vertex>& v, std::vector<uint32_t>& t) {
	for(size_t pass = 0; pass < t.size(); ++pass) {
		for(size_t i = 0; i + 1 < t.size(); ++i) {
			if(t[i] < t[i + 1]) {
				std::swap(t[i], t[i + 1]);
				for(size_t k = 0; k < 6; ++k)
					std::swap(v[i * 6 + k], v[(i + 1) * 6 + k]);
			}
		}
	}
}

TEST(label_meshes, the_texture_order_equals_the_exchange_sort) {
	std::vector<uint32_t> const textures = {3, 7, 3, 1, 7, 7, 2, 3, 1, 9, 3, 2};
	std::vector<map::text_line_vertex> vertices;
	for(size_t q = 0; q < textures.size(); ++q)
		for(size_t k = 0; k < 6; ++k)
			vertices.push_back(map::text_line_vertex{{float(q), float(k)}, {}, {}, {}, float(q)});
	auto v1 = vertices;
	auto t1 = textures;
	map::sort_label_quads(v1, t1);
	auto v2 = vertices;
	auto t2 = textures;
	exchange_sort(v2, t2);
	EXPECT_EQ(t1, (std::vector<uint32_t>{9, 7, 7, 7, 3, 3, 3, 3, 2, 2, 1, 1}));
	EXPECT_EQ(t1, t2);
	ASSERT_EQ(v1.size(), v2.size());
	for(size_t i = 0; i < v1.size(); ++i)
		EXPECT_EQ(v1[i].position, v2[i].position) << i;
	// Quads of one texture keep their order: the three 7s were quads 1, 4 and 5.
	EXPECT_EQ(v1[6].size, 1.0f);
	EXPECT_EQ(v1[12].size, 4.0f);
	EXPECT_EQ(v1[18].size, 5.0f);
}

TEST(label_meshes, province_names_fill_their_short_path_and_grow_at_half_the_rate_past_200) {
	glyph_atlas atlas;
	// The path is 10 pixels: n glyphs walk it in 32 n steps of 20 / (32 n), and the length takes the
	// step past its end too. Two glyphs of width 1 get size 0.85 L / 2.
	auto name = [](text::glyph_run run) { return map::text_line{std::move(run), {}, {95.0f, 50.0f}, {10.0f, 10.0f}}; };
	auto length = [](float n) { return (32.0f * n + 1.0f) * 20.0f / (32.0f * n); };
	std::vector<map::text_line> lines = {name(glyphs({1, 2}))};
	std::vector<map::text_line_vertex> v;
	std::vector<uint32_t> t;
	map::build_province_label_quads(atlas.font(), lines, 400.0f, 200.0f, v, t);
	ASSERT_EQ(v.size(), 12u);
	float const z = 0.85f * length(2.0f) / 2.0f;
	EXPECT_NEAR(v[0].size, z / 800.0f, 1e-6f);
	// A glyph's quad is z pixels wide and spans the 64 units of its atlas cell. The second glyph is the
	// first's atlas advance (30 units, not the shaped one) further on: 30 z / 64 pixels, less the
	// bearings' difference of 1 unit. (Walked at half that, the letters of a name closed up over each
	// other.)
	float const sigma = z / 800.0f;
	EXPECT_NEAR((v[6].position.x - v[0].position.x) * 400.0f, 30.0f * z / 64.0f - z / 64.0f, 0.01f);
	// Centred: the pen starts (L - z w_t) / 2 walked units from the path's start, and the first quad's
	// centre is its bearing (2 units) and half its cell after the pen.
	float const start_px = (length(2.0f) - z * 2.0f) * 0.5f / 2.0f;
	EXPECT_NEAR(v[0].position.x * 400.0f, 95.0f + start_px + (2.0f + 32.0f) * z / 64.0f, 0.01f);
	EXPECT_NEAR(v[0].position.x * 400.0f, 95.0f + start_px + sigma * (2.0f * (2.0f / 64.0f) + 1.0f) * 400.0f, 0.01f);

	// A very narrow text gets a raw size far above 200, which grows at half the rate from there.
	lines = {name(glyphs({1}))};
	lines[0].glyphs[0].x_advance = 256; // width 1 / 64 at size 1
	v.clear();
	t.clear();
	map::build_province_label_quads(atlas.font(), lines, 400.0f, 200.0f, v, t);
	ASSERT_EQ(v.size(), 6u);
	float const raw = 0.85f * length(1.0f) * 64.0f;
	EXPECT_NEAR(v[0].size * 800.0f, 200.0f + (raw - 200.0f) * 0.5f, 0.01f);
}

} // namespace

} // namespace label_meshes_test
