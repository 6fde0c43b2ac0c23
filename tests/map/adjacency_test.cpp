// The 2 x 2 adjacency scan: rows, type bits, diagonal bits and the capacity stop.
#include <algorithm>
#include <set>
#include <utility>

#include "map/adjacency.hpp"
#include "tests/map/map_fixture.hpp"

namespace {

using map_test::map_world;
using pair_set = std::set<std::pair<uint16_t, uint16_t>>;

struct scan_case {
	char const* name;
	std::vector<std::string> grid;
	pair_set expected;
};

class adjacency_scan : public map_world {
protected:
	pair_set rows_found() const {
		pair_set out;
		auto const& c = state->container;
		for(auto id : c.province_adjacency_range())
			out.emplace(c.province_adjacency_get_connected_provinces(id, 0).value,
				c.province_adjacency_get_connected_provinces(id, 1).value);
		return out;
	}
};

TEST_F(adjacency_scan, rows_of_small_maps) {
	// 'A' (10) is sea.
	scan_case const cases[] = {
		{"lake", {"1111", "1A11", "1111"}, {{1, 10}}},
		{"strait", {"A11A22A", "A11A22A"}, {{1, 10}, {2, 10}}},
		{"main diagonal touch", {"AAAA", "A1AA", "AA2A", "AAAA"}, {{1, 10}, {2, 10}, {1, 2}}},
		{"anti-diagonal touch", {"AAAA", "AA1A", "A2AA", "AAAA"}, {{1, 10}, {2, 10}}},
		{"one-pixel province", {"1111", "1211", "1111"}, {{1, 2}}},
		{"touch across the seam only", {"1..2", "1..2"}, {{1, 2}}},
		{"touch within the last row only", {"1111", "2311"}, {{1, 2}, {1, 3}}},
	};
	for(auto const& tc : cases) {
		SCOPED_TRACE(tc.name);
		state = sys::make_state();
		provinces(20, 10);
		grid(tc.grid);
		ASSERT_TRUE(map::find_adjacencies(d, *state, report));
		EXPECT_EQ(rows_found(), tc.expected);
	}
}

TEST_F(adjacency_scan, touching_on_the_map_turns_sea_and_canal_rows_into_land_rows) {
	provinces(6, 0);
	auto& c = state->container;
	auto preset = [&](uint16_t a, uint16_t b, uint8_t type) {
		auto const row = c.create_province_adjacency(dcon::province_id{a}, dcon::province_id{b});
		c.province_adjacency.type[row] = type;
	};
	preset(1, 2, 16); // sea
	preset(1, 3, 24); // canal
	preset(1, 4, 8);  // impassable
	preset(2, 4, 16); // sea, touching only across the seam
	grid({"2114", "3114", "3114"});
	ASSERT_TRUE(map::find_adjacencies(d, *state, report));
	EXPECT_EQ(type_of(1, 2), 0);
	EXPECT_EQ(type_of(1, 3), 0);
	EXPECT_EQ(type_of(1, 4), 8);
	EXPECT_EQ(type_of(2, 4), 16);
	EXPECT_TRUE(row_of(2, 3));
	EXPECT_TRUE(row_of(3, 4)); // created by the scan across the seam
	EXPECT_EQ(c.province_adjacency_size(), 6u);
}

TEST_F(adjacency_scan, diagonal_border_identifiers) {
	provinces(20, 10);
	struct diag_case {
		char const* name;
		std::vector<std::string> grid;
		std::vector<uint8_t> expected;
	};
	diag_case const cases[] = {
		// One pixel apart from all its neighbours is the odd corner of four blocks.
		{"lone pixel", {"AAAA", "AA1A", "AAAA"}, {0, 0, 0, 0, 0, 0, 1 | 4 | 16 | 64, 0, 0, 0, 0, 0}},
		// A land-water checkerboard marks the land corners; the neighbouring blocks add odd corners.
		{"checkerboard", {"1AAA", "A1AA"}, {64 | 16, 0, 0, 0, 0, 1 | 4, 0, 0}},
		// Land on the anti-diagonal of a checkerboard.
		{"anti checkerboard", {"A1AA", "1AAA"}, {0, 16 | 64, 0, 0, 1 | 4, 0, 0, 0}},
		// Two land provinces on a checkerboard: no bit for the block itself.
		{"land checkerboard", {"12", "21"}, {0, 0, 0, 0}},
	};
	for(auto const& tc : cases) {
		SCOPED_TRACE(tc.name);
		grid(tc.grid);
		ASSERT_TRUE(map::find_adjacencies(d, *state, report));
		EXPECT_EQ(d.diagonal_border_identifiers, tc.expected);
	}
}

TEST_F(adjacency_scan, stops_with_a_report_past_the_container_capacity) {
	// Every pixel its own province: about three pairs per pixel, far more than the container holds.
	uint32_t const side = 130;
	provinces(side * side, 0);
	d.size_x = side;
	d.size_y = side;
	d.province_id_map.resize(size_t(side) * side);
	for(uint32_t i = 0; i < side * side; ++i)
		d.province_id_map[i] = uint16_t(i + 1);
	EXPECT_FALSE(map::find_adjacencies(d, *state, report));
	EXPECT_EQ(state->container.province_adjacency_size(), dcon::detail::province_adjacency_kind::capacity);
	EXPECT_NE(report.accumulated_errors.find("more than 28000 adjacencies"), std::string::npos);
	EXPECT_FALSE(report.fatal);
}

} // namespace
