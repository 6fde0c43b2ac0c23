// The scenario's shared store of compiled conditions, its de-duplicating commit, and the index
// that finds words already stored (the effect store uses the same index).
#pragma once
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "core/container_types.hpp"

namespace sys {
struct state;
}

namespace sys {

// Finds the first occurrence of a word sequence in a store, from word 1 on, matches inside or
// across stored blocks included: an index of every two-word window (positions in ascending order)
// and of the first position of every word, and the first key that reads each offset. It is derived
// from the store and the key offsets and kept in step by `sync`, which indexes only what was
// appended since the last call; a store or key list that shrank or was reallocated elsewhere is
// indexed again from the start. Code that rewrites stored words in place calls `clear` first.
class word_store_index {
public:
	void sync(std::vector<uint16_t> const& text, std::vector<int32_t> const& key_offsets);
	// What was synced has only had words and keys appended, which may have moved the vectors: the
	// index follows them, and the next sync indexes only the appended part.
	void follow_appended(std::vector<uint16_t> const& text, std::vector<int32_t> const& key_offsets);
	void clear();
	// The first offset >= 1 at which `pattern` occurs in `text` (the store last synced), or -1.
	// The pattern is not empty.
	[[nodiscard]] int64_t find_first(std::vector<uint16_t> const& text, std::span<uint16_t const> pattern) const;
	// The smallest key whose offset is `offset`, or -1.
	[[nodiscard]] int32_t first_key_at(int64_t offset) const;

private:
	struct window_list {
		uint32_t window = 0; // first word << 16 | second word
		int32_t head = -1;   // -1: an empty slot of the table
		int32_t tail = -1;
		int32_t count = 0;
	};
	window_list const* find_window(uint32_t window) const;
	window_list& window_slot(uint32_t window);
	void add_window(uint32_t window, int32_t position);
	void grow_table();

	std::vector<window_list> table;     // open addressing, a power of two in size
	size_t windows_used = 0;
	std::vector<int32_t> next_position; // per position: the next position of the same window, or -1
	std::vector<int32_t> first_position; // per word value: its first position >= 1, or -1
	std::unordered_map<int32_t, uint16_t> key_by_offset;
	size_t indexed_words = 0;
	size_t indexed_keys = 0;
	uint16_t const* seen_text = nullptr;
	int32_t const* seen_keys = nullptr;
};

// Stores one finished condition and returns its key. The first call of a run writes the sentinel
// word 0x6934 and index entry 0. No words: key 0. Words already stored (from word 1 on, first
// occurrence) are not stored again: an exact stored condition gives its key, any other occurrence
// a new key reading the existing words. Key 0 with words given means the index is full (65535 keys).
[[nodiscard]] dcon::trigger_key commit_trigger_data(state& s, std::vector<uint16_t> const& words);

// The commit shared by both stores: the key index for `words` (not empty), 0 when the key list is
// full. The store starts with its sentinel word and key 0.
[[nodiscard]] uint16_t commit_words(std::vector<uint16_t>& data, std::vector<int32_t>& key_offsets,
	word_store_index& index, std::span<uint16_t const> words);

} // namespace sys
