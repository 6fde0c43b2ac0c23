// Row disciplines of the container's kinds: iteration over rows in use and the free list of `_index`.
//
// Append-only and move-last kinds use every row below their size. Free-list kinds keep an `_index`
// column: a row in use holds its own id there, a free row the id of the next free row (0 ends the
// list), and the kind's first-free field names the head. The list runs in ascending row order.
#pragma once

#include "core/container/ids.hpp"

#include <cstdint>

namespace dcon {

// What a deletion from a move-last kind did to the rows of the kind's properties: row `hole` was
// cleared, then took row `last`, which was cleared in turn (hole == last: that row was cleared).
struct row_move {
	uint32_t hole = 0;
	uint32_t last = 0;
};

template<typename id_type>
struct dense_row_iterator {
	uint32_t index = 0;

	id_type operator*() const noexcept {
		return id_type::from_index(int32_t(index));
	}
	dense_row_iterator& operator++() noexcept {
		++index;
		return *this;
	}
	friend bool operator==(dense_row_iterator, dense_row_iterator) noexcept = default;
};

// True when row `index` of a free-list kind is in use.
template<typename id_type>
constexpr bool free_list_row_in_use(id_type const* index_rows, uint32_t index) noexcept {
	return index_rows[index].value == index + 1;
}

// The first row in use at or after `index`, or `size` when there is none.
template<typename id_type>
constexpr uint32_t free_list_next_in_use(id_type const* index_rows, uint32_t size, uint32_t index) noexcept {
	while(index < size && !free_list_row_in_use(index_rows, index))
		++index;
	return index;
}

template<typename id_type>
struct free_list_row_iterator {
	id_type const* index_rows = nullptr; // the kind's `_index` column, by row
	uint32_t size = 0;
	uint32_t index = 0;

	id_type operator*() const noexcept {
		return id_type::from_index(int32_t(index));
	}
	free_list_row_iterator& operator++() noexcept {
		index = free_list_next_in_use(index_rows, size, index + 1);
		return *this;
	}
	friend bool operator==(free_list_row_iterator const& a, free_list_row_iterator const& b) noexcept {
		return a.index == b.index;
	}
};

template<typename iterator>
struct row_range {
	iterator first;
	iterator last;
	iterator begin() const noexcept {
		return first;
	}
	iterator end() const noexcept {
		return last;
	}
};

template<typename id_type>
constexpr row_range<dense_row_iterator<id_type>> dense_rows(uint32_t size) noexcept {
	return {{0}, {size}};
}

template<typename id_type>
constexpr row_range<free_list_row_iterator<id_type>> free_list_rows(id_type const* index_rows, uint32_t size) noexcept {
	return {{index_rows, size, free_list_next_in_use(index_rows, size, 0)}, {index_rows, size, size}};
}

// Construction: every row free, handed out in ascending order (first_free ends as id 1).
template<typename id_type>
void free_list_build(id_type* index_rows, uint32_t capacity, id_type& first_free) noexcept {
	id_type next{};
	for(uint32_t r = capacity; r-- > 0;) {
		index_rows[r] = next;
		next = id_type::from_index(int32_t(r));
	}
	first_free = next;
}

// After a resize from old_size to new_size: every row from min(old, new) up counts as free, the free
// rows below it keep being free, and the list holds them all in ascending order.
template<typename id_type>
void free_list_rebuild(id_type* index_rows, uint32_t capacity, uint32_t old_size, uint32_t new_size, id_type& first_free) noexcept {
	uint32_t const low = old_size < new_size ? old_size : new_size;
	id_type next{};
	for(uint32_t r = capacity; r-- > low;) {
		index_rows[r] = next;
		next = id_type::from_index(int32_t(r));
	}
	for(uint32_t r = low; r-- > 0;) {
		if(!free_list_row_in_use(index_rows, r)) {
			index_rows[r] = next;
			next = id_type::from_index(int32_t(r));
		}
	}
	first_free = next;
}

// Takes the head of the free list, its lowest free row, for a new row; the null id when the kind is full.
template<typename id_type>
id_type free_list_take(id_type* index_rows, id_type& first_free, uint32_t& size) noexcept {
	id_type const id = first_free;
	if(!id.is_valid())
		return id;
	first_free = index_rows[id.index()];
	index_rows[id.index()] = id;
	if(size < id.value)
		size = id.value;
	return id;
}

// Puts a row in use back on the free list at its place in ascending order, so that the list always
// runs lowest row first: the order a reader rebuilds from the `_index` column alone, which is why a
// game read back from its save creates the ids the running game would have. Deleting the highest row
// also drops the size past every free row just below it. The walk passes only the free rows below
// `id`, the holes that the lowest-first reuse fills first.
template<typename id_type>
void free_list_give_back(id_type* index_rows, id_type& first_free, uint32_t& size, id_type id) noexcept {
	if(!first_free.is_valid() || id.value < first_free.value) {
		index_rows[id.index()] = first_free;
		first_free = id;
	} else {
		id_type at = first_free;
		while(index_rows[at.index()].is_valid() && index_rows[at.index()].value < id.value)
			at = index_rows[at.index()];
		index_rows[id.index()] = index_rows[at.index()];
		index_rows[at.index()] = id;
	}
	if(id.value == size) {
		for(uint32_t steps = size; steps > 0 && size > 0 && !free_list_row_in_use(index_rows, size - 1); --steps)
			--size;
	}
}

} // namespace dcon
