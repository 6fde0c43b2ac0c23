// The map's GL objects: loading them from the display data and the content roots, releasing them,
// and the upload of a per-province colour list.
#pragma once
#include <cstddef>
#include <cstdint>

namespace sys {
struct state;
}
namespace map {
struct display_data;

// Creates every GL object of the map (textures, meshes, programs) from the display data and the
// content roots; the display data counts as loaded from then on. Needs the window's context.
void load_map(sys::state& s);
// Deletes the map's GL objects; the display data is no longer loaded. Does nothing when not loaded.
void release(display_data& d);
// Uploads a per-province colour list (one RGBA value per province id value, 256 per row) into a 2D
// texture (layer_count 1) or into the layers of a 2D array texture.
void upload_province_texture(uint32_t texture, uint32_t const* colors, size_t count, uint32_t layer_count);

} // namespace map
