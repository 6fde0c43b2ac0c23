// The table entry of one effect code, declared for the table builder. Its definition (frame.hpp) is
// instantiated only in the file that defines the code.
#pragma once
#include <cstdint>

#include "gamerules/effects/interpreter.hpp"

namespace effect {

template<uint16_t code>
struct entry {
	static uint32_t run(uint16_t const* node, sys::state& ws, int32_t p, int32_t t, int32_t f, uint32_t r_lo, uint32_t r_hi,
		uint8_t& if_chain_flag);
	static bool built() noexcept;
};

} // namespace effect
