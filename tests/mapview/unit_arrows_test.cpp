// Movement arrows and markers: the filled share of a leg, the wrap choice at the seam, degenerate
// paths, ports, and the rebuild from the selection.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "core/interface/interface_records.hpp"
#include "core/make_state.hpp"
#include "core/state.hpp"
#include "mapview/unit_arrows.hpp"

namespace unit_arrows_test {

namespace {

std::vector<uint8_t> kinds(map::arrow_group const& g) {
	std::vector<uint8_t> out;
	for(auto const& v : g.vertices)
		out.push_back(v.kind);
	return out;
}
std::vector<uint8_t> repeat(uint8_t kind, size_t n) {
	return std::vector<uint8_t>(n, kind);
}
std::vector<uint8_t> operator+(std::vector<uint8_t> a, std::vector<uint8_t> const& b) {
	a.insert(a.end(), b.begin(), b.end());
	return a;
}

TEST(unit_arrows, the_travelled_share_of_the_first_leg_is_filled) {
	std::vector<glm::vec2> const path{{200.0f, 100.0f}};
	map::arrow_group g;
	// At 0.45 the first five twelfths are filled and the sixth is split at 40 % of its length.
	map::append_arrow_path(g, 400.0f, 200.0f, {100.0f, 100.0f}, path, 0.45f, 0.00001f);
	EXPECT_EQ(kinds(g), repeat(2, 2) + repeat(128, 10) + repeat(128, 2) + repeat(0, 4) + repeat(0, 10) + repeat(0, 2) +
		repeat(192, 2));
	ASSERT_EQ(g.starts, std::vector<int32_t>{0});
	EXPECT_EQ(g.counts, std::vector<int32_t>{int32_t(g.vertices.size())});
	// The split point lies 40 % of the way along the sixth piece.
	float const before = float(g.vertices[11].position[0]);
	float const after = float(g.vertices[17].position[0]);
	EXPECT_NEAR(float(g.vertices[12].position[0]), before + (after - before) * 0.4f, 1.5f);

	// At exactly 0.5 six twelfths are filled and none is split: the filled run ends with an unfilled copy.
	map::arrow_group h;
	map::append_arrow_path(h, 400.0f, 200.0f, {100.0f, 100.0f}, path, 0.5f, 0.00001f);
	EXPECT_EQ(kinds(h), repeat(2, 2) + repeat(128, 12) + repeat(0, 2) + repeat(0, 2) + repeat(0, 8) + repeat(0, 2) +
		repeat(192, 2));
	EXPECT_EQ(h.vertices[14].position, h.vertices[12].position);

	// Not under way: nothing is filled; later legs are never filled.
	map::arrow_group k;
	std::vector<glm::vec2> const two_legs{{300.0f, 150.0f}, {200.0f, 100.0f}};
	map::append_arrow_path(k, 400.0f, 200.0f, {100.0f, 100.0f}, two_legs, 0.0f, 0.00001f);
	EXPECT_EQ(kinds(k), repeat(0, 2) + repeat(0, 24) + repeat(0, 24) + repeat(192, 2));
	// The head sits on the destination.
	EXPECT_EQ(k.vertices.back().position, (std::array<uint16_t, 2>{uint16_t(0.75f * 65535.0f), uint16_t(0.75f * 65535.0f)}));
}

TEST(unit_arrows, progress_counts_the_days_as_unsigned_differences) {
	EXPECT_FLOAT_EQ(map::leg_progress(sys::date(10), sys::date(5), sys::date(15)), 0.5f);
	EXPECT_FLOAT_EQ(map::leg_progress(sys::date(8), sys::date(5), sys::date(5)), 1.0f); // due today
	EXPECT_LT(map::leg_progress(sys::date(4), sys::date(5), sys::date(15)), -1.0e8f);  // past arrival: not travelled
}

TEST(unit_arrows, the_wrap_choice_breaks_ties_eastward) {
	struct tie {
		float x, reference, expected;
	};
	tie const cases[] = {
		{0.0f, 50.0f, 100.0f},   // x and x + W equally near: x + W
		{100.0f, 50.0f, 0.0f},   // x and x - W equally near: x - W
		{10.0f, 90.0f, 110.0f},  // across the seam eastward
		{90.0f, 10.0f, -10.0f},  // across the seam westward
		{40.0f, 50.0f, 40.0f},   // no shift
		{50.0f, 0.0f, -50.0f},   // x - W and x equally near: x - W
	};
	for(auto const& t : cases)
		EXPECT_EQ(map::nearest_horizontal_copy(t.x, t.reference, 100.0f), t.expected) << t.x << " " << t.reference;
}

TEST(unit_arrows, a_path_across_the_seam_stays_beside_it) {
	map::arrow_group g;
	std::vector<glm::vec2> const path{{8.0f, 50.0f}, {2.0f, 50.0f}}; // from x = 95 eastward over the seam
	map::append_arrow_path(g, 100.0f, 100.0f, {95.0f, 50.0f}, path, 0.0f, 0.00001f);
	for(auto const& v : g.vertices) {
		uint16_t const x = v.position[0];
		EXPECT_TRUE(x >= uint16_t(0.94f * 65535.0f) || x <= uint16_t(0.09f * 65535.0f)) << x;
	}
}

TEST(unit_arrows, equal_points_give_a_strip_without_directions) {
	// A navy path through two portless land provinces: every point at (0, 0).
	map::arrow_group g;
	std::vector<glm::vec2> const path{{0.0f, 0.0f}, {0.0f, 0.0f}};
	map::append_arrow_path(g, 100.0f, 100.0f, {0.0f, 0.0f}, path, 0.3f, 0.0001f);
	ASSERT_FALSE(g.vertices.empty());
	for(auto const& v : g.vertices) {
		EXPECT_EQ(v.position, (std::array<uint16_t, 2>{0, 0}));
		EXPECT_EQ(v.normal, (std::array<int16_t, 2>{0, 0}));
		EXPECT_EQ(v.direction, (std::array<int16_t, 2>{0, 0}));
	}
	EXPECT_EQ(g.vertices.back().kind, 192);
}

// Provinces 1-3 land (3 has a port on sea province 4), nations 1 and 2 (1 owns province 1, its capital).
class arrow_world : public ::testing::Test {
protected:
	void SetUp() override {
		ASSERT_TRUE(c.province_resize(4));
		s.province_definitions.first_sea_province = prov(4);
		for(uint16_t p = 1; p <= 4; ++p)
			c.province.mid_point[prov(p)] = glm::vec2(10.0f * p, 20.0f);
		auto& d = s.world_map;
		d.size_x = 100;
		d.size_y = 50;
		auto const adj = c.create_province_adjacency(prov(3), prov(4));
		c.province.port_to[prov(3)] = prov(4);
		d.border_records.resize(size_t(adj.index()) + 1);
		d.border_records[size_t(adj.index())] = map::border_record{1, 4, adj, 0};
		d.border_vertices.resize(5);
		d.border_vertices[3].position = {uint16_t(0.35f * 65535.0f), uint16_t(0.5f * 65535.0f)};
		for(int32_t i = 0; i < 2; ++i)
			(void)c.create_nation();
		c.nation.capital[dcon::nation_id::from_index(0)] = prov(1);
		c.nation.owned_province_count[dcon::nation_id::from_index(0)] = 1;
		c.nation.capital[dcon::nation_id::from_index(1)] = prov(2); // owns nothing: no marker
	}
	static dcon::province_id prov(uint16_t v) {
		return dcon::province_id{v};
	}
	dcon::army_id army(uint16_t at, std::vector<dcon::province_id> const& path) {
		auto const a = c.create_army();
		c.army_set_location(a, prov(at));
		c.army.path.assign(a, std::span<dcon::province_id const>(path.data(), path.size()));
		s.selected_armies.push_back(a);
		return a;
	}

	std::unique_ptr<sys::state> state = sys::make_state();
	sys::state& s = *state;
	dcon::data_container& c = s.container;
};

TEST_F(arrow_world, ports_and_naval_positions) {
	glm::vec2 const port = map::get_port_location(s, prov(3));
	EXPECT_NEAR(port.x, 35.0f, 1e-3f);
	EXPECT_NEAR(port.y, 25.0f, 1e-3f);
	EXPECT_EQ(map::get_port_location(s, prov(2)), glm::vec2(0.0f, 0.0f));
	EXPECT_EQ(map::get_navy_position(s, prov(4)), glm::vec2(40.0f, 20.0f)); // sea: its mid point
	EXPECT_EQ(map::get_navy_position(s, prov(3)), port);
	EXPECT_EQ(map::get_navy_position(s, prov(2)), glm::vec2(0.0f, 0.0f));  // land without a port
}

TEST_F(arrow_world, the_selection_chooses_groups_and_markers) {
	auto const plain = army(1, {prov(3), prov(2)});
	auto const retreating = army(2, {prov(1)});
	c.army.is_retreating.set(retreating, true);
	auto const computer = army(3, {prov(2)});
	c.army.is_ai_controlled.set(computer, true);
	(void)army(2, {}); // standing still: a marker, no arrow
	auto const v = c.create_navy();
	c.navy_set_location(v, prov(3));
	std::vector<dcon::province_id> const sea_path{prov(4)};
	c.navy.path.assign(v, std::span<dcon::province_id const>(sea_path.data(), 1));
	s.selected_navies.push_back(v);
	auto const idle = c.create_navy();
	c.navy_set_location(idle, prov(4));
	s.selected_navies.push_back(idle);

	auto& d = s.map_view.map_data;
	map::update_unit_arrows(s, d);
	auto const& groups = d.unit_arrows;
	auto const& move = groups[size_t(map::arrow_kind::move)];
	EXPECT_EQ(move.starts.size(), 3u); // the army, and both navies (the idle one with no vertices)
	EXPECT_EQ(move.counts[2], 0);
	EXPECT_EQ(move.counts[0], 2 + 2 * 24 + 2); // two legs of 12 unfilled pieces, the start and the head
	EXPECT_EQ(groups[size_t(map::arrow_kind::retreat)].starts.size(), 1u);
	EXPECT_EQ(groups[size_t(map::arrow_kind::objective)].starts.size(), 1u);
	EXPECT_TRUE(groups[size_t(map::arrow_kind::attack)].vertices.empty());
	EXPECT_TRUE(groups[size_t(map::arrow_kind::strategy)].vertices.empty());
	EXPECT_EQ(d.selection_markers.size(), 6u * 6u);
	// The navy leaves from its port.
	auto const& navy_start = move.vertices[size_t(move.starts[1])];
	EXPECT_NEAR(float(navy_start.position[0]), 0.35f * 65535.0f, 1.5f);
	// One capital marker: an 8 x 8 pixel square around the capital's mid point.
	ASSERT_EQ(d.capital_markers.size(), 6u);
	EXPECT_EQ(d.capital_markers[0].position, (std::array<uint16_t, 2>{uint16_t(6.0f / 100.0f * 65535.0f), uint16_t(16.0f / 50.0f * 65535.0f)}));
	EXPECT_EQ(d.capital_markers[2].texture, (std::array<uint16_t, 2>{65535, 65535}));
	(void)plain;

	// The next rebuild starts over.
	s.selected_armies.clear();
	s.selected_navies.clear();
	map::update_unit_arrows(s, d);
	for(auto const& g : groups)
		EXPECT_TRUE(g.vertices.empty() && g.starts.empty() && g.counts.empty());
	EXPECT_TRUE(d.selection_markers.empty());
	EXPECT_EQ(d.capital_markers.size(), 6u);
}

} // namespace

} // namespace unit_arrows_test
