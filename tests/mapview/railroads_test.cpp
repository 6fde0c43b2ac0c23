// The railroad network: which links carry a line, chains and spurs, the mesh's size, repeatable
// rebuilds, the flag that asks for them, and the chain walk against its recursive form.
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "core/interface/interface_records.hpp"
#include "core/make_state.hpp"
#include "core/state.hpp"
#include "gamerules/provinces/province_support.hpp"
#include "mapview/map_uploads.hpp"
#include "mapview/map_view.hpp"
#include "mapview/railroads.hpp"
#include "tests/mapview/railroad_chain_reference.hpp"

namespace railroads_test {

namespace {

using economy::province_building_type;

class railroad_world : public ::testing::Test {
protected:
	void SetUp() override {
		ASSERT_TRUE(c.province_resize(30));
		c.province.building_level.set_key_count(uint32_t(economy::max_building_types));
		s.world_map.size_x = 1000;
		s.world_map.size_y = 500;
	}
	static dcon::province_id prov(uint16_t v) {
		return dcon::province_id{v};
	}
	void rail(uint16_t p, float x, float y, bool has = true) {
		c.province.mid_point[prov(p)] = glm::vec2(x, y);
		provinces::set_building_level(s, prov(p), province_building_type::railroad, has ? 1 : 0);
	}
	dcon::province_adjacency_id link(uint16_t a, uint16_t b, float distance, uint8_t type = 0) {
		auto const j = c.create_province_adjacency(prov(a), prov(b));
		c.province_adjacency.distance[j] = distance;
		c.province_adjacency.type[j] = type;
		return j;
	}
	// The lines as the province mid points their strips start and end at (laid from the last point back).
	size_t line_count() const {
		return s.map_view.map_data.railroad_starts.size();
	}

	std::unique_ptr<sys::state> state = sys::make_state();
	sys::state& s = *state;
	dcon::data_container& c = s.container;
};

TEST_F(railroad_world, only_usable_links_between_railroads_are_drawn) {
	rail(9, 700.0f, 400.0f);          // a railroad among neighbours without one
	rail(10, 750.0f, 400.0f, false);
	link(9, 10, 50.0f);
	rail(3, 300.0f, 100.0f);
	rail(5, 400.0f, 100.0f);
	rail(6, 500.0f, 100.0f);
	rail(11, 600.0f, 100.0f);
	link(3, 5, 100.0f, 16);           // sea crossing
	link(5, 6, 100.0f, 24);           // canal
	link(6, 11, 100.0f, 8);           // impassable
	rail(7, 950.0f, 300.0f);
	rail(8, 20.0f, 300.0f);
	link(7, 8, 70.0f);                // across the seam: 930 pixels apart on the map
	map::update_railroads(s.map_view.map_data, s);
	EXPECT_EQ(line_count(), 0u);
	EXPECT_TRUE(s.map_view.map_data.railroad_vertices.empty());

	// An ordinary link of the same kind of pair is drawn.
	link(6, 11, 120.0f);
	map::update_railroads(s.map_view.map_data, s);
	EXPECT_EQ(line_count(), 1u);
}

TEST_F(railroad_world, a_chain_takes_the_nearest_neighbour_and_a_spur_reaches_the_rest) {
	rail(1, 100.0f, 100.0f);
	rail(2, 200.0f, 100.0f);
	rail(3, 300.0f, 100.0f);
	rail(4, 200.0f, 200.0f);
	link(1, 2, 100.0f);
	link(2, 3, 100.0f);
	link(2, 4, 150.0f); // farther than 3: the chain goes on to 3, province 4 gets a spur
	map::update_railroads(s.map_view.map_data, s);
	auto const& d = s.map_view.map_data;
	ASSERT_EQ(line_count(), 2u);
	// The chain 1-2-3 has five points (two per step and the last mid point): 2 + 4 x 12 pairs.
	EXPECT_EQ(d.railroad_starts, (std::vector<int32_t>{0, 98}));
	EXPECT_EQ(d.railroad_counts, (std::vector<int32_t>{98, 2 + 2 * 24}));
	// Each line is laid from its last point back: the chain starts at 3 and ends at 1.
	EXPECT_EQ(d.railroad_vertices[0].position[0], uint16_t(300.0f / 1000.0f * 65535.0f));
	EXPECT_EQ(d.railroad_vertices[97].position[0], uint16_t(100.0f / 1000.0f * 65535.0f));
	EXPECT_EQ(d.railroad_vertices[0].distance, 0);
	// The spur from 4 ends at 2's mid point, where its strip begins.
	EXPECT_EQ(d.railroad_vertices[98].position, (std::array<uint16_t, 2>{uint16_t(0.2f * 65535.0f), uint16_t(0.2f * 65535.0f)}));
}

TEST_F(railroad_world, a_chain_end_may_have_three_lines_counted_against_its_links) {
	rail(20, 500.0f, 250.0f);
	rail(21, 550.0f, 250.0f);
	rail(22, 450.0f, 250.0f);
	rail(23, 500.0f, 300.0f);
	rail(24, 500.0f, 200.0f);
	link(20, 21, 50.0f);
	link(20, 22, 60.0f);
	link(20, 23, 70.0f);
	link(20, 24, 80.0f);
	map::update_railroads(s.map_view.map_data, s);
	auto const& d = s.map_view.map_data;
	// The chain 20-21, then two spurs from the hub; the fourth link is past its allowance, and the
	// leaf 24 may not add a line to a chain end.
	ASSERT_EQ(line_count(), 3u);
	auto const end_x = [&](size_t line) {
		return d.railroad_vertices[size_t(d.railroad_starts[line])].position;
	};
	EXPECT_EQ(end_x(1), (std::array<uint16_t, 2>{uint16_t(0.45f * 65535.0f), uint16_t(0.5f * 65535.0f)}));
	EXPECT_EQ(end_x(2), (std::array<uint16_t, 2>{uint16_t(0.5f * 65535.0f), uint16_t(0.6f * 65535.0f)}));
}

TEST_F(railroad_world, rebuilds_are_identical_and_follow_the_flag) {
	std::mt19937 rng(99);
	for(uint16_t p = 1; p <= 25; ++p)
		rail(p, 100.0f + 30.0f * float((p - 1) % 5), 100.0f + 30.0f * float((p - 1) / 5), rng() % 5 != 0);
	for(uint16_t p = 1; p <= 25; ++p) {
		if((p - 1) % 5 != 4)
			link(p, p + 1, float(rng() % 50 + 10));
		if(p + 5 <= 25)
			link(p, p + 5, float(rng() % 50 + 10));
	}
	s.game_seed = 12345;
	auto& d = s.map_view.map_data;
	map::update_railroads(d, s);
	ASSERT_GT(line_count(), 2u);
	auto const first = d.railroad_vertices;
	auto const starts = d.railroad_starts;
	map::update_railroads(d, s);
	ASSERT_EQ(d.railroad_vertices.size(), first.size());
	EXPECT_EQ(std::memcmp(d.railroad_vertices.data(), first.data(), first.size() * sizeof(first[0])), 0);
	EXPECT_EQ(d.railroad_starts, starts);

	// The frame's update rebuilds only when the railroads are shown and the flag is up, and takes it.
	d.railroad_vertices.clear();
	s.user_settings.railroads_enabled = 0;
	s.railroads_changed = 1;
	map::update(s, 1000);
	EXPECT_TRUE(d.railroad_vertices.empty());
	EXPECT_EQ(s.railroads_changed.load(), 1);
	s.user_settings.railroads_enabled = 1;
	map::update(s, 2000);
	EXPECT_EQ(d.railroad_vertices.size(), first.size());
	EXPECT_EQ(s.railroads_changed.load(), 0);
	d.railroad_vertices.clear();
	map::update(s, 3000);
	EXPECT_TRUE(d.railroad_vertices.empty());
}


// The frame reads the lines while it holds the game and makes the strips after letting it go: they
// are those of the railroads it read, whatever the game does meanwhile, and the next change shows.
TEST_F(railroad_world, the_frames_strips_are_made_after_the_hold_from_the_lines_it_read) {
	for(uint16_t p = 1; p <= 12; ++p)
		rail(p, 100.0f + 40.0f * float((p - 1) % 4), 100.0f + 40.0f * float((p - 1) / 4));
	for(uint16_t p = 1; p <= 12; ++p) {
		if((p - 1) % 4 != 3)
			link(p, p + 1, float(10 + p % 3));
		if(p + 4 <= 12)
			link(p, p + 4, float(11 + p % 2));
	}
	s.game_seed = 777;
	s.user_settings.railroads_enabled = 1;
	auto& d = s.map_view.map_data;
	auto const same_strips = [](map::display_data const& a, map::display_data const& b) {
		return a.railroad_starts == b.railroad_starts && a.railroad_counts == b.railroad_counts &&
			a.railroad_vertices.size() == b.railroad_vertices.size() &&
			std::memcmp(a.railroad_vertices.data(), b.railroad_vertices.data(), a.railroad_vertices.size() * sizeof(a.railroad_vertices[0])) == 0;
	};
	map::display_data all_rails;
	map::update_railroads(all_rails, s);
	ASSERT_GT(all_rails.railroad_starts.size(), 2u);

	s.railroads_changed = 1;
	map::update_before_drawing(s, 1000);
	EXPECT_TRUE(map::upload_waits(d, map::pending_upload::railroads));
	EXPECT_TRUE(d.railroad_vertices.empty()); // nothing made under the hold
	// The game goes on before the frame draws: the middle row loses its railroads.
	for(uint16_t p = 5; p <= 8; ++p)
		provinces::set_building_level(s, prov(p), province_building_type::railroad, 0);
	map::display_data fewer_rails;
	map::update_railroads(fewer_rails, s);
	ASSERT_FALSE(same_strips(fewer_rails, all_rails));
	map::upload_pending(d, s);
	EXPECT_FALSE(map::upload_waits(d, map::pending_upload::railroads));
	EXPECT_TRUE(same_strips(d, all_rails));

	// The change raises the flag as the rules do: the next frame shows it, and a frame without the flag
	// keeps the strips.
	s.railroads_changed = 1;
	map::update(s, 2000);
	EXPECT_TRUE(same_strips(d, fewer_rails));
	map::update(s, 3000);
	EXPECT_TRUE(same_strips(d, fewer_rails));
}

TEST_F(railroad_world, the_chain_walk_equals_its_recursive_form) {
	std::mt19937 rng(7);
	for(uint16_t p = 1; p <= 30; ++p)
		rail(p, 100.0f + 20.0f * float((p - 1) % 6), 100.0f + 20.0f * float((p - 1) / 6), rng() % 4 != 0);
	for(uint16_t p = 1; p <= 30; ++p) {
		if((p - 1) % 6 != 5)
			link(p, p + 1, float(rng() % 8)); // few distinct distances: ties must go the same way
		if(p + 6 <= 30)
			link(p, p + 6, float(rng() % 8));
		if(p + 7 <= 30 && (p - 1) % 6 != 5)
			link(p, p + 7, float(rng() % 8));
	}
	map::railroad_walk loop{std::vector<uint8_t>(30, 0), std::vector<uint8_t>(c.province_adjacency_size(), 0)};
	map::railroad_walk recursion = loop;
	size_t longest = 0;
	for(auto p : c.province_range()) {
		std::vector<dcon::province_id> a, b;
		EXPECT_EQ(map::extend_railroad_chain(s, loop, a, p), map_test::recursive_extend(s, recursion, b, p));
		EXPECT_EQ(a, b) << p.index();
		longest = std::max(longest, a.size());
	}
	EXPECT_GE(longest, 5u);
	EXPECT_EQ(loop.visited, recursion.visited);
	EXPECT_EQ(loop.used_adjacency, recursion.used_adjacency);
}

} // namespace

} // namespace railroads_test
