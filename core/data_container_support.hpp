// Helpers of the generated container code: index list edits and copies of lists taken before a cascade.
#pragma once

#include "core/container/columns.hpp"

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
