// Province adjacency from the province map: the 2 x 2 block scan and the river-crossing test.
#pragma once
#include <cstdint>
#include <vector>

#include "map/map_loading.hpp"

namespace map {

// Bits of province_adjacency type.
namespace adjacency_type {
inline constexpr uint8_t impassable = 0x08;
inline constexpr uint8_t sea_crossing = 0x10;
inline constexpr uint8_t river_crossing = 0x20;
} // namespace adjacency_type

// Bits of diagonal_border_identifiers: where the 2 x 2 block lies, seen from the marked pixel.
namespace diagonal_bit {
inline constexpr uint8_t block_up_left = 1;    // the pixel is the block's lower right
inline constexpr uint8_t block_up_right = 4;   // lower left
inline constexpr uint8_t block_down_left = 16; // upper right
inline constexpr uint8_t block_down_right = 64; // upper left
} // namespace diagonal_bit

// Scans every 2 x 2 block (wrapping east to west): creates an adjacency row for every pair of
// provinces that touch, marks odd block corners, and turns sea and canal rows of provinces that share
// an edge into plain land adjacencies. Past the container's adjacency capacity the scan stops with
// a report (false).
[[nodiscard]] bool find_adjacencies(display_data& d, sys::state& s, load_report& report);

struct river_test_context {
	sys::state& state;
	std::vector<uint8_t> const& river_classes; // below 16: a river pixel
	int32_t width = 0;
	int32_t height = 0;
};

// Sets the river-crossing bit of the adjacency when the straight line between the two provinces'
// mid points passes within two pixels of a river pixel.
void mark_river_crossing(river_test_context const& ctx, dcon::province_adjacency_id id);

} // namespace map
