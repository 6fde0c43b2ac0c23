// The one rule for land and sea provinces, and the map's reading of province values as water.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "core/state.hpp"
#include "map/map_loading.hpp"
#include "queries/province_kinds.hpp"
#include "core/make_state.hpp"

namespace provinces_province_kinds_test {

namespace {

struct kinds_case {
	int32_t provinces;
	int32_t first_sea; // index of the first sea province; -1 for none
	uint32_t land;     // land provinces expected
};

// A first sea province past the last province comes from a damaged file: all provinces are land then,
// and a loop over the land provinces stays inside the columns.
constexpr std::array<kinds_case, 5> cases{ {
	{ 6, 4, 4 },
	{ 6, -1, 6 },
	{ 6, 0, 0 },
	{ 6, 6, 6 },
	{ 6, 9, 6 },
} };

TEST(province_kinds, land_comes_first_and_no_province_is_neither_land_nor_sea) {
	for(auto const& k : cases) {
		auto owned = sys::make_state();
		auto& ws = *owned;
		for(int32_t i = 0; i < k.provinces; ++i)
			(void)ws.container.create_province();
		ws.province_definitions.first_sea_province =
			k.first_sea < 0 ? dcon::province_id{} : dcon::province_id::from_index(k.first_sea);
		SCOPED_TRACE(testing::Message() << "first sea " << k.first_sea);
		EXPECT_EQ(provinces::land_province_count(ws), k.land);
		EXPECT_FALSE(provinces::is_land(ws, dcon::province_id{}));
		EXPECT_FALSE(provinces::is_sea(ws, dcon::province_id{}));
		EXPECT_TRUE(map::is_water(ws, 0));
		for(int32_t i = 0; i < k.provinces; ++i) {
			auto const p = dcon::province_id::from_index(i);
			bool const land = uint32_t(i) < k.land;
			EXPECT_EQ(provinces::is_land(ws, p), land) << i;
			EXPECT_EQ(provinces::is_sea(ws, p), !land) << i;
			EXPECT_EQ(map::is_water(ws, p.value), !land) << i;
		}
	}
}

} // namespace

} // namespace provinces_province_kinds_test
