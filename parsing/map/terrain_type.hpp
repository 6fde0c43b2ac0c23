// The block of one terrain type of map/terrain.txt: its map colour and its modifier values.
#pragma once
#include <cstdint>

#include "parsing/definitions/modifier_block.hpp"
#include "parsing/definitions/colours.hpp"

namespace parsers {

struct terrain_type : modifier_base {
	uint32_t color = 0; // red | green << 8 | blue << 16; 0 without a color block
};

namespace terrain_type_detail {

template<typename C>
void store_color(terrain_type& t, uint32_t c) {
	t.color = c;
}
template<typename C>
inline constexpr auto block = make_modifier_block<terrain_type, C>(group<&parse_color<C>, &store_color<C>>("color"),
	ignore_value("is_water"), ignore_value("tree"), ignore_value("tree_density"));

} // namespace terrain_type_detail

// After the terrain type's "{", through its "}". The context is only handed on.
template<typename C>
terrain_type parse_terrain_type(token_generator& gen, error_handler& err, C& ctx) {
	return parse_block(terrain_type_detail::block<C>, gen, err, ctx);
}

} // namespace parsers
