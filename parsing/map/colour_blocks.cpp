// The fractional colour block.
#include "parsing/map/colour_blocks.hpp"

#include <cmath>

namespace parsers {

namespace {

struct no_context { };

void shift_in_fraction(uint32_t& word, float v) {
	float const product = v * 255.0f;
	// Truncated toward zero; products beyond the 32-bit range saturate instead of overflowing.
	int32_t n = 0;
	if(std::isnan(product))
		n = 0;
	else if(product >= 2147483647.0f)
		n = 2147483647;
	else if(product <= -2147483648.0f)
		n = -2147483647 - 1;
	else
		n = int32_t(product);
	word = (uint32_t(n) << 16) | (word >> 8);
}

constexpr auto fractional_color_block = make_block<uint32_t, no_context>(free_value<&shift_in_fraction>());

} // namespace

uint32_t parse_fractional_color(token_generator& gen, error_handler& err) {
	no_context ctx;
	return parse_block(fractional_color_block, gen, err, ctx);
}

} // namespace parsers
