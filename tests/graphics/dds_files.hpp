// DDS files made in memory for the tests and benchmarks: a header with the fields the reader
// checks, followed by level bytes the caller supplies or by solid-colour levels.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace dds_files {

inline constexpr uint32_t caps_texture = 0x1000;
inline constexpr uint32_t caps_mipmap = 0x400000;
inline constexpr uint32_t pf_alpha = 0x1;
inline constexpr uint32_t pf_fourcc = 0x4;
inline constexpr uint32_t pf_rgb = 0x40;

inline constexpr uint32_t code(char const (&c)[5]) {
	return uint32_t(uint8_t(c[0])) | uint32_t(uint8_t(c[1])) << 8 | uint32_t(uint8_t(c[2])) << 16 | uint32_t(uint8_t(c[3])) << 24;
}

inline void put_u32(std::vector<uint8_t>& f, size_t offset, uint32_t v) {
	for(size_t i = 0; i < 4; ++i)
		f[offset + i] = uint8_t(v >> (8 * i));
}

struct pixel_format {
	uint32_t flags = pf_rgb;
	uint32_t fourcc = 0;
	uint32_t bits = 32;
	std::array<uint32_t, 4> masks{ 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000 };
};

inline pixel_format dxt(char const (&name)[5]) {
	return pixel_format{ pf_fourcc, code(name), 0, {} };
}

// A 128-byte header; `mips` above 1 sets the mipmap caps bit and count.
inline std::vector<uint8_t> header(uint32_t width, uint32_t height, uint32_t mips, pixel_format const& pf) {
	std::vector<uint8_t> f(128, 0);
	std::memcpy(f.data(), "DDS ", 4);
	put_u32(f, 4, 124);
	put_u32(f, 8, 0x1007);
	put_u32(f, 12, height);
	put_u32(f, 16, width);
	put_u32(f, 28, mips);
	put_u32(f, 76, 32);
	put_u32(f, 80, pf.flags);
	put_u32(f, 84, pf.fourcc);
	put_u32(f, 88, pf.bits);
	for(size_t i = 0; i < 4; ++i)
		put_u32(f, 92 + 4 * i, pf.masks[i]);
	put_u32(f, 108, caps_texture | (mips > 1 ? caps_mipmap : 0));
	return f;
}

inline uint16_t rgb565(uint8_t r, uint8_t g, uint8_t b) {
	return uint16_t((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
}

// One 4 x 4 block of a single colour (and, for DXT3/5, a single alpha).
inline std::vector<uint8_t> solid_block(uint32_t fourcc, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
	std::vector<uint8_t> block;
	if(fourcc == code("DXT3")) {
		uint8_t const nibble = uint8_t(a >> 4);
		block.assign(8, uint8_t(nibble | nibble << 4));
	} else if(fourcc == code("DXT5")) {
		block = { a, a, 0, 0, 0, 0, 0, 0 };
	}
	uint16_t const c = rgb565(r, g, b);
	// Both end points the same colour and every index 0.
	uint8_t const colour[8] = { uint8_t(c), uint8_t(c >> 8), uint8_t(c), uint8_t(c >> 8), 0, 0, 0, 0 };
	block.insert(block.end(), colour, colour + 8);
	return block;
}

struct rgba {
	uint8_t r, g, b, a;
};

// A compressed file whose level i is all colours[i].
inline std::vector<uint8_t> solid_dxt(char const (&name)[5], uint32_t width, uint32_t height, std::vector<rgba> const& colours) {
	auto const pf = dxt(name);
	auto f = header(width, height, uint32_t(colours.size()), pf);
	for(size_t i = 0; i < colours.size(); ++i) {
		uint32_t const w = std::max<uint32_t>(1, width >> i);
		uint32_t const h = std::max<uint32_t>(1, height >> i);
		auto const block = solid_block(pf.fourcc, colours[i].r, colours[i].g, colours[i].b, colours[i].a);
		for(uint32_t k = 0; k < ((w + 3) / 4) * ((h + 3) / 4); ++k)
			f.insert(f.end(), block.begin(), block.end());
	}
	return f;
}

} // namespace dds_files
