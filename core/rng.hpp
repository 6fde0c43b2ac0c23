// Deterministic random numbers: stateless Philox-4x32-10 keyed by the game seed.
#pragma once

#include <array>
#include <cstdint>

namespace sys {
struct state;
}

namespace rng {

// Second word of every draw's key; the first is the game seed.
inline constexpr uint32_t key_constant = 0x3918CA23u;

using counter4 = std::array<uint32_t, 4>;
using key2 = std::array<uint32_t, 2>;

constexpr counter4 philox4x32_10(counter4 c, key2 k) noexcept {
	// Unrolled, the rounds' exchange of words costs no moves.
#pragma GCC unroll 10
	for(int round = 0; round < 10; ++round) {
		uint64_t const p0 = uint64_t(0xD2511F53u) * c[0];
		uint64_t const p1 = uint64_t(0xCD9E8D57u) * c[2];
		uint32_t const hi0 = uint32_t(p0 >> 32), lo0 = uint32_t(p0);
		uint32_t const hi1 = uint32_t(p1 >> 32), lo1 = uint32_t(p1);
		c = counter4{hi1 ^ c[1] ^ k[0], lo1, hi0 ^ c[3] ^ k[1], lo0};
		k[0] += 0x9E3779B9u;
		k[1] += 0xBB67AE85u;
	}
	return c;
}

struct random_pair {
	uint64_t first = 0;  // x0 high, x1 low
	uint64_t second = 0; // x2 high, x3 low
};

constexpr random_pair draw128(uint32_t seed, uint32_t a, uint32_t b) noexcept {
	auto const x = philox4x32_10(counter4{a, b, 0, 0}, key2{seed, key_constant});
	return random_pair{(uint64_t(x[0]) << 32) | x[1], (uint64_t(x[2]) << 32) | x[3]};
}

constexpr uint64_t draw64(uint32_t seed, uint32_t a, uint32_t b) noexcept {
	return draw128(seed, a, b).first;
}

// Counter (current_date, value): differs from day to day.
uint64_t random64(sys::state const& state, uint32_t value);
random_pair random128(sys::state const& state, uint32_t value);
// Counter (a, b): the same on every day.
uint64_t random64_with_counter(sys::state const& state, uint32_t a, uint32_t b);
random_pair random128_with_counter(sys::state const& state, uint32_t a, uint32_t b);

} // namespace rng
