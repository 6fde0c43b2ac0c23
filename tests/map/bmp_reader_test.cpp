// The 8-bit bitmap reader: placement, run-length data and hostile headers.
#include <cstring>

#include "map/map_images.hpp"
#include "tests/map/map_fixture.hpp"

namespace bmp_reader_test {

namespace {

// Writes the lowest byte first, the byte order of a bitmap, whatever the host's own order: 40
// becomes 28 00 00 00.
void put32(std::string& s, uint32_t v) {
	for(int i = 0; i < 4; ++i)
		s.push_back(char((v >> (8 * i)) & 0xFF));
}
void put16(std::string& s, uint16_t v) {
	s.push_back(char(v & 0xFF));
	s.push_back(char(v >> 8));
}

// The defaults describe a valid, uncompressed 4 x 2 picture, so a case names just the fields it
// changes. Designated initializers must follow the declaration order. The sizes are signed so that
// a case can ask for a negative one.
struct bmp_spec {
	uint32_t header_size = 40;
	int32_t w = 4;
	int32_t h = 2;
	uint32_t compression = 0;
	std::string pixels;
	int64_t data_offset = -1; // -1: right after the headers
};

// A bitmap without a palette: file header, information header, pixel bytes.
std::string bmp(bmp_spec const& b) {
	std::string s = "BM";
	// Normally 14 + 40 = 54. An explicit offset changes the header alone: the pixels stay right
	// behind the headers, so the offset can point away from them.
	uint32_t const offset = b.data_offset >= 0 ? uint32_t(b.data_offset) : 14 + b.header_size;
	put32(s, uint32_t(14 + b.header_size + b.pixels.size()));
	put32(s, 0);
	put32(s, offset);
	put32(s, b.header_size);
	// The short header is complete after these fields: 4 bytes of size plus four 16-bit values
	// make 12. It has no compression field, so b.compression is ignored here.
	if(b.header_size == 12) {
		put16(s, uint16_t(b.w));
		put16(s, uint16_t(b.h));
		put16(s, 1);
		put16(s, 8);
	} else {
		put32(s, uint32_t(b.w));
		put32(s, uint32_t(b.h));
		put16(s, 1);
		put16(s, 8);
		put32(s, b.compression);
		// Twenty bytes of the header are written by now, and zeros fill the rest: 20 more for a
		// size of 40, 36 for 56. A size below 20 other than 12 would wrap the unsigned count.
		s.append(b.header_size - 20, '\0');
	}
	return s + b.pixels;
}

// Takes ints so that values above 127 need no cast, and keeps zero bytes, which would end a C
// string literal.
std::string bytes(std::initializer_list<int> v) {
	std::string s;
	for(int b : v)
		s.push_back(char(b));
	return s;
}

std::vector<uint8_t> decode(std::string const& file, uint32_t mw, uint32_t mh, map::load_report& report) {
	return map::decode_bmp(file, mw, mh, "test.bmp", report);
}

TEST(bmp_reader, rows_are_placed_bottom_up_with_three_fifths_of_the_padding_above) {
	map::load_report report;
	// Three rows of 4 in a map of 4 x 5: one row of padding above the picture, one below.
	auto const out = decode(bmp({.h = 3, .pixels = bytes({1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3})}), 4, 5, report);
	// Two map rows are left over; three fifths of two is 1.2, which gives one row above. 255 marks
	// pixels outside the picture.
	std::vector<uint8_t> const expected = {255, 255, 255, 255, 3, 3, 3, 3, 2, 2, 2, 2, 1, 1, 1, 1, 255, 255, 255, 255};
	EXPECT_EQ(out, expected);
	EXPECT_TRUE(report.accumulated_errors.empty());

	// The short information header has 16-bit sizes.
	auto const core = decode(bmp({.header_size = 12, .h = 1, .pixels = bytes({4, 5, 6, 7})}), 4, 1, report);
	EXPECT_EQ(core, (std::vector<uint8_t>{4, 5, 6, 7}));
	EXPECT_TRUE(report.accumulated_errors.empty());
}

TEST(bmp_reader, run_length_data) {
	struct rle_case {
		char const* name;
		std::string codes;
		std::vector<uint8_t> file_rows; // file order: the bottom row first
	};
	// Codes are pairs of count and value. A count of 0 is an escape: 0 ends the line, 1 ends the
	// bitmap, 2 moves by the next two bytes, and 3 or more copies that many literal bytes. In
	// "delta", the 5 leaves the cursor at (1, 0), the move by (1, 1) takes it to (2, 1), and the 6
	// lands at index 4 + 2. Pixels no code reaches stay 255.
	rle_case const cases[] = {
		{"runs, end of line, end of bitmap", bytes({3, 7, 0, 0, 2, 9, 0, 1, 4, 4}), {7, 7, 7, 255, 9, 9, 255, 255}},
		{"delta", bytes({1, 5, 0, 2, 1, 1, 1, 6, 0, 1}), {5, 255, 255, 255, 255, 255, 6, 255}},
		{"absolute run of odd length skips its pad byte", bytes({0, 3, 1, 2, 3, 0, 1, 8, 0, 1}), {1, 2, 3, 8, 255, 255, 255, 255}},
		{"no end code: expanded to the end of the file", bytes({2, 4}), {4, 4, 255, 255, 255, 255, 255, 255}},
		{"a run longer than the bitmap stops at its end", bytes({255, 1, 3, 2}), {1, 1, 1, 1, 1, 1, 1, 1}},
		{"an absolute run longer than the file", bytes({0, 200, 1, 2}), {1, 2, 255, 255, 255, 255, 255, 255}},
		{"a delta past the end", bytes({0, 2, 255, 255, 3, 3}), {255, 255, 255, 255, 255, 255, 255, 255}},
		{"a cut-off delta", bytes({1, 1, 0, 2, 1}), {1, 255, 255, 255, 255, 255, 255, 255}},
		{"end of line at the start of a row moves nothing", bytes({4, 1, 0, 0, 1, 2}), {1, 1, 1, 1, 2, 255, 255, 255}},
	};
	for(auto const& tc : cases) {
		SCOPED_TRACE(tc.name);
		map::load_report report;
		auto const out = decode(bmp({.compression = 1, .pixels = tc.codes}), 4, 2, report);
		// Two rows, no padding: the file's first row is the map's last.
		std::vector<uint8_t> expected(tc.file_rows.begin() + 4, tc.file_rows.end());
		expected.insert(expected.end(), tc.file_rows.begin(), tc.file_rows.begin() + 4);
		EXPECT_EQ(out, expected);
		// Cut-off or overlong codes are tolerated silently, unlike the damaged headers below.
		EXPECT_TRUE(report.accumulated_errors.empty());
	}
}

TEST(bmp_reader, damaged_headers_count_as_missing_with_a_report) {
	// Exactly enough for 4 x 2, and different from 255, so a pixel decoded in spite of the damage
	// would show in the output.
	std::string const pixels(8, '\x07');
	struct hostile_case {
		char const* name;
		std::string file;
		bool fatal;
	};
	// Keeps the 14-byte file header and 16 of the 40 information bytes.
	std::string truncated_header = bmp({.pixels = pixels}).substr(0, 30);
	// The picture of three rows gets 12 bytes, so its height is at fault and not a lack of data.
	// Offset 62 is 54 + 8, the file's length, which leaves no byte to read.
	hostile_case const cases[] = {
		{"too short for a header", "BM\x01\x02", false},
		{"information header cut off", truncated_header, false},
		{"unknown information header", bmp({.header_size = 56, .pixels = pixels}), true},
		{"negative width", bmp({.w = -4, .pixels = pixels}), false},
		{"negative height", bmp({.h = -2, .pixels = pixels}), false},
		{"zero height", bmp({.h = 0, .pixels = pixels}), false},
		{"huge width", bmp({.w = 0x7FFFFFFF, .pixels = pixels}), false},
		{"width other than the map's", bmp({.w = 2, .h = 4, .pixels = pixels}), false},
		{"higher than the map", bmp({.w = 4, .h = 3, .pixels = pixels + "1234"}), false},
		{"data offset past the end", bmp({.pixels = pixels, .data_offset = 1000}), false},
		{"data offset at the very end", bmp({.pixels = pixels, .data_offset = 62}), false},
		{"fewer pixel bytes than needed", bmp({.pixels = pixels.substr(0, 7)}), false},
	};
	for(auto const& tc : cases) {
		SCOPED_TRACE(tc.name);
		map::load_report report;
		auto const out = decode(tc.file, 4, 2, report);
		// The result keeps the map's full size, so callers can index it by map pixel even after a
		// refusal.
		EXPECT_EQ(out, std::vector<uint8_t>(8, 255));
		EXPECT_EQ(report.fatal, tc.fatal);
		EXPECT_NE(report.accumulated_errors.find("test.bmp"), std::string::npos);
		if(tc.fatal) {
			EXPECT_NE(report.accumulated_errors.find("unknown map bitmap type"), std::string::npos);
		}
	}
}

} // namespace

} // namespace bmp_reader_test
