// Lane semantics of the four-lane helpers: masks, comparisons, masked tails and partial stores.
#include "core/ve/ve.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace ve_test {

namespace {

// A minimal typed id: value = index + 1, 0 = none.
struct row_id {
	int32_t v = 0;
	static row_id from_index(int32_t i) { return row_id{ i + 1 }; }
	// The null id gives index -1, the slot just before a column's data pointer, where the column
	// tests below keep their null entry.
	int32_t index() const { return v - 1; }
};

// Lane 0 lands in the lowest bit, so the binary literals below read from right to left compared
// with the constructor arguments.
uint32_t bits_of(ve::vbitfield_type m) { return ve::compress_mask(m); }

TEST(lanes, comparisons_give_all_or_nothing_lanes) {
	// The last lane is NaN, for which every ordered comparison and == are false and only != is
	// true; that is why bit 3 is set in the last row alone.
	ve::fp_vector a(1.0f, 2.0f, 3.0f, std::numeric_limits<float>::quiet_NaN());
	ve::fp_vector b(2.0f);
	struct { ve::vbitfield_type m; uint32_t expected; char const* what; } cases[] = {
		{ a < b, 0b0001, "<" },
		{ a <= b, 0b0011, "<=" },
		{ a > b, 0b0100, ">" },
		{ a >= b, 0b0110, ">=" },
		{ a == b, 0b0010, "==" },
		{ a != b, 0b1101, "!= (NaN is unequal)" },
	};
	for(auto& c : cases) {
		EXPECT_EQ(bits_of(c.m), c.expected) << c.what;
		// The aligned store needs a 16-byte boundary. Whole lanes are examined because the
		// compressed mask has one bit per lane and would not show a lane that is only partly set.
		alignas(16) uint32_t lanes[4];
		_mm_store_si128(reinterpret_cast<__m128i*>(lanes), c.m.v);
		for(uint32_t lane : lanes)
			EXPECT_TRUE(lane == 0u || lane == 0xFFFFFFFFu) << c.what;
	}

	// The comparison is signed: read as unsigned, -5 would be a huge number and lane 0 would not
	// be below 1.
	ve::int_vector i(-5, 0, 7, 2);
	EXPECT_EQ(bits_of(i < ve::int_vector(1)), 0b0011u);
	EXPECT_EQ(bits_of(i >= ve::int_vector(2)), 0b1100u);
	EXPECT_EQ(bits_of(i != ve::int_vector(0)), 0b1101u);
}

// Here a is 0b0101 and b is 0b0011 in compressed form.
TEST(lanes, mask_algebra_and_select) {
	ve::vbitfield_type a(true, false, true, false);
	ve::vbitfield_type b(true, true, false, false);
	EXPECT_EQ(bits_of(a & b), 0b0001u);
	EXPECT_EQ(bits_of(a | b), 0b0111u);
	EXPECT_EQ(bits_of(a ^ b), 0b0110u);
	EXPECT_EQ(bits_of(~a), 0b1010u);
	// The second operand is the one inverted: 0b0101 with the complement of 0b0011 leaves 0b0100.
	// The SSE and-not intrinsics invert their first operand instead.
	EXPECT_EQ(bits_of(ve::and_not(a, b)), 0b0100u);
	EXPECT_TRUE(ve::any(a));
	EXPECT_FALSE(ve::all(a));
	EXPECT_TRUE(ve::none(ve::vbitfield_type(false)));
	EXPECT_TRUE(ve::all(ve::vbitfield_type(true)));
	// Both ends matter: 0 gives an empty mask and 4 gives 0b1111.
	for(int32_t n = 0; n <= 4; ++n)
		EXPECT_EQ(bits_of(ve::lanes_below(n)), (1u << n) - 1u) << n;

	auto s = ve::select(a, ve::fp_vector(1.0f), ve::fp_vector(9.0f));
	EXPECT_EQ(s[0], 1.0f);
	EXPECT_EQ(s[1], 9.0f);
	EXPECT_EQ(s[2], 1.0f);
	EXPECT_EQ(s[3], 9.0f);
}

TEST(lanes, arithmetic_matches_scalar_bit_for_bit) {
	float xs[] = { 0.1f, -3.75f, 1e30f, 7.0f / 3.0f };
	float ys[] = { 0.2f, 1.5f, 1e-30f, -0.0f };
	ve::fp_vector x(xs[0], xs[1], xs[2], xs[3]);
	ve::fp_vector y(ys[0], ys[1], ys[2], ys[3]);
	auto sum = x + y;
	auto prod = x * y;
	auto quot = x / ve::fp_vector(3.0f);
	// Equality is exact, with no tolerance, so a quotient made from an approximate reciprocal
	// could fail here.
	for(int i = 0; i < 4; ++i) {
		EXPECT_EQ(sum[i], xs[i] + ys[i]);
		EXPECT_EQ(prod[i], xs[i] * ys[i]);
		EXPECT_EQ(quot[i], xs[i] / 3.0f);
	}

	ve::int_vector a(3, -4, 65536, 2147483647);
	ve::int_vector b(5, 6, 65536, 2);
	// 65536 times 65536 is 2 to the power 32, whose low half is 0; 2147483647 times 2 is
	// 4294967294, which reads as -2 when signed.
	auto p = a * b;
	int32_t expected[] = { 15, -24, 0, -2 }; // low 32 bits, wrapping like unsigned arithmetic
	for(int i = 0; i < 4; ++i)
		EXPECT_EQ(p[i], expected[i]) << i;
	// The right shift copies the sign bit; a logical shift would give a large positive number.
	EXPECT_EQ((ve::int_vector(-8) >> 1)[0], -4);
	// Conversion truncates towards zero; rounding down would give -3 for -2.7.
	EXPECT_EQ(ve::to_int(ve::fp_vector(-2.7f, 2.7f, 0.0f, 1e9f))[0], -2);
	EXPECT_EQ(ve::to_int(ve::fp_vector(-2.7f, 2.7f, 0.0f, 1e9f))[1], 2);
}

TEST(lanes, execute_serial_visits_every_row_once_with_a_masked_tail) {
	for(uint32_t count : { 0u, 1u, 3u, 4u, 5u, 8u, 11u }) {
		// Four spare entries follow the rows, so a tail that touches lanes past the count is seen
		// rather than written outside the vector.
		std::vector<int> visits(count + 4, 0);
		uint32_t partial_groups = 0;
		ve::execute_serial<row_id>(count, [&](auto tags) {
			// The callable is instantiated for full groups and for the tail, and the tag type
			// tells them apart at compile time.
			if constexpr(std::is_same_v<decltype(tags), ve::partial_contiguous_tags<row_id>>) {
				++partial_groups;
				EXPECT_GT(tags.subcount, 0);
				EXPECT_LT(tags.subcount, 4);
				for(int32_t i = 0; i < tags.subcount; ++i)
					++visits[size_t(tags[i].index())];
			} else {
				for(int32_t i = 0; i < 4; ++i)
					++visits[size_t(tags[i].index())];
			}
		});
		for(uint32_t r = 0; r < count; ++r)
			EXPECT_EQ(visits[r], 1) << "count " << count << " row " << r;
		for(uint32_t r = count; r < count + 4; ++r)
			EXPECT_EQ(visits[r], 0) << "count " << count << " row " << r;
		// A count of 11 gives two full groups and one tail of three rows; 0, 4 and 8 give no tail
		// at all.
		EXPECT_EQ(partial_groups, count % 4 != 0 ? 1u : 0u) << count;
	}
}

TEST(lanes, partial_store_leaves_rows_past_the_size_untouched) {
	// A column: one null slot in front of the data, rows padded to a multiple of four.
	alignas(16) float column[1 + 8] = {};
	// The column starts on a 16-byte boundary, so data lies 4 bytes past one, and the vector loads
	// and stores through it must accept unaligned addresses.
	float* data = column + 1;
	for(int i = 0; i < 8; ++i)
		data[i] = -1.0f;
	// The group starts at row 4 with two live lanes, so only rows 4 and 5 may be written.
	ve::partial_contiguous_tags<row_id> tail(4, 2);
	auto loaded = ve::load(tail, data);
	EXPECT_EQ(loaded[3], -1.0f); // loads read the whole group
	ve::store(tail, data, ve::fp_vector(5.0f));
	EXPECT_EQ(data[4], 5.0f);
	EXPECT_EQ(data[5], 5.0f);
	EXPECT_EQ(data[6], -1.0f);
	EXPECT_EQ(data[7], -1.0f);
	// The null slot must also survive the store.
	EXPECT_EQ(column[0], 0.0f);

	alignas(16) int32_t icolumn[8] = {};
	ve::store_partial_lanes(ve::partial_contiguous_tags<row_id>(0, 3), icolumn, ve::int_vector(7));
	EXPECT_EQ(icolumn[2], 7);
	EXPECT_EQ(icolumn[3], 0);
	EXPECT_EQ(ve::compress_mask(tail.live_lanes()), 0b0011u);
}

TEST(lanes, gathered_loads_read_the_null_slot_for_dead_lanes) {
	alignas(16) float column[1 + 8] = { 0.0f, 10.0f, 11.0f, 12.0f, 13.0f, 14.0f, 15.0f, 16.0f, 17.0f };
	float const* data = column + 1;
	// Row 6 appears twice, since gathered indices need not be distinct or ordered. Row i holds 10
	// + i, so it reads 16, while the dead lane reads the 0 kept in front of the data.
	ve::tagged_vector<row_id> t(ve::int_vector(6, ve::dead_lane, 0, 6));
	auto v = ve::load(t, data);
	EXPECT_EQ(v[0], 16.0f);
	EXPECT_EQ(v[1], 0.0f);
	EXPECT_EQ(v[2], 10.0f);
	EXPECT_EQ(v[3], 16.0f);
	EXPECT_EQ(t[1].v, 0); // the null id

	ve::contiguous_tags<row_id> c(2);
	auto idx = c.to_indices();
	for(int i = 0; i < 4; ++i)
		EXPECT_EQ(idx[i], 2 + i);
	// A contiguous group from row 2 covers rows 2 to 5, and its last lane therefore reads 15.
	EXPECT_EQ(ve::load(c, data)[3], 15.0f);
}

} // namespace

} // namespace ve_test
