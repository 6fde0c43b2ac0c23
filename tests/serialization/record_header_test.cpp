// Record headers and property masks.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "serialization/property_mask.hpp"
#include "serialization/record_header.hpp"

namespace record_header_test {

namespace {

// Lays out a record by hand: the 8-byte size, the names, then data_bytes of filler. The stated
// size and the real amount of data are separate arguments so that a test can make them disagree.
std::vector<uint8_t> header_bytes(uint64_t size, std::string const& names, size_t data_bytes) {
	std::vector<uint8_t> out(8 + names.size() + data_bytes, 0xAB);
	std::memcpy(out.data(), &size, 8);
	if(!names.empty())
		std::memcpy(out.data() + 8, names.data(), names.size());
	return out;
}

TEST(record_header, writes_and_parses_the_religion_size_record) {
	dcon::record_header h(4, "uint32_t", "religion", "$size");
	// 8 bytes of size plus three names with their NULs: 9 + 9 + 6, which makes 32.
	EXPECT_EQ(h.serialized_size(), 32u);
	std::vector<uint8_t> buf(36);
	uint8_t* w = buf.data();
	// Moves w past the header, so the data can be written right behind it.
	h.serialize(w);
	uint32_t rows = 12;
	std::memcpy(w, &rows, 4);
	w += 4;
	EXPECT_EQ(w - buf.data(), 36); // the "$size" record of 12 religions takes 36 bytes

	dcon::record_header r;
	uint8_t const* c = buf.data();
	ASSERT_TRUE(r.parse(c, buf.data() + buf.size()));
	EXPECT_EQ(r.size, 4u);
	EXPECT_EQ(r.type_name, "uint32_t");
	EXPECT_EQ(r.object_name, "religion");
	EXPECT_EQ(r.property_name, "$size");
	EXPECT_EQ(c, buf.data() + 32);
}

TEST(record_header, index_end_takes_22_bytes_plus_the_name) {
	dcon::record_header h(0, "$", "army_control", "$index_end");
	// The 22 are 8 for the size, 2 for "$", 11 for "$index_end" and 1 for the NUL of the object
	// name, each with its NUL counted.
	EXPECT_EQ(h.serialized_size(), 22u + 12u);
}

TEST(record_header, refuses_malformed_headers_without_moving_the_cursor) {
	struct case_t {
		char const* what;
		std::vector<uint8_t> bytes;
	};
	// The length is given because the text contains NULs; without it the string would end after
	// "uint32_t".
	std::string const names("uint32_t\0nation\0$size\0", 22);
	// The last case guards against wrap-around: the header takes 30 bytes, and 30 plus 2^64 - 4
	// wraps to 26, which would seem to fit in the 34 bytes present.
	case_t const cases[] = {
		{ "empty", {} },
		{ "seven bytes", std::vector<uint8_t>(7, 0) },
		{ "size only", header_bytes(0, "", 0) },
		{ "property without NUL", header_bytes(0, std::string("a\0b\0c", 5), 0) },
		{ "data past the end", header_bytes(5, names, 4) },
		{ "size near the top of u64", header_bytes(~uint64_t(0) - 3, names, 4) },
	};
	for(auto const& t : cases) {
		dcon::record_header h;
		uint8_t const* begin = t.bytes.data();
		uint8_t const* c = begin;
		EXPECT_FALSE(h.parse(c, begin + t.bytes.size())) << t.what;
		EXPECT_EQ(c, begin) << t.what;
		EXPECT_EQ(h.size, 0u) << t.what;
	}
	// The limit itself: data that ends exactly at the end of the buffer is accepted.
	auto exact = header_bytes(4, names, 4);
	dcon::record_header h;
	uint8_t const* c = exact.data();
	EXPECT_TRUE(h.parse(c, exact.data() + exact.size()));
}

TEST(property_mask, fixed_masks_have_their_sizes_and_bits) {
	dcon::property_mask m;
	EXPECT_EQ(m.count(), 0u);
	dcon::make_scenario_mask(m);
	EXPECT_EQ(m.count(), 338u);
	// The same mask is used again. The count falls from 338 to 126, so building a mask replaces
	// the old bits instead of adding to them.
	dcon::make_unsaved_mask(m);
	EXPECT_EQ(m.count(), 126u);
	dcon::make_save_mask(m);
	EXPECT_EQ(m.count(), 490u);
	for(uint32_t k = 0; k < 50; ++k)
		EXPECT_FALSE(m.test(k)) << k;
	EXPECT_TRUE(m.test(50));    // commodity "$size"
	EXPECT_TRUE(m.test(899));   // free_provincial_event "has_been_triggered"
	EXPECT_FALSE(m.test(929));  // locale "$size": in no mask
	EXPECT_EQ(m.values[6] & 0x04, 0x04); // bit 50 is value 1 << 2 of byte 6
	m.set(5000); // out of range: ignored
	EXPECT_EQ(m.count(), 490u);
	EXPECT_FALSE(m.test(947));
}

TEST(property_mask, masks_share_only_the_listed_bits) {
	dcon::property_mask scen, save, unsaved;
	dcon::make_scenario_mask(scen);
	dcon::make_save_mask(save);
	dcon::make_unsaved_mask(unsaved);
	// Shared "$size" bits: commodity, ideology, province, province_adjacency (with its link and
	// keyless pair), state_definition, free events; shared slot columns: regiment, ship,
	// state_instance, nation.
	std::vector<uint32_t> scen_save, save_unsaved;
	// Bits are visited in ascending order, so both lists come out sorted and can be compared
	// directly. Six bits stand in both lists, 50, 244, 292, 293, 882 and 895, and are therefore in
	// all three masks.
	for(uint32_t k = 0; k < dcon::property_mask_bit_count; ++k) {
		if(scen.test(k) && save.test(k))
			scen_save.push_back(k);
		if(save.test(k) && unsaved.test(k))
			save_unsaved.push_back(k);
	}
	EXPECT_EQ(scen_save, (std::vector<uint32_t>{ 50, 98, 244, 292, 293, 500, 882, 895 }));
	EXPECT_EQ(save_unsaved,
		(std::vector<uint32_t>{ 50, 244, 292, 293, 298, 299, 307, 308, 504, 505, 585, 586, 830, 845, 882, 895 }));
}

} // namespace

} // namespace record_header_test
