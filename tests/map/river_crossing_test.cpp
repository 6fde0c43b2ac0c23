// The river-crossing bit of an adjacency: the five-pixel band along the line between mid points.
#include "map/adjacency.hpp"
#include "core/make_state.hpp"
#include "tests/map/map_fixture.hpp"

namespace river_crossing_test {

namespace {

struct crossing_case {
	char const* name;
	glm::vec2 a;
	glm::vec2 b;
	std::vector<std::pair<int32_t, int32_t>> river_pixels;
	bool crosses;
};

TEST(river_crossing, band_along_the_line_between_mid_points) {
	crossing_case const cases[] = {
		// Rounded to (11, 4) and (20, 4): only row 4 is looked at.
		{"row 4 alone, on it", {10.5f, 4.2f}, {20.4f, 4.0f}, {{15, 4}}, true},
		{"row 4 alone, beside it", {10.5f, 4.2f}, {20.4f, 4.0f}, {{15, 5}, {15, 3}}, false},
		{"before the rounded start", {10.5f, 4.2f}, {20.4f, 4.0f}, {{10, 4}}, false},
		// At x = 5 the centre row is 4; rows 2 to 6 are looked at.
		{"two rows off the centre", {0, 0}, {10, 8}, {{5, 6}}, true},
		{"three rows off the centre", {0, 0}, {10, 8}, {{5, 7}}, false},
		// Equal spans walk along y: at y = 3 the centre column is 3, columns 1 to 5.
		{"equal spans walk along y", {0, 0}, {6, 6}, {{5, 3}}, true},
		{"equal spans, three columns off", {0, 0}, {6, 6}, {{5, 2}}, false},
		{"a river far from the line", {0, 0}, {6, 6}, {{0, 6}}, false},
		{"a source pixel counts as river", {0, 0}, {3, 0}, {{2, 0}}, true},
	};
	for(auto const& tc : cases) {
		SCOPED_TRACE(tc.name);
		auto state = sys::make_state();
		auto& c = state->container;
		ASSERT_TRUE(c.province_resize(2));
		c.province.mid_point[dcon::province_id{1}] = tc.a;
		c.province.mid_point[dcon::province_id{2}] = tc.b;
		auto const row = c.create_province_adjacency(dcon::province_id{1}, dcon::province_id{2});
		c.province_adjacency.type[row] = map::adjacency_type::impassable;
		std::vector<uint8_t> classes(32 * 16, 255);
		for(auto [x, y] : tc.river_pixels)
			classes[size_t(x + y * 32)] = std::string_view(tc.name).find("source") != std::string_view::npos ? 0 : 5;
		map::mark_river_crossing(map::river_test_context{*state, classes, 32, 16}, row);
		uint8_t const expected = uint8_t(map::adjacency_type::impassable | (tc.crosses ? map::adjacency_type::river_crossing : 0));
		EXPECT_EQ(c.province_adjacency.type[row], expected);
	}
}

} // namespace

} // namespace river_crossing_test
