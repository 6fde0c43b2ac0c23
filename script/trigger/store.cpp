// De-duplicating commit of condition words, and the window index both stores search through.
#include "script/trigger/store.hpp"

#include <algorithm>
#include <memory>

#include "core/state.hpp"
#include "platform/assertion.hpp"
#include "script/trigger/codes.hpp"

namespace sys {

namespace {

// Packs two neighbouring words into one search key, the first in the high half: (1, 2) gives
// 0x00010002.
constexpr uint32_t window_of(uint16_t first, uint16_t second) noexcept {
	return uint32_t(first) << 16 | second;
}

// The mask only works as a modulus because grow_table keeps the table size a power of two.
size_t slot_of(uint32_t window, size_t mask) noexcept {
	return size_t((window * 0x9E3779B1u) ^ (window >> 15)) & mask;
}

} // namespace

// Emptying first_position matters: sync refills it with -1 only when it finds it empty.
void word_store_index::clear() {
	table.clear();
	windows_used = 0;
	next_position.clear();
	first_position.clear();
	key_by_offset.clear();
	indexed_words = 0;
	indexed_keys = 0;
	seen_text = nullptr;
	seen_keys = nullptr;
}

// Linear probing that stops at the first free slot (negative head). One exists because add_window
// keeps at least half the table free.
word_store_index::window_list const* word_store_index::find_window(uint32_t window) const {
	if(table.empty())
		return nullptr;
	size_t const mask = table.size() - 1;
	for(size_t i = slot_of(window, mask);; i = (i + 1) & mask) {
		auto const& slot = table[i];
		if(slot.head < 0)
			return nullptr;
		if(slot.window == window)
			return &slot;
	}
}

// Returns the slot holding the window, or the free slot where it belongs, which the caller must
// fill. The table must not be empty.
word_store_index::window_list& word_store_index::window_slot(uint32_t window) {
	size_t const mask = table.size() - 1;
	for(size_t i = slot_of(window, mask);; i = (i + 1) & mask) {
		auto& slot = table[i];
		if(slot.head < 0 || slot.window == window)
			return slot;
	}
}

// Slots are placed again because their position depends on the mask. The chains in next_position
// are keyed by text position, so they stay valid.
void word_store_index::grow_table() {
	std::vector<window_list> old(std::max<size_t>(table.size() * 2, 1024));
	old.swap(table);
	for(auto const& slot : old)
		if(slot.head >= 0)
			window_slot(slot.window) = slot;
}

void word_store_index::add_window(uint32_t window, int32_t position) {
	// With 1024 slots, the table doubles once 512 windows are in use and another add arrives.
	if((windows_used + 1) * 2 > table.size())
		grow_table();
	auto& slot = window_slot(window);
	if(slot.head < 0) {
		slot.window = window;
		slot.head = position;
		++windows_used;
	} else {
		// Appending at the tail keeps each chain ascending, as sync adds positions in order;
		// find_first relies on that.
		next_position[size_t(slot.tail)] = position;
	}
	slot.tail = position;
	++slot.count;
}

// Indexes only what was added since the last call, and starts over if a vector shrank or its
// buffer moved. Indexed words changed in place go unnoticed, so the stores must only be appended
// to.
void word_store_index::sync(std::vector<uint16_t> const& text, std::vector<int32_t> const& key_offsets) {
	if(text.size() < indexed_words || key_offsets.size() < indexed_keys ||
		(indexed_words != 0 && text.data() != seen_text) || (indexed_keys != 0 && key_offsets.data() != seen_keys))
		clear();
	if(first_position.empty())
		first_position.assign(size_t(1) << 16, -1);

	// Word 0 is never searched: the windows and first positions start at word 1.
	next_position.resize(text.size(), -1);
	for(size_t p = std::max<size_t>(indexed_words, 1); p < text.size(); ++p) {
		if(first_position[text[p]] < 0)
			first_position[text[p]] = int32_t(p);
		// The window (word 0, word 1) is left out. The first new word also pairs with the last one
		// indexed earlier, so matches across the old end are found.
		if(p >= 2)
			add_window(window_of(text[p - 1], text[p]), int32_t(p - 1));
	}
	indexed_words = text.size();
	seen_text = text.data();

	for(size_t k = indexed_keys; k < key_offsets.size(); ++k)
		key_by_offset.emplace(key_offsets[k], uint16_t(k));
	indexed_keys = key_offsets.size();
	seen_keys = key_offsets.data();
}

// Appending may reallocate the vectors, which sync would take for different stores and rebuild
// from nothing. Adopting the new addresses first lets it index just the tail.
void word_store_index::follow_appended(std::vector<uint16_t> const& text, std::vector<int32_t> const& key_offsets) {
	ENGINE_ASSERT(text.size() >= indexed_words && key_offsets.size() >= indexed_keys, "the stores only grew");
	if(indexed_words != 0)
		seen_text = text.data();
	if(indexed_keys != 0)
		seen_keys = key_offsets.data();
}

int64_t word_store_index::find_first(std::vector<uint16_t> const& text, std::span<uint16_t const> pattern) const {
	ENGINE_ASSERT(!pattern.empty(), "a searched pattern has words");
	ENGINE_ASSERT(text.size() == indexed_words && text.data() == seen_text, "the index is in step with the store");
	size_t const m = pattern.size();
	if(text.size() < 1 + m)
		return -1;
	if(m == 1)
		return first_position[pattern[0]];
	// Walk the rarest window of the pattern: its positions ascend, so the first that matches gives
	// the first occurrence.
	window_list const* rarest = nullptr;
	size_t at = 0;
	for(size_t i = 0; i + 1 < m; ++i) {
		auto const* w = find_window(window_of(pattern[i], pattern[i + 1]));
		if(!w)
			return -1;
		// For text [x, 5, 6, 7, 5, 6, 8] and pattern [5, 6, 8], window (5, 6) occurs twice and (6,
		// 8) once, at 5. So at = 1, and the only candidate start is 5 - 1 = 4.
		if(!rarest || w->count < rarest->count) {
			rarest = w;
			at = i;
		}
	}
	for(int32_t p = rarest->head; p >= 0; p = next_position[size_t(p)]) {
		// Such a match would have to start at word 0 or before the text.
		if(size_t(p) < at + 1)
			continue;
		size_t const start = size_t(p) - at;
		if(start + m > text.size())
			return -1;
		if(std::equal(pattern.begin(), pattern.end(), text.begin() + int64_t(start)))
			return int64_t(start);
	}
	return -1;
}

// Gives -1 when no key starts exactly there, as when a match begins inside another entry.
int32_t word_store_index::first_key_at(int64_t offset) const {
	auto const it = key_by_offset.find(int32_t(offset));
	return it == key_by_offset.end() ? -1 : int32_t(it->second);
}

uint16_t commit_words(std::vector<uint16_t>& data, std::vector<int32_t>& key_offsets, word_store_index& index,
	std::span<uint16_t const> words) {
	index.sync(data, key_offsets);
	auto const found = index.find_first(data, words);
	if(found >= 0) {
		auto const key = index.first_key_at(found);
		if(key >= 0)
			return uint16_t(key);
	}
	// A new key: indices 0..65535 fit in 16 bits, and key 0 is taken by the sentinel.
	if(key_offsets.size() > 0xFFFF)
		return 0;
	// The words already occur without a key of their own, so the new key points into them and no
	// data is added.
	if(found >= 0) {
		key_offsets.push_back(int32_t(found));
	} else {
		key_offsets.push_back(int32_t(data.size()));
		data.insert(data.end(), words.begin(), words.end());
	}
	index.follow_appended(data, key_offsets);
	index.sync(data, key_offsets);
	return uint16_t(key_offsets.size() - 1);
}

dcon::trigger_key commit_trigger_data(state& s, std::vector<uint16_t> const& words) {
	// Sets up key 0 at offset 0 before anything else is stored, even when the words turn out to be
	// empty.
	if(s.trigger_data_indices.empty()) {
		s.trigger_data_indices.push_back(0);
		s.trigger_data.push_back(trigger::never_true_placeholder);
	}
	// find_first asserts a non-empty pattern, so empty input must leave here.
	if(words.empty())
		return dcon::trigger_key{};
	if(!s.trigger_data_search)
		s.trigger_data_search.reset(new word_store_index(), [](word_store_index* i) { delete i; });
	return dcon::trigger_key(commit_words(s.trigger_data, s.trigger_data_indices, *s.trigger_data_search, words));
}

} // namespace sys
