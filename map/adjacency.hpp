// Province adjacency from the province map: the 2 x 2 block scan and the river-crossing test.
#pragma once
#include <cstdint>
#include <vector>

#include "map/map_loading.hpp"
#include "core/world_map.hpp"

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
// a report (false). It also clears border_vertices and reserves room for every vertex that the
// border tracing can append (see border_vertex_bound), so that the tracing never moves them.
[[nodiscard]] bool find_adjacencies(world_map& d, sys::state& s, load_report& report);
// The same scan as one pass over the block rows in order; find_adjacencies scans bands of rows side by
// side and gives the same rows, ids, types, marks and room.
[[nodiscard]] bool find_adjacencies_in_one_pass(world_map& d, sys::state& s, load_report& report);

// What the adjacency scan counts of the pixel edges between two provinces (neither of them 0):
// the edges, and the places where a traced line of one pair can end.
struct border_edge_counts {
	uint64_t edges = 0;
	// Per corner and pair: one for each edge of the pair that meets no other edge of the pair there
	// (a junction of three or more provinces, or the top or bottom of the map), four where the pair
	// meets in a checkerboard (all four edges of the corner).
	uint64_t line_ends = 0;
};

// The most border vertices the tracing appends. A line of k edges gives k + 2 points and two
// vertices per point, so the vertices are 2 x edges + 4 x lines. A line ends at a corner where its
// pair has no unvisited edge left: at a corner counted in line_ends, or, when it closed on itself,
// with both ends at a corner where its pair has two edges; such a closed line has at least four
// edges, so there are at most edges / 4 of them. Hence 4 x lines <= 2 x line_ends + edges.
inline uint64_t border_vertex_bound(border_edge_counts const& c) noexcept {
	return 3 * c.edges + 2 * c.line_ends;
}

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
