// The sine polynomial, the globe positions of provinces and the great-circle distances between them.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/gamerules/provinces/map_fixture.hpp"

namespace provinces_distance_test {

namespace {

using paths_test::map_world;

TEST(fast_sine, follows_the_sine_within_a_millionth_over_three_turns) {
	// One wrapping step covers [-3pi, 3pi]; a wrong coefficient shows up as an error far above this.
	double worst = 0.0;
	for(int32_t i = -9400; i <= 9400; ++i) {
		float const x = float(i) / 1000.0f;
		worst = std::max(worst, std::fabs(double(provinces::fast_sine(x)) - std::sin(double(x))));
	}
	EXPECT_LT(worst, 2.0e-6);
}

TEST(fast_sine, exact_values) {
	EXPECT_EQ(provinces::fast_sine(0.0f), 0.0f);
	// The polynomial is odd, so mirrored arguments give mirrored bits.
	for(float x : {0.3f, 1.5707964f, 2.9f, 4.1f, 8.5f})
		EXPECT_EQ(provinces::fast_sine(-x), -provinces::fast_sine(x)) << x;
	// The sine of the float nearest to pi is -8.742278e-8: the polynomial's root sits on the true pi.
	EXPECT_NEAR(provinces::fast_sine(3.1415927f), -8.742278e-8f, 1.0e-12f);
	// Never outside [-1, 1], also where the polynomial overshoots.
	for(int32_t i = -9400; i <= 9400; ++i) {
		float const s = provinces::fast_sine(float(i) / 1000.0f);
		ASSERT_LE(std::fabs(s), 1.0f) << i;
	}
}

TEST(globe_positions, map_centres_become_points_of_the_unit_sphere) {
	// Longitude is x / width of a turn from the x axis, latitude y / height of half a turn from the pole.
	struct case_t {
		float x, y;
		double lon, colat;
	};
	double const pi = 3.14159265358979;
	case_t const cases[] = {
		{0.0f, 900.0f, 0.0, pi / 2},           // on the x axis
		{900.0f, 900.0f, pi / 2, pi / 2},      // on the y axis
		{1700.0f, 0.0f, 0.0, 0.0},             // the pole, whatever the longitude
		{2700.0f, 900.0f, 3 * pi / 2, pi / 2}, // longitude past pi: the cosine's argument is wrapped
		{3000.0f, 450.0f, 5 * pi / 3, pi / 4},
		{300.0f, 1500.0f, pi / 6, 5 * pi / 6},
	};
	map_world w(int32_t(std::size(cases)), 0, 0);
	for(size_t i = 0; i < std::size(cases); ++i)
		w.c.province.mid_point[w.p(int32_t(i))] = glm::vec2(cases[i].x, cases[i].y);
	w.finish();
	for(size_t i = 0; i < std::size(cases); ++i) {
		auto const& tc = cases[i];
		glm::vec3 const v = w.c.province.mid_point_b[w.p(int32_t(i))];
		EXPECT_NEAR(v.x, std::sin(tc.colat) * std::cos(tc.lon), 2.0e-6) << i;
		EXPECT_NEAR(v.y, std::sin(tc.colat) * std::sin(tc.lon), 2.0e-6) << i;
		EXPECT_NEAR(v.z, std::cos(tc.colat), 2.0e-6) << i;
	}
	// Exact where the arguments are exact: no longitude gives a zero y, the equator a zero z.
	EXPECT_EQ(w.c.province.mid_point_b[w.p(0)].y, 0.0f);
	EXPECT_EQ(w.c.province.mid_point_b[w.p(0)].z, 0.0f);
}

TEST(globe_positions, adjacencies_get_the_distance_of_their_provinces) {
	map_world w(3, 0, 0);
	w.c.province.mid_point[w.p(0)] = glm::vec2(0.0f, 900.0f);
	w.c.province.mid_point[w.p(1)] = glm::vec2(900.0f, 900.0f);
	w.c.province.mid_point[w.p(2)] = glm::vec2(36.0f, 900.0f);
	auto const quarter = w.link(0, 1);
	auto const near = w.link(2, 0);
	w.finish();
	EXPECT_NEAR(w.c.province_adjacency.distance[quarter], 1001.875f, 0.01f);
	EXPECT_EQ(w.c.province_adjacency.distance[near], provinces::distance(w.ws, w.p(0), w.p(2)));
}

TEST(distance, exact_values_of_the_arc_cosine_polynomial) {
	map_world w(6, 0, 0);
	auto& mid = w.c.province.mid_point_b;
	mid[w.p(0)] = glm::vec3(1.0f, 0.0f, 0.0f);
	mid[w.p(1)] = glm::vec3(-1.0f, 0.0f, 0.0f);
	mid[w.p(2)] = glm::vec3(0.0f, 1.0f, 0.0f);
	auto const d = [&](int32_t a, int32_t b) { return provinces::distance(w.ws, w.p(a), w.p(b)); };

	EXPECT_EQ(d(0, 0), 0.0f);
	EXPECT_EQ(d(0, 1), 3.1415927f * 637.8134f); // antipodes
	EXPECT_NEAR(d(0, 1), 2003.75f, 0.001f);
	EXPECT_EQ(d(0, 2), 1.5707964f * 637.8134f); // a right angle: the polynomial is exactly pi/2 at 0
	EXPECT_EQ(d(0, 2), d(2, 0));
	// A province without a position (the zero vector) is a right angle from everything.
	EXPECT_EQ(d(4, 0), 1.5707964f * 637.8134f);

	// The rational polynomial at a few dot products, worked out by hand to a ten-thousandth.
	struct case_t {
		float dot;
		float expected;
	};
	for(auto const& tc : {case_t{0.6f, 598.3115f}, case_t{-0.5f, 1325.9681f}, case_t{0.9f, 281.8304f},
				case_t{-0.95f, 1799.4504f}, case_t{0.3f, 817.1394f}}) {
		mid[w.p(5)] = glm::vec3(tc.dot, std::sqrt(1.0f - tc.dot * tc.dot), 0.0f);
		EXPECT_NEAR(d(0, 5), tc.expected, 2.0e-3f) << tc.dot;
	}
	for(int32_t i = -999; i <= 999; ++i) {
		float const c = float(i) / 1000.0f;
		mid[w.p(5)] = glm::vec3(c, std::sqrt(1.0f - c * c), 0.0f);
		// An approximation of the arc cosine to within 0.02 radians.
		ASSERT_NEAR(d(0, 5), std::acos(double(c)) * 637.8134, 637.8134 * 0.02) << c;
		// Sorting by the negative dot product orders as the distance does.
		EXPECT_EQ(provinces::sorting_distance(w.ws, w.p(0), w.p(5)), -c) << c;
	}
}

} // namespace

} // namespace provinces_distance_test
