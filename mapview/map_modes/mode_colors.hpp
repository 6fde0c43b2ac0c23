// The colour operations every map mode uses: blending two packed colours, the contrasting grey,
// the colour of an object that has none of its own, and a nation's varied colour.
#pragma once
#include <cmath>
#include <cstdint>

#include "core/data_container_ids.hpp"

namespace sys {
struct state;
}

namespace ui {

// The colour of an object without a colour of its own (states, issue options, crimes): one mixing
// round over (0x1337CAFE, 0xDEADBEEF, id - 1), all 32 bits of the result, the fourth byte included.
constexpr uint32_t id_color(uint32_t id) noexcept {
	uint32_t a = 0x1337CAFEu;
	uint32_t b = 0xDEADBEEFu;
	uint32_t c = id - 1u;
	a -= b; a -= c; a ^= c >> 13;
	b -= c; b -= a; b ^= a << 8;
	c -= a; c -= b; c ^= b >> 13;
	a -= b; a -= c; a ^= c >> 12;
	b -= c; b -= a; b ^= a << 16;
	c -= a; c -= b; c ^= b >> 5;
	a -= b; a -= c; a ^= c >> 3;
	b -= c; b -= a; b ^= a << 10;
	c -= a; c -= b; c ^= b >> 15;
	return c;
}
// Narrower ids are widened first, so id 0 of any width is the same colour.
constexpr uint32_t id_color(uint16_t id) noexcept {
	return id_color(uint32_t(id));
}
constexpr uint32_t id_color(uint8_t id) noexcept {
	return id_color(uint32_t(id));
}

static_assert(id_color(0u) == 0x29759911u && id_color(1u) == 0x6CEAE9E8u);
static_assert(id_color(uint8_t(0)) == id_color(0u) && id_color(uint16_t(7)) == id_color(7u));

} // namespace ui

namespace map {

// A colour channel from a computed float: truncated toward zero and held within [0, 255]; a value
// that is not a number gives 0.
constexpr uint32_t channel_of(float v) noexcept {
	if(!(v > 0.0f))
		return 0;
	if(v >= 255.0f)
		return 255;
	return uint32_t(v);
}

// a at t = 1, b at t = 0, channel by channel (truncated toward zero); the fourth byte is 0. t is held
// within [0, 1], and a t that is not a finite number (an empty province's 0 / 0) gives 0.
inline uint32_t lerp_packed_color(float t, uint32_t a, uint32_t b) noexcept {
	if(!std::isfinite(t))
		return 0;
	t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
	uint32_t r = 0;
	for(int32_t shift = 0; shift <= 16; shift += 8) {
		int32_t const ac = int32_t((a >> shift) & 0xFF);
		int32_t const bc = int32_t((b >> shift) & 0xFF);
		r |= channel_of(float(ac - bc) * t + float(bc)) << shift;
	}
	return r;
}

// #DDDDDD for a dark colour (red + green + blue at most 420), else #222222.
constexpr uint32_t contrast_grey(uint32_t color) noexcept {
	uint32_t const sum = (color & 0xFF) + ((color >> 8) & 0xFF) + ((color >> 16) & 0xFF);
	return sum <= 420 ? 0xDDDDDDu : 0x222222u;
}

// The colour of a subject that takes its top ruler's colour, varied a little in hue, saturation and
// value by the subject's own stable random draw.
uint32_t color_with_jitter(sys::state const& s, uint32_t color, dcon::nation_id n);

} // namespace map
