// The map's fixed meshes and upload plans on the processor: the surface strips, the selection box's
// edges, the rows of a per-province colour list and the terrain sheet's tiles.
#include <array>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "mapview/map_meshes.hpp"

namespace map_meshes_test {

namespace {

using map::restart_index;

uint16_t u16(float v) {
	return uint16_t(v * 65535.0f);
}

TEST(map_surface, flat_strip_walks_both_rows_left_to_right) {
	std::vector<std::array<uint16_t, 2>> v;
	map::build_flat_map_vertices(v);
	ASSERT_EQ(v.size(), 86u);
	EXPECT_EQ(v[0], (std::array<uint16_t, 2>{0, 0}));
	EXPECT_EQ(v[21], (std::array<uint16_t, 2>{u16(21.0f / 42.0f), 0}));
	EXPECT_EQ(v[42], (std::array<uint16_t, 2>{65535, 0}));
	EXPECT_EQ(v[43], (std::array<uint16_t, 2>{0, 65535}));
	EXPECT_EQ(v[85], (std::array<uint16_t, 2>{65535, 65535}));

	std::vector<uint16_t> i{7, 7, 7}; // rebuilt, not appended to
	map::build_flat_map_indices(i);
	ASSERT_EQ(i.size(), 87u);
	EXPECT_EQ((std::vector<uint16_t>(i.begin(), i.begin() + 6)), (std::vector<uint16_t>{43, 0, 44, 1, 45, 2}));
	EXPECT_EQ(i[84], 85);
	EXPECT_EQ(i[85], 42);
	EXPECT_EQ(i[86], restart_index);
	// Upper and lower row alternate, one column apart: every triangle spans both rows.
	for(size_t k = 0; k + 1 < 86; k += 2) {
		EXPECT_EQ(i[k], i[k + 1] + 43) << k;
		if(k >= 2) {
			EXPECT_EQ(i[k], i[k - 2] + 1) << k;
		}
	}
}

TEST(map_surface, globe_has_one_restarted_strip_per_grid_row) {
	std::vector<std::array<uint16_t, 2>> v;
	map::build_globe_map_vertices(v);
	ASSERT_EQ(v.size(), 201u * 201u);
	EXPECT_EQ(v[201 * 100 + 50], (std::array<uint16_t, 2>{u16(0.25f), u16(0.5f)}));
	EXPECT_EQ(v.back(), (std::array<uint16_t, 2>{65535, 65535}));

	std::vector<uint16_t> i;
	map::build_globe_map_indices(i);
	ASSERT_EQ(i.size(), 200u * 403u);
	for(uint32_t f = 0; f < 200; ++f) {
		uint16_t const* strip = i.data() + f * 403;
		uint32_t const g = (f + 1) * 201;
		uint32_t const o = f * 201;
		ASSERT_EQ(strip[0], g) << f;
		ASSERT_EQ(strip[1], o) << f;
		for(uint32_t k = 1; k <= 200; ++k) {
			ASSERT_EQ(strip[2 * k], g + k) << f << " " << k;
			ASSERT_EQ(strip[2 * k + 1], o + k) << f << " " << k;
		}
		ASSERT_EQ(strip[402], restart_index) << f;
	}
}

TEST(drag_box, each_edge_is_two_triangles_lengthened_by_a_pixel) {
	glm::vec2 const p{0.01f, 0.02f};
	std::vector<std::array<uint16_t, 2>> v;
	map::add_drag_box_edge(v, {0.5f, 0.2f}, {0.5f, 0.4f}, p, true);
	map::add_drag_box_edge(v, {0.3f, 0.6f}, {0.5f, 0.6f}, p, false);
	using q = std::array<uint16_t, 2>;
	std::vector<q> const want{
		// vertical: x +- one pixel, y lengthened at both ends
		{u16(0.51f), u16(0.18f)}, {u16(0.49f), u16(0.18f)}, {u16(0.49f), u16(0.42f)},
		{u16(0.49f), u16(0.42f)}, {u16(0.51f), u16(0.42f)}, {u16(0.51f), u16(0.18f)},
		// horizontal: y +- one pixel, x lengthened
		{u16(0.29f), u16(0.58f)}, {u16(0.29f), u16(0.62f)}, {u16(0.51f), u16(0.62f)},
		{u16(0.51f), u16(0.62f)}, {u16(0.51f), u16(0.58f)}, {u16(0.29f), u16(0.58f)},
	};
	ASSERT_EQ(v.size(), want.size());
	for(size_t k = 0; k < v.size(); ++k) {
		EXPECT_NEAR(v[k][0], want[k][0], 1.0) << k;
		EXPECT_NEAR(v[k][1], want[k][1], 1.0) << k;
	}
}

TEST(province_texture_regions, full_rows_then_a_partial_row_or_equal_layers) {
	using r = map::texture_region;
	struct row {
		size_t count;
		uint32_t layers;
		std::vector<r> want;
	};
	auto same = [](r const& a, r const& b) {
		return a.x == b.x && a.y == b.y && a.layer == b.layer && a.width == b.width && a.height == b.height && a.first == b.first;
	};
	std::vector<row> const rows{
		{3249, 1, {r{0, 0, 0, 256, 12, 0}, r{0, 12, 0, 177, 1, 3072}}},
		{3328, 1, {r{0, 0, 0, 256, 13, 0}}},
		{9, 1, {r{0, 0, 0, 9, 1, 0}}},
		{0, 1, {}},
		// Two layers of W = 3328: 13 rows each, the second from entry W.
		{2 * 3328, 2, {r{0, 0, 0, 256, 13, 0}, r{0, 0, 1, 256, 13, 3328}}},
		// Layers hold full rows only.
		{2 * 300, 2, {r{0, 0, 0, 256, 1, 0}, r{0, 0, 1, 256, 1, 300}}},
		{2 * 100, 2, {}},
	};
	for(auto const& t : rows) {
		std::vector<r> got;
		map::for_each_province_texture_region(t.count, t.layers, [&](r const& x) { got.push_back(x); });
		ASSERT_EQ(got.size(), t.want.size()) << t.count << " x " << t.layers;
		for(size_t k = 0; k < got.size(); ++k)
			EXPECT_TRUE(same(got[k], t.want[k])) << t.count << " x " << t.layers << " region " << k << ": " << got[k].x
				<< "," << got[k].y << "," << got[k].layer << " " << got[k].width << "x" << got[k].height << " from " << got[k].first;
	}
}

TEST(terrain_sheet, tiles_are_an_eighth_of_the_sheet_from_the_same_origins) {
	auto const even = map::terrain_sheet_tiles(2048, 1024);
	auto const odd = map::terrain_sheet_tiles(2050, 1030);
	EXPECT_EQ(even.tile_width, 256);
	EXPECT_EQ(even.tile_height, 128);
	EXPECT_EQ(odd.tile_width, 256);
	EXPECT_EQ(odd.tile_height, 128);
	// Tile 8 r + c starts at column 256 c of row 128 r, whatever the sheet's extra pixels.
	EXPECT_EQ(odd.tile_offset(0, 2050), 0u);
	EXPECT_EQ(odd.tile_offset(3, 2050), size_t(3 * 256) * 4);
	EXPECT_EQ(odd.tile_offset(8 * 5 + 7, 2050), (size_t(5 * 128) * 2050 + 7 * 256) * 4);
	for(auto const size : {std::array<int32_t, 2>{7, 64}, {64, 7}, {0, 0}})
		EXPECT_FALSE(map::terrain_sheet_tiles(size[0], size[1]).usable()) << size[0] << " x " << size[1];
	EXPECT_TRUE(map::terrain_sheet_tiles(8, 8).usable());
}

} // namespace

} // namespace map_meshes_test
