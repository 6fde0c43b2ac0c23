// The map's view state and the display data the scenario builder makes: lists, counters and buffers
// of the borders, coasts and rivers, and the camera.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/data_container_ids.hpp"

namespace map {

// One drawn piece of a province border: a triangle strip in display_data::border_vertices.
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

// One vertex of a river line: position as map fractions, and the line's width there.
struct river_vertex {
	float x = 0.0f;
	float y = 0.0f;
	float width = 0.0f;
};
static_assert(sizeof(river_vertex) == 12);

// Everything the map draws from: lists, counters and buffers, all empty at start.
struct display_data {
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
	// River lines: their vertices, and the first vertex and vertex count of each line.
	std::vector<river_vertex> river_vertices;
	std::vector<int32_t> river_starts;
	std::vector<int32_t> river_counts;
};

struct map_state {
	uint8_t active_map_mode = 1;
	dcon::province_id selected_province;
	display_data map_data;
	// Camera: two positions in map space, a view matrix, the zoom and a second factor.
	std::array<float, 2> pos = {0.5f, 0.5f};
	std::array<float, 2> pos_velocity_origin = {0.5f, 0.5f};
	std::array<float, 16> globe_rotation = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
	float zoom = 1.0f;
	float target_zoom = 1.0f;
};

} // namespace map
