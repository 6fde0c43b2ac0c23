// The map's GL objects: loading them from the display data and the content roots, releasing them,
// and the upload of a per-province colour list.
#pragma once
#include <cstddef>
#include <cstdint>
#include <array>
#include <vector>

#include "core/map_state.hpp"

namespace sys {
struct state;
}
namespace map {

// Creates every GL object of the map (textures, meshes, programs) from the display data and the
// content roots; the display data counts as loaded from then on. Needs the window's context.
void load_map(sys::state& s);
// Deletes the map's GL objects; the display data is no longer loaded. Does nothing when not loaded.
void release(display_data& d);
// The same for the state's map, in the form of ogl::renderer_data::release_map.
void release_map(sys::state& s);
// The vertex arrays and buffers of the mesh slots: the two surface grids with their element buffers,
// the lists that exist at load time uploaded, and every slot's vertex layout but the models'. Run by
// load_map with the context current.
void create_meshes(display_data& d, world_map const& w);

// Vertex layouts, each run with the slot's vertex array bound: the slot's buffer goes to binding 0
// with the record's stride and the record's attributes are declared and enabled. Those given a list
// upload it first when it is not empty.
void set_textured_line_format(uint32_t buffer, std::vector<textured_line_vertex> const& vertices);
void set_border_format(uint32_t buffer, std::vector<border_vertex> const& vertices);
void set_unit_arrow_format(uint32_t buffer, std::vector<unit_arrow_vertex> const& vertices);
void set_text_line_format(uint32_t buffer);
void set_screen_quad_format(uint32_t buffer);
// The map surface's and the selection box's two 16-bit positions.
void set_position_format(uint32_t buffer);

// The 30 map textures of the display data, in member order.
inline constexpr size_t map_texture_count = 30;
std::array<uint32_t*, map_texture_count> map_textures(display_data& d) noexcept;

// Uploads a per-province colour list (one RGBA value per province id value, 256 per row) into a 2D
// texture (layer_count 1) or into the layers of a 2D array texture.
void upload_province_texture(uint32_t texture, uint32_t const* colors, size_t count, uint32_t layer_count);
// Moved on by every write into the map's GL objects (a load, a release, an upload of a texture or a
// vertex buffer): the render pass keeps its last picture only while it stands still.
[[nodiscard]] uint64_t map_data_generation() noexcept;
void note_map_data_changed() noexcept;
// upload_province_texture sends nothing when a texture would get the colours it last got; a release
// (which deletes the textures) forgets what they got.
void forget_sent_colors() noexcept;

} // namespace map
