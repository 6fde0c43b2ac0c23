// How the drawn tests judge a text's pixels against what lies beneath them: the relative luminance
// of a pixel, the contrast ratio of two luminances, the ratio a text's size needs (3:1 from 18 px,
// else 4.5:1) and how far a pixel changed between two frames. For tests linked with the interface.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "gui/elements/texts.hpp"
#include "gui/framework/element.hpp"
#include "text/fonts.hpp"

namespace test_support {

// A channel of sRGB as light.
inline double linear_channel(uint8_t v) {
	double const c = double(v) / 255.0;
	return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
// The relative luminance of the RGBA pixel.
inline double luminance(uint8_t const* p) {
	return 0.2126 * linear_channel(p[0]) + 0.7152 * linear_channel(p[1]) + 0.0722 * linear_channel(p[2]);
}
// The contrast ratio of two luminances, 1 to 21.
inline double contrast_ratio(double a, double b) {
	return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}
// The ratio the element's text must reach: large text (18 px and more) reads at 3:1, the rest at 4.5:1.
inline double needed_contrast(ui::element const& e) {
	return text::pixel_size(ui::definition_font(e.base_data)) >= 18 ? 3.0 : 4.5;
}
// How far the pixel at byte i of one frame lies from the other's, in its most changed channel.
inline int pixel_change(std::vector<uint8_t> const& a, std::vector<uint8_t> const& b, size_t i) {
	return std::max({std::abs(a[i] - b[i]), std::abs(a[i + 1] - b[i + 1]), std::abs(a[i + 2] - b[i + 2])});
}
// A pixel that changed more than this between the frame with a text and the one without is its ink;
// less is the rounding of blending the same ground.
inline constexpr int glyph_change = 6;

} // namespace test_support
