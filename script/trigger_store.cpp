// De-duplicating commit of condition words, and the Boyer-Moore-Horspool search over 16-bit words
// that the effect store shares.
#include "script/trigger_store.hpp"

#include <algorithm>
#include <utility>

#include "core/state.hpp"
#include "script/trigger_codes.hpp"

namespace sys {

// The first offset >= from at which `pattern` occurs in `text`, or -1. The shift table holds only
// the words of the pattern (sorted), so building it costs the pattern's length, not 65536 entries.
int64_t find_first_words(std::vector<uint16_t> const& text, size_t from, std::vector<uint16_t> const& pattern) {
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

dcon::trigger_key commit_trigger_data(state& s, std::vector<uint16_t> words) {
	if(s.trigger_data_indices.empty()) {
		s.trigger_data_indices.push_back(0);
		s.trigger_data.push_back(trigger::never_true_placeholder);
	}
	if(words.empty())
		return dcon::trigger_key{};

	auto const found = find_first_words(s.trigger_data, 1, words);
	if(found >= 0) {
		auto const it = std::find(s.trigger_data_indices.begin(), s.trigger_data_indices.end(), int32_t(found));
		if(it != s.trigger_data_indices.end())
			return dcon::trigger_key(uint16_t(it - s.trigger_data_indices.begin()));
	}
	// A new key: indices 0..65535 fit in 16 bits, and key 0 is taken by the sentinel.
	if(s.trigger_data_indices.size() > 0xFFFF)
		return dcon::trigger_key{};
	if(found >= 0) {
		s.trigger_data_indices.push_back(int32_t(found));
	} else {
		s.trigger_data_indices.push_back(int32_t(s.trigger_data.size()));
		s.trigger_data.insert(s.trigger_data.end(), words.begin(), words.end());
	}
	return dcon::trigger_key(uint16_t(s.trigger_data_indices.size() - 1));
}

} // namespace sys
