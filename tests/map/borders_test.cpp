// Province borders and coast lines: records per border piece, vertex encoding, skipped boundaries,
// closed coast strips and the thinning of straight coasts.
#include "map/adjacency.hpp"
#include "core/make_state.hpp"
#include "map/borders.hpp"
#include "platform/parallel.hpp"
#include "tests/map/map_fixture.hpp"

namespace borders_test {

namespace {

using map_test::map_world;

class borders : public map_world {
protected:
	void scan_and_trace(std::vector<std::string> const& rows) {
		grid(rows);
		ASSERT_TRUE(map::find_adjacencies(d, *state, report));
		map::edge_set coast(d.size_x, d.size_y);
		map::make_coastline_meshes(d, *state, coast);
		map::edge_set visited(d.size_x, d.size_y);
		map::make_province_borders(d, *state, visited);
	}
};

TEST_F(borders, a_border_in_two_pieces_has_two_records_with_the_encoded_strip) {
	provinces(2, 0);
	// Two halves meet in the middle and again across the seam.
	scan_and_trace({"1122", "1122", "1122", "1122"});
	auto const adj = row_of(1, 2);
	ASSERT_EQ(d.border_records.size(), 2u);
	EXPECT_EQ(d.border_records[0].adj, adj);
	EXPECT_EQ(d.border_records[1].adj, adj);
	// Each piece: two end corners and four edge midpoints, a pair of vertices per point.
	EXPECT_EQ(d.border_records[0].first, 0);
	EXPECT_EQ(d.border_records[0].count, 12);
	EXPECT_EQ(d.border_records[1].first, 12);
	EXPECT_EQ(d.border_records[1].count, 12);
	ASSERT_EQ(d.border_vertices.size(), 24u);

	// The seam piece runs (0, 0) .. (0, 4) and is emitted from (0, 4) upwards.
	auto const& v = d.border_vertices;
	EXPECT_EQ(v[0].position, (std::array<uint16_t, 2>{0, 65535}));
	EXPECT_EQ(v[0].previous_point, (std::array<int16_t, 2>{0, -28674})); // mirror (0, 4.5), wrapped through 16 bits
	EXPECT_EQ(v[0].next_point, (std::array<int16_t, 2>{0, 28671}));      // (0, 3.5)
	EXPECT_EQ(v[0].side, 0);
	EXPECT_EQ(v[0].distance, 0);
	EXPECT_EQ(v[1].previous_point, v[0].next_point);
	EXPECT_EQ(v[1].next_point, v[0].previous_point);
	EXPECT_EQ(v[1].side, 255);
	EXPECT_EQ(v[2].position, (std::array<uint16_t, 2>{0, 57343})); // (0, 3.5)
	EXPECT_EQ(v[2].distance, 4095);                                 // 0.5 x 0.5 / 4
	EXPECT_EQ(v[10].position, (std::array<uint16_t, 2>{0, 0}));
	EXPECT_EQ(v[10].previous_point, (std::array<int16_t, 2>{0, 4095})); // (0, 0.5)
	EXPECT_EQ(v[10].next_point, (std::array<int16_t, 2>{0, -4095}));    // mirror (0, -0.5)
	EXPECT_EQ(v[10].distance, 32767);
	// The middle piece lies at x = 2 of 4.
	EXPECT_EQ(v[12].position[0], 32767);
}

TEST_F(borders, a_one_pixel_province_is_one_closed_piece) {
	provinces(2, 0);
	scan_and_trace({"1111", "1211", "1111"});
	ASSERT_EQ(d.border_records.size(), 1u);
	EXPECT_EQ(d.border_records[0].count, 12); // four edges and two end corners
}

TEST_F(borders, a_boundary_without_an_adjacency_row_is_not_drawn) {
	provinces(3, 0);
	// 2 and 3 touch only within the last row: the scan gives them no row.
	scan_and_trace({"1111", "2311"});
	EXPECT_FALSE(row_of(2, 3));
	uint32_t const rows = state->container.province_adjacency_size();
	int32_t total = 0;
	for(auto const& r : d.border_records) {
		EXPECT_TRUE(r.adj.is_valid());
		EXPECT_LT(uint32_t(r.adj.index()), rows);
		total += r.count;
	}
	EXPECT_EQ(size_t(total), d.border_vertices.size());
}

// The scan reserves room for every border vertex, so that the tracing never moves them: on maps of
// junctions, checkerboards, closed lines, lines at the top, bottom and seam, and noise of a few
// provinces where most lines are one or two edges long.
TEST_F(borders, the_scan_reserves_every_border_vertex) {
	auto noise = [](uint32_t w, uint32_t h, uint32_t kinds, uint32_t seed) {
		std::vector<std::string> rows(h, std::string(w, '.'));
		for(auto& r : rows)
			for(char& ch : r) {
				seed = seed * 1664525u + 1013904223u;
				uint32_t const v = (seed >> 16) % (kinds + 1);
				ch = v == 0 ? '.' : char('0' + v);
			}
		return rows;
	};
	struct map_case {
		char const* what;
		std::vector<std::string> rows;
	};
	std::vector<map_case> const cases = {
		{"a line across the seam and one in the middle", {"1122", "1122", "1122", "1122"}},
		{"a closed line around one pixel", {"1111", "1211", "1111"}},
		{"closed lines only", {"1111111", "1212121", "1111111", "1121211", "1111111"}},
		{"junctions", {"112233", "145563", "445566", "778899"}},
		{"checkerboard", {"1212", "2121", "1212", "2121"}},
		{"checkerboard beside no province", {"121.", "212.", "121.", "...."}},
		{"lines meeting the top and bottom", {"123412", "123412", "123412"}},
		{"two provinces of noise", noise(24, 17, 2, 7)},
		{"three provinces and none of noise", noise(31, 23, 3, 11)},
		{"nine provinces of noise", noise(40, 30, 9, 5)},
	};
	for(auto const& c : cases) {
		SCOPED_TRACE(c.what);
		state = sys::make_state();
		provinces(9, 0);
		grid(c.rows);
		d.border_vertices.shrink_to_fit();
		ASSERT_TRUE(map::find_adjacencies(d, *state, report));
		auto const* const reserved = d.border_vertices.data();
		size_t const capacity = d.border_vertices.capacity();
		map::edge_set visited(d.size_x, d.size_y);
		map::make_province_borders(d, *state, visited);
		EXPECT_FALSE(d.border_vertices.empty());
		EXPECT_LE(d.border_vertices.size(), capacity);
		EXPECT_EQ(d.border_vertices.data(), reserved);
	}
}

// The records and vertices of both tracings, field by field.
std::string borders_of(map::world_map const& d) {
	std::string out;
	for(auto const& r : d.border_records)
		out += "r " + std::to_string(r.first) + " " + std::to_string(r.count) + " " + std::to_string(r.adj.index()) + "\n";
	for(auto const& v : d.border_vertices)
		out += std::to_string(v.position[0]) + " " + std::to_string(v.position[1]) + " " + std::to_string(v.previous_point[0]) +
			" " + std::to_string(v.previous_point[1]) + " " + std::to_string(v.next_point[0]) + " " +
			std::to_string(v.next_point[1]) + " " + std::to_string(v.side) + " " + std::to_string(v.distance) + "\n";
	return out;
}

TEST_F(borders, pairs_traced_side_by_side_give_the_records_and_vertices_of_the_one_pass) {
	// Runs of 30 provinces with holes, long enough that one border crosses many bands of rows and
	// breaks into pieces; now and then a pixel of the row above for diagonal corners; a checkerboard
	// corner; and a map with every pixel its own province.
	struct map_case {
		char const* what;
		uint32_t w, h;
		uint16_t kinds;
		uint32_t run_odds; // in 256: a new province starts a run
	};
	map_case const cases[] = {
		{"long runs over many bands", 173, 141, 30, 6},
		{"short runs", 61, 77, 30, 60},
		{"two provinces and none", 40, 90, 2, 30},
		{"every pixel its own", 23, 19, 0, 0},
	};
	for(auto const& tc : cases) {
		SCOPED_TRACE(tc.what);
		state = sys::make_state();
		uint32_t const count = tc.kinds == 0 ? tc.w * tc.h : tc.kinds;
		provinces(count, 0);
		d = map::world_map{};
		d.size_x = tc.w;
		d.size_y = tc.h;
		d.province_id_map.assign(size_t(tc.w) * tc.h, 0);
		uint32_t lcg = 77;
		uint16_t id = 1;
		for(size_t i = 0; i < d.province_id_map.size(); ++i) {
			lcg = lcg * 1664525u + 1013904223u;
			if(tc.kinds == 0) {
				d.province_id_map[i] = uint16_t(i + 1);
				continue;
			}
			if((lcg >> 24) < tc.run_odds)
				id = uint16_t((lcg >> 8) % (tc.kinds + 1));
			bool const from_above = (lcg >> 18 & 31) == 0 && i >= tc.w;
			d.province_id_map[i] = from_above ? d.province_id_map[i - tc.w] : id;
		}
		ASSERT_TRUE(map::find_adjacencies(d, *state, report));
		map::world_map plain = d;
		map::edge_set plain_visited(d.size_x, d.size_y);
		map::make_province_borders_in_one_pass(plain, *state, plain_visited);
		auto const expected = borders_of(plain);
		EXPECT_GT(plain.border_records.size(), size_t(state->container.province_adjacency_size()) / 2);
		for(uint32_t workers : {1u, 8u}) {
			SCOPED_TRACE(workers);
			map::world_map traced = d;
			map::edge_set visited(d.size_x, d.size_y);
			parallel::set_worker_count(workers);
			map::make_province_borders(traced, *state, visited);
			parallel::set_worker_count(0);
			EXPECT_TRUE(borders_of(traced) == expected);
		}
	}
}

TEST_F(borders, a_polyline_of_two_points_makes_no_vertices) {
	provinces(2, 0);
	grid({"12", "12"});
	map::make_border_strip(d, {glm::vec2(0, 0), glm::vec2(0, 1)});
	map::make_coast_strip(d, {glm::vec2(0, 0), glm::vec2(0, 1)});
	EXPECT_TRUE(d.border_vertices.empty());
	EXPECT_TRUE(d.coastal_vertices.empty());
	EXPECT_TRUE(d.coastal_starts.empty());
}

TEST_F(borders, an_island_has_one_closed_coast_strip) {
	provinces(10, 10);
	scan_and_trace({"AAAA", "A1AA", "AAAA"});
	EXPECT_EQ(d.coastal_starts, std::vector<int32_t>{0});
	// Four edge midpoints, then the first point again to close the strip.
	EXPECT_EQ(d.coastal_counts, std::vector<int32_t>{10});
	ASSERT_EQ(d.coastal_vertices.size(), 10u);
	EXPECT_EQ(d.coastal_vertices[8].position, d.coastal_vertices[0].position);
	ASSERT_EQ(d.border_records.size(), 1u); // the island's border with the sea
	EXPECT_EQ(d.border_records[0].count, 12);
}

TEST_F(borders, a_long_straight_coast_keeps_a_point_every_65_edges) {
	provinces(10, 10);
	std::string const land(140, '1');
	std::string const sea(140, 'A');
	grid({land, land, sea, sea});
	map::edge_set visited(d.size_x, d.size_y);
	auto const points = map::trace_coast(d, *state, visited, 0, 3);
	ASSERT_GE(points.size(), 3u);
	EXPECT_LT(points.size(), 10u);
	EXPECT_FLOAT_EQ(points.front().x, 0.5f);
	EXPECT_FLOAT_EQ(points.back().x, 139.5f);
	for(size_t i = 1; i < points.size(); ++i) {
		EXPECT_FLOAT_EQ(points[i].y, 2.0f);
		EXPECT_LE(points[i].x - points[i - 1].x, 65.0f);
	}
}

} // namespace

} // namespace borders_test
