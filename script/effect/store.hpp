// The scenario's shared store of compiled effects and its de-duplicating commit.
#pragma once
#include <cstdint>
#include <vector>

#include "core/container_types.hpp"

namespace sys {
struct state;
}

namespace sys {

// Stores one finished effect and returns its key. The first call of a run writes the sentinel
// word 0x4000 and index entry 0. No words: key 0. Words already stored (from word 1 on, first
// occurrence) are not stored again: an exact stored effect gives its key, any other occurrence a
// new key reading the existing words. Key 0 with words given means the index is full (65535 keys).
[[nodiscard]] dcon::effect_key commit_effect_data(state& s, std::vector<uint16_t> const& words);

} // namespace sys
