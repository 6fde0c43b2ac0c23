// The glyph atlas: the signed distance field of a rendered glyph, its 64 x 64 tile, the place of a
// slot in its page, and the texture sink through which pages reach the GPU.
#pragma once
#include <cstdint>

namespace text {

inline constexpr int32_t glyph_image_size = 256; // a glyph is rendered into 256 x 256 bytes
inline constexpr int32_t atlas_tile_size = 64;
inline constexpr int32_t atlas_tile_bytes = atlas_tile_size * atlas_tile_size;
inline constexpr int32_t atlas_page_size = 512;
inline constexpr int32_t atlas_cells_per_row = atlas_page_size / atlas_tile_size;            // 8
inline constexpr int32_t atlas_cells_per_page = atlas_cells_per_row * atlas_cells_per_row; // 64

inline constexpr uint32_t slot_page(uint16_t slot) noexcept {
	return uint32_t(slot) >> 6;
}
// The top-left texel of the slot's cell in its page.
inline constexpr int32_t slot_x(uint16_t slot) noexcept {
	return int32_t(slot & 7) * atlas_tile_size;
}
inline constexpr int32_t slot_y(uint16_t slot) noexcept {
	return int32_t((slot >> 3) & 7) * atlas_tile_size;
}

// Where atlas pages and bitmap font sheets go. Without a sink (every function null, as at start-up
// and in headless runs) pages are texture 0 and tiles and sheets stay on the CPU, so nothing shaped
// before the window exists is lost. The renderer installs its GL sink once its context exists
// (text::install_texture_sink): everything kept is uploaded then, once, and the copies are dropped
// unless `keep_cpu_copies` is set (tests read them back).
struct texture_sink {
	void* context = nullptr;
	// A new 512 x 512 page of one 8-bit channel, cleared to 0, linear filters, edges clamped; 0 when
	// none could be made.
	uint32_t (*make_atlas_page)(void* context) = nullptr;
	// 64 x 64 bytes, rows top first, into the page at texel (x, y).
	void (*upload_atlas_tile)(void* context, uint32_t page, int32_t x, int32_t y, uint8_t const* tile) = nullptr;
	// An RGBA8 texture of width x height pixels, rows top first, linear filters, edges clamped; 0 when
	// none could be made.
	uint32_t (*make_rgba_texture)(void* context, uint8_t const* pixels, int32_t width, int32_t height) = nullptr;
	void (*delete_texture)(void* context, uint32_t texture) = nullptr;
	bool keep_cpu_copies = false;

	bool uploads() const noexcept {
		return make_atlas_page != nullptr;
	}
};

// The signed distance field of a 256 x 256 image (0 outside, anything else inside) into 65536
// floats: the distance in pixels to the nearest border pixel, negative inside. A two-pass dead
// reckoning; pixels of the outermost rows and columns keep +infinity.
void make_distance_field(float* distances, uint8_t const* image) noexcept;

// The 64 x 64 tile of a distance field: texel (x, y) is 128 - d * 255 / 256 of the distance at image
// pixel (4x + 2, 4y + 2), clamped to 0..255 before it is truncated (an infinite distance is 0 or 255).
void distance_field_tile(uint8_t* tile, float const* distances) noexcept;

} // namespace text
