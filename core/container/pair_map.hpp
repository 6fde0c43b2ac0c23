// The key map of a pair relationship: its packed pair key to the row holding that pair.
//
// A relationship holds at most `capacity` rows, so the map never holds more keys: one table sized
// once for the capacity at load 0.8 or less, open addressing with linear probing, a slot empty
// while its row is the null id. Nothing is allocated or freed as keys come and go, clearing costs
// one fill of the table, and two maps swap their tables. Only lookups read it (it is never
// iterated), so where a key sits in the table changes no result.
#pragma once

#include "core/container/ids.hpp"
#include "core/container/zeroed_block.hpp"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "platform/assertion.hpp"

namespace dcon {

namespace detail {

// The smallest power of two with `capacity` at most four fifths of it.
constexpr uint32_t pair_map_slots(uint32_t capacity) noexcept {
	uint32_t n = 16;
	while(uint64_t(capacity) * 5 > uint64_t(n) * 4)
		n *= 2;
	return n;
}

} // namespace detail

template<typename id_type, uint32_t capacity>
class pair_key_map {
public:
	static_assert(is_typed_id_v<id_type>, "a pair map holds its relationship's typed ids");
	static constexpr uint32_t slot_count = detail::pair_map_slots(capacity);

	pair_key_map() noexcept : table(reinterpret_cast<entry*>(resize_zeroed_block(nullptr, 0, table_bytes))) { }
	~pair_key_map() {
		(void)resize_zeroed_block(reinterpret_cast<std::byte*>(table), table_bytes, 0);
	}
	pair_key_map(pair_key_map const&) = delete;
	pair_key_map& operator=(pair_key_map const&) = delete;

	uint32_t size() const noexcept {
		return count;
	}

	// The row under `key`, or the null id.
	id_type find(uint32_t key) const noexcept {
		for(uint32_t i = home_slot(key);; i = (i + 1) & mask) {
			if(table[i].row == 0 || table[i].key == key)
				return id_type(typename id_type::value_base_t(table[i].row));
		}
	}
	// As find, for a key that is present.
	id_type at(uint32_t key) const noexcept {
		id_type const row = find(key);
		ENGINE_ASSERT(bool(row), "the pair key is in the map");
		return row;
	}
	bool contains(uint32_t key) const noexcept {
		return bool(find(key));
	}

	// `key` names `row` (a row, not the null id) from now on.
	void assign(uint32_t key, id_type row) noexcept {
		ENGINE_ASSERT(bool(row), "a pair key names a row");
		uint32_t i = home_slot(key);
		for(; table[i].row != 0; i = (i + 1) & mask) {
			if(table[i].key == key) {
				table[i].row = uint32_t(row.value);
				return;
			}
		}
		ENGINE_ASSERT(count < capacity, "a pair map holds at most its relationship's capacity of keys");
		table[i] = entry{ key, uint32_t(row.value) };
		++count;
	}

	// Removes `key` when it names `row`; true when it did.
	bool erase_if_names(uint32_t key, id_type row) noexcept {
		uint32_t i = home_slot(key);
		for(; table[i].row != 0 && table[i].key != key; i = (i + 1) & mask) { }
		if(table[i].row == 0 || table[i].row != uint32_t(row.value))
			return false;
		close_gap(i);
		--count;
		return true;
	}

	void clear() noexcept {
		if(count == 0)
			return;
		std::memset(static_cast<void*>(table), 0, table_bytes);
		count = 0;
	}
	void swap(pair_key_map& other) noexcept {
		std::swap(table, other.table);
		std::swap(count, other.count);
	}

	// The slot a probe for `key` starts from.
	static uint32_t home_slot(uint32_t key) noexcept {
		// Fibonacci hashing: the keys pack two ids, whose low bits alone would crowd the table.
		return uint32_t((uint64_t(key) * 0x9E3779B97F4A7C15ull) >> (64 - slot_bits));
	}

private:
	struct entry {
		uint32_t key;
		uint32_t row; // the raw id value; 0 while the slot is empty
	};
	static constexpr uint32_t mask = slot_count - 1;
	static constexpr uint32_t slot_bits = uint32_t(std::countr_zero(slot_count));
	static constexpr size_t table_bytes = size_t(slot_count) * sizeof(entry);
	static_assert((slot_count & mask) == 0 && uint64_t(capacity) * 5 <= uint64_t(slot_count) * 4);

	// Empties slot `gap` and moves back each later entry of the run that a probe from its home
	// would no longer reach past the gap (no tombstones, so probes stay short).
	void close_gap(uint32_t gap) noexcept {
		for(uint32_t i = (gap + 1) & mask; table[i].row != 0; i = (i + 1) & mask) {
			uint32_t const h = home_slot(table[i].key);
			// The entry stays when its home lies cyclically in (gap, i].
			bool const stays = gap <= i ? (h > gap && h <= i) : (h > gap || h <= i);
			if(!stays) {
				table[gap] = table[i];
				gap = i;
			}
		}
		table[gap] = entry{ 0, 0 };
	}

	entry* table;
	uint32_t count = 0;
};

} // namespace dcon
