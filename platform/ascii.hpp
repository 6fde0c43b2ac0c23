// Letter-case rules of names in game data and file names: only A-Z fold, every other byte stands as it is.
#pragma once
#include <cstddef>
#include <string_view>

namespace text {

constexpr char ascii_lower(char c) noexcept {
	return (c >= 'A' && c <= 'Z') ? char(c + ('a' - 'A')) : c;
}

// Whole-text match with A-Z folded on both sides.
constexpr bool equals_ascii_ci(std::string_view a, std::string_view b) noexcept {
	if(a.size() != b.size())
		return false;
	for(size_t i = 0; i < a.size(); ++i) {
		if(ascii_lower(a[i]) != ascii_lower(b[i]))
			return false;
	}
	return true;
}

// Whole-text match against a word written in lower case.
constexpr bool equals_lower_ci(std::string_view text, std::string_view lower_word) noexcept {
	if(text.size() != lower_word.size())
		return false;
	for(size_t i = 0; i < text.size(); ++i) {
		if(ascii_lower(text[i]) != lower_word[i])
			return false;
	}
	return true;
}

constexpr bool ends_with_ascii_ci(std::string_view text, std::string_view tail) noexcept {
	return text.size() >= tail.size() && equals_ascii_ci(text.substr(text.size() - tail.size()), tail);
}

} // namespace text
