// The world's map: its size, the province and terrain of every pixel, the provinces' land pixels and
// the border, coast and river lines that the scenario builder makes and the scenario file keeps. The
// rules and the builder read it; the map view draws it (its GL objects are in core/map_state.hpp).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/data_container_ids.hpp"

namespace map {

// One drawn piece of a province border: a triangle strip in world_map::border_vertices.
struct border_record {
	int32_t first = 0;
	int32_t count = 0;
	dcon::province_adjacency_id adj;
	uint16_t padding = 0; // stored raw with the scenario: spelled out so it is always zero
};
static_assert(sizeof(border_record) == 12);

// One vertex of a border or coast strip (16 bytes, the layout the border shaders read): positions
// as map fractions x 65535, neighbouring points as map fractions x 32767, each truncated.
struct border_vertex {
	std::array<uint16_t, 2> position = {};
	std::array<int16_t, 2> previous_point = {};
	std::array<int16_t, 2> next_point = {};
	uint8_t side = 0; // 0 for the first vertex of a pair, 255 for the second
	uint8_t unused = 0;
	uint16_t distance = 0; // along the strip, x 65535
};
static_assert(sizeof(border_vertex) == 16);

// One vertex of a textured line (rivers, railroads; 12 bytes): position as map fractions x 65535,
// the side normal x 32767, the side (0 on the normal's side, 255 on the other) and the distance along
// the line x 65535, of which the low 16 bits are kept so the texture repeats.
struct textured_line_vertex {
	std::array<uint16_t, 2> position = {};
	std::array<int16_t, 2> normal = {};
	uint8_t side = 0;
	uint8_t reserved = 0;
	uint16_t distance = 0;
};
static_assert(sizeof(textured_line_vertex) == 12);

// The map as the world has it: every list empty until the scenario builder or a scenario file fills it.
struct world_map {
	// Map size in pixels; pixel (x, y) is index x + y * size_x of every per-pixel array.
	uint32_t size_x = 0;
	uint32_t size_y = 0;
	std::vector<uint16_t> province_id_map;            // province id value per pixel, 0 for none
	std::vector<uint8_t> terrain_id_by_pixel;         // 0-63 on land, 255 on water
	std::vector<uint8_t> dominant_terrain_by_province; // per province id; 64 when no land pixel
	std::vector<uint32_t> land_pixels_by_province;    // per province id; at least 1
	std::vector<uint8_t> diagonal_border_identifiers; // per pixel: odd corners of 2 x 2 blocks
	std::vector<border_record> border_records;        // record k - 1 belongs to adjacency k
	std::vector<border_vertex> border_vertices;
	std::vector<border_vertex> coastal_vertices;
	std::vector<int32_t> coastal_starts;
	std::vector<int32_t> coastal_counts;
	// River lines: one triangle strip each, with their first vertex and vertex count.
	std::vector<textured_line_vertex> river_vertices;
	std::vector<int32_t> river_starts;
	std::vector<int32_t> river_counts;
};

} // namespace map
