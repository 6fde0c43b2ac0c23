// The name of every condition code, for reports, descriptions and tests.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "script/trigger/codes.hpp"

namespace trigger {

inline constexpr std::array<std::string_view, last_scope_code + 1> code_names = {
#define TRIGGER_CODE(n, v, ...) #n,
#define TRIGGER_SCOPE_CODE(n, v, ...) #n,
#include "script/trigger/code_list.inc"
#undef TRIGGER_CODE
#undef TRIGGER_SCOPE_CODE
};

// The name of a code (the code word's low bits); "unknown" past the last scope code.
constexpr std::string_view code_name(uint16_t code) noexcept {
	return code < code_names.size() ? code_names[code] : std::string_view("unknown");
}

// "name (number)", as reports give a code.
inline std::string code_label(uint16_t code) {
	return std::string(code_name(code)) + " (" + std::to_string(code) + ")";
}

} // namespace trigger
