// The refresh of derived data after a build or a load, on defines that came from data.
#include <gtest/gtest.h>
#include "core/make_state.hpp"

#include <cmath>
#include <limits>

#include "core/state.hpp"
#include "scenario/refresh.hpp"
#include "gamerules/provinces/paths.hpp"
#include "queries/nation_queries.hpp"
#include "core/map_state.hpp"

namespace refresh_test {

namespace {

TEST(refresh, great_nations_count_from_data_is_bounded) {
	auto s = sys::make_state();
	constexpr uint32_t most = dcon::detail::nation_kind::capacity;
	struct row {
		float define;
		uint32_t count;
	};
	for(auto [define, count] : {
			row{ 8.0f, 8 }, row{ 3.9f, 3 }, row{ 0.0f, 0 }, row{ -5.0f, 0 }, row{ std::nanf(""), 0 },
			row{ float(most), most }, row{ 4294967296.0f, most }, row{ std::numeric_limits<float>::infinity(), most } }) {
		s->defines.great_nations_count = define;
		EXPECT_EQ(nations::great_nations_count(*s), count) << define;
	}
	// A define far beyond any nation count once made the refresh reserve that many great powers.
	s->defines.great_nations_count = 4294967296.0f;
	sys::fill_unsaved_data(*s);
	EXPECT_LE(s->great_powers.capacity(), size_t(most) * 2);
}

// Distances are derived from the map: the refresh places every province on the globe and measures
// every adjacency, so a loaded game does not see them all as 0.
TEST(refresh, provinces_get_globe_positions_and_adjacency_distances) {
	auto s = sys::make_state();
	auto& c = s->container;
	s->world_map.size_x = 400;
	s->world_map.size_y = 200;
	auto const a = c.create_province();
	auto const b = c.create_province();
	c.province.mid_point[a] = glm::vec2(100.0f, 100.0f);
	c.province.mid_point[b] = glm::vec2(110.0f, 100.0f);
	auto const link = c.create_province_adjacency(a, b);
	sys::fill_unsaved_data(*s);
	float const d = provinces::distance(*s, a, b);
	EXPECT_GT(d, 0.0f);
	EXPECT_EQ(c.province_adjacency.distance[link], d);
}

} // namespace

} // namespace refresh_test
