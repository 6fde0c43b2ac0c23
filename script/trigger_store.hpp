// The scenario's shared store of compiled conditions and its de-duplicating commit.
#pragma once
#include <cstdint>
#include <vector>

#include "core/container_types.hpp"

namespace sys {
struct state;
}

namespace sys {

// Stores one finished condition and returns its key. The first call of a run writes the sentinel
// word 0x6934 and index entry 0. No words: key 0. Words already stored (from word 1 on, first
// occurrence) are not stored again: an exact stored condition gives its key, any other occurrence
// a new key reading the existing words. Key 0 with words given means the index is full (65535 keys).
// The first offset >= from at which `pattern` occurs in `text`, or -1 (both stores search this way).
[[nodiscard]] int64_t find_first_words(std::vector<uint16_t> const& text, size_t from, std::vector<uint16_t> const& pattern);

[[nodiscard]] dcon::trigger_key commit_trigger_data(state& s, std::vector<uint16_t> words);

} // namespace sys
