// The map's fixed meshes and upload plans, built on the processor: the two surface grids with their
// triangle-strip index lists, the selection box's edges, how a per-province colour list is cut into
// texture rows and how the terrain sheet is cut into its 64 tiles.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

namespace map {

inline constexpr uint16_t restart_index = 0xFFFF;

// The flat map: two rows of 43 vertices at (j / 42, r), vertex r * 43 + j, positions x 65535.
inline constexpr uint32_t flat_map_columns = 43;
// The globe: 201 x 201 vertices at (j / 200, i / 200), vertex i * 201 + j.
inline constexpr uint32_t globe_map_columns = 201;

void build_flat_map_vertices(std::vector<std::array<uint16_t, 2>>& vertices);
// One triangle strip closed by the restart index: 43, 0, then (i + 44, i + 1) for i = 0 to 41.
void build_flat_map_indices(std::vector<uint16_t>& indices);
void build_globe_map_vertices(std::vector<std::array<uint16_t, 2>>& vertices);
// One strip per row f of the grid (g = (f + 1) * 201, o = f * 201): g, o, then (g + k, o + k) for
// k = 1 to 200, each closed by the restart index.
void build_globe_map_indices(std::vector<uint16_t>& indices);

// Appends one edge of the selection box as two triangles, two pixels thick (pixel = one pixel in
// screen fractions), each end lengthened by a pixel so that neighbouring edges overlap.
void add_drag_box_edge(std::vector<std::array<uint16_t, 2>>& vertices, glm::vec2 a, glm::vec2 b, glm::vec2 pixel,
	bool vertical);

// One rectangle of texels a colour list upload writes: `width` x `height` texels at (x, y) of
// `layer`, taken from the list starting at entry `first`.
struct texture_region {
	int32_t x = 0;
	int32_t y = 0;
	int32_t layer = 0;
	int32_t width = 0;
	int32_t height = 0;
	size_t first = 0;
};

// The regions of a per-province colour list of `count` entries, 256 per row. One layer: the full
// rows from row 0, then the remaining entries as a partial row below them. Several layers: each
// layer i gets the full rows of its share, count / layers entries from entry i * (count / layers).
// Regions of no texel are left out.
template<typename F>
void for_each_province_texture_region(size_t count, uint32_t layer_count, F&& f) {
	int32_t const rows = int32_t(count / 256);
	if(layer_count <= 1) {
		if(rows > 0)
			f(texture_region{0, 0, 0, 256, rows, 0});
		if(count % 256 != 0)
			f(texture_region{0, rows, 0, int32_t(count % 256), 1, size_t(rows) * 256});
		return;
	}
	int32_t const layer_rows = rows / int32_t(layer_count);
	if(layer_rows == 0)
		return;
	for(uint32_t i = 0; i < layer_count; ++i)
		f(texture_region{0, 0, int32_t(i), 256, layer_rows, size_t(i) * (count / layer_count)});
}

// The terrain sheet of w x h pixels holds 8 x 8 tiles of (w / 8) x (h / 8); a sheet under 8 pixels
// in either direction has none. Tile 8 r + c starts at pixel (c * tw, r * th); pixels past 8 tiles
// are not used.
struct sheet_tiles {
	int32_t tile_width = 0;
	int32_t tile_height = 0;
	bool usable() const noexcept {
		return tile_width > 0 && tile_height > 0;
	}
	// The first byte of tile `layer` in the RGBA rows of the sheet.
	size_t tile_offset(int32_t layer, int32_t sheet_width) const noexcept {
		return (size_t(layer / 8) * size_t(tile_height) * size_t(sheet_width) + size_t(layer % 8) * size_t(tile_width)) * 4;
	}
};
inline sheet_tiles terrain_sheet_tiles(int32_t width, int32_t height) noexcept {
	if(width < 8 || height < 8)
		return {};
	return {width / 8, height / 8};
}

} // namespace map
