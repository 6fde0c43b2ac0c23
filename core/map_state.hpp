// The map's view state and the display data: the lists, counters and buffers of the borders, coasts
// and rivers that the scenario builder makes, the meshes rebuilt while the game runs, and the camera.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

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

// One vertex of a unit movement arrow (18 bytes): position as map fractions x 65535, side normal and
// backward direction x 32767, texture coordinates x 65535 and the kind: 0 not travelled, 2 the first
// pair of a path under way, 128 travelled, 192 the head.
struct unit_arrow_vertex {
	std::array<uint16_t, 2> position = {};
	std::array<int16_t, 2> normal = {};
	std::array<int16_t, 2> direction = {};
	std::array<uint16_t, 2> texture = {};
	uint8_t kind = 0;
	uint8_t reserved = 0;
};
static_assert(sizeof(unit_arrow_vertex) == 18);

// One vertex of a marker quad (8 bytes): position as map or screen fractions and texture coordinates,
// each x 65535.
struct screen_quad_vertex {
	std::array<uint16_t, 2> position = {};
	std::array<uint16_t, 2> texture = {};
};
static_assert(sizeof(screen_quad_vertex) == 8);

// The arrows of one kind of move: one triangle strip per unit, recorded by its first vertex and count.
struct arrow_group {
	std::vector<unit_arrow_vertex> vertices;
	std::vector<int32_t> starts;
	std::vector<int32_t> counts;
};
// The arrow groups in the order of their mesh slots.
enum class arrow_kind : uint8_t { move = 0, attack, retreat, strategy, objective, other_objective };
inline constexpr size_t arrow_kind_count = 6;

// One bit per province id value (bit 0 carries no province); ids past the end read as clear.
struct province_bit_set {
	std::vector<uint64_t> words;
	uint32_t size = 0;

	bool test(dcon::province_id p) const noexcept {
		uint32_t const v = p.value;
		return v < size && ((words[v / 64] >> (v % 64)) & 1) != 0;
	}
	void set(dcon::province_id p) noexcept {
		uint32_t const v = p.value;
		if(v < size)
			words[v / 64] |= uint64_t(1) << (v % 64);
	}
	// Resizes to n bits, all set or all clear.
	void assign(uint32_t n, bool value) {
		size = n;
		words.assign((size_t(n) + 63) / 64, value ? ~uint64_t(0) : 0);
	}
};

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
	// Railroad lines: one triangle strip each, rebuilt when the railroads change.
	std::vector<textured_line_vertex> railroad_vertices;
	std::vector<int32_t> railroad_starts;
	std::vector<int32_t> railroad_counts;
	// Movement arrows of the selected units, by arrow_kind; rebuilt every frame.
	std::array<arrow_group, arrow_kind_count> unit_arrows;
	// Six vertices (two triangles) per marker, positions as map fractions.
	std::vector<screen_quad_vertex> selection_markers;
	std::vector<screen_quad_vertex> capital_markers;
	// The outline of the selection box, positions as screen fractions x 65535.
	std::vector<std::array<uint16_t, 2>> drag_box_vertices;
	// Per-province colour lists (one RGBA value per province id value) for the highlight and the fog
	// of war textures, built on the processor and uploaded by the renderer.
	std::vector<uint32_t> province_highlight_colors;
	std::vector<uint32_t> province_fow_colors;
	// The provinces the local player sees; empty until the first fog update.
	province_bit_set visible_provinces;
};

// The map's view: the mode shown, the selection, the camera and the raw input that steers it. Map
// positions are fractions of the map: x in [0, 1) from the left edge (wrapping), y in [0, 1] from the
// top. Only the main thread touches it; the functions are in mapview/.
struct map_state {
	uint8_t active_map_mode = 1;
	dcon::province_id selected_province;
	display_data map_data;
	bool middle_drag_active = false;
	int64_t last_update_time = 0; // steady clock, nanoseconds; 0 = no update yet
	float elapsed_time = 0.0f;    // seconds of map time in [0, 600), for animated effects
	bool selection_changed = false;
	glm::vec2 camera_position = {0.5f, 0.5f}; // map position at the centre of the view
	glm::vec2 camera_velocity = {0.0f, 0.0f}; // map units per second at zoom 1
	glm::vec2 pan_anchor = {0.5f, 0.5f};      // map position under the mouse when the middle button went down
	glm::mat4 globe_rotation = glm::mat4(1.0f);
	glm::vec2 left_press_position = {0.0f, 0.0f}; // screen pixels of the last left press on the map
	float zoom = 1.0f;                            // kept in [1, 75]
	float zoom_velocity = 1.0f;                   // relative zoom speed from the wheel, per second
	bool zoom_in_key = false;
	bool zoom_out_key = false;
	bool left_key = false;
	bool right_key = false;
	bool up_key = false;
	bool down_key = false;
	bool fast_scroll_key = false;
	bool left_button_down_on_map = false;
	float key_zoom_velocity = 0.0f; // relative zoom speed from the zoom keys
};

} // namespace map
