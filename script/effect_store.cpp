// De-duplicating commit of effect words, through the condition store's word search.
#include "script/effect_store.hpp"

#include "core/state.hpp"
#include "script/effect_codes.hpp"
#include "script/trigger_store.hpp"

namespace sys {

dcon::effect_key commit_effect_data(state& s, std::vector<uint16_t> const& words) {
	if(s.effect_data_indices.empty()) {
		s.effect_data_indices.push_back(0);
		s.effect_data.push_back(effect::no_effect_sentinel);
	}
	if(words.empty())
		return dcon::effect_key{};

	auto const found = find_first_words(s.effect_data, 1, words);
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
