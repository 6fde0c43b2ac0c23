// Tests of the Philox generator against known answers and of the draw helpers.
#include "core/rng.hpp"

#include <gtest/gtest.h>

namespace rng_test {

namespace {

// The inputs are all zero bits, all one bits and mixed words. The expected words fix the exact
// output, so changing a round or the word order fails here.
TEST(rng, philox_known_answers) {
	struct {
		rng::counter4 ctr;
		rng::key2 key;
		rng::counter4 expected;
	} const cases[] = {
		{{0, 0, 0, 0}, {0, 0}, {0x6627e8d5u, 0xe169c58du, 0xbc57ac4cu, 0x9b00dbd8u}},
		{{0xffffffffu, 0xffffffffu, 0xffffffffu, 0xffffffffu}, {0xffffffffu, 0xffffffffu},
			{0x408f276du, 0x41c83b0eu, 0xa20bc7c6u, 0x6d5451fdu}},
		{{0x243f6a88u, 0x85a308d3u, 0x13198a2eu, 0x03707344u}, {0xa4093822u, 0x299f31d0u},
			{0xd16cfe09u, 0x94fdccebu, 0x5001e420u, 0x24126ea1u}},
	};
	for(auto const& c : cases)
		EXPECT_EQ(rng::philox4x32_10(c.ctr, c.key), c.expected);
	// Evaluating the first word at compile time also requires the generator to stay usable in
	// constant expressions.
	static_assert(rng::philox4x32_10({0, 0, 0, 0}, {0, 0})[0] == 0x6627e8d5u);
}

TEST(rng, draws_with_the_game_key) {
	EXPECT_EQ(rng::draw64(0, 0, 0), 0x8a81fd622c0f82caull);
	// The same draw is rebuilt by hand: key_constant is the second key word, and each 64-bit half
	// takes its earlier word as the high 32 bits.
	auto const x = rng::philox4x32_10({0, 0, 0, 0}, {0, rng::key_constant});
	auto const pair = rng::draw128(0, 0, 0);
	EXPECT_EQ(pair.first, (uint64_t(x[0]) << 32) | x[1]);
	EXPECT_EQ(pair.second, (uint64_t(x[2]) << 32) | x[3]);
}

TEST(rng, every_input_changes_the_draw) {
	// The inputs change one at a time from this base, so an ignored argument would show up as an
	// equal draw.
	uint64_t const base = rng::draw64(7, 100, 3);
	EXPECT_EQ(rng::draw64(7, 100, 3), base);
	EXPECT_NE(rng::draw64(8, 100, 3), base);
	EXPECT_NE(rng::draw64(7, 101, 3), base);
	EXPECT_NE(rng::draw64(7, 100, 4), base);
}

} // namespace

} // namespace rng_test
