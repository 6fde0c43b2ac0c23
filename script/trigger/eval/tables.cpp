// The six 791-entry tables, one entry per code and form, built from the per-code entries that the
// leaf files instantiate.
#include <array>
#include <utility>

#include "script/trigger/eval/entries.hpp"

namespace trigger {
namespace {

using all_codes = std::make_index_sequence<code_count>;

template<size_t... I>
constexpr auto scalar_table(std::index_sequence<I...>) {
	return std::array<scalar_function, sizeof...(I)>{{&entries<uint16_t(I)>::scalar...}};
}
template<size_t... I>
constexpr auto contiguous_table(std::index_sequence<I...>) {
	return std::array<contiguous_function, sizeof...(I)>{{&entries<uint16_t(I)>::contiguous...}};
}
template<size_t... I>
constexpr auto contiguous_this_table(std::index_sequence<I...>) {
	return std::array<contiguous_this_function, sizeof...(I)>{{&entries<uint16_t(I)>::contiguous_this...}};
}
template<size_t... I>
constexpr auto broadcast_table(std::index_sequence<I...>) {
	return std::array<broadcast_function, sizeof...(I)>{{&entries<uint16_t(I)>::broadcast...}};
}
template<size_t... I>
constexpr auto gathered_table(std::index_sequence<I...>) {
	return std::array<gathered_function, sizeof...(I)>{{&entries<uint16_t(I)>::gathered...}};
}
template<size_t... I>
constexpr auto gathered_contiguous_this_table(std::index_sequence<I...>) {
	// The same one-to-one order of codes holds here; a function from another form would not match
	// the element type.
	return std::array<gathered_contiguous_this_function, sizeof...(I)>{
		{&entries<uint16_t(I)>::gathered_contiguous_this...}};
}
template<size_t... I>
constexpr auto defined_table(std::index_sequence<I...>) {
	// Stores the address of each defined function, not its result, so the answer is fetched when
	// code_is_defined calls it.
	return std::array<bool (*)() noexcept, sizeof...(I)>{{&entries<uint16_t(I)>::defined...}};
}

// Used by code_is_defined alone, hence its place in the unnamed namespace.
constinit std::array<bool (*)() noexcept, code_count> const defined_functions = defined_table(all_codes{});

} // namespace

// constinit guarantees that the tables are filled before any dynamic initialisation runs, so code
// in other static initialisers can already look up functions here.
constinit std::array<scalar_function, code_count> const scalar_trigger_functions = scalar_table(all_codes{});
constinit std::array<contiguous_function, code_count> const contiguous_trigger_functions = contiguous_table(all_codes{});
constinit std::array<contiguous_this_function, code_count> const contiguous_this_trigger_functions =
	contiguous_this_table(all_codes{});
constinit std::array<broadcast_function, code_count> const broadcast_trigger_functions = broadcast_table(all_codes{});
constinit std::array<gathered_function, code_count> const gathered_trigger_functions = gathered_table(all_codes{});
constinit std::array<gathered_contiguous_this_function, code_count> const gathered_contiguous_this_trigger_functions =
	gathered_contiguous_this_table(all_codes{});

// The range test comes first and short-circuits, so a code of code_count or more gives false
// without touching the table. It expects a bare code, without the comparison bits of a node word.
bool code_is_defined(uint16_t code) noexcept {
	return code < code_count && defined_functions[code]();
}

} // namespace trigger
