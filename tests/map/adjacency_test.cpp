// The 2 x 2 adjacency scan: rows, type bits, diagonal bits and the capacity stop.
#include <algorithm>
#include "core/make_state.hpp"
#include <set>
#include <utility>

#include "map/adjacency.hpp"
#include "platform/parallel.hpp"
#include "tests/map/map_fixture.hpp"
#include "core/world_map.hpp"

namespace adjacency_test {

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

namespace {

// Every pair of every block recorded one call at a time, as the scan documents it: a row for each
// pair of touching provinces, and sea or canal bits cleared where they share an edge inside the map.
std::vector<std::array<uint16_t, 3>> rows_recorded_plainly(map::world_map const& d, sys::state& s) {
	auto& c = s.container;
	size_t const w = d.size_x;
	for(size_t y = 0; y + 1 < d.size_y; ++y) {
		for(size_t x = 0; x < w; ++x) {
			size_t const xr = x + 1 == w ? 0 : x + 1;
			uint16_t const ul = d.province_id_map[x + y * w];
			for(uint16_t const other : {d.province_id_map[xr + y * w], d.province_id_map[x + (y + 1) * w],
					d.province_id_map[xr + (y + 1) * w]}) {
				if(ul == 0 || other == 0 || ul == other)
					continue;
				auto row = c.find_province_adjacency(dcon::province_id{ul}, dcon::province_id{other});
				if(!row)
					row = c.create_province_adjacency(dcon::province_id{ul}, dcon::province_id{other});
				uint8_t& type = c.province_adjacency.type[row];
				if(x + 1 < w && (type & map::adjacency_type::sea_crossing))
					type = uint8_t(type & ~(map::adjacency_type::sea_crossing | map::adjacency_type::impassable));
			}
		}
	}
	std::vector<std::array<uint16_t, 3>> out;
	for(auto id : c.province_adjacency_range())
		out.push_back({c.province_adjacency_get_connected_provinces(id, 0).value,
			c.province_adjacency_get_connected_provinces(id, 1).value, c.province_adjacency.type[id]});
	return out;
}

TEST_F(adjacency_scan, rows_and_types_are_those_of_recording_every_pair_of_every_block) {
	// Runs of provinces 1-12 with holes, so pairs repeat along borders, across the seam and in
	// checkerboard blocks; some pairs start as sea, canal or impassable rows.
	std::vector<std::string> random_rows;
	uint32_t lcg = 5;
	for(int32_t y = 0; y < 40; ++y) {
		std::string r;
		char ch = '1';
		for(int32_t x = 0; x < 37; ++x) {
			lcg = lcg * 1664525u + 1013904223u;
			if((lcg >> 24) < 70)
				ch = ".123456789ABC"[(lcg >> 8) % 13];
			r.push_back(ch);
		}
		random_rows.push_back(r);
	}
	// 1 and 2 (a canal row) meet across the seam in row 0, then first inside the map right after.
	std::vector<std::string> const seam_then_inside = {"3..1", "21..", "22.."};
	auto preset = [](sys::state& s) {
		uint8_t const types[] = {0x10, 0x18, 0x08};
		for(uint16_t a = 1; a <= 12; ++a) {
			auto const row = s.container.create_province_adjacency(dcon::province_id{a}, dcon::province_id{uint16_t(a % 12 + 1)});
			s.container.province_adjacency.type[row] = types[a % 3];
		}
	};
	for(auto const* rows : {static_cast<std::vector<std::string> const*>(&random_rows), &seam_then_inside}) {
		SCOPED_TRACE(rows->size());
		state = sys::make_state();
		provinces(12, 9);
		preset(*state);
		grid(*rows);
		auto plain_state = sys::make_state();
		ASSERT_TRUE(plain_state->container.province_resize(12));
		plain_state->province_definitions.first_sea_province = dcon::province_id{9};
		preset(*plain_state);
		auto const expected = rows_recorded_plainly(d, *plain_state);

		ASSERT_TRUE(map::find_adjacencies(d, *state, report));
		std::vector<std::array<uint16_t, 3>> found;
		auto const& c = state->container;
		for(auto id : c.province_adjacency_range())
			found.push_back({c.province_adjacency_get_connected_provinces(id, 0).value,
				c.province_adjacency_get_connected_provinces(id, 1).value, c.province_adjacency.type[id]});
		EXPECT_GE(found.size(), 12u);
		EXPECT_EQ(found, expected);
	}
}

// The rows with their ids and types, the odd-corner marks and the border room of a scan.
struct scan_result {
	std::vector<std::array<uint16_t, 3>> rows;
	std::vector<uint8_t> marks;
	size_t vertex_room = 0;
	bool whole = false;
	std::string report;
	bool operator==(scan_result const&) const = default;
};

scan_result scan_of(std::vector<uint16_t> const& ids, uint32_t w, uint32_t h, uint16_t provinces, uint16_t first_sea,
	uint32_t workers, bool one_pass) {
	auto s = sys::make_state();
	if(!s->container.province_resize(provinces))
		std::abort();
	s->province_definitions.first_sea_province = dcon::province_id{first_sea};
	// A sea row and a canal row that the map turns into land rows, and one only across the seam.
	for(uint16_t a = 1; a + 1 <= provinces; a += 7) {
		auto const row = s->container.create_province_adjacency(dcon::province_id{a}, dcon::province_id{uint16_t(a + 1)});
		s->container.province_adjacency.type[row] = a % 2 ? 0x10 : 0x18;
	}
	map::world_map d;
	d.size_x = w;
	d.size_y = h;
	d.province_id_map = ids;
	map::load_report report;
	parallel::set_worker_count(workers);
	scan_result out;
	out.whole = one_pass ? map::find_adjacencies_in_one_pass(d, *s, report) : map::find_adjacencies(d, *s, report);
	parallel::set_worker_count(0);
	auto const& c = s->container;
	for(auto id : c.province_adjacency_range())
		out.rows.push_back({c.province_adjacency_get_connected_provinces(id, 0).value,
			c.province_adjacency_get_connected_provinces(id, 1).value, c.province_adjacency.type[id]});
	out.marks = d.diagonal_border_identifiers;
	out.vertex_room = d.border_vertices.capacity();
	out.report = report.accumulated_errors;
	return out;
}

TEST(adjacency_bands, give_the_one_pass_scan_s_rows_marks_and_room_for_any_worker_count) {
	// Runs of 40 provinces (the last 12 sea) with holes and one-pixel checkerboards, so pairs meet in
	// many bands, across the seam and at band edges; the last map has every pixel its own province
	// and stops at the container's capacity.
	struct map_case {
		char const* name;
		uint32_t w, h;
		uint16_t provinces;
		bool every_pixel_its_own;
	};
	map_case const cases[] = {
		{"wide", 301, 97, 40, false},
		{"one band and a row", 45, 18, 40, false},
		{"narrower than a run", 7, 70, 40, false},
		{"full container", 130, 130, 0, true},
	};
	for(auto const& tc : cases) {
		SCOPED_TRACE(tc.name);
		std::vector<uint16_t> ids(size_t(tc.w) * tc.h);
		uint16_t provinces = tc.provinces;
		if(tc.every_pixel_its_own) {
			provinces = uint16_t(tc.w * tc.h);
			for(size_t i = 0; i < ids.size(); ++i)
				ids[i] = uint16_t(i + 1);
		} else {
			uint32_t lcg = 11;
			uint16_t id = 1;
			for(size_t i = 0; i < ids.size(); ++i) {
				lcg = lcg * 1664525u + 1013904223u;
				if((lcg >> 24) < 12)
					id = uint16_t((lcg >> 8) % (tc.provinces + 1)); // 0: no province
				// Now and then a pixel of the province one row up, for odd corners.
				bool const odd = (lcg >> 20 & 63) == 0 && i >= tc.w;
				ids[i] = odd ? ids[i - tc.w] : id;
			}
		}
		uint16_t const first_sea = uint16_t(provinces > 12 ? provinces - 11 : provinces + 1);
		auto const plain = scan_of(ids, tc.w, tc.h, provinces, first_sea, 1, true);
		EXPECT_EQ(plain.whole, !tc.every_pixel_its_own);
		EXPECT_GT(plain.rows.size(), 30u);
		for(uint32_t workers : {1u, 8u}) {
			SCOPED_TRACE(workers);
			EXPECT_TRUE(scan_of(ids, tc.w, tc.h, provinces, first_sea, workers, false) == plain);
		}
	}
}

} // namespace

} // namespace adjacency_test
