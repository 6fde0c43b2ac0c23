// Colour blocks of the definition files: integer triples and fractional (0 to 1) triples.
#pragma once
#include <cstdint>

#include "parsing/text/block_parser.hpp"

namespace parsers {

// { r g b }: each integer's low 8 bits shift in from the top, so the last three values give
// red | green << 8 | blue << 16.
[[nodiscard]] uint32_t parse_color(token_generator& gen, error_handler& err);
// { r g b } as fractions: each value times 255, truncated and not masked, shifts in from the top.
[[nodiscard]] uint32_t parse_fractional_color(token_generator& gen, error_handler& err);

// The forms the block frame calls, with the caller's context, which colours do not look at.
template<typename C>
uint32_t parse_color(token_generator& gen, error_handler& err, C&) {
	return parse_color(gen, err);
}
template<typename C>
uint32_t parse_fractional_color(token_generator& gen, error_handler& err, C&) {
	return parse_fractional_color(gen, err);
}

} // namespace parsers
