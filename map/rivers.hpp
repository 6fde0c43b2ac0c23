// River lines from the river image: every river traced from its source along its pixels, split into
// branches where it forks, and turned into a smooth textured triangle strip of the world's map.
#pragma once
#include <cstdint>
#include <vector>

#include "core/world_map.hpp"

namespace map {

// A traced point: the pixel's centre, and whether the line must pass through it exactly (sources,
// ends, forks and junctions).
struct river_point {
	float x = 0.0f;
	float y = 0.0f;
	uint8_t key = 0;
};
using river_line = std::vector<river_point>;

// Traces every river of the river classes (below 16: river; 0 a source, 1 a joint, 2-15 body) in
// row order of their sources; a branch comes in the list before the river it leaves. Rivers of fewer
// than two points are dropped, and a river's last point marks its junction on the first river that
// passes through it.
std::vector<river_line> trace_rivers(std::vector<uint8_t> const& river_classes,
		std::vector<uint8_t> const& terrain_id_by_pixel, int32_t width, int32_t height);

// Appends the triangle strip of each river to the world map's river lists, from its end back to
// its source, through its key points and every third point.
void append_river_meshes(world_map& d, std::vector<river_line> const& rivers);

// Both: traces the rivers of the world's map and appends their meshes.
void make_river_meshes(world_map& d, std::vector<uint8_t> const& river_classes);

} // namespace map
