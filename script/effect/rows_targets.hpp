// Form shapes of the effect rows whose value names a second nation: the words this, from and reb,
// whose code the kind in the this or from slot picks, and a tag.
#pragma once
#include <string_view>

#include "script/effect/keyword_table.hpp"

namespace effect::keywords {

// `this`: the this slot picks the code; a kind without one reports `literal` naming the main slot.
constexpr form this_form(by_kind codes, std::string_view literal, uint8_t main = any_kind) {
	return form{.m = match::this_word, .main_kinds = main, .by = pick::this_slot, .codes = codes, .scope = {literal}};
}
constexpr form from_form(by_kind codes, std::string_view literal, uint8_t main = any_kind) {
	return form{.m = match::from_word, .main_kinds = main, .by = pick::from_slot, .codes = codes, .scope = {literal}};
}
// `reb`: only a rebel in the from slot has a code.
constexpr form reb_form(int16_t code, std::string_view literal, uint8_t main = any_kind) {
	return form{.m = match::reb_word, .main_kinds = main, .by = pick::from_slot, .codes = {.rebel = code}, .scope = {literal}};
}
// Three characters found in the tag map; the main slot picks the code, the identity id follows.
constexpr form tag_form(by_kind codes, std::string_view miss_literal) {
	return form{.m = match::tag, .codes = codes, .payload = {pay::id}, .map = names::tags, .miss = {miss_literal, shows::nothing}};
}

} // namespace effect::keywords

// "<key> effect given an invalid tag": the engine adds " (", the file and the line.
#define EFFECT_TAG_TEXT(key) key " effect given an invalid tag"
