// A block of bare province numbers, each handed to the handler of the caller's context.
#pragma once
#include <cstdint>

#include "parsing/text/block_parser.hpp"

namespace parsers {

namespace province_list_detail {

template<auto handler, typename C>
void number(C& ctx, int32_t n, error_handler& err, int32_t line) {
	handler(n, err, line, ctx);
}
template<auto handler, typename C>
inline constexpr auto block = make_block<no_result, C>(free_value<&number<handler, C>>());

} // namespace province_list_detail

// After the list's "{", through its "}": every free value is read as an integer (a bad one is
// reported and handed on as 0) and given to handler(number, error_handler, line, context) in file
// order. Keys and nested groups are reported and skipped; their numbers reach no handler.
template<auto handler, typename C>
void parse_province_list(token_generator& gen, error_handler& err, C& ctx) {
	(void)parse_block(province_list_detail::block<handler, C>, gen, err, ctx);
}

} // namespace parsers
