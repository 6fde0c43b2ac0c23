// The 512-entry table, built from the per-code entries that the definition files instantiate. Only
// the declarations are seen here, so every entry is the one its own file defines.
#include <array>
#include <utility>

#include "gamerules/effects/entries.hpp"

namespace effect {

namespace {

template<size_t... I>
constexpr auto function_table(std::index_sequence<I...>) {
	return std::array<effect_function, sizeof...(I)>{{&entry<uint16_t(I)>::run...}};
}
template<size_t... I>
constexpr auto built_table(std::index_sequence<I...>) {
	return std::array<bool (*)() noexcept, sizeof...(I)>{{&entry<uint16_t(I)>::built...}};
}

constinit std::array<bool (*)() noexcept, code_count> const built_functions = built_table(std::make_index_sequence<code_count>{});

} // namespace

constinit std::array<effect_function, code_count> const effect_functions = function_table(std::make_index_sequence<code_count>{});

bool code_is_built(uint16_t c) noexcept {
	return c < code_count && built_functions[c]();
}

} // namespace effect
