// DDS header checks, level layout and conversion of uncompressed pixels.
#include "graphics/dds.hpp"

#include <algorithm>
#include <bit>
#include <cstring>

namespace ogl {

namespace {

// Reads a DDS image held in memory in two steps. parse_dds checks the header and works out the
// pixel format, the channel masks and the byte range of each mip level; convert_dds_levels then
// rewrites uncompressed levels as tightly packed RGB or RGBA bytes, largest level first. The
// conversion does no bounds checks and relies on parse_dds having compared the levels' total size
// with the buffer, so it needs the layout of a successful parse and the same data.
// Block-compressed images are only laid out, and converting them gives an empty result.
constexpr uint32_t header_flags_required = 0x1007; // caps, height, width, pixel format
constexpr uint32_t pf_alpha_pixels = 0x1;
constexpr uint32_t pf_fourcc = 0x4;
constexpr uint32_t pf_rgb = 0x40;
constexpr uint32_t caps_texture = 0x1000;
constexpr uint32_t caps_mipmap = 0x400000;
constexpr uint32_t caps2_cube_map = 0x200;

// The first character lands in the lowest byte, matching read_u32, so 'D', 'D', 'S', ' ' becomes
// 0x20534444. The casts to uint8_t stop a negative char from spreading its sign bits.
constexpr uint32_t fourcc(char a, char b, char c, char d) noexcept {
	return uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16 | uint32_t(uint8_t(d)) << 24;
}

// Built byte by byte, so the result depends neither on the alignment of p nor on the byte order of
// the machine.
uint32_t read_u32(uint8_t const* p) noexcept {
	return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Levels a width x height image has down to 1 x 1.
uint32_t full_chain_length(int32_t width, int32_t height) noexcept {
	// The longer side decides: 256 x 64 has bit width 9, for the sides 256, 128 and so on down to
	// 1.
	auto const largest = uint32_t(std::max(width, height));
	return uint32_t(std::bit_width(largest));
}

// An absent channel has mask 0, for which countr_zero would return 32, and shifting a 32-bit value
// by 32 is undefined.
uint32_t trailing_zeros(uint32_t mask) noexcept {
	return mask == 0 ? 0 : uint32_t(std::countr_zero(mask));
}

// One 32-bit word in, one out (R in the lowest byte); the buffers never overlap, which lets the
// compiler vectorise the loop.
void convert_masked32(uint8_t const* __restrict src, uint8_t* __restrict dst, size_t pixels, uint32_t m0, uint32_t m1,
	uint32_t m2, uint32_t m3, std::array<uint32_t, 4> shifts, uint32_t opaque) noexcept {
	uint32_t const s0 = shifts[0], s1 = shifts[1], s2 = shifts[2], s3 = shifts[3];
	for(size_t p = 0; p < pixels; ++p) {
		uint32_t v;
		std::memcpy(&v, src + 4 * p, 4);
		// Channels are moved, not scaled, and keep their low eight bits. With masks 0xFF0000,
		// 0xFF00, 0xFF and 0xFF000000, the word 0x80112233 becomes 0x80332211. For images without
		// alpha, m3 is 0 and opaque sets the top byte to 255.
		uint32_t const out = (((v & m0) >> s0) & 0xFF) | (((v & m1) >> s1) & 0xFF) << 8 | (((v & m2) >> s2) & 0xFF) << 16
			| (((v & m3) >> s3) & 0xFF) << 24 | opaque;
		std::memcpy(dst + 4 * p, &out, 4);
	}
}

} // namespace

dds_parse_result parse_dds(void const* data, size_t size) noexcept {
	dds_parse_result result;
	auto refuse = [&](dds_refusal why) {
		result.refusal = why;
		return result;
	};
	// This must precede the header reads, the furthest of which ends at byte 116.
	if(!data || size < dds_header_size)
		return refuse(dds_refusal::too_short);
	auto const* bytes = static_cast<uint8_t const*>(data);
	if(read_u32(bytes) != fourcc('D', 'D', 'S', ' '))
		return refuse(dds_refusal::bad_magic);
	uint32_t const header_size = read_u32(bytes + 4);
	uint32_t const flags = read_u32(bytes + 8);
	uint32_t const height = read_u32(bytes + 12);
	uint32_t const width = read_u32(bytes + 16);
	uint32_t const mipmap_count = read_u32(bytes + 28);
	uint32_t const pf_size = read_u32(bytes + 76);
	uint32_t const pf_flags = read_u32(bytes + 80);
	uint32_t const pf_fourcc_code = read_u32(bytes + 84);
	uint32_t const rgb_bit_count = read_u32(bytes + 88);
	uint32_t const caps = read_u32(bytes + 108);
	uint32_t const caps2 = read_u32(bytes + 112);

	if(header_size != 124 || (flags & header_flags_required) != header_flags_required || pf_size != 32
		|| (pf_flags & (pf_alpha_pixels | pf_fourcc | pf_rgb)) == 0)
		return refuse(dds_refusal::bad_header);
	if((caps & caps_texture) == 0)
		return refuse(dds_refusal::no_texture_caps);
	if((caps2 & caps2_cube_map) != 0)
		return refuse(dds_refusal::cube_map);
	// Checked while the sides are still unsigned, so that a huge value is refused before the
	// conversion to int32_t could make it negative.
	if(width == 0 || height == 0 || width > uint32_t(max_dds_side) || height > uint32_t(max_dds_side))
		return refuse(dds_refusal::bad_size);

	auto& l = result.layout;
	l.width = int32_t(width);
	l.height = int32_t(height);
	l.has_alpha = (pf_flags & pf_alpha_pixels) != 0;
	uint64_t block_size = 0; // compressed formats
	uint64_t pixel_size = 0; // uncompressed formats
	// The four-character code takes precedence over the bit count. Block sizes are bytes per 4 x 4
	// block of pixels.
	if(pf_flags & pf_fourcc) {
		if(pf_fourcc_code == fourcc('D', 'X', 'T', '1')) {
			l.format = dds_format::dxt1;
			block_size = 8;
		} else if(pf_fourcc_code == fourcc('D', 'X', 'T', '3')) {
			l.format = dds_format::dxt3;
			block_size = 16;
		} else if(pf_fourcc_code == fourcc('D', 'X', 'T', '5')) {
			l.format = dds_format::dxt5;
			block_size = 16;
		} else {
			return refuse(dds_refusal::unsupported_format);
		}
	} else {
		// The bit count says how wide a pixel is, whatever the alpha flag says.
		switch(rgb_bit_count) {
			case 16:
				l.format = dds_format::masked16;
				pixel_size = 2;
				break;
			case 24:
				l.format = dds_format::rgb24;
				pixel_size = 3;
				break;
			case 32:
				l.format = dds_format::masked32;
				pixel_size = 4;
				break;
			default:
				return refuse(dds_refusal::unsupported_format);
		}
		for(size_t i = 0; i < 4; ++i)
			l.masks[i] = read_u32(bytes + 92 + 4 * i);
	}

	uint32_t count = 1;
	// The file's count is used only with the mipmap flag and is cut to the full chain, which
	// bounds the index into levels. A 16 x 16 image claiming 10 levels gets 5.
	if((caps & caps_mipmap) != 0 && mipmap_count > 1)
		count = std::min(mipmap_count, full_chain_length(l.width, l.height));
	l.level_count = count;

	uint64_t offset = dds_header_size;
	for(uint32_t i = 0; i < count; ++i) {
		auto const w = std::max<uint32_t>(1, width >> i);
		auto const h = std::max<uint32_t>(1, height >> i);
		// Sides are rounded up to whole blocks, so a 10 x 6 dxt1 level takes 3 * 2 * 8 = 48 bytes.
		// Uncompressed rows are counted without padding.
		uint64_t const level_size = block_size != 0 ? uint64_t((w + 3) / 4) * uint64_t((h + 3) / 4) * block_size
		                                            : uint64_t(w) * uint64_t(h) * pixel_size;
		l.levels[i] = dds_level{ int32_t(w), int32_t(h), size_t(offset), size_t(level_size) };
		offset += level_size;
	}
	// The sum is kept in 64 bits and compared once all levels are known. Extra bytes after the
	// last level are accepted.
	if(offset > uint64_t(size))
		return refuse(dds_refusal::too_short);
	return result;
}

size_t converted_level_offset(dds_layout const& layout, uint32_t level) noexcept {
	// Adds up the levels before the requested one: for a 4 x 4 image, level 2 starts after 16 + 4
	// = 20 pixels. Passing level_count gives the size of the whole output.
	size_t offset = 0;
	for(uint32_t i = 0; i < level && i < layout.level_count; ++i)
		offset += size_t(layout.levels[i].width) * size_t(layout.levels[i].height) * layout.converted_pixel_size();
	return offset;
}

std::vector<uint8_t> convert_dds_levels(dds_layout const& layout, void const* data) {
	if(is_compressed(layout.format) || layout.level_count == 0)
		return {};
	auto const* bytes = static_cast<uint8_t const*>(data);
	std::vector<uint8_t> out(converted_level_offset(layout, layout.level_count));

	std::array<uint32_t, 4> shifts{};
	for(size_t c = 0; c < 4; ++c)
		shifts[c] = trailing_zeros(layout.masks[c]);
	// Without the alpha-pixels flag the alpha channel is not read.
	auto const alpha_mask = layout.has_alpha ? layout.masks[3] : 0u;

	uint8_t* dst = out.data();
	for(uint32_t i = 0; i < layout.level_count; ++i) {
		auto const& level = layout.levels[i];
		uint8_t const* src = bytes + level.offset;
		size_t const pixels = size_t(level.width) * size_t(level.height);
		switch(layout.format) {
			case dds_format::rgb24:
				for(size_t p = 0; p < pixels; ++p, src += 3, dst += 3) {
					// The source stores blue first, so the outer bytes are swapped. The masks play
					// no part for this format.
					dst[0] = src[2];
					dst[1] = src[1];
					dst[2] = src[0];
				}
				break;
			case dds_format::masked32:
				convert_masked32(src, dst, pixels, layout.masks[0], layout.masks[1], layout.masks[2], alpha_mask, shifts,
					layout.has_alpha ? 0u : 0xFF000000u);
				dst += 4 * pixels;
				break;
			case dds_format::masked16: {
				// Each channel scaled so that its largest value is 255, in exact integers: a float
				// factor would turn a full 6-bit green into 254.
				std::array<uint64_t, 4> top{};
				for(size_t c = 0; c < 4; ++c)
					top[c] = layout.masks[c] >> shifts[c];
				auto scaled = [&](uint32_t v, size_t c) {
					uint64_t const value = (v & layout.masks[c]) >> shifts[c];
					return top[c] == 0 ? uint8_t(0) : uint8_t(value * 255 / top[c]);
				};
				for(size_t p = 0; p < pixels; ++p, src += 2, dst += 4) {
					uint32_t const v = uint32_t(src[0]) | uint32_t(src[1]) << 8;
					dst[0] = scaled(v, 0);
					dst[1] = scaled(v, 1);
					dst[2] = scaled(v, 2);
					dst[3] = layout.has_alpha ? scaled(v, 3) : uint8_t(255);
				}
				break;
			}
			default:
				break;
		}
	}
	return out;
}

} // namespace ogl
