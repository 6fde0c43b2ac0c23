// Textured line meshes: straight lines, turns, the repeating distance and a single piece.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "map/line_mesh.hpp"
#include "map/vertex_encoding.hpp"

namespace line_mesh_test {

namespace {

// Undoes the 16-bit scaling, so 32767 reads as 1.
glm::vec2 normal_of(map::textured_line_vertex const& v) {
	return glm::vec2(float(v.normal[0]), float(v.normal[1])) / 32767.0f;
}

TEST(line_mesh, a_straight_line_has_plain_perpendicular_normals) {
	std::vector<map::textured_line_vertex> out;
	float distance = 0.0f;
	// The end direction points back from the end into the curve, hence (-1, 0) for a line running
	// in +x. Four pieces give four pairs, one at the end of each piece and none at the start
	// point.
	map::append_line_curve(out, {0.0f, 50.0f}, {100.0f, 50.0f}, {1.0f, 0.0f}, {-1.0f, 0.0f}, 200.0f, 100.0f, 4, distance);
	ASSERT_EQ(out.size(), 8u);
	for(size_t i = 0; i < out.size(); i += 2) {
		// The side 0 vertex carries the left normal (-y, x) of the travel direction, here (0, 1);
		// its partner carries the opposite.
		EXPECT_EQ(out[i].normal, (std::array<int16_t, 2>{0, 32767})) << i;
		EXPECT_EQ(out[i + 1].normal, (std::array<int16_t, 2>{0, -32767})) << i;
		EXPECT_EQ(out[i].side, 0);
		EXPECT_EQ(out[i + 1].side, 255);
		EXPECT_EQ(out[i].position, out[i + 1].position);
		EXPECT_EQ(out[i].position[1], uint16_t(0.5f * 65535.0f));
	}
	EXPECT_EQ(out.back().position[0], uint16_t(100.0f / 200.0f * 65535.0f));
	// Half the length, with the horizontal difference counted double: 0.5 x 2 x 100 / 200.
	EXPECT_NEAR(distance, 0.5f, 1e-5f);
	EXPECT_EQ(out.back().distance, uint16_t(std::trunc(distance * 65535.0f)));
}

TEST(line_mesh, joint_normals_bisect_the_turn_on_the_left_side) {
	std::vector<map::textured_line_vertex> out;
	float distance = 0.0f;
	glm::vec2 const p0{0.0f, 0.0f}, p3{40.0f, 40.0f};
	glm::vec2 const d0{1.0f, 0.0f}, d3{0.0f, -1.0f}; // leaves eastward, arrives heading +y
	map::append_line_curve(out, p0, p3, d0, d3, 100.0f, 100.0f, 12, distance);
	ASSERT_EQ(out.size(), 24u);
	// Rebuilds the curve's control points, about 17 units from the ends. The factor 0.3 must match
	// the one append_line_curve uses, or the joints compared below are not the same points.
	float const l = 0.3f * glm::length(p3 - p0);
	auto b = [&](int32_t i) { return map::bezier(p0, p0 + d0 * l, p3 + d3 * l, p3, float(i) / 12.0f); };
	// Pair i sits at point i + 1, between the pieces i and i + 1. The loop ends at i = 10 because
	// the twelfth pair has no following piece.
	for(int32_t i = 0; i + 2 <= 12; ++i) {
		glm::vec2 const in = glm::normalize(b(i + 1) - b(i));
		glm::vec2 const outgoing = glm::normalize(b(i + 2) - b(i + 1));
		glm::vec2 const n = normal_of(out[size_t(2 * i)]);
		EXPECT_GT(glm::dot(n, glm::vec2(-in.y, in.x)), 0.0f) << i;         // left of travel
		// Both directions have length 1, so a normal perpendicular to their sum bisects the turn.
		// The tolerance absorbs the rounding to 16 bits.
		EXPECT_NEAR(glm::dot(n, in + outgoing), 0.0f, 2e-3f) << i;          // across both pieces alike
		EXPECT_NEAR(glm::length(n), 1.0f, 1e-3f) << i;
	}
	// The last pair takes the end direction's perpendicular.
	EXPECT_EQ(out[22].normal, (std::array<int16_t, 2>{-32767, 0}));
}

TEST(line_mesh, the_distance_keeps_its_low_bits_so_the_texture_repeats) {
	std::vector<map::textured_line_vertex> out;
	float distance = 0.0f;
	// Three map widths long: the running distance reaches 3.
	map::append_line_curve(out, {0.0f, 10.0f}, {300.0f, 10.0f}, {1.0f, 0.0f}, {-1.0f, 0.0f}, 100.0f, 100.0f, 12, distance);
	EXPECT_NEAR(distance, 3.0f, 1e-4f);
	// A distance of 3 scales to 196605, whose low 16 bits are 65533. Clamping would give 65535 and
	// stretch the texture instead of repeating it.
	EXPECT_EQ(out.back().distance, uint16_t(uint64_t(int64_t(distance * 65535.0f))));
	int32_t drops = 0;
	// Steps over pairs, since both vertices of a pair share a distance. A smaller value than the
	// pair before means the field wrapped, which happens past 65536 and again past 131072.
	for(size_t i = 2; i < out.size(); i += 2)
		drops += out[i].distance < out[i - 2].distance;
	EXPECT_GE(drops, 2);
}

TEST(line_mesh, one_piece_is_a_single_pair_at_the_end) {
	std::vector<map::textured_line_vertex> out;
	float distance = 0.25f;
	map::append_line_curve(out, {10.0f, 10.0f}, {20.0f, 30.0f}, {1.0f, 0.0f}, {0.0f, -1.0f}, 100.0f, 100.0f, 1, distance);
	ASSERT_EQ(out.size(), 2u);
	EXPECT_EQ(out[0].position, (std::array<uint16_t, 2>{uint16_t(0.2f * 65535.0f), uint16_t(0.3f * 65535.0f)}));
	EXPECT_EQ(out[0].normal, (std::array<int16_t, 2>{-32767, 0}));
	// The 10 units in x count double, 0.2 of the map, and the 20 in y are 0.2 as well, so about
	// 0.141 is added to the 0.25 passed in. The running distance lets a following curve continue
	// the texture.
	EXPECT_NEAR(distance, 0.25f + 0.5f * std::sqrt(0.2f * 0.2f + 0.2f * 0.2f), 1e-6f);

	out.clear();
	map::append_line_curve(out, {10.0f, 10.0f}, {20.0f, 30.0f}, {1.0f, 0.0f}, {0.0f, -1.0f}, 100.0f, 100.0f, 0, distance);
	EXPECT_TRUE(out.empty());
}

TEST(vertex_encoding, every_value_lands_inside_its_field) {
	float const nan = std::nanf("");
	float const inf = INFINITY;
	struct row {
		float v;
		uint16_t clamped, wrapped;
		int16_t unit;
	};
	// Scaling truncates toward zero: 0.5 x 65535 = 32767.5 becomes 32767. Wrapping keeps the low
	// 16 bits, so 1.25 gives 81918 - 65536 = 16382 and -3 gives 3. Infinity is expected to wrap as
	// 4.0e18 does, a value that fits a 64-bit integer. NaN becomes 0 in all three encodings.
	row const rows[] = {
		{0.5f, 32767, 32767, 16383},
		{-0.25f, 0, uint16_t(65536 - 16383), -8191},
		{1.25f, 65535, 16382, 32767},
		{-3.0f, 0, uint16_t(65536 - 65535 * 3 % 65536), -32767},
		{nan, 0, 0, 0},
		{inf, 65535, uint16_t(uint64_t(int64_t(4.0e18f))), 32767},
		{-inf, 0, uint16_t(uint64_t(int64_t(-4.0e18f))), -32767},
	};
	for(auto const& r : rows) {
		EXPECT_EQ(map::unorm16_clamped(r.v), r.clamped) << r.v;
		EXPECT_EQ(map::unorm16_wrapped(r.v), r.wrapped) << r.v;
		EXPECT_EQ(map::snorm16(r.v), r.unit) << r.v;
	}
	// Dividing by a length of zero would give NaN, so coinciding points must yield a zero vector.
	EXPECT_EQ(map::normalize_or_zero({0.0f, 0.0f}), glm::vec2(0.0f, 0.0f));
	EXPECT_EQ(map::normalize_or_zero({3.0f, 4.0f}), glm::vec2(0.6f, 0.8f));
}

} // namespace

} // namespace line_mesh_test
