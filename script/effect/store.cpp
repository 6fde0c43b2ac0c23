// De-duplicating commit of effect words, through the window index the condition store shares.
#include "script/effect/store.hpp"

#include <memory>

#include "core/state.hpp"
#include "script/effect/codes.hpp"
#include "script/trigger/store.hpp"

namespace sys {

dcon::effect_key commit_effect_data(state& s, std::vector<uint16_t> const& words) {
	if(s.effect_data_indices.empty()) {
		s.effect_data_indices.push_back(0);
		s.effect_data.push_back(effect::no_effect_sentinel);
	}
	if(words.empty())
		return dcon::effect_key{};
	if(!s.effect_data_search)
		s.effect_data_search.reset(new word_store_index(), [](word_store_index* i) { delete i; });
	return dcon::effect_key(commit_words(s.effect_data, s.effect_data_indices, *s.effect_data_search, words));
}

} // namespace sys
