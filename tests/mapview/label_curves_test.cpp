// Label placement on hand-made maps with synthetic text widths: territories that get no label, the
// straight label on the median row, the fallback from curves to a line, the clustering's counts and
// ties, and the extent pass against a walk over each region's provinces.
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "core/interface/interface_records.hpp"
#include "core/make_state.hpp"
#include "core/state.hpp"
#include "mapview/label_curves.hpp"

namespace label_curves_test {

namespace {

struct rect {
	uint16_t province;
	int32_t x0, y0, x1, y1; // [x0, x1) x [y0, y1)
};

// A map of w x h pixels painted with rectangles of provinces; every province is land and in region 1
// unless set otherwise.
class label_map : public ::testing::Test {
protected:
	void make(uint32_t w, uint32_t h, uint16_t provinces, std::vector<rect> const& rects) {
		ASSERT_TRUE(s.container.province_resize(provinces));
		auto& d = s.world_map;
		d.size_x = w;
		d.size_y = h;
		d.province_id_map.assign(size_t(w) * h, 0);
		for(auto const& r : rects)
			for(int32_t y = r.y0; y < r.y1; ++y)
				for(int32_t x = r.x0; x < r.x1; ++x)
					d.province_id_map[size_t(y) * w + size_t(x)] = r.province;
		for(uint16_t p = 1; p <= provinces; ++p)
			s.container.province.connected_region_id[dcon::province_id{p}] = 1;
	}
	void mid(uint16_t p, float x, float y) {
		s.container.province.mid_point[dcon::province_id{p}] = glm::vec2(x, y);
	}
	std::optional<map::text_line> place(uint8_t mode, float text_width = 6.0f) {
		return map::place_label(s, s.world_map, text::glyph_run(3), text_width, regions, mode);
	}
	map::region_set regions_of(std::vector<uint16_t> list) {
		map::region_set r;
		r.add(list);
		return r;
	}

	std::unique_ptr<sys::state> state = sys::make_state();
	sys::state& s = *state;
	map::region_set regions = regions_of({1});
};

TEST_F(label_map, an_island_below_the_grid_spacing_a_seam_spanning_block_and_a_text_without_width_get_no_label) {
	// One pixel of province 1 on a large map: the grid over the box around its mid point is coarser.
	make(2000, 1000, 1, {{1, 1000, 500, 1001, 501}});
	mid(1, 1000.5f, 500.5f);
	EXPECT_FALSE(place(1));

	// Two halves of one block: with their mid points near both edges the block spans the seam.
	make(200, 100, 2, {{1, 0, 0, 100, 100}, {2, 100, 0, 200, 100}});
	mid(1, 5.0f, 50.0f);
	mid(2, 195.0f, 50.0f);
	EXPECT_FALSE(place(1));
	mid(1, 60.0f, 50.0f);
	mid(2, 140.0f, 50.0f);
	EXPECT_TRUE(place(1));

	// A text of no width (or not a number) has nothing to size the curve's steps by.
	EXPECT_FALSE(place(1, 0.0f));
	EXPECT_FALSE(place(1, std::numeric_limits<float>::quiet_NaN()));
	EXPECT_FALSE(place(1, std::numeric_limits<float>::infinity()));
	// Nor does a block without any province.
	regions = regions_of({7});
	EXPECT_FALSE(place(1));
}

TEST_F(label_map, a_wide_flat_block_in_mode_one_lies_on_its_median_row) {
	// Four provinces side by side in a band: the box of their mid points is long and thin.
	make(60, 40, 4, {{1, 10, 16, 20, 24}, {2, 20, 16, 30, 24}, {3, 30, 16, 40, 24}, {4, 40, 16, 50, 24}});
	for(uint16_t p = 1; p <= 4; ++p)
		mid(p, 5.0f + 10.0f * p, 20.0f);
	auto const label = place(1);
	ASSERT_TRUE(label);
	EXPECT_EQ(label->glyphs.size(), 3u);
	// The sampling box starts one hundredth of the width left of the first mid point; the median row
	// holds every column of the box, all inside the band.
	float const left = 15.0f - 60.0f / 100.0f;
	float const box_w = (45.0f + 0.6f) - left;
	float const columns = 15.0f * box_w / (2.0f * 40.0f / 50.0f);
	EXPECT_FLOAT_EQ(label->origin.x, left);
	EXPECT_NEAR(label->size.x, box_w / columns * std::ceil(columns), 1e-3f);
	EXPECT_EQ(label->coefficients[1], 0.0f);
	EXPECT_EQ(label->coefficients[2], 0.0f);
	EXPECT_EQ(label->coefficients[3], 0.0f);
	// The row lies within the box's height.
	EXPECT_GE(label->coefficients[0], 0.0f);
	EXPECT_LE(label->coefficients[0], 1.0f);
}

TEST_F(label_map, curves_that_bend_too_sharply_fall_back_to_a_line_and_gentle_ones_stay_curved) {
	// A U: two arms and a floor, three provinces of one region.
	make(100, 100, 3, {{1, 10, 30, 25, 90}, {2, 10, 75, 90, 90}, {3, 75, 30, 90, 90}});
	mid(1, 17.0f, 40.0f);
	mid(2, 50.0f, 82.0f);
	mid(3, 82.0f, 40.0f);
	for(uint8_t mode : {uint8_t(2), uint8_t(3)}) {
		auto const u = place(mode);
		ASSERT_TRUE(u) << int(mode);
		EXPECT_EQ(u->coefficients[2], 0.0f) << int(mode);
		EXPECT_EQ(u->coefficients[3], 0.0f) << int(mode);
	}

	// A thick band that sinks gently from the left to the right: its cubic bends too much at the end,
	// the quadratic passes.
	std::vector<rect> band;
	for(int32_t i = 0; i < 16; ++i)
		band.push_back({uint16_t(1 + i / 4), 20 + 10 * i, 30 + i, 30 + 10 * i, 60 + i});
	make(200, 100, 4, band);
	for(uint16_t p = 1; p <= 4; ++p)
		mid(p, 40.0f * p, 43.0f + 4.0f * p);
	for(uint8_t mode : {uint8_t(2), uint8_t(3)}) {
		auto const quadratic = place(mode);
		ASSERT_TRUE(quadratic) << int(mode);
		EXPECT_NE(quadratic->coefficients[2], 0.0f) << int(mode);
		EXPECT_EQ(quadratic->coefficients[3], 0.0f) << int(mode);
		EXPECT_TRUE(map::label_curve_fits(quadratic->coefficients, 6.0f)) << int(mode);
	}

	// A thin level strip that holds one row of the grid: every centre at one height, and the cubic passes.
	make(2000, 1000, 4, {{1, 900, 500, 950, 502}, {2, 950, 500, 1000, 502}, {3, 1000, 500, 1050, 502}, {4, 1050, 500, 1100, 502}});
	for(uint16_t p = 1; p <= 4; ++p)
		mid(p, 875.0f + 50.0f * p, 500.0f);
	auto const cubic = place(3);
	ASSERT_TRUE(cubic);
	EXPECT_NE(cubic->coefficients[3], 0.0f);
	EXPECT_TRUE(map::label_curve_fits(cubic->coefficients, 6.0f));
}

TEST(label_curve_test, fits_recover_the_curves_their_points_lie_on) {
	// Points on known curves of the fit basis (1, u, u^2, u^3 / 8); the ridge moves the answer by
	// far less than the tolerance.
	struct fit_case {
		char const* name;
		size_t terms;
		std::array<double, 4> curve;
		float tolerance;
	};
	fit_case const cases[] = {
		{"line", 2, {0.2, 0.5, 0.0, 0.0}, 1e-4f},
		{"falling line", 2, {0.9, -0.7, 0.0, 0.0}, 1e-4f},
		{"quadratic", 3, {0.3, 0.1, 0.4, 0.0}, 2e-3f},
	};
	for(auto const& c : cases) {
		std::vector<glm::vec2> points;
		for(int32_t i = 0; i <= 6; ++i) {
			double const u = i / 6.0;
			double const v = c.curve[0] + c.curve[1] * u + c.curve[2] * u * u + c.curve[3] * u * u * u / 8.0;
			points.emplace_back(float(u), float(v));
		}
		auto const fit = map::fit_label_curve(points, c.terms);
		ASSERT_TRUE(fit) << c.name;
		for(size_t i = 0; i < 4; ++i)
			EXPECT_NEAR((*fit)[i], float(c.curve[i]), c.tolerance) << c.name << " c" << i;
	}

	// A cubic's u^3 / 8 term is small beside the ridge, which pulls its coefficients off the curve's:
	// they solve the ridge's system, and the fit still passes through the points.
	std::array<double, 4> const cubic = {0.5, 0.2, -0.3, 0.8};
	std::vector<glm::vec2> points;
	for(int32_t i = 0; i <= 6; ++i) {
		double const u = i / 6.0;
		points.emplace_back(float(u), float(cubic[0] + cubic[1] * u + cubic[2] * u * u + cubic[3] * u * u * u / 8.0));
	}
	auto const fit = map::fit_label_curve(points, 4);
	ASSERT_TRUE(fit);
	std::array<std::array<double, 4>, 4> m = {};
	std::array<double, 4> r = {};
	for(auto p : points) {
		double const u = p.x;
		std::array<double, 4> const b = {1.0, u, u * u, u * u * u / 8.0};
		for(size_t i = 0; i < 4; ++i) {
			for(size_t j = 0; j < 4; ++j)
				m[i][j] += b[i] * b[j] / double(points.size());
			r[i] += b[i] * p.y / double(points.size());
		}
		EXPECT_NEAR((*fit)[0] + (*fit)[1] * u + (*fit)[2] * u * u + (*fit)[3] * u * u * u / 8.0, p.y, 2e-3) << u;
	}
	for(size_t i = 0; i < 4; ++i) {
		double residual = -r[i];
		for(size_t j = 0; j < 4; ++j)
			residual += (m[i][j] + (i == j ? 0.00001 : 0.0)) * (*fit)[j];
		EXPECT_NEAR(residual, 0.0, 1e-7) << "row " << i;
	}

	// Nearly coincident points: a quadratic through three points of u 0.5, 0.5 + 1e-4 and 0.5 + 2e-4
	// at one height passes through them, with the ridge's small coefficients, not rounding noise.
	std::vector<glm::vec2> const close = {{0.5f, 0.25f}, {0.5001f, 0.25f}, {0.5002f, 0.25f}};
	auto const level = map::fit_label_curve(close, 3);
	ASSERT_TRUE(level);
	EXPECT_NEAR((*level)[0] + (*level)[1] * 0.5f + (*level)[2] * 0.25f, 0.25f, 1e-4f);
	for(float c : *level)
		EXPECT_LT(std::fabs(c), 0.25f);
}

TEST(label_curve_test, points_of_one_u_give_no_curve_and_a_level_line_at_their_mean) {
	std::vector<glm::vec2> const column = {{0.5f, 0.1f}, {0.5f, 0.3f}, {0.5f, 0.6f}, {0.5f, 0.9f}};
	EXPECT_FALSE(map::fit_label_curve(column, 4));
	EXPECT_FALSE(map::fit_label_curve(column, 3));
	auto const line = map::fit_label_curve(column, 2);
	ASSERT_TRUE(line);
	EXPECT_FLOAT_EQ((*line)[0], 0.475f);
	EXPECT_EQ((*line)[1], 0.0f);
	// Two different u: the line through them, and curves that the ridge settles, passing through both.
	std::vector<glm::vec2> const two = {{0.25f, 0.2f}, {0.75f, 0.4f}, {0.25f, 0.2f}};
	for(size_t terms : {size_t(3), size_t(4)}) {
		auto const curve = map::fit_label_curve(two, terms);
		ASSERT_TRUE(curve) << terms;
		for(auto p : two) {
			float const u = p.x;
			EXPECT_NEAR((*curve)[0] + (*curve)[1] * u + (*curve)[2] * u * u + (*curve)[3] * u * u * u / 8.0f, p.y, 1e-3f) << terms;
		}
	}
	auto const through = map::fit_label_curve(two, 2);
	ASSERT_TRUE(through);
	EXPECT_NEAR((*through)[0], 0.1f, 1e-4f);
	EXPECT_NEAR((*through)[1], 0.4f, 1e-4f);
	// No points: the ridge alone, every coefficient 0; no curve.
	auto const none = map::fit_label_curve({}, 2);
	ASSERT_TRUE(none);
	EXPECT_EQ(*none, (std::array<float, 4>{}));
	EXPECT_FALSE(map::fit_label_curve({}, 4));
}

TEST(label_curve_test, the_fit_test_bounds_the_curve_and_its_bend) {
	struct fit_case {
		std::array<float, 4> c;
		bool fits;
	};
	fit_case const cases[] = {
		{{0.5f, 0.0f, 0.0f, 0.0f}, true},
		{{0.0f, 1.0f, 0.0f, 0.0f}, true},     // 0 to 1
		{{0.0f, 1.01f, 0.0f, 0.0f}, false},   // leaves the box at the end
		{{-0.01f, 0.5f, 0.0f, 0.0f}, false},  // below 0 at the start
		{{0.2f, 0.0f, 0.88f, 0.0f}, true},    // bend c2 / 2 = 0.44
		{{0.2f, 0.0f, 0.92f, 0.0f}, false},   // 0.46
		{{0.5f, 0.0f, 0.0f, 1.3f}, false},    // 3 c3 (2t - h) / 8 reaches 0.45 before t = 1
		{{0.5f, 0.0f, 0.0f, std::numeric_limits<float>::quiet_NaN()}, false},
	};
	for(auto const& c : cases)
		EXPECT_EQ(map::label_curve_fits(c.c, 6.0f), c.fits) << c.c[0] << " " << c.c[1] << " " << c.c[2] << " " << c.c[3];
}

TEST(label_curve_test, cluster_counts_and_ties) {
	struct count_case {
		size_t n;
		uint8_t mode;
		size_t k;
		int32_t g;
	};
	count_case const cases[] = {
		{200, 1, 5, 1},
		{2200, 1, 55, 3},
		{100, 3, 4, 1},
		{100, 2, 3, 1},
		{3, 3, 3, 1}, // fewer samples than centres
		{400, 1, 10, 2},
	};
	for(auto const& c : cases) {
		auto const r = map::cluster_counts_for(c.n, c.mode);
		EXPECT_EQ(r.k, c.k) << c.n;
		EXPECT_EQ(r.g, c.g) << c.n;
	}

	// The middle sample is as near to both centres: it goes to the lower one.
	std::vector<glm::vec2> const line = {{0.0f, 0.0f}, {2.0f, 0.0f}, {1.0f, 0.0f}};
	auto const one = map::cluster_samples(line, 2, 1);
	EXPECT_EQ(one.centres[0], glm::vec2(0.5f, 0.0f));
	EXPECT_EQ(one.centres[1], glm::vec2(2.0f, 0.0f));

	// Two centres start on the same point: the second never gets a sample and stays out.
	std::vector<glm::vec2> const twice = {{0.0f, 0.0f}, {0.0f, 0.0f}, {6.0f, 0.0f}};
	auto const c = map::cluster_samples(twice, 2);
	EXPECT_EQ(c.valid, (std::vector<uint8_t>{1, 0}));
	EXPECT_EQ(c.centres[0], glm::vec2(2.0f, 0.0f));
	EXPECT_EQ(map::nearest_centre(c, {100.0f, 0.0f}), 0);
}

TEST_F(label_map, the_extent_pass_equals_a_walk_over_each_regions_provinces) {
	make(40, 40, 6, {});
	float const xs[] = {3.0f, 30.0f, 12.5f, 7.0f, 39.0f, 20.0f};
	float const ys[] = {9.0f, 2.0f, 33.0f, 14.0f, 1.0f, 25.0f};
	uint16_t const region_of[] = {1, 2, 1, 3, 4, 2};
	for(uint16_t p = 1; p <= 6; ++p) {
		mid(p, xs[p - 1], ys[p - 1]);
		s.container.province.connected_region_id[dcon::province_id{p}] = region_of[p - 1];
	}
	std::vector<uint16_t> const list = {2, 1, 3};
	auto const set = regions_of(list);
	map::label_extent literal{{3.4028235e38f, 3.4028235e38f}, {0.0f, 0.0f}};
	for(auto r : list) {
		for(auto q : s.container.province_range()) {
			if(s.container.province.connected_region_id[q] != r)
				continue;
			auto const m = s.container.province.mid_point[q];
			literal.min = glm::min(literal.min, m);
			literal.max = glm::max(literal.max, m);
		}
	}
	auto const pass = map::find_label_extent(s, set);
	EXPECT_EQ(pass.min, literal.min);
	EXPECT_EQ(pass.max, literal.max);
	EXPECT_EQ(pass.min, glm::vec2(3.0f, 2.0f));
	EXPECT_EQ(pass.max, glm::vec2(30.0f, 33.0f));
}

} // namespace

namespace {

// The nearest centre as the plain loop finds it: every distance's root compared, ties to the lower.
int32_t plain_nearest(map::clusters const& c, glm::vec2 p) {
	int32_t best = -1;
	float best_distance = 0.0f;
	for(size_t i = 0; i < c.centres.size(); ++i) {
		if(!c.valid[i])
			continue;
		float const d = std::sqrt((p.x - c.centres[i].x) * (p.x - c.centres[i].x) + (p.y - c.centres[i].y) * (p.y - c.centres[i].y));
		if(best < 0 || d < best_distance) {
			best = int32_t(i);
			best_distance = d;
		}
	}
	return best;
}

TEST(label_curve_test, the_nearest_centre_equals_the_plain_loop_ties_included) {
	// Points and centres on a coarse grid and at large coordinates, where many distances tie exactly
	// or only after the root is rounded.
	map::clusters c;
	uint32_t r = 12345;
	auto next = [&]() {
		r = r * 1103515245u + 12345u;
		return (r >> 16) & 0x7FFF;
	};
	for(int32_t i = 0; i < 40; ++i) {
		c.centres.emplace_back(float(next() % 9), float(next() % 9));
		c.valid.push_back(uint8_t(next() % 5 != 0));
	}
	for(int32_t i = 0; i < 20; ++i) {
		c.centres.emplace_back(4000.0f + float(next() % 64) * 0.25f, 2000.0f + float(next() % 64) * 0.25f);
		c.valid.push_back(1);
	}
	for(int32_t i = 0; i < 20000; ++i) {
		glm::vec2 const p = i % 2 ? glm::vec2(float(next() % 17) * 0.5f, float(next() % 17) * 0.5f)
			: glm::vec2(4000.0f + float(next() % 256) * 0.0625f, 2000.0f + float(next() % 256) * 0.0625f);
		ASSERT_EQ(map::nearest_centre(c, p), plain_nearest(c, p)) << p.x << " " << p.y;
	}

	// Far centres a float step apart, each nearer than the one before: neighbouring squares differ by
	// about one step of theirs, so some differ while their roots are equal, and the earlier centre wins.
	map::clusters far;
	for(int32_t i = 0; i < 64; ++i) {
		far.centres.emplace_back(4000.0f - float(i) * (1.0f / 4096.0f), 0.0f);
		far.valid.push_back(1);
	}
	int32_t not_last = 0;
	for(int32_t j = 0; j < 400; ++j) {
		glm::vec2 const p(float(j % 7) * 0.001f, float(j) * 0.25f);
		int32_t const n = map::nearest_centre(far, p);
		ASSERT_EQ(n, plain_nearest(far, p)) << p.x << " " << p.y;
		not_last += n != 63;
	}
	EXPECT_GT(not_last, 0); // the ties happen
}

} // namespace

} // namespace label_curves_test
