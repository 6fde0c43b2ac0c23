// Map images: the province id, terrain index and river class of every pixel, and what is derived
// from them per province (mid points, dominant terrain, land pixel counts).
#pragma once
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "map/map_loading.hpp"
#include "platform/image_decode.hpp"
#include "core/world_map.hpp"

namespace map {

// The terrain colours of the PNG set in their fixed order (the nearest-colour search depends on it),
// with a hash lookup over the same entries.
struct terrain_colour_table {
	std::vector<std::pair<uint32_t, uint8_t>> entries; // packed colour, terrain index
	std::unordered_map<uint32_t, uint8_t> index_by_colour;
};
terrain_colour_table make_color_index_table();

// Province id per pixel from the decoded province image (the map size already set), then the mid points.
void load_province_map(world_map& d, loading_context& ctx, ogl::decoded_image const& image);
// The pixel rows of a plain 24-bit bitmap, in place in the file's bytes: a 40-byte information header,
// no compression, rows from the bottom, each padded to 4 bytes, blue green red.
struct plain_bitmap_view {
	uint8_t const* bottom_row = nullptr;
	size_t row_stride = 0;
	int32_t width = 0;
	int32_t height = 0;
};
// False for every other bitmap, and for one whose rows run past the end of the file: those are left to
// the decoder.
[[nodiscard]] bool view_plain_bitmap(std::string_view bytes, plain_bitmap_view& out);
// The same province map as from the decoded bitmap, read from the file's bytes without decoding.
void load_province_map(world_map& d, loading_context& ctx, plain_bitmap_view const& image);
void compute_province_mid_points(world_map& d, loading_context& ctx);
// Terrain index per pixel from the set's terrain image, its clean-up, then the province terrain.
void load_terrain(world_map& d, loading_context& ctx);
void compute_province_terrain(world_map& d, loading_context& ctx);
// River class per pixel (below 16: river) from the set's river image; all 255 when it is missing.
std::vector<uint8_t> load_river_classes(world_map const& d, loading_context& ctx);
uint8_t river_class_of_colour(uint8_t r, uint8_t g, uint8_t b) noexcept;

// An 8-bit bitmap of the `map` folder placed into a map_width x map_height array (all 255 when the
// file is missing or refused).
std::vector<uint8_t> load_bmp(loading_context& ctx, std::string_view file_name, uint32_t map_width, uint32_t map_height);
// The same from the file's bytes. Every header field is checked against the size of the data: a
// damaged file counts as missing (with a report), an unknown information header is a fatal report.
// A bitmap whose width differs from the map's, or that is higher than the map, is refused the same way.
std::vector<uint8_t> decode_bmp(std::string_view bytes, uint32_t map_width, uint32_t map_height,
	std::string_view file_name, load_report& report);

} // namespace map
