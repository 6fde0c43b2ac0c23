// The fixture world's map as the whole builder makes it from its images and map files: the map size,
// province ids per pixel, every adjacency row with its kind bits, the lake, coasts, ports and terrain.
#include "scenario/build_scenario.hpp"
#include "core/make_state.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <utility>

#include "core/state.hpp"
#include "tests/support/temp_dir.hpp"
#include "platform/file_system.hpp"
#include "core/map_state.hpp"

namespace map_fixture_map_integration_test {

namespace {

namespace fsys = std::filesystem;

struct fixture_map : ::testing::Test {
	static void SetUpTestSuite() {
		auto const previous = fsys::current_path();
		fsys::current_path(test_support::data_path("mini_world"));
		state = sys::make_state().release();
		err = new parsers::error_handler();
		EXPECT_TRUE(state->file_roots.add_root("."));
		sys::build_scenario(*state, *err, {1836, 1, 1});
		fsys::current_path(previous);
	}
	static void TearDownTestSuite() {
		delete state;
		delete err;
	}
	// Ids are land first: file numbers 1, 2, 3, 5, 6, 7, then the seas 4 and 8.
	static dcon::province_id province(int file_number) {
		static constexpr uint16_t ids[] = {0, 1, 2, 3, 7, 4, 5, 6, 8};
		return dcon::province_id{ids[file_number]};
	}
	static inline sys::state* state = nullptr;
	static inline parsers::error_handler* err = nullptr;
};

TEST_F(fixture_map, images_are_read_without_a_report) {
	EXPECT_FALSE(err->fatal);
	EXPECT_EQ(err->errors().find("Map image"), std::string::npos) << err->errors();
	EXPECT_EQ(err->errors().find("missing an rgo"), std::string::npos) << err->errors();
	auto const& d = state->world_map;
	// A 12 x 6 picture in a map 1.3 times as high: no filler row above it, one below.
	ASSERT_EQ(d.size_x, 12u);
	ASSERT_EQ(d.size_y, 7u);
	char const* const grid[] = {
		"111222333887", "111222333887", "444442233887", "555555666887", "555556666887", "777777666887",
	};
	for(uint32_t y = 0; y < 6; ++y) {
		for(uint32_t x = 0; x < 12; ++x)
			EXPECT_EQ(d.province_id_map[y * 12 + x], province(grid[y][x] - '0').value) << x << "," << y;
	}
	for(uint32_t x = 0; x < 12; ++x)
		EXPECT_EQ(d.province_id_map[6 * 12 + x], 0) << x;
	// Terrain indices of the terrain bitmap on land, 255 on water.
	EXPECT_EQ(d.dominant_terrain_by_province[province(2).value], 6);
	EXPECT_EQ(d.dominant_terrain_by_province[province(7).value], 7);
	EXPECT_EQ(d.terrain_id_by_pixel[2 * 12 + 0], 255); // Glass Sound
}

TEST_F(fixture_map, adjacency_rows_and_their_kinds) {
	// File numbers; 0x01 other state, 0x02 other owner, 0x04 land-sea, 0x08 impassable, 0x10 sea crossing.
	// Greyspine (7) is impassable and reaches 1 and 4 only across the east-west seam; Glass Sound (4)
	// is a lake, so its rows are impassable; 1-5, 2-3 and 4-8 come from adjacencies.csv.
	struct row {
		int a, b;
		uint8_t type;
	};
	row const rows[] = {
		{1, 2, 0x00}, {1, 4, 0x0F}, {1, 5, 0x13}, {1, 7, 0x0B}, {2, 3, 0x0B}, {2, 4, 0x0F},
		{2, 5, 0x03}, {2, 6, 0x03}, {3, 6, 0x03}, {3, 8, 0x07}, {4, 5, 0x0F}, {4, 7, 0x0D},
		{4, 8, 0x18}, {5, 6, 0x03}, {5, 7, 0x0B}, {6, 7, 0x0A}, {6, 8, 0x07}, {7, 8, 0x0D},
	};
	auto const& c = state->container;
	EXPECT_EQ(c.province_adjacency_size(), std::size(rows));
	std::set<std::pair<uint16_t, uint16_t>> expected;
	for(auto const& r : rows) {
		auto const id = c.find_province_adjacency(province(r.a), province(r.b));
		ASSERT_TRUE(id) << r.a << "-" << r.b;
		EXPECT_EQ(c.province_adjacency.type[id], r.type) << r.a << "-" << r.b;
		auto const [lo, hi] = std::minmax({province(r.a).value, province(r.b).value});
		expected.emplace(lo, hi);
	}
	std::set<std::pair<uint16_t, uint16_t>> found;
	for(auto id : c.province_adjacency_range()) {
		auto const [lo, hi] = std::minmax({c.province_adjacency_get_connected_provinces(id, 0).value,
			c.province_adjacency_get_connected_provinces(id, 1).value});
		found.emplace(lo, hi);
	}
	EXPECT_EQ(found, expected);
}

TEST_F(fixture_map, lake_coasts_ports_and_terrain) {
	auto const& c = state->container;
	// The Outer Deep (8) is the ocean, Glass Sound (4) a lake.
	EXPECT_EQ(c.province.connected_region_id[province(8)], 1);
	EXPECT_EQ(c.province.connected_region_id[province(4)], 2);
	for(int p = 1; p <= 8; ++p) {
		bool const coast = p == 3 || p == 6;
		EXPECT_EQ(c.province.is_coast.get(province(p)), coast) << p;
		EXPECT_EQ(c.province.port_to[province(p)], coast ? province(8) : dcon::province_id{}) << p;
	}
	auto terrain_name = [&](int p) { return std::string(state->to_string_view(c.modifier.name[c.province.terrain[province(p)]])); };
	char const* const terrains[] = {"", "plains", "hills", "plains", "ocean", "plains", "plains", "mountain", "ocean"};
	for(int p = 1; p <= 8; ++p)
		EXPECT_EQ(terrain_name(p), terrains[p]) << p;
}

} // namespace

} // namespace map_fixture_map_integration_test
