// The DDS reader on the CPU: level layouts, pixel conversion and hostile headers.
#include "graphics/dds.hpp"

#include <gtest/gtest.h>

#include <string>

#include "tests/graphics/dds_files.hpp"

namespace dds_test {

namespace {

using namespace dds_files;

// The file is taken by value, so the caller's header is left as it was. Zeros are enough because
// the layout tests depend on the header fields and the file length, not on pixel contents.
std::vector<uint8_t> with_zero_levels(std::vector<uint8_t> f, size_t level_bytes) {
	f.resize(f.size() + level_bytes, 0);
	return f;
}

// The FourCC stays 0 and its flag unset, which makes the masks and bit count describe the pixels.
// Without the alpha flag a nonzero alpha mask must be ignored.
pixel_format bits(uint32_t count, std::array<uint32_t, 4> masks, bool alpha) {
	return pixel_format{ pf_rgb | (alpha ? pf_alpha : 0u), 0, count, masks };
}

// Block formats round each side up to 4 pixels: DXT1 at 16 x 8 is 4 x 2 blocks of 8 bytes, 64 in
// all, and its levels below 4 x 4 still take one whole block of 8. Uncompressed rows have no
// padding: 5 x 3 at 24 bits is 45 bytes, then 2 x 1 is 6.
TEST(dds_layout, levels_of_each_format) {
	struct row {
		char const* what;
		pixel_format pf;
		uint32_t width, height, mips;
		ogl::dds_format format;
		std::vector<size_t> sizes; // of each level
	};
	auto const argb = bits(32, { 0xFF0000, 0xFF00, 0xFF, 0xFF000000 }, true);
	std::vector<row> const rows = {
		{ "DXT1 with the whole chain", dxt("DXT1"), 16, 8, 5, ogl::dds_format::dxt1, { 64, 16, 8, 8, 8 } },
		{ "DXT3 odd sizes round up to blocks", dxt("DXT3"), 6, 5, 3, ogl::dds_format::dxt3, { 64, 16, 16 } },
		{ "DXT5, 3 levels of 256 x 256", dxt("DXT5"), 256, 256, 3, ogl::dds_format::dxt5, { 65536, 16384, 4096 } },
		{ "24-bit", bits(24, {}, false), 5, 3, 2, ogl::dds_format::rgb24, { 45, 6 } },
		{ "32-bit ARGB", argb, 4, 4, 3, ogl::dds_format::masked32, { 64, 16, 4 } },
		{ "16-bit without the alpha flag", bits(16, { 0xF800, 0x7E0, 0x1F, 0 }, false), 4, 2, 1, ogl::dds_format::masked16, { 16 } },
		{ "a mipmap count past 1 x 1 is cut", dxt("DXT5"), 8, 8, 1000, ogl::dds_format::dxt5, { 64, 16, 16, 16 } },
		{ "the chain follows the longer side", argb, 1, 4, 40, ogl::dds_format::masked32, { 16, 8, 4 } },
	};
	for(auto const& r : rows) {
		SCOPED_TRACE(r.what);
		size_t total = 0;
		// The file gets exactly the bytes its expected levels need, so a layout that is even one
		// byte too large is refused.
		for(auto s : r.sizes)
			total += s;
		auto const file = with_zero_levels(header(r.width, r.height, r.mips, r.pf), total);
		auto const parsed = ogl::parse_dds(file.data(), file.size());
		ASSERT_TRUE(parsed.ok()) << int(parsed.refusal);
		auto const& l = parsed.layout;
		EXPECT_EQ(l.format, r.format);
		EXPECT_EQ(l.width, int32_t(r.width));
		EXPECT_EQ(l.height, int32_t(r.height));
		// A wrong count must stop the test here, since the loop below indexes the levels by the
		// expected number.
		ASSERT_EQ(l.level_count, r.sizes.size());
		// Level 0 starts right after the 128-byte header, and each later level starts where the
		// one before it ends.
		size_t offset = 128;
		for(size_t i = 0; i < r.sizes.size(); ++i) {
			EXPECT_EQ(l.levels[i].offset, offset) << "level " << i;
			EXPECT_EQ(l.levels[i].size, r.sizes[i]) << "level " << i;
			EXPECT_EQ(l.levels[i].width, int32_t(std::max<uint32_t>(1, r.width >> i)));
			EXPECT_EQ(l.levels[i].height, int32_t(std::max<uint32_t>(1, r.height >> i)));
			offset += r.sizes[i];
		}
		// The same file one byte short no longer holds its last level.
		auto const short_file = std::vector<uint8_t>(file.begin(), file.end() - 1);
		EXPECT_EQ(ogl::parse_dds(short_file.data(), short_file.size()).refusal, ogl::dds_refusal::too_short);
	}
}

TEST(dds_layout, mipmap_count_without_the_mipmap_caps_bit_is_one_level) {
	auto file = with_zero_levels(header(4, 4, 3, dxt("DXT1")), 8 + 8 + 8);
	// The count field still says 3 and the bytes of all three levels are present, so the single
	// level can only result from the missing caps bit.
	put_u32(file, 108, caps_texture);
	auto const parsed = ogl::parse_dds(file.data(), file.size());
	ASSERT_TRUE(parsed.ok());
	EXPECT_EQ(parsed.layout.level_count, 1u);
}

// The expected bytes are R, G, B, A for 16-bit and 32-bit sources but R, G, B for 24-bit ones,
// with the levels packed one after another.
struct converted_case {
	char const* what;
	pixel_format pf;
	std::vector<uint8_t> level_bytes; // level 0, then level 1 when the case has two
	uint32_t width, height, mips;
	std::vector<uint8_t> want;
};

TEST(dds_conversion, pixels_of_each_uncompressed_format) {
	// Pixels are little-endian and channels are scaled by 255 over the mask's maximum, rounding
	// down. In the 4444 row the bytes 0x80, 0x0F form 0x0F80: red 15 gives 255, green 8 gives 8 x
	// 255 / 15 = 136, blue and alpha give 0. In the middle 565 row red 16 gives 16 x 255 / 31 =
	// 131. A missing alpha flag gives 255, whereas a zero alpha mask with the flag set gives 0.
	std::vector<converted_case> const rows = {
		{ "24-bit: B, G, R becomes R, G, B", bits(24, { 0xFF0000, 0xFF00, 0xFF, 0 }, false),
			{ 1, 2, 3, 4, 5, 6 }, 2, 1, 1, { 3, 2, 1, 6, 5, 4 } },
		{ "32-bit ARGB", bits(32, { 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000 }, true),
			{ 0x30, 0x20, 0x10, 0x40 }, 1, 1, 1, { 0x10, 0x20, 0x30, 0x40 } },
		{ "32-bit ABGR masks", bits(32, { 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000 }, true),
			{ 0x10, 0x20, 0x30, 0x40 }, 1, 1, 1, { 0x10, 0x20, 0x30, 0x40 } },
		{ "32-bit XRGB without the alpha flag is opaque", bits(32, { 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000 }, false),
			{ 0x30, 0x20, 0x10, 0x07 }, 1, 1, 1, { 0x10, 0x20, 0x30, 255 } },
		{ "a zero mask gives 0", bits(32, { 0x00FF0000, 0, 0x000000FF, 0 }, true),
			{ 0x30, 0x20, 0x10, 0x40 }, 1, 1, 1, { 0x10, 0, 0x30, 0 } },
		{ "16-bit 4444 scales to 0..255", bits(16, { 0x0F00, 0x00F0, 0x000F, 0xF000 }, true),
			{ 0x80, 0x0F, 0xFF, 0xFF }, 2, 1, 1, { 255, 136, 0, 0, 255, 255, 255, 255 } },
		{ "16-bit 565 without alpha", bits(16, { 0xF800, 0x07E0, 0x001F, 0 }, false),
			{ 0xFF, 0xFF, 0x00, 0x00, 0x1F, 0x00 }, 3, 1, 1, { 255, 255, 255, 255, 0, 0, 0, 255, 0, 0, 255, 255 } },
		{ "16-bit 565 middle values", bits(16, { 0xF800, 0x07E0, 0x001F, 0 }, false),
			// r 16, g 32, b 8
			{ uint8_t((32 << 5 | 8) & 0xFF), uint8_t((16 << 11 | 32 << 5) >> 8) }, 1, 1, 1, { 131, 129, 65, 255 } },
		{ "levels follow each other", bits(32, { 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000 }, true),
			{ 3, 2, 1, 4, 7, 6, 5, 8, 11, 10, 9, 12 }, 2, 1, 2, { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 } },
		{ "24-bit levels keep 3 bytes a pixel", bits(24, {}, false),
			{ 1, 2, 3, 4, 5, 6, 7, 8, 9 }, 2, 1, 2, { 3, 2, 1, 6, 5, 4, 9, 8, 7 } },
	};
	for(auto const& r : rows) {
		SCOPED_TRACE(r.what);
		auto file = header(r.width, r.height, r.mips, r.pf);
		file.insert(file.end(), r.level_bytes.begin(), r.level_bytes.end());
		auto const parsed = ogl::parse_dds(file.data(), file.size());
		ASSERT_TRUE(parsed.ok()) << int(parsed.refusal);
		// Comparing whole vectors checks the length too, so stray padding between levels would
		// fail.
		EXPECT_EQ(ogl::convert_dds_levels(parsed.layout, file.data()), r.want);
		// Asking for the offset one past the last level gives the total converted size: a 2 x 1
		// chain of two 32-bit levels is 8 + 4 = 12 bytes.
		EXPECT_EQ(ogl::converted_level_offset(parsed.layout, parsed.layout.level_count), r.want.size());
	}
}

TEST(dds_conversion, compressed_levels_are_not_converted) {
	// Two block-compressed levels, of four blocks and one block, parse correctly. The empty result
	// below therefore comes from the format, not from a refused file.
	auto const file = solid_dxt("DXT5", 8, 8, { { 255, 0, 0, 255 }, { 0, 255, 0, 255 } });
	auto const parsed = ogl::parse_dds(file.data(), file.size());
	ASSERT_TRUE(parsed.ok());
	EXPECT_TRUE(ogl::convert_dds_levels(parsed.layout, file.data()).empty());
}

TEST(dds_refusals, hostile_headers) {
	struct row {
		char const* what;
		std::vector<uint8_t> file;
		ogl::dds_refusal why;
	};
	// Works on a copy, so the accepted files stay unchanged between rows and edits can be nested
	// to alter two fields.
	auto edited = [](std::vector<uint8_t> f, size_t offset, uint32_t v) {
		put_u32(f, offset, v);
		return f;
	};
	// The data fits exactly: 2 x 2 blocks of 8 bytes make 32, and below it 8 x 8 pixels of 4 bytes
	// make 256.
	auto const good = with_zero_levels(header(8, 8, 1, dxt("DXT1")), 32);
	auto const argb = with_zero_levels(header(8, 8, 1, bits(32, { 0xFF0000, 0xFF00, 0xFF, 0xFF000000 }, true)), 256);
	// Both base files must be accepted first; otherwise a row could be refused for a reason
	// unrelated to its edit.
	ASSERT_TRUE(ogl::parse_dds(good.data(), good.size()).ok());
	ASSERT_TRUE(ogl::parse_dds(argb.data(), argb.size()).ok());
	// The expected reasons also fix the order of the checks. A side of 16384 passes the size
	// check, so 16384 x 16384 fails only for its missing 2^30 bytes, while 16385 is a bad size.
	// The huge mipmap count is cut to the four levels of 8 x 8, which need 32 + 8 + 8 + 8 = 56
	// bytes where only 32 exist.
	std::vector<row> const rows = {
		{ "nothing", {}, ogl::dds_refusal::too_short },
		{ "a header one byte short", std::vector<uint8_t>(good.begin(), good.begin() + 127), ogl::dds_refusal::too_short },
		{ "the header without its level", std::vector<uint8_t>(good.begin(), good.begin() + 128), ogl::dds_refusal::too_short },
		{ "level 0 one byte short", std::vector<uint8_t>(good.begin(), good.end() - 1), ogl::dds_refusal::too_short },
		{ "bad magic", edited(good, 0, code("DDS_")), ogl::dds_refusal::bad_magic },
		{ "header size 123", edited(good, 4, 123), ogl::dds_refusal::bad_header },
		{ "flags without the pixel format", edited(good, 8, 0x0007), ogl::dds_refusal::bad_header },
		{ "pixel format size 0", edited(good, 76, 0), ogl::dds_refusal::bad_header },
		{ "no pixel format flags", edited(good, 80, 0x2), ogl::dds_refusal::bad_header },
		{ "no texture caps", edited(good, 108, 0), ogl::dds_refusal::no_texture_caps },
		{ "a cube map", edited(good, 112, 0x200 | 0xFE00), ogl::dds_refusal::cube_map },
		{ "0 x 0", edited(edited(good, 12, 0), 16, 0), ogl::dds_refusal::bad_size },
		{ "0 high", edited(good, 12, 0), ogl::dds_refusal::bad_size },
		{ "2^31 wide", edited(good, 16, 0x80000000u), ogl::dds_refusal::bad_size },
		{ "2^32 - 1 high", edited(good, 12, 0xFFFFFFFFu), ogl::dds_refusal::bad_size },
		{ "16385 wide", edited(good, 16, 16385), ogl::dds_refusal::bad_size },
		{ "16384 x 16384 without its data", edited(edited(argb, 12, 16384), 16, 16384), ogl::dds_refusal::too_short },
		{ "a huge mipmap count without its levels",
			edited(edited(good, 28, 0xFFFFFFFFu), 108, caps_texture | caps_mipmap), ogl::dds_refusal::too_short },
		{ "FourCC DXT2", edited(good, 84, code("DXT2")), ogl::dds_refusal::unsupported_format },
		{ "FourCC DX10", edited(good, 84, code("DX10")), ogl::dds_refusal::unsupported_format },
		{ "8-bit pixels", edited(argb, 88, 8), ogl::dds_refusal::unsupported_format },
		{ "a bit count of 2^32 - 8", edited(argb, 88, 0xFFFFFFF8u), ogl::dds_refusal::unsupported_format },
	};
	for(auto const& r : rows) {
		SCOPED_TRACE(r.what);
		EXPECT_EQ(ogl::parse_dds(r.file.data(), r.file.size()).refusal, r.why);
	}
	// The claimed 4096 bytes would be enough for a header, so the null pointer itself has to be
	// refused before anything is read.
	EXPECT_EQ(ogl::parse_dds(nullptr, 4096).refusal, ogl::dds_refusal::too_short);
}

// The longest side allowed gives the longest chain: a larger mipmap count is cut at 15 levels, and
// each of them lies inside the file.
TEST(dds_refusals, longest_side_with_a_long_mipmap_count_lays_out_in_range) {
	// 16384 is 2^14, so halving it down to 1 gives 15 levels, far fewer than the 65535 asked for.
	auto f = header(16384, 1, 0xFFFF, dxt("DXT1"));
	size_t total = 0;
	// The height stays 1, so every level is a single row of blocks. The widths give 4096 + 2048 +
	// ... + 1 = 8191 blocks, and the 2 and 1 pixel levels add one each: 8193 blocks, or 65544
	// bytes.
	for(uint32_t i = 0; i < 15; ++i)
		total += size_t(((16384u >> i) + 3) / 4) * 8;
	f.resize(128 + total);
	auto const parsed = ogl::parse_dds(f.data(), f.size());
	ASSERT_TRUE(parsed.ok()) << int(parsed.refusal);
	EXPECT_EQ(parsed.layout.level_count, 15u);
	auto const& last = parsed.layout.levels[14];
	EXPECT_EQ(last.width, 1);
	// The last level must end exactly at the end of the file, which rules out both a gap and an
	// overrun anywhere in the chain.
	EXPECT_EQ(last.offset + last.size, f.size());
}

} // namespace

} // namespace dds_test
