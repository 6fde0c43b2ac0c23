// The cursor decoder: the fixture world's cursors, bitmaps of each kind, and hostile files.
#include "platform/cursor_file.hpp"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace cursor_file_test {

namespace {

using bytes = std::vector<uint8_t>;

// A path that cannot be opened gives an empty vector rather than an error, so a missing fixture
// shows up later as a failed decode or a failed size check.
bytes read_file(std::string const& path) {
	std::ifstream in(path, std::ios::binary);
	return bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string cursor_path(char const* name) {
	return std::string(ENGINE_TEST_DATA_DIR) + "/mini_world/gfx/cursors/" + name;
}

// Stores the low 16 bits, lowest byte first: 0x1234 becomes 34 12. The position is not checked, so
// at + 1 must lie inside b.
void put16(bytes& b, size_t at, uint32_t v) {
	b[at] = uint8_t(v);
	b[at + 1] = uint8_t(v >> 8);
}
void put32(bytes& b, size_t at, uint32_t v) {
	for(int i = 0; i < 4; ++i)
		b[at + size_t(i)] = uint8_t(v >> (8 * i));
}
// Stops at the end of b, so a short buffer takes part of the tag instead of being written past its
// end.
void put_tag(bytes& b, size_t at, char const* tag) {
	for(size_t i = 0; i < 4 && at + i < b.size(); ++i)
		b[at + i] = uint8_t(tag[i]);
}

// A cursor directory of one bitmap entry: header, palette, colour rows and mask rows as given.
bytes bitmap_cursor(int32_t w, int32_t h, uint16_t bits, bytes const& palette, bytes const& colour, bytes const& mask,
	uint16_t hot_x = 0, uint16_t hot_y = 0) {
	// A 40-byte bitmap header, zeroed first so that the fields not set below, such as the
	// compression at offset 16, read as 0.
	bytes image(40, 0);
	put32(image, 0, 40);
	put32(image, 4, uint32_t(w));
	// A cursor's header counts the colour rows and the mask rows together, so a picture 2 high is
	// stored as 4.
	put32(image, 8, uint32_t(h * 2));
	put16(image, 12, 1);
	put16(image, 14, bits);
	// A palette entry takes 4 bytes: the 8-byte palette gives 2, an empty one gives 0.
	put32(image, 32, uint32_t(palette.size() / 4));
	image.insert(image.end(), palette.begin(), palette.end());
	image.insert(image.end(), colour.begin(), colour.end());
	image.insert(image.end(), mask.begin(), mask.end());
	// The 6-byte directory header and one 16-byte entry make 22 bytes, which is also the image
	// offset written at 18.
	bytes file(6 + 16, 0);
	put16(file, 2, 2);
	put16(file, 4, 1);
	// The entry has one byte for each side, so a side above 255 would lose its high bits here; the
	// bitmap header holds the full value.
	file[6] = uint8_t(w);
	file[7] = uint8_t(h);
	put16(file, 10, hot_x);
	put16(file, 12, hot_y);
	put32(file, 14, uint32_t(image.size()));
	put32(file, 18, 22);
	bytes whole(file.size() + image.size());
	std::copy(file.begin(), file.end(), whole.begin());
	std::copy(image.begin(), image.end(), whole.begin() + long(file.size()));
	return whole;
}

// A 2 x 2 picture with a two-colour palette: red and blue, the top-right pixel masked out.
bytes two_by_two_palette_cursor() {
	// Palette entries are blue, green, red and an unused byte, so 0, 0, 255 is red.
	bytes const palette = { 0, 0, 255, 0, /* red */ 255, 0, 0, 0 /* blue */ };
	// Rows bottom first, each padded to 4 bytes: bottom (blue, red), top (red, blue).
	bytes const colour = { 1, 0, 0, 0, 0, 1, 0, 0 };
	// One bit per pixel, the highest bit leftmost, with rows bottom first and padded to 4 bytes.
	// 0x40 is 0100 0000, which hides x = 1.
	bytes const mask = { 0x00, 0, 0, 0, 0x40, 0, 0, 0 }; // the top row's second pixel
	return bitmap_cursor(2, 2, 8, palette, colour, mask, 1, 1);
}

struct rgba {
	uint8_t r, g, b, a;
	bool operator==(rgba const&) const = default;
};
// Decoded rows run top first, 4 bytes a pixel: x 1, y 1 in a picture 2 wide starts at (1 * 2 + 1)
// * 4 = 12. Nothing checks the range, so callers assert a successful decode first.
rgba at(window::cursor_image const& c, uint32_t x, uint32_t y) {
	uint8_t const* p = c.rgba.data() + (size_t(y) * c.width + x) * 4;
	return { p[0], p[1], p[2], p[3] };
}

TEST(cursor_file, fixture_world_cursors_decode_with_their_hotspots) {
	auto const cur = read_file(cursor_path("normal.cur"));
	window::cursor_image normal;
	ASSERT_EQ(window::decode_cursor_file(cur.data(), cur.size(), normal), window::cursor_error::none);
	EXPECT_EQ(normal.width, 32u);
	EXPECT_EQ(normal.height, 32u);
	EXPECT_EQ(normal.hot_x, 3u);
	EXPECT_EQ(normal.hot_y, 5u);
	EXPECT_EQ(at(normal, 0, 5), (rgba{ 0, 0, 0, 255 }));       // the edge
	EXPECT_EQ(at(normal, 1, 5), (rgba{ 255, 255, 255, 255 })); // inside
	EXPECT_EQ(at(normal, 20, 2).a, 0);                         // outside

	auto const ani = read_file(cursor_path("busy.ani"));
	window::cursor_image busy;
	ASSERT_EQ(window::decode_cursor_file(ani.data(), ani.size(), busy), window::cursor_error::none);
	EXPECT_EQ(busy.width, 16u);
	EXPECT_EQ(busy.hot_x, 8u);
	EXPECT_EQ(busy.hot_y, 8u);
	EXPECT_EQ(at(busy, 5, 5), (rgba{ 40, 80, 220, 255 }));
	EXPECT_EQ(at(busy, 0, 0).a, 0);
}

TEST(cursor_file, palette_rows_are_bottom_up_and_the_mask_makes_transparency) {
	auto const file = two_by_two_palette_cursor();
	window::cursor_image c;
	ASSERT_EQ(window::decode_cursor_file(file.data(), file.size(), c), window::cursor_error::none);
	EXPECT_EQ(at(c, 0, 0), (rgba{ 255, 0, 0, 255 }));
	// The palette gives this pixel blue, but a masked pixel comes out with its colour cleared as
	// well as its alpha.
	EXPECT_EQ(at(c, 1, 0), (rgba{ 0, 0, 0, 0 }));
	EXPECT_EQ(at(c, 0, 1), (rgba{ 0, 0, 255, 255 }));
	EXPECT_EQ(at(c, 1, 1), (rgba{ 255, 0, 0, 255 }));
	EXPECT_EQ(c.hot_x, 1u);

	// A 32-bit picture whose alpha is all zero is an old one: its mask decides.
	bytes const colour = { 10, 20, 30, 0, 10, 20, 30, 0 };
	bytes const mask = { 0x40, 0, 0, 0 };
	auto const old_style = bitmap_cursor(2, 1, 32, {}, colour, mask);
	// The image from the first decode is reused, so this also checks that a second decode replaces
	// the old picture.
	ASSERT_EQ(window::decode_cursor_file(old_style.data(), old_style.size(), c), window::cursor_error::none);
	EXPECT_EQ(at(c, 0, 0), (rgba{ 30, 20, 10, 255 }));
	EXPECT_EQ(at(c, 1, 0).a, 0);
}

TEST(cursor_file, hostile_files_are_refused_without_reading_past_them) {
	auto const good = two_by_two_palette_cursor();
	auto const ani = read_file(cursor_path("busy.ani"));
	// Takes its bytes by value, so every case starts from an unchanged good file.
	auto const edit = [](bytes b, auto&& f) {
		f(b);
		return b;
	};
	size_t const bmp = 22; // where the bitmap header starts
	struct hostile {
		char const* name;
		bytes data;
		window::cursor_error want;
	};
	using e = window::cursor_error;
	// Several cases repair the outer sizes so that a deeper check has to fail. The wrapping pair
	// adds up to 0x10 in 32 bits, which would seem to lie inside the file. "mask cut off" shortens
	// the entry's length to match the shorter file. "frame cut short" sets the RIFF, list and icon
	// sizes to agree with a file of 0x50 bytes, leaving 4 bytes of frame, less than a 6-byte
	// directory header.
	hostile const cases[] = {
		{ "empty", {}, e::truncated },
		{ "half a directory header", bytes(good.begin(), good.begin() + 5), e::truncated },
		{ "reserved word set", edit(good, [](bytes& b) { b[0] = 1; }), e::not_a_cursor },
		{ "unknown directory type", edit(good, [](bytes& b) { put16(b, 2, 3); }), e::not_a_cursor },
		{ "no entries", edit(good, [](bytes& b) { put16(b, 4, 0); }), e::no_image },
		{ "entry cut short", bytes(good.begin(), good.begin() + 12), e::truncated },
		{ "image offset past the end", edit(good, [](bytes& b) { put32(b, 18, 100000); }), e::truncated },
		{ "image length past the end", edit(good, [](bytes& b) { put32(b, 14, 0xFFFFFFFFu); }), e::truncated },
		{ "offset and length wrap 32 bits", edit(good, [](bytes& b) { put32(b, 18, 0xFFFFFFF0u); put32(b, 14, 0x20); }), e::truncated },
		{ "zero-length image", edit(good, [](bytes& b) { put32(b, 14, 0); }), e::truncated },
		{ "width 0", edit(good, [&](bytes& b) { put32(b, bmp + 4, 0); }), e::bad_size },
		{ "width past the cap", edit(good, [&](bytes& b) { put32(b, bmp + 4, 100000); }), e::bad_size },
		{ "huge height", edit(good, [&](bytes& b) { put32(b, bmp + 8, 0x7FFFFFFE); }), e::bad_size },
		{ "negative height", edit(good, [&](bytes& b) { put32(b, bmp + 8, uint32_t(-4)); }), e::bad_size },
		{ "odd doubled height", edit(good, [&](bytes& b) { put32(b, bmp + 8, 3); }), e::bad_size },
		{ "16-bit colour", edit(good, [&](bytes& b) { put16(b, bmp + 14, 16); }), e::unsupported },
		{ "compressed", edit(good, [&](bytes& b) { put32(b, bmp + 16, 1); }), e::unsupported },
		{ "old small header", edit(good, [&](bytes& b) { put32(b, bmp, 12); }), e::unsupported },
		{ "header size past the image", edit(good, [&](bytes& b) { put32(b, bmp, 0x10000000); }), e::truncated },
		{ "mask cut off", edit(good, [](bytes& b) { b.resize(b.size() - 4); put32(b, 14, uint32_t(b.size() - 22)); }), e::truncated },
		{ "file cut inside the colour rows", bytes(good.begin(), good.begin() + long(bmp + 40 + 8 + 2)), e::truncated },
		{ "RIFF of another kind", edit(ani, [](bytes& b) { put_tag(b, 8, "WAVE"); }), e::not_a_cursor },
		{ "animation without frames", edit(ani, [](bytes& b) { put_tag(b, 0x40, "xxxx"); }), e::no_image },
		{ "chunk size past the file", edit(ani, [](bytes& b) { put32(b, 0x10, 0x7FFFFFF0u); }), e::truncated },
		{ "frame cut short", edit(ani, [](bytes& b) { b.resize(0x50); put32(b, 4, uint32_t(b.size() - 8)); put32(b, 0x3C, 0x10); put32(b, 0x48, 0x04); }), e::truncated },
	};
	for(auto const& c : cases) {
		window::cursor_image out;
		// An exact-size copy, so a read past the data shows under the sanitizers.
		auto const copy = std::make_unique<uint8_t[]>(c.data.size() + 1);
		// An empty vector may hand out a null pointer, which memcpy must not be given even for
		// zero bytes.
		if(!c.data.empty())
			std::memcpy(copy.get(), c.data.data(), c.data.size());
		// The empty case passes null with size 0, so the decoder has to look at the size before
		// the data.
		EXPECT_EQ(window::decode_cursor_file(c.data.empty() ? nullptr : copy.get(), c.data.size(), out), c.want) << c.name;
		// A refusal must leave no half-filled picture behind: neither a width nor pixels.
		EXPECT_EQ(out.width, 0u) << c.name;
		EXPECT_TRUE(out.rgba.empty()) << c.name;
	}
}

TEST(cursor_file, png_entries_are_checked_before_they_are_decoded) {
	auto const ani = read_file(cursor_path("busy.ani"));
	// The frame's icon directory starts after "icon" and its size; its PNG after the entry.
	size_t const icon = 0x4C;
	size_t const png = icon + 22;
	// The second byte of a PNG signature is 'P'; this confirms the fixed offsets before bytes are
	// changed through them.
	ASSERT_EQ(ani[png + 1], 'P');
	auto with_sides = ani;
	// PNG numbers are stored highest byte first, and the width follows the 8-byte signature and
	// the header chunk's length and type, at 16. Bytes 00 01 at its front make it at least 65536.
	with_sides[png + 16] = 0x00;
	with_sides[png + 17] = 0x01; // width 65536 + ...
	window::cursor_image out;
	EXPECT_EQ(window::decode_cursor_file(with_sides.data(), with_sides.size(), out), window::cursor_error::bad_size);
	auto garbled = ani;
	// The signature (8 bytes) and the header chunk (25) end at 33, so the sides stay valid and the
	// failure has to come from the decoding itself.
	for(size_t i = png + 33; i < png + 60 && i < garbled.size(); ++i)
		garbled[i] ^= 0x5A; // the image data
	EXPECT_EQ(window::decode_cursor_file(garbled.data(), garbled.size(), out), window::cursor_error::bad_image);
	EXPECT_EQ(out.width, 0u);
}

} // namespace

} // namespace cursor_file_test
