// The province map read in place from a plain 24-bit bitmap against the decoder's pixels, which bitmaps
// are read in place, and the mid points summed by blocks of rows against one plain sum.
#include <cstring>

#include "map/map_images.hpp"
#include "platform/image_decode.hpp"
#include "platform/parallel.hpp"
#include "tests/map/map_fixture.hpp"
#include "core/world_map.hpp"

namespace province_bitmap_test {

namespace {

using map_test::rgb;

// The value goes in with the host's byte order, which matches the bitmap's little-endian fields on
// a little-endian host. There is no bounds check: at + 4 must lie within the string.
void put_u32(std::string& s, size_t at, uint32_t v) {
	std::memcpy(s.data() + at, &v, 4);
}
void put_u16(std::string& s, size_t at, uint16_t v) {
	std::memcpy(s.data() + at, &v, 2);
}

// A 24-bit bitmap with a 40-byte information header, rows from the bottom, each padded to 4 bytes;
// the pixels are given from the top row.
std::string plain_bitmap(int32_t w, int32_t h, std::vector<rgb> const& top_first) {
	// Rounds the row's bytes up to a multiple of 4: a width of 5 gives 15 bytes and a stride of
	// 16, a width of 64 gives 192 and stays so.
	size_t const stride = (size_t(w) * 3 + 3) & ~size_t(3);
	// 54 is the 14-byte file header plus the 40-byte information header. The zero fill also sets
	// whatever is not written below, such as the compression field at 30 and the row padding.
	std::string s(54 + stride * size_t(h), '\0');
	s[0] = 'B';
	s[1] = 'M';
	put_u32(s, 2, uint32_t(s.size()));
	put_u32(s, 10, 54);
	put_u32(s, 14, 40);
	put_u32(s, 18, uint32_t(w));
	put_u32(s, 22, uint32_t(h));
	put_u16(s, 26, 1);
	put_u16(s, 28, 24);
	for(int32_t r = 0; r < h; ++r) {
		// Turns the rows over: with h = 5, the top row (r = 0) is stored as row 4, the last in the
		// file.
		size_t const row = 54 + size_t(h - 1 - r) * stride;
		for(int32_t c = 0; c < w; ++c) {
			auto const& p = top_first[size_t(r) * size_t(w) + size_t(c)];
			// Bitmap pixels are stored blue, green, red.
			s[row + size_t(c) * 3] = char(p.b);
			s[row + size_t(c) * 3 + 1] = char(p.g);
			s[row + size_t(c) * 3 + 2] = char(p.r);
		}
	}
	return s;
}

// Provinces 1-30 in runs, some pixels of colours no province has.
std::vector<rgb> picture(int32_t w, int32_t h, uint32_t seed) {
	std::vector<rgb> px;
	uint32_t lcg = seed;
	uint16_t province = 1;
	for(int32_t i = 0; i < w * h; ++i) {
		lcg = lcg * 1664525u + 1013904223u;
		// True for 40 of 256 values, so a new province is drawn about every six pixels, and the
		// runs can cross row ends.
		if((lcg >> 24) < 40)
			province = uint16_t(1 + (lcg >> 8) % 30);
		uint32_t const c = (lcg >> 16) % 23 == 0 ? sys::pack_color(1, 2, 3) : map_test::colour_of(province);
		// The packed colour holds red in its lowest byte.
		px.push_back(rgb{uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16)});
	}
	return px;
}

class province_bitmap : public map_test::map_world {
protected:
	// Index 0 of the result is province 1, since the value 0 stands for no province.
	std::vector<glm::vec2> mid_points() const {
		std::vector<glm::vec2> out;
		for(uint16_t p = 1; p <= state->container.province_size(); ++p)
			out.push_back(mid_point(p));
		return out;
	}
};

TEST_F(province_bitmap, read_in_place_gives_the_map_and_mid_points_of_the_decoded_picture) {
	provinces(30, 23);
	struct size_case {
		int32_t w, h;
	};
	// Every row padding (width x 3 mod 4), and pictures of more than one block of rows.
	for(auto const [w, h] : {size_case{2, 2}, size_case{3, 5}, size_case{5, 3}, size_case{6, 41}, size_case{7, 90},
			size_case{64, 70}}) {
		SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
		std::string const bytes = plain_bitmap(w, h, picture(w, h, uint32_t(w * 131 + h)));
		map::plain_bitmap_view view;
		ASSERT_TRUE(map::view_plain_bitmap(bytes, view));
		EXPECT_EQ(view.width, w);
		EXPECT_EQ(view.height, h);
		auto const decoded = ogl::decode_image_rgba(bytes.data(), bytes.size());
		ASSERT_EQ(decoded.width, w);
		ASSERT_EQ(decoded.height, h);

		auto ctx = context();
		map::world_map reference;
		reference.size_x = uint32_t(w);
		// Makes the map taller than most of the pictures: a height of 90 gives 117 rows and 5
		// gives 6, while 2 and 3 stay as they are after truncation.
		reference.size_y = uint32_t(double(h) * 1.3);
		map::load_province_map(reference, ctx, decoded);
		// Copied out before the loop, because the loads there write their mid points into the same
		// state.
		auto const reference_mid_points = mid_points();
		for(uint32_t workers : {1u, 3u, 0u}) {
			SCOPED_TRACE(workers);
			parallel::set_worker_count(workers);
			map::world_map in_place;
			in_place.size_x = reference.size_x;
			in_place.size_y = reference.size_y;
			map::load_province_map(in_place, ctx, view);
			// Set back before the comparisons, so that the chosen count does not carry over into
			// other tests.
			parallel::set_worker_count(0);
			EXPECT_EQ(in_place.province_id_map, reference.province_id_map);
			EXPECT_EQ(mid_points(), reference_mid_points);
		}
	}
}

TEST(plain_bitmap_view, takes_only_what_it_reads_as_the_decoder_does) {
	// Five pixels take 15 bytes and one of padding, so the file has 54 + 4 x 16 = 118 bytes.
	// Dropping the last one removes only padding, and that must be refused too.
	std::string const plain = plain_bitmap(5, 4, std::vector<rgb>(20, rgb{10, 20, 30}));
	map::plain_bitmap_view view;
	// The unchanged bitmap has to be accepted first; otherwise the refusals below would prove
	// nothing about the single change each one makes.
	ASSERT_TRUE(map::view_plain_bitmap(plain, view));
	struct change_case {
		char const* what;
		void (*change)(std::string&);
	};
	change_case const refused[] = {
		{"no BM signature", [](std::string& s) { s[1] = 'A'; }},
		{"pixels elsewhere than after the headers", [](std::string& s) { put_u32(s, 10, 58); }},
		{"a version 4 information header", [](std::string& s) { put_u32(s, 14, 108); }},
		{"two planes", [](std::string& s) { put_u16(s, 26, 2); }},
		{"32 bits per pixel", [](std::string& s) { put_u16(s, 28, 32); }},
		{"bit fields", [](std::string& s) { put_u32(s, 30, 3); }},
		{"rows from the top", [](std::string& s) { put_u32(s, 22, uint32_t(-4)); }},
		{"no width", [](std::string& s) { put_u32(s, 18, 0); }},
		{"the last row cut short", [](std::string& s) { s.pop_back(); }},
		{"cut inside the headers", [](std::string& s) { s.resize(40); }},
	};
	for(auto const& c : refused) {
		SCOPED_TRACE(c.what);
		// A fresh copy for each case, so the changes do not add up.
		std::string bytes = plain;
		c.change(bytes);
		EXPECT_FALSE(map::view_plain_bitmap(bytes, view));
	}
}

TEST_F(province_bitmap, mid_points_summed_by_blocks_are_the_plain_sums) {
	provinces(30, 23);
	// 75 rows: two whole blocks of rows and part of a third; some pixels of no province.
	uint32_t const w = 53;
	uint32_t const h = 75;
	d.size_x = w;
	d.size_y = h;
	uint32_t lcg = 11;
	for(uint32_t i = 0; i < w * h; ++i) {
		lcg = lcg * 1664525u + 1013904223u;
		// Gives 0 to 30, where 0 is a pixel of no province.
		d.province_id_map.push_back(uint16_t((lcg >> 8) % 31));
	}
	// Indexed by province id, so slot 0 stays unused.
	std::vector<glm::vec2> plain(31);
	for(uint16_t p = 1; p <= 30; ++p) {
		int64_t sx = 0, sy = 0, n = 0;
		for(uint32_t y = 0; y < h; ++y)
			for(uint32_t x = 0; x < w; ++x)
				if(d.province_id_map[y * w + x] == p)
					sx += x, sy += y, ++n;
		// The division is done in integers: a sum of 7 over 2 pixels gives 3, not 3.5. Whole
		// numbers are what allow the exact comparison below. A province without pixels is expected
		// at (0, 0), which also avoids dividing by zero.
		plain[p] = n == 0 ? glm::vec2(0.0f, 0.0f) : glm::vec2(float(sx / n), float(sy / n));
	}
	auto ctx = context();
	for(uint32_t workers : {1u, 3u, 0u}) {
		SCOPED_TRACE(workers);
		parallel::set_worker_count(workers);
		map::compute_province_mid_points(d, ctx);
		parallel::set_worker_count(0);
		for(uint16_t p = 1; p <= 30; ++p)
			EXPECT_EQ(mid_point(p), plain[p]) << p;
	}
}

} // namespace

} // namespace province_bitmap_test
