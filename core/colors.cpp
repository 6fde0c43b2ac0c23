// Conversion of hue, saturation and value to a packed colour.
#include "core/colors.hpp"

#include <cmath>

namespace map {

namespace {

// Held in [0, 1]; NaN counts as 0.
float unit(float v) noexcept {
	return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
}

} // namespace

uint32_t hsv_to_packed_color(float hue, float saturation, float value) {
	// A jittered or computed colour may leave the ranges: the hue goes round the circle, saturation
	// and value are held, and each channel is kept to a byte rather than wrapped.
	float h = std::isfinite(hue) ? std::fmod(hue, 360.0f) : 0.0f;
	if(h < 0.0f)
		h += 360.0f;
	if(!(h < 360.0f)) // a tiny negative hue plus 360 rounds to 360
		h = 0.0f;
	float const sat = unit(saturation);
	float const val = unit(value);

	float const c = val * sat;
	float const x = c * (1.0f - std::abs(std::fmod(h / 60.0f, 2.0f) - 1.0f));
	float const m = val - c;

	float r = 0.0f;
	float g = 0.0f;
	float b = 0.0f;
	if(h < 60.0f) {
		r = c; g = x;
	} else if(h < 120.0f) {
		r = x; g = c;
	} else if(h < 180.0f) {
		g = c; b = x;
	} else if(h < 240.0f) {
		g = x; b = c;
	} else if(h < 300.0f) {
		r = x; b = c;
	} else {
		r = c; b = x;
	}
	auto const byte = [](float channel) { return int32_t(unit(channel) * 255.0f); };
	return sys::pack_color(byte(r + m), byte(g + m), byte(b + m));
}

} // namespace map
