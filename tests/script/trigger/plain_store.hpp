// The stores' plain first-occurrence scan and commit, kept as the reference that the window index
// is tested against and the baseline its benchmark runs beside.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace store_reference {

using words = std::vector<uint16_t>;

// The scan the stores used before the index: Boyer-Moore-Horspool from offset `from`.
inline int64_t reference_find(words const& text, size_t from, words const& pattern) {
	size_t const m = pattern.size();
	if(text.size() < from || text.size() - from < m)
		return -1;
	std::vector<std::pair<uint16_t, uint32_t>> shifts;
	for(size_t i = 0; i + 1 < m; ++i)
		shifts.emplace_back(pattern[i], uint32_t(m - 1 - i));
	std::stable_sort(shifts.begin(), shifts.end(), [](auto const& a, auto const& b) { return a.first < b.first; });
	auto const shift_of = [&](uint16_t w) -> size_t {
		auto it = std::upper_bound(shifts.begin(), shifts.end(), w, [](uint16_t v, auto const& e) { return v < e.first; });
		if(it == shifts.begin() || (it - 1)->first != w)
			return m;
		return (it - 1)->second;
	};
	size_t pos = from;
	while(pos + m <= text.size()) {
		size_t j = m;
		while(j > 0 && text[pos + j - 1] == pattern[j - 1])
			--j;
		if(j == 0)
			return int64_t(pos);
		pos += shift_of(text[pos + m - 1]);
	}
	return -1;
}

// The commit as it was, over plain vectors.
inline uint16_t reference_commit(words& data, std::vector<int32_t>& keys, uint16_t sentinel, words const& w) {
	if(keys.empty()) {
		keys.push_back(0);
		data.push_back(sentinel);
	}
	if(w.empty())
		return 0;
	auto const found = reference_find(data, 1, w);
	if(found >= 0) {
		auto const it = std::find(keys.begin(), keys.end(), int32_t(found));
		if(it != keys.end())
			return uint16_t(it - keys.begin());
	}
	if(keys.size() > 0xFFFF)
		return 0;
	if(found >= 0) {
		keys.push_back(int32_t(found));
	} else {
		keys.push_back(int32_t(data.size()));
		data.insert(data.end(), w.begin(), w.end());
	}
	return uint16_t(keys.size() - 1);
}

} // namespace store_reference
