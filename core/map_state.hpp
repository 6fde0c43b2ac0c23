// The map's view state and display data: the meshes rebuilt while the game runs, the GL objects that
// draw them and the world's map (the state's, core/world_map.hpp), the camera. Never in the rules.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "core/data_container_ids.hpp"
#include "core/map_mode.hpp"
#include "core/world_map.hpp"

namespace sys {
struct state;
}

namespace map {

struct label_cache; // mapview/map_labels.hpp
struct label_lines; // mapview/label_meshes.hpp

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

// One vertex of a label glyph quad (36 bytes): the quad's centre as map fractions (x / width,
// y / height), its corner (each component -1 or 1), the baseline direction, the glyph's texture
// coordinates and the glyph size.
struct text_line_vertex {
	glm::vec2 position = {};
	glm::vec2 corner = {};
	glm::vec2 direction = {};
	glm::vec2 texture = {};
	float size = 0.0f;
};
static_assert(sizeof(text_line_vertex) == 36);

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

// The meshes of the map, each with its vertex array and buffer, in index order.
enum class mesh_slot : uint8_t {
	flat_map = 0,
	borders,
	rivers,
	move_arrows,
	map_labels,
	drag_box,
	coastal_borders,
	railroads,
	models,
	province_labels,
	attack_arrows,
	retreat_arrows,
	strategy_arrows,
	objective_arrows,
	other_objective_arrows,
	selection_markers,
	globe_map,
	capital_markers,
};
inline constexpr size_t mesh_slot_count = 18;

// The map's shader programs by slot; slot 2 holds no program.
enum class program_kind : uint8_t {
	map_far = 0,
	map_close = 1,
	textured_line = 3,
	line_unit_arrow = 4,
	text_line = 5,
	drag_box = 6,
	textured_line_b = 7,
	railroad = 8,
	model3d = 9,
	selection = 10,
};
inline constexpr size_t program_slot_count = 11;
inline constexpr size_t projection_count = 3; // globe, flat, globe with perspective

// The uniform locations of one program, each named by the uniform it locates; -1 where the program
// has no such uniform.
struct shader_uniforms {
	int32_t offset = -1;
	int32_t map_size = -1;
	int32_t gamma = -1;
	int32_t subroutines_index = -1;
	int32_t time = -1;
	int32_t provinces_texture_sampler = -1;
	int32_t terrain_texture_sampler = -1;
	int32_t terrainsheet_texture_sampler = -1;
	int32_t water_normal = -1;
	int32_t colormap_water = -1;
	int32_t colormap_terrain = -1;
	int32_t overlay = -1;
	int32_t province_color = -1;
	int32_t colormap_political = -1;
	int32_t province_highlight = -1;
	int32_t stripes_texture = -1;
	int32_t province_fow = -1;
	int32_t diag_border_identifier = -1;
	int32_t width = -1;
	int32_t subroutines_index_2 = -1;
	int32_t line_texture = -1;
	int32_t texture_sampler = -1;
	int32_t opaque = -1;
	int32_t is_black = -1;
	int32_t border_width = -1;
	int32_t unit_arrow = -1;
	int32_t model_offset = -1;
	int32_t target_facing = -1;
	int32_t model_proj_view = -1;
};
static_assert(sizeof(shader_uniforms) == 29 * sizeof(int32_t));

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

// Model slots: a model id is slot + 1 (0 = none).
inline constexpr size_t max_model_slots = 320;
inline constexpr size_t max_model_submeshes = 16;
inline constexpr size_t graphical_culture_slot_count = 22;
inline constexpr size_t model_animation_kinds = 3; // idle, move, attack
inline constexpr size_t bone_palette_size = 100;

struct model_vector_key {
	glm::vec3 value = {};
	float time = 0.0f;
};
struct model_rotation_key {
	glm::vec4 rotation = { 0.0f, 0.0f, 0.0f, 1.0f }; // quaternion x, y, z, w
	float time = 0.0f;
};

// One animated bone of one motion of one model slot.
struct bone_animation {
	std::string bone_name;
	glm::vec4 bind_rotation = { 0.0f, 0.0f, 0.0f, 1.0f };
	glm::vec4 bind_scale_rotation = { 0.0f, 0.0f, 0.0f, 1.0f };
	glm::vec3 bind_position = {};
	glm::vec3 bind_scale = { 1.0f, 1.0f, 1.0f };
	std::vector<model_vector_key> position_keys;
	std::vector<model_vector_key> scale_keys;
	std::vector<model_rotation_key> rotation_keys;
	std::vector<model_rotation_key> scale_rotation_keys;
	int32_t node_index = -1;
	int32_t parent_index = -1; // -1 for a root
	glm::mat4 inverse_bind = glm::mat4(1.0f);
	float duration = 0.0f; // the largest key time of the four lists
};

// The model of each unit type (by unit type id - 1) in one graphical culture.
struct graphical_culture_slot {
	std::vector<uint16_t> unit_type_models;
};

// What the map draws from beside the world's map: lists, counters and buffers, all empty at start,
// and the GL objects that draw them (names as plain numbers, 0 for none), made by the map's loader in
// mapview/.
struct display_data {
	bool loaded = false; // from the start of loading the GL objects until their release
	// Railroad lines: one triangle strip each, rebuilt when the railroads change.
	std::vector<textured_line_vertex> railroad_vertices;
	std::vector<int32_t> railroad_starts;
	std::vector<int32_t> railroad_counts;
	// The railroad lines as the game last gave them: every line's points one after another, the first
	// point of each line and the map's size they were read at. The frame reads them under the hold
	// and makes the strips above from them after it.
	std::vector<glm::vec2> railroad_points;
	std::vector<uint32_t> railroad_line_firsts;
	glm::vec2 railroad_map_size = {};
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
	// GL uploads the frame's update left for the render pass (map::pending_upload bits), and the
	// colours a refilled map mode waits to send (kept between frames: a refill allocates nothing).
	uint8_t pending_uploads = 0;
	std::vector<uint32_t> pending_province_colors;
	// Label glyph quads: the GL texture of each quad (six vertices), the vertices, and the draw lists
	// (first vertex and count per quad) the render pass fills.
	std::vector<uint32_t> map_label_textures;
	std::vector<text_line_vertex> map_label_vertices;
	std::vector<int32_t> map_label_firsts;
	std::vector<int32_t> map_label_counts;
	// The map labels' blocks, texts and curves of the last rebuild, for the next one (made and read
	// only by mapview/map_labels.cpp; shared, so that the record stays movable with its type unknown).
	std::shared_ptr<label_cache> map_label_cache;
	std::vector<uint32_t> province_label_textures;
	std::vector<text_line_vertex> province_label_vertices;
	std::vector<int32_t> province_label_firsts;
	std::vector<int32_t> province_label_counts;
	// The text lines of both label lists as the game last gave them, for the quads to be made from
	// after the hold (made and read only by mapview/label_meshes.cpp; shared, as the cache above).
	std::shared_ptr<label_lines> label_sources;
	// Index lists of the two map surface meshes (triangle strips, restart index 0xFFFF).
	std::vector<uint16_t> flat_map_indices;
	std::vector<uint16_t> globe_map_indices;

	// GL objects: one vertex array and buffer per mesh slot.
	std::array<uint32_t, mesh_slot_count> vertex_arrays = {};
	std::array<uint32_t, mesh_slot_count> vertex_buffers = {};
	// Element buffers of the two map surface meshes (a core context draws no index list from memory).
	uint32_t flat_map_element_buffer = 0;
	uint32_t globe_map_element_buffer = 0;
	// The map textures, in this order.
	uint32_t province_id_texture = 0;
	uint32_t terrain_texture = 0;
	uint32_t water_normal_texture = 0;
	uint32_t colormap_water_texture = 0;
	uint32_t colormap_terrain_texture = 0;
	uint32_t colormap_political_texture = 0;
	uint32_t overlay_texture = 0;
	uint32_t province_highlight_texture = 0;
	uint32_t stripes_texture = 0;
	uint32_t river_texture = 0;
	uint32_t national_border_texture = 0;
	uint32_t state_border_texture = 0;
	uint32_t province_border_texture = 0;
	uint32_t impassable_border_texture = 0;
	uint32_t move_arrow_texture = 0;
	uint32_t province_fow_texture = 0;
	uint32_t coastal_border_texture = 0;
	uint32_t diagonal_border_texture = 0;
	uint32_t railroad_texture = 0;
	uint32_t attack_arrow_texture = 0;
	uint32_t retreat_arrow_texture = 0;
	uint32_t strategy_arrow_texture = 0;
	uint32_t objective_arrow_texture = 0;
	uint32_t other_objective_arrow_texture = 0;
	uint32_t hover_border_texture = 0;
	uint32_t shoreline_texture = 0;
	uint32_t selection_texture = 0;
	uint32_t capital_texture = 0;
	uint32_t terrainsheet_texture = 0;
	uint32_t province_color_texture = 0;
	// Programs and their uniform locations by projection and program slot.
	std::array<std::array<uint32_t, program_slot_count>, projection_count> programs = {};
	std::array<std::array<shader_uniforms, program_slot_count>, projection_count> uniforms = {};
	// Per projection, the location of "bones_matrices" in the model program.
	std::array<int32_t, projection_count> bones_matrices_uniform = { -1, -1, -1 };

	// Unit and building models.
	// Per model slot: the drawn submeshes' first vertex and vertex count (at most 16), the texture of
	// each submesh (GL name, 0 = none) and its texture animation factor, and per animation kind the
	// first of the slot's records in bone_animations and their count.
	std::array<std::vector<int32_t>, max_model_slots> model_submesh_starts;
	std::array<std::vector<int32_t>, max_model_slots> model_submesh_counts;
	std::array<std::array<uint32_t, max_model_submeshes>, max_model_slots> model_textures = {};
	std::array<std::array<float, max_model_submeshes>, max_model_slots> model_texture_animation = {};
	std::array<std::array<uint32_t, model_animation_kinds>, max_model_slots> model_animation_starts = {};
	std::array<std::array<uint32_t, model_animation_kinds>, max_model_slots> model_animation_counts = {};
	std::vector<bone_animation> bone_animations;
	uint32_t model_vertex_count = 0; // in the models buffer
	// Model ids by role.
	uint16_t model_wake = 0;
	uint16_t model_port_blockade = 0;
	uint16_t model_factory = 0;
	uint16_t model_trainstation = 0;
	uint16_t model_construction = 0;
	uint16_t model_construction_naval = 0;
	uint16_t model_construction_military = 0;
	uint16_t model_siege = 0;
	uint16_t model_flag = 0;
	uint16_t model_flag_floating = 0;
	std::array<uint16_t, 7> model_naval_base = {}; // by level 0-6
	std::array<uint16_t, 7> model_naval_base_ships = {};
	std::array<uint16_t, 7> model_fort = {};
	std::vector<uint16_t> model_province_flags; // by province flag id - 1
	std::array<graphical_culture_slot, graphical_culture_slot_count> model_gc_unit;
};

// The map's view: the mode shown, the selection, the camera and the raw input that steers it. Map
// positions are fractions of the map: x in [0, 1) from the left edge (wrapping), y in [0, 1] from the
// top. Only the main thread touches it; the functions are in mapview/.
struct map_state {
	mode active_map_mode = mode::terrain;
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
	// Shows the legend window of a map mode and hides the others; installed by the windowed start
	// (the interface sits above the map view), null without an interface.
	void (*open_legends)(sys::state& s, uint8_t mode) = nullptr;
	// The migration mode's per-nation sums (inflow, then outflow, by nation index), kept between
	// calls for the completed day and the load they were computed for.
	std::vector<float> migration_sums;
	uint32_t migration_sums_date = 0; // the ui date's value; 0 = never computed
	uint32_t migration_sums_load = 0; // the load counter's value then
};

} // namespace map
