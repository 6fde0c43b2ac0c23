// Colour packing and the hue/saturation/value conversion.
#include "core/colors.hpp"

#include <cmath>

#include <gtest/gtest.h>

namespace colors_test {

namespace {

static_assert(sys::pack_color(240, 208, 0) == 0x00D0F0u);
static_assert(sys::pack_color(0x1FF, -1, 0x100) == 0x00FFFFu); // only the low 8 bits count

TEST(colors, hsv_sectors_pack_red_low_blue_high) {
	struct { float h, s, v; uint32_t expected; } cases[] = {
		{ 0.0f, 1.0f, 1.0f, 0x0000FFu },
		{ 60.0f, 1.0f, 1.0f, 0x00FFFFu },
		{ 120.0f, 1.0f, 1.0f, 0x00FF00u },
		{ 180.0f, 1.0f, 1.0f, 0xFFFF00u },
		{ 240.0f, 1.0f, 1.0f, 0xFF0000u },
		{ 300.0f, 1.0f, 1.0f, 0xFF00FFu },
		{ 30.0f, 1.0f, 1.0f, 0x007FFFu }, // half-way to yellow: green 127.5 truncates to 127
		{ 200.0f, 0.0f, 0.5f, 0x7F7F7Fu }, // no saturation: grey, whatever the hue
		{ 90.0f, 1.0f, 0.0f, 0x000000u },
	};
	for(auto& c : cases)
		EXPECT_EQ(map::hsv_to_packed_color(c.h, c.s, c.v), c.expected) << c.h << " " << c.s << " " << c.v;
}

TEST(colors, hsv_inputs_outside_their_ranges_are_brought_in_and_no_channel_wraps) {
	float const nan = std::nanf("");
	struct { float h, s, v; uint32_t expected; } cases[] = {
		{ 0.0f, 1.0f, 1.5f, 0x0000FFu }, // value past 1: full red, not 382 wrapped to 126
		{ 0.0f, 1.0f, 1.0001f, 0x0000FFu },
		{ -60.0f, 1.0f, 1.0f, 0xFF00FFu }, // the hue goes round: -60 is 300
		{ 420.0f, 1.0f, 1.0f, 0x00FFFFu }, // 420 is 60
		{ 360.0f, 1.0f, 1.0f, 0x0000FFu },
		{ -1e-6f, 1.0f, 1.0f, 0x0000FFu }, // just below 0 rounds to 360: red, not a channel past its byte
		{ 120.0f, 2.0f, 1.0f, 0x00FF00u }, // saturation past 1
		{ 120.0f, -0.5f, 0.5f, 0x7F7F7Fu }, // below 0: grey
		{ 240.0f, 1.0f, -0.2f, 0x000000u },
		{ nan, 1.0f, 1.0f, 0x0000FFu }, // NaN counts as 0
		{ 60.0f, nan, 1.0f, 0xFFFFFFu },
		{ 60.0f, 1.0f, nan, 0x000000u },
		{ INFINITY, 1.0f, 1.0f, 0x0000FFu },
	};
	for(auto& c : cases)
		EXPECT_EQ(map::hsv_to_packed_color(c.h, c.s, c.v), c.expected) << c.h << " " << c.s << " " << c.v;
}

} // namespace

} // namespace colors_test
