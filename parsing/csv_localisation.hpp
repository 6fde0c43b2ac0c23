// Localisation CSV lines: a key and up to thirteen language texts separated by ';', no quoting.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace parsers {

inline constexpr int32_t localisation_field_count = 14;
using localisation_fields = std::array<std::string_view, localisation_field_count>;

// Splits the line starting at pos into its 14 fields; a CR, LF or the end leaves the remaining
// fields empty. Returns the position where splitting stopped (inside the line or at its end).
char const* split_localisation_fields(char const* pos, char const* end, localisation_fields& fields) noexcept;

} // namespace parsers
