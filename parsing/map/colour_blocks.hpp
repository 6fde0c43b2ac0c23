// Colour blocks: three integers 0..255, or three fractions 0..1, packed red | green << 8 | blue << 16.
#pragma once
#include <cstdint>

#include "parsing/text/block_parser.hpp"

namespace parsers {

namespace colour_detail {

// Each value shifts the word right by one byte and lands in blue: the last three values count.
inline void shift_in_byte(uint32_t& word, int32_t v) {
	word = ((uint32_t(v) & 0xFFu) << 16) | (word >> 8);
}
template<typename C>
inline constexpr auto color_block = make_block<uint32_t, C>(free_value<&shift_in_byte>());

} // namespace colour_detail

// color = { r g b } after its "{", through its "}". Each value keeps its low 8 bits; a bad one is
// reported and counts as 0. The context is not looked at.
template<typename C>
uint32_t parse_color(token_generator& gen, error_handler& err, C& ctx) {
	return parse_block(colour_detail::color_block<C>, gen, err, ctx);
}

// color = { 0.8 0.1 0.1 }: each fraction times 255, truncated and not masked (a value above 1
// reaches the next byte).
uint32_t parse_fractional_color(token_generator& gen, error_handler& err);

} // namespace parsers
