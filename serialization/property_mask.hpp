// The 949-bit selection of record stream records, and the scenario, save and unsaved masks.
#pragma once
#include <cstdint>
#include <cstring>

namespace dcon {

inline constexpr uint32_t property_mask_bit_count = 949;

// Bit k is the value 1 << (k & 7) of byte k >> 3; a new mask has every bit clear.
struct property_mask {
	uint8_t values[(property_mask_bit_count + 7) / 8] = {};

	void set(uint32_t k) {
		if(k < property_mask_bit_count)
			values[k >> 3] |= uint8_t(1u << (k & 7));
	}
	bool test(uint32_t k) const {
		return k < property_mask_bit_count && (values[k >> 3] & (1u << (k & 7))) != 0;
	}
	void clear() { std::memset(values, 0, sizeof(values)); }
	uint32_t count() const {
		uint32_t n = 0;
		for(uint32_t k = 0; k < property_mask_bit_count; ++k)
			n += test(k) ? 1 : 0;
		return n;
	}
	bool operator==(property_mask const&) const = default;
};
static_assert(sizeof(property_mask) == 119);

// Each clears the mask and sets the bits of one fixed selection: the scenario section's
// definitions (338 bits), the running game of the save section and the state checksum
// (490 bits), and derived data that only the "unsaved.bin" dump holds (126 bits).
void make_scenario_mask(property_mask& m);
void make_save_mask(property_mask& m);
void make_unsaved_mask(property_mask& m);

} // namespace dcon
