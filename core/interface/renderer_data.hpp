// The renderer's records: texture slots, the context, programs, uniform locations and framebuffers.
// Plain handles only, so the world never includes a GL header.
#pragma once

#include <array>
#include <cstdint>

namespace sys {
struct state;
}
// Textures, texture slots and flag tables.
#include "core/interface/texture_records.hpp"

namespace ogl {

struct draw_sink;

// Positions of the interface program's uniform locations in renderer_data::ui_uniforms.
namespace ui_uniform {
inline constexpr int texture_sampler = 0;
inline constexpr int secondary_texture_sampler = 1;
inline constexpr int screen_width = 2;
inline constexpr int screen_height = 3;
inline constexpr int gamma = 4;
inline constexpr int d_rect = 5;
inline constexpr int subroutines_index = 6;
inline constexpr int inner_color = 7;
inline constexpr int subrect = 8;
inline constexpr int border_size = 9;
inline constexpr int count = 10;
} // namespace ui_uniform

// Positions of the fixed interface textures in renderer_data::fixed_textures.
namespace fixed_texture {
inline constexpr int money_icon = 0;
inline constexpr int cross = 1;
inline constexpr int colour_blind_cross = 2;
inline constexpr int check_mark = 3;
inline constexpr int navy_icon = 4;
inline constexpr int army_icon = 5;
inline constexpr int count = 6;
} // namespace fixed_texture

inline constexpr int quad_buffer_count = 12;
inline constexpr int glyph_cell_count = 64;

// Texture slots, context, programs, uniform locations and framebuffers; all zero at start.
struct renderer_data {
	// The interface program and its uniforms (-1: not found).
	uint32_t ui_program = 0;
	std::array<int32_t, ui_uniform::count> ui_uniforms = { -1, -1, -1, -1, -1, -1, -1, -1, -1, -1 };
	// The quad vertex array (binding point 0), the quads by rotation, flip and direction (the plain
	// square first) and one quad per cell of the 8 x 8 glyph atlas grid.
	uint32_t quad_vertex_array = 0;
	std::array<uint32_t, quad_buffer_count> quad_buffers = {};
	std::array<uint32_t, glyph_cell_count> glyph_cell_buffers = {};
	std::array<uint32_t, fixed_texture::count> fixed_textures = {};

	// The multisampled target of the map pass and its resolve with the post-process quad.
	uint32_t msaa_framebuffer = 0;
	uint32_t msaa_texture = 0;
	uint32_t msaa_depth_stencil = 0;
	uint32_t post_framebuffer = 0;
	uint32_t post_texture = 0;
	uint32_t post_vertex_array = 0;
	uint32_t post_buffer = 0;
	uint32_t post_program = 0;
	int32_t post_gaussian_radius = -1;
	int32_t msaa_width = 0;
	int32_t msaa_height = 0;
	uint8_t msaa_enabled = 0;

	// Where the interface primitives go: null draws with GL, a recording sink in tests.
	draw_sink const* sink = nullptr;

	// Installed by the windowed start: the map's GL objects, shaders and textures (nothing when null).
	void (*load_map)(sys::state&) = nullptr;
	// Installed beside it: deletes the map's GL objects; release_renderer runs it first, while the
	// context is still current (the state's teardown comes after the context is gone).
	void (*release_map)(sys::state&) = nullptr;
	// Texture slots and flag tables.
	texture_tables textures;
};

} // namespace ogl
