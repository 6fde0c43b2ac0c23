// Numbers of the interface files stored into the 8- and 16-bit fields of their records.
#pragma once
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>

#include "parsing/text/error_handler.hpp"

namespace parsers {

// The low bits of a number read for a narrower field, as the records keep it; a number the field
// cannot hold is reported as a warning on the line given, with what is kept.
template<typename T>
[[nodiscard]] T keep_low_bits(int64_t v, error_handler& err, int32_t line) {
	static_assert(std::is_integral_v<T> && sizeof(T) <= 2, "an 8- or 16-bit field");
	T const kept = T(uint64_t(v));
	if(int64_t(kept) != v) {
		auto const read = std::to_string(v);
		auto const stored = std::to_string(int64_t(kept));
		err.warning_at_line({ "the number ", read, " does not fit ", std::numeric_limits<T>::is_signed ? "a signed " : "an unsigned ",
								sizeof(T) == 1 ? "8-bit" : "16-bit", " field and is cut to ", stored, " on line " },
			line);
	}
	return kept;
}

} // namespace parsers
