// Helpers of the generated container code: index list edits, bulk rebuilds of what links derive,
// and copies of lists taken before a cascade.
#pragma once

#include "core/container/columns.hpp"
#include "core/container/stable_pool.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace dcon::detail {

// Removes the first item equal to `row` from `target`'s list: the last item takes its place.
template<typename list_column, typename target_id, typename row_id>
void list_remove_first(list_column& lists, target_id target, row_id row) noexcept {
	auto items = lists.get(target);
	for(size_t i = 0; i < items.size(); ++i) {
		if(items[i] == row) {
			items[i] = items.back();
			lists.resize(target, uint32_t(items.size() - 1));
			return;
		}
	}
}

// Removes one item equal to `row`, searching from the back: a two-slot row is listed once per slot
// naming the target, and unlinking one slot takes out one entry.
template<typename list_column, typename target_id, typename row_id>
void list_remove_one_from_back(list_column& lists, target_id target, row_id row) noexcept {
	auto items = lists.get(target);
	for(size_t i = items.size(); i-- > 0;) {
		if(items[i] == row) {
			items[i] = items.back();
			lists.resize(target, uint32_t(items.size() - 1));
			return;
		}
	}
}

// Renames the first item equal to `from` in place (list positions do not change).
template<typename list_column, typename target_id, typename row_id>
void list_replace_first(list_column& lists, target_id target, row_id from, row_id to) noexcept {
	for(auto& item : lists.get(target)) {
		if(item == from) {
			item = to;
			return;
		}
	}
}

// Replaces one item equal to `from` with `to`, searching from the back; for a list that holds `from`
// once, the same as list_replace_first.
template<typename list_column, typename target_id, typename row_id>
void list_replace_one_from_back(list_column& lists, target_id target, row_id from, row_id to) noexcept {
	auto items = lists.get(target);
	for(size_t i = items.size(); i-- > 0;) {
		if(items[i] == from) {
			items[i] = to;
			return;
		}
	}
}

// The ends of one link cell: one id, or the two ids of a two-slot link.
template<typename id_type>
std::span<id_type const, 1> link_ends(id_type const& cell) noexcept {
	return std::span<id_type const, 1>(&cell, 1);
}
template<typename id_type>
std::span<id_type const, 2> link_ends(std::array<id_type, 2> const& cell) noexcept {
	return std::span<id_type const, 2>(cell);
}

// Rebuilds the index lists of a link's targets from its column in three passes: count the rows
// naming each target, size each list once, fill in row order (slot 0 before slot 1), which is the
// order the setters give. False, with every list empty, when an id exceeds the target capacity or
// a target would be named by more rows than a list holds.
template<typename row_id, typename lists_type, typename cell_type>
[[nodiscard]] bool rebuild_index_lists(lists_type& lists, uint32_t target_capacity, cell_type const* cells, uint32_t rows) {
	lists.release_rows(0, target_capacity);
	// Counts only up to the highest target named: the targets above it get no list.
	uint32_t top = 0;
	for(uint32_t r = 0; r < rows; ++r) {
		for(auto t : link_ends(cells[r])) {
			if(t.value > target_capacity)
				return false;
			top = t.value > top ? uint32_t(t.value) : top;
		}
	}
	std::vector<uint32_t> counts(size_t(top) + 1, 0);
	for(uint32_t r = 0; r < rows; ++r)
		for(auto t : link_ends(cells[r]))
			++counts[t.value];
	for(uint32_t v = 1; v <= top; ++v) {
		if(counts[v] > max_vector_items)
			return false;
	}
	stable_vector_handle* const handles = lists.handle_values_of_rows(top);
	for(uint32_t v = 1; v <= top; ++v) {
		if(counts[v] != 0) {
			stable_vector_resize(lists.storage, handles[v], counts[v]);
			counts[v] = 0;
		}
	}
	for(uint32_t r = 0; r < rows; ++r) {
		for(auto t : link_ends(cells[r])) {
			if(t)
				*stable_vector_item<row_id>(handles[t.value], counts[t.value]++) = row_id::from_index(int32_t(r));
		}
	}
	return true;
}

// Rebuilds a one-to-one link's reverse column in row order: as with the setter, a later row naming
// a target takes it from an earlier one, whose link becomes null. Ids above the target capacity
// are nulled.
template<typename row_id, typename reverse_type, typename link_type>
void rebuild_reverse_column(reverse_type& reverse, uint32_t target_capacity, link_type& links, uint32_t rows) {
	reverse.zero_rows(0, target_capacity);
	auto* const cells = links.rows();
	for(uint32_t r = 0; r < rows; ++r) {
		auto const t = cells[r];
		if(!t)
			continue;
		if(t.value > target_capacity) {
			cells[r] = {};
			continue;
		}
		auto& holder = reverse[t];
		if(holder)
			links[holder] = {};
		holder = row_id::from_index(int32_t(r));
	}
}

// A copy of an index list taken before its rows are unlinked or deleted: on the stack for up to 128
// items, on the heap beyond.
template<typename id_type>
class id_copy {
public:
	explicit id_copy(std::span<id_type const> source) {
		count = source.size();
		if(count <= local.size()) {
			std::copy(source.begin(), source.end(), local.begin());
		} else {
			heap.assign(source.begin(), source.end());
		}
	}
	std::span<id_type> items() noexcept {
		return count <= local.size() ? std::span<id_type>(local.data(), count) : std::span<id_type>(heap.data(), heap.size());
	}
	// Descending order lets move-last deletions run without moving a row still waiting its turn.
	void sort_descending_unique() {
		auto s = items();
		std::sort(s.begin(), s.end(), [](id_type a, id_type b) { return a.value > b.value; });
		count = size_t(std::unique(s.begin(), s.end()) - s.begin());
		if(count > local.size())
			heap.resize(count);
		else if(!heap.empty()) {
			std::copy(heap.begin(), heap.begin() + count, local.begin());
			heap.clear();
		}
	}

private:
	std::array<id_type, 128> local{};
	std::vector<id_type> heap;
	size_t count = 0;
};

} // namespace dcon::detail
