// Colour blocks of the definition files.
#include "parsing/definitions/colours.hpp"

#include <climits>

namespace parsers {
namespace {

struct packed_colour {
	uint32_t value = 0;
};

void shift_in_integer(packed_colour& c, int32_t v) {
	c.value = (uint32_t(uint8_t(v)) << 16) | (c.value >> 8);
}
// Truncation toward zero; a product beyond the 32-bit range saturates (the float reader saturates huge values).
int32_t truncate_to_int(float product) {
	if(product != product)
		return 0;
	if(product >= 2147483648.0f)
		return INT32_MAX;
	if(product <= -2147483648.0f)
		return INT32_MIN;
	return int32_t(product);
}

void shift_in_fraction(packed_colour& c, float v) {
	// Truncated, not clamped or masked: a value above 1 spills into the next byte.
	c.value = (uint32_t(truncate_to_int(v * 255.0f)) << 16) | (c.value >> 8);
}

inline constexpr auto colour_block = make_block<packed_colour, no_result>(free_value<&shift_in_integer>());
inline constexpr auto fractional_colour_block = make_block<packed_colour, no_result>(free_value<&shift_in_fraction>());

} // namespace

uint32_t parse_color(token_generator& gen, error_handler& err) {
	no_result none;
	return parse_block(colour_block, gen, err, none).value;
}

uint32_t parse_fractional_color(token_generator& gen, error_handler& err) {
	no_result none;
	return parse_block(fractional_colour_block, gen, err, none).value;
}

} // namespace parsers
