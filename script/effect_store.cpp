// De-duplicating commit of effect words: a Boyer-Moore-Horspool search over 16-bit words.
#include "script/effect_store.hpp"

#include <algorithm>
#include <utility>

#include "core/state.hpp"
#include "script/effect_codes.hpp"

namespace sys {

namespace {

// The first offset >= from at which `pattern` occurs in `text`, or -1. The shift table holds only
// the words of the pattern (sorted), so building it costs the pattern's length, not 65536 entries.
int64_t find_first(std::vector<uint16_t> const& text, size_t from, std::vector<uint16_t> const& pattern) {
	size_t const m = pattern.size();
	if(text.size() < from || text.size() - from < m)
		return -1;
	std::vector<std::pair<uint16_t, uint32_t>> shifts;
	shifts.reserve(m);
	for(size_t i = 0; i + 1 < m; ++i)
		shifts.emplace_back(pattern[i], uint32_t(m - 1 - i));
	// Stable sort keeps the later (smaller) shift last among equal words.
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

} // namespace

dcon::effect_key commit_effect_data(state& s, std::vector<uint16_t> const& words) {
	if(s.effect_data_indices.empty()) {
		s.effect_data_indices.push_back(0);
		s.effect_data.push_back(effect::no_effect_sentinel);
	}
	if(words.empty())
		return dcon::effect_key{};

	auto const found = find_first(s.effect_data, 1, words);
	if(found >= 0) {
		auto const it = std::find(s.effect_data_indices.begin(), s.effect_data_indices.end(), int32_t(found));
		if(it != s.effect_data_indices.end())
			return dcon::effect_key(uint16_t(it - s.effect_data_indices.begin()));
	}
	// A new key: indices 0..65535 fit in 16 bits, and key 0 is taken by the sentinel.
	if(s.effect_data_indices.size() > 0xFFFF)
		return dcon::effect_key{};
	if(found >= 0) {
		s.effect_data_indices.push_back(int32_t(found));
	} else {
		s.effect_data_indices.push_back(int32_t(s.effect_data.size()));
		s.effect_data.insert(s.effect_data.end(), words.begin(), words.end());
	}
	return dcon::effect_key(uint16_t(s.effect_data_indices.size() - 1));
}

} // namespace sys
