// Small helpers shared by the political definition readers: name tables and the row limit test.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "parsing/text/error_handler.hpp"
#include "platform/ascii.hpp"

namespace parsers {

// Position of the text in a table of lower-case names (A-Z folded), or -1.
template<size_t N>
constexpr int32_t find_name_ci(std::array<std::string_view, N> const& names, std::string_view text) noexcept {
	for(size_t i = 0; i < N; ++i) {
		if(text::equals_lower_ci(text, names[i]))
			return int32_t(i);
	}
	return -1;
}

// True when one more row fits below the kind's capacity; otherwise the definition is reported and
// nothing may be created for it.
[[nodiscard]] inline bool has_room_for(error_handler& err, uint32_t size, uint32_t capacity, std::string_view kind,
	std::string_view name, int32_t line) {
	if(size < capacity)
		return true;
	err.error_at_line({"too many ", kind, " (at most ", std::to_string(capacity), "): ", name, " not created, found on line "}, line);
	return false;
}

// Two pieces of a text key joined (a name and its suffix or prefix).
inline std::string joined(std::string_view first, std::string_view second) {
	std::string s;
	s.reserve(first.size() + second.size());
	s += first;
	s += second;
	return s;
}

} // namespace parsers
