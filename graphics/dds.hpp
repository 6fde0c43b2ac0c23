// DDS files on the CPU: the header checks, the level layout and the conversion of uncompressed
// pixels into RGB or RGBA bytes. The upload to OpenGL is graphics/textures.hpp's.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ogl {

// Files wider or taller than this are refused: no texture the program draws comes near it, and it
// keeps every size computed from the header far from overflowing.
inline constexpr int32_t max_dds_side = 16384;
// The header and its magic number; level 0 starts here.
inline constexpr size_t dds_header_size = 128;

enum class dds_format : uint8_t {
	dxt1, // 8-byte blocks of 4 x 4 pixels, kept compressed
	dxt3, // 16-byte blocks
	dxt5, // 16-byte blocks
	rgb24, // 3 bytes per pixel in B, G, R order; converted to R, G, B
	masked32, // 4 bytes per pixel, channels by mask; converted to R, G, B, A
	masked16, // 2 bytes per pixel, channels by mask and scaled to 0..255; converted to R, G, B, A
};

inline bool is_compressed(dds_format f) noexcept {
	return f == dds_format::dxt1 || f == dds_format::dxt3 || f == dds_format::dxt5;
}

struct dds_level {
	int32_t width = 0;
	int32_t height = 0;
	size_t offset = 0; // of the level's bytes in the file
	size_t size = 0; // bytes of the level in the file
};

// What the header says, once checked: every level lies inside the file.
struct dds_layout {
	int32_t width = 0;
	int32_t height = 0;
	dds_format format = dds_format::rgb24;
	bool has_alpha = false; // the alpha-pixels flag: without it, converted pixels are opaque
	std::array<uint32_t, 4> masks{}; // red, green, blue, alpha
	uint32_t level_count = 0;
	// Level 0 first; at most floor(log2(max(width, height))) + 1 levels.
	std::array<dds_level, 15> levels{};

	// Bytes per pixel of the converted levels: 3 for rgb24, else 4 (compressed levels are not
	// converted).
	uint32_t converted_pixel_size() const noexcept {
		return format == dds_format::rgb24 ? 3 : 4;
	}
};

enum class dds_refusal : uint8_t {
	none,
	too_short, // fewer bytes than the header or than its levels need
	bad_magic,
	bad_header, // header size, its flags or the pixel format's size
	no_texture_caps,
	cube_map,
	bad_size, // width or height 0 or above max_dds_side
	unsupported_format, // a FourCC other than DXT1/3/5, or an RGB bit count other than 16, 24 or 32
};

struct dds_parse_result {
	dds_layout layout;
	dds_refusal refusal = dds_refusal::none;
	bool ok() const noexcept {
		return refusal == dds_refusal::none;
	}
};

// Checks the header and lays out the levels. Mipmap counts beyond the levels the size allows are
// cut to those levels; a file shorter than all its declared levels is refused.
[[nodiscard]] dds_parse_result parse_dds(void const* data, size_t size) noexcept;

// Every level of an uncompressed file converted, one after another, level 0 first, at
// converted_pixel_size() bytes per pixel. Empty for a compressed layout.
// 24-bit pixels have their first and third bytes swapped; 32-bit pixels give each channel as
// (p & mask) >> (trailing zeros of mask); 16-bit pixels scale each channel to 0..255. A zero mask
// gives 0; without the alpha-pixels flag the alpha byte is 255.
[[nodiscard]] std::vector<uint8_t> convert_dds_levels(dds_layout const& layout, void const* data);

// Byte offset of each converted level within convert_dds_levels' result.
[[nodiscard]] size_t converted_level_offset(dds_layout const& layout, uint32_t level) noexcept;

} // namespace ogl
