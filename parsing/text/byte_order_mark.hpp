// The UTF-8 byte-order mark that some editors write at the start of a file.
#pragma once
#include <string_view>

namespace parsers {

inline constexpr std::string_view utf8_byte_order_mark = "\xEF\xBB\xBF";

// The start of a file's text past a UTF-8 byte-order mark, when the text begins with one; else
// begin. A mark anywhere else is text like any other.
[[nodiscard]] inline char const* skip_byte_order_mark(char const* begin, char const* end) noexcept {
	if(end - begin >= 3 && std::string_view(begin, 3) == utf8_byte_order_mark)
		return begin + 3;
	return begin;
}

} // namespace parsers
