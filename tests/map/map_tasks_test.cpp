// The map thread's parallel tasks give what its steps give one after the other, for any worker count:
// display data (river meshes too), adjacency rows with their type bits, and the report lines in the
// same order.
#include <cstdio>
#include "core/make_state.hpp"
#include <memory>
#include <cstring>

#include "map/adjacency.hpp"
#include "map/borders.hpp"
#include "map/map_images.hpp"
#include "map/rivers.hpp"
#include "platform/parallel.hpp"
#include "tests/map/map_fixture.hpp"
#include "core/world_map.hpp"
#include "platform/file_system.hpp"

namespace map_tasks_test {

namespace {

using map_test::rgb;

struct loaded {
	map::world_map d;
	std::vector<std::array<uint16_t, 3>> rows; // both provinces and the type of every adjacency row
	map::load_report report;
};

template<typename T>
bool same_bytes(std::vector<T> const& a, std::vector<T> const& b) {
	return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

void expect_same(loaded const& a, loaded const& b) {
	EXPECT_EQ(a.d.size_x, b.d.size_x);
	EXPECT_EQ(a.d.size_y, b.d.size_y);
	EXPECT_EQ(a.d.province_id_map, b.d.province_id_map);
	EXPECT_EQ(a.d.terrain_id_by_pixel, b.d.terrain_id_by_pixel);
	EXPECT_EQ(a.d.dominant_terrain_by_province, b.d.dominant_terrain_by_province);
	EXPECT_EQ(a.d.land_pixels_by_province, b.d.land_pixels_by_province);
	EXPECT_EQ(a.d.diagonal_border_identifiers, b.d.diagonal_border_identifiers);
	EXPECT_TRUE(same_bytes(a.d.border_records, b.d.border_records));
	EXPECT_TRUE(same_bytes(a.d.border_vertices, b.d.border_vertices));
	EXPECT_TRUE(same_bytes(a.d.coastal_vertices, b.d.coastal_vertices));
	EXPECT_EQ(a.d.coastal_starts, b.d.coastal_starts);
	EXPECT_EQ(a.d.coastal_counts, b.d.coastal_counts);
	EXPECT_TRUE(same_bytes(a.d.river_vertices, b.d.river_vertices));
	EXPECT_EQ(a.d.river_starts, b.d.river_starts);
	EXPECT_EQ(a.d.river_counts, b.d.river_counts);
	EXPECT_EQ(a.rows, b.rows);
	EXPECT_EQ(a.report.accumulated_errors, b.report.accumulated_errors);
	EXPECT_EQ(a.report.fatal, b.report.fatal);
}

class map_tasks : public map_test::map_world {
protected:
	// A 48 x 30 map of 30 cells (the last 8 sea) around jittered seeds, with terrain and rivers;
	// with `bad_images` the terrain and river images have the wrong size, a report line each.
	void write_world(bool bad_images) {
		std::vector<std::string> grid_rows(30, std::string(48, '.'));
		int32_t sx[30], sy[30];
		uint32_t lcg = 7;
		auto next = [&] {
			lcg = lcg * 1664525u + 1013904223u;
			return lcg >> 8;
		};
		for(int32_t i = 0; i < 30; ++i) {
			sx[i] = (i % 6) * 8 + int32_t(next() % 8);
			sy[i] = (i / 6) * 6 + int32_t(next() % 6);
		}
		for(int32_t y = 0; y < 30; ++y)
			for(int32_t x = 0; x < 48; ++x) {
				int32_t best = INT32_MAX, owner = 0;
				for(int32_t i = 0; i < 30; ++i) {
					int32_t const dx = std::min(std::abs(sx[i] - x), 48 - std::abs(sx[i] - x)), dy = sy[i] - y;
					if(dx * dx + dy * dy < best)
						best = dx * dx + dy * dy, owner = i;
				}
				// A few holes of no province.
				grid_rows[size_t(y)][size_t(x)] = (next() % 97 == 0) ? '.' : "123456789ABCDEFGHIJKLMNOPQRSTU"[owner];
			}
		write_png_grid("bramo_provinces.png", grid_rows);
		std::vector<rgb> terrain, rivers;
		for(int32_t i = 0; i < 48 * 30; ++i) {
			uint32_t const t = next() % 5 == 0 ? 0x123457u : (next() % 2 ? 0x98D383u : 0x565656u);
			terrain.push_back(rgb{uint8_t(t >> 16), uint8_t(t >> 8), uint8_t(t)});
		}
		// A column and a row of river, each starting from a source pixel (green).
		for(int32_t i = 0; i < 48 * 30; ++i)
			rivers.push_back(i == 20 || i == 13 * 48 ? rgb{0, 255, 0}
				: i % 48 == 20 || i / 48 == 13 ? rgb{0, 0, 255} : rgb{255, 255, 255});
		write_map_file("bramo_terrain.png", map_test::png_bytes(bad_images ? 47 : 48, 30, terrain));
		write_map_file("bramo_rivers.png", map_test::png_bytes(bad_images ? 47 : 48, 30, rivers));
	}

	std::unique_ptr<sys::state> fresh_state() {
		auto s = sys::make_state();
		EXPECT_TRUE(s->file_roots.add_root("."));
		EXPECT_TRUE(s->container.province_resize(30));
		s->province_definitions.first_sea_province = dcon::province_id{23};
		return s;
	}
	static void take_rows(sys::state const& s, loaded& out) {
		for(auto id : s.container.province_adjacency_range())
			out.rows.push_back({s.container.province_adjacency_get_connected_provinces(id, 0).value,
				s.container.province_adjacency_get_connected_provinces(id, 1).value, s.container.province_adjacency.type[id]});
	}

	loaded with_workers(uint32_t workers) {
		parallel::set_worker_count(workers);
		auto s = fresh_state();
		loaded out;
		map::loading_context ctx(*s, colours);
		map::load_map_data(out.d, ctx);
		parallel::set_worker_count(0);
		take_rows(*s, out);
		out.report = ctx.report;
		return out;
	}

	// The steps one after the other, as the thread ran them before they became tasks.
	loaded one_after_the_other() {
		auto s = fresh_state();
		loaded out;
		map::loading_context ctx(*s, colours);
		ctx.png_map_images = true;
		out.d.size_x = 48;
		out.d.size_y = 30;
		std::string bytes;
		{
			FILE* f = std::fopen("map/bramo_provinces.png", "rb");
			EXPECT_NE(f, nullptr);
			char buffer[4096];
			size_t n;
			while(f && (n = std::fread(buffer, 1, sizeof(buffer), f)) > 0)
				bytes.append(buffer, n);
			if(f)
				std::fclose(f);
		}
		map::load_province_map(out.d, ctx, ogl::decode_image_rgba(bytes.data(), bytes.size()));
		map::load_terrain(out.d, ctx);
		EXPECT_TRUE(map::find_adjacencies(out.d, *s, ctx.report));
		auto const classes = map::load_river_classes(out.d, ctx);
		map::river_test_context const rivers{*s, classes, 48, 30};
		for(auto id : s->container.province_adjacency_range())
			map::mark_river_crossing(rivers, id);
		map::edge_set coast(48, 30);
		map::make_coastline_meshes(out.d, *s, coast);
		map::edge_set visited(48, 30);
		map::make_province_borders(out.d, *s, visited);
		map::make_river_meshes(out.d, classes);
		take_rows(*s, out);
		out.report = ctx.report;
		return out;
	}
};

TEST_F(map_tasks, give_the_steps_results_for_every_worker_count) {
	provinces(30, 23);
	for(bool const bad_images : {false, true}) {
		SCOPED_TRACE(bad_images ? "terrain and river images of another size" : "all images usable");
		write_world(bad_images);
		auto const reference = one_after_the_other();
		ASSERT_FALSE(reference.d.border_vertices.empty());
		ASSERT_FALSE(reference.d.coastal_vertices.empty());
		// The river meshes read the terrain (a river's mouth): made before it, they would differ.
		ASSERT_EQ(reference.d.river_vertices.empty(), bad_images);
		auto const& lines = reference.report.accumulated_errors;
		ASSERT_EQ(lines.empty(), !bad_images);
		if(bad_images) {
			ASSERT_NE(lines.find("bramo_rivers.png"), std::string::npos);
			ASSERT_LT(lines.find("bramo_terrain.png"), lines.find("bramo_rivers.png"));
		}
		bool any_river = false;
		for(auto const& r : reference.rows)
			any_river = any_river || (r[2] & map::adjacency_type::river_crossing) != 0;
		ASSERT_TRUE(any_river || bad_images);
		for(uint32_t workers : {1u, 3u, 0u}) {
			SCOPED_TRACE(workers);
			expect_same(with_workers(workers), reference);
		}
	}
}

} // namespace

} // namespace map_tasks_test
