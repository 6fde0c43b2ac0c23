// The narrowing stores: truncation toward zero, the ends of the range for values beyond it, 0 for NaN.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>

#include "gamerules/narrowing.hpp"

namespace narrowing_test {

namespace {

constexpr float inf = std::numeric_limits<float>::infinity();
constexpr float nan = std::numeric_limits<float>::quiet_NaN();

struct case_row {
	float v;
	int32_t i32;
	uint16_t u16;
};

// Where the two results differ, the input lies outside the unsigned range: 70000 fits int32 but
// stops at 65535. INT32_MAX itself has no exact float, so 2^31 is the first float that must be
// stopped.
constexpr std::array<case_row, 12> rows{ {
	{ 0.0f, 0, 0 },
	{ 2.9f, 2, 2 },
	{ -2.9f, -2, 0 },
	{ 65534.9f, 65534, 65534 },
	{ 65535.0f, 65535, 65535 },
	{ 70000.0f, 70000, 65535 },
	{ 2147483520.0f, 2147483520, 65535 }, // the largest float below 2^31
	{ 2147483648.0f, INT32_MAX, 65535 },
	{ -2147483648.0f, INT32_MIN, 0 },
	{ inf, INT32_MAX, 65535 },
	{ -inf, INT32_MIN, 0 },
	{ nan, 0, 0 },
} };

// NaN needs its own rule, as it compares false with both ends of the range.
TEST(narrowing, floats_truncate_toward_zero_stop_at_the_ends_and_nan_stores_zero) {
	for(auto const& r : rows) {
		EXPECT_EQ(narrowing::to_int32(r.v), r.i32) << r.v;
		EXPECT_EQ(narrowing::to_u16(r.v), r.u16) << r.v;
	}
	EXPECT_EQ(narrowing::saturate(150.5f, -100, 100), 100);
	EXPECT_EQ(narrowing::saturate(-150.5f, -100, 100), -100);
	EXPECT_EQ(narrowing::saturate(-99.5f, -100, 100), -99);
	// Integer input stops at the ends too: plain conversion would wrap -1 to 65535 and 65536 to 0.
	EXPECT_EQ(narrowing::to_u16(int64_t(-1)), 0);
	EXPECT_EQ(narrowing::to_u16(int64_t(65536)), 65535);
	EXPECT_EQ(narrowing::to_u16(int64_t(1234)), 1234);
}

} // namespace

} // namespace narrowing_test
