// The lists' float order: the comparison, the flat keys and the descending test agree on every pair.
#include "gui/templates/nan_last_order.hpp"

#include <bit>
#include <cstdint>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace templates_nan_last_order_test {

namespace {

TEST(nan_last_order, compare_keys_and_greater_agree_on_every_pair) {
	using limits = std::numeric_limits<float>;
	// Values with their place among the numbers ascending; equal places are equal in the order. The
	// NaNs (one with the sign bit set, one with a payload) come after every number either way.
	struct value {
		float v;
		int32_t place;
		bool nan = false;
	};
	std::vector<value> const values = {
		{ -limits::infinity(), 0 },
		{ -1.0e30f, 1 },
		{ -1.0f, 2 },
		{ -limits::denorm_min(), 3 },
		{ -0.0f, 4 },
		{ 0.0f, 4 },
		{ limits::denorm_min(), 5 },
		{ 1.0f, 6 },
		{ limits::max(), 7 },
		{ limits::infinity(), 8 },
		{ limits::quiet_NaN(), 9, true },
		{ -limits::quiet_NaN(), 9, true },
		{ std::bit_cast<float>(0x7F800001u), 9, true },
		{ std::bit_cast<float>(0xFFFFFFFFu), 9, true },
	};
	for(bool const descending : { false, true }) {
		for(auto const& a : values) {
			for(auto const& b : values) {
				int32_t expected;
				if(a.nan || b.nan)
					expected = a.nan == b.nan ? 0 : (a.nan ? 1 : -1);
				else
					expected = a.place == b.place ? 0 : ((a.place < b.place) != descending ? -1 : 1);
				auto const what = ::testing::Message() << a.v << " vs " << b.v << (descending ? " descending" : "");
				EXPECT_EQ(ui::nan_last_compare(a.v, b.v, descending), expected) << what;
				auto const ka = ui::nan_last_key(a.v, descending);
				auto const kb = ui::nan_last_key(b.v, descending);
				EXPECT_EQ(ka < kb ? -1 : (kb < ka ? 1 : 0), expected) << what;
				if(descending) {
					EXPECT_EQ(ui::greater_nan_last(a.v, b.v), expected < 0) << what;
				}
			}
		}
	}
}

} // namespace

} // namespace templates_nan_last_order_test
