// The colour group of a terrain mapping and one entry of a province's raw-goods distribution.
//
// The trade_good handler belongs to the province history code, as a member of the context type C:
//   static void rgo_distribution_trade_good(rgo_distribution_entry&, std::string_view, error_handler&, int32_t line, C&)
#pragma once
#include <string_view>

#include "core/data_container_ids.hpp"
#include "parsing/text/block_parser.hpp"

namespace parsers {

struct rgo_distribution_entry {
	dcon::commodity_id trade_good; // none: the caller ignores the entry
	float max_employment = 0.0f;
};

namespace terrain_rgo_detail {

inline void last_number(int32_t& r, int32_t v) {
	r = v;
}
template<typename C>
inline constexpr auto color_group_block = make_block<int32_t, C>(free_value<&last_number>());

inline void max_employment(rgo_distribution_entry& e, int32_t v) {
	// Read through its unsigned value: -1 is 4294967295, no limit in practice.
	e.max_employment = float(uint32_t(v));
}
template<typename C>
inline constexpr auto rgo_entry_block = make_block<rgo_distribution_entry, C>(value<&C::rgo_distribution_trade_good>("trade_good"),
	value<&max_employment>("max_employment"));

} // namespace terrain_rgo_detail

// A braced list of integers, after its "{": the last one (0 when empty; a bad one reads 0).
template<typename C>
int32_t parse_terrain_color_group(token_generator& gen, error_handler& err, C& ctx) {
	return parse_block(terrain_rgo_detail::color_group_block<C>, gen, err, ctx);
}

// One entry group of rgo_distribution, after its "{", through its "}".
template<typename C>
rgo_distribution_entry parse_rgo_distribution_entry(token_generator& gen, error_handler& err, C& ctx) {
	return parse_block(terrain_rgo_detail::rgo_entry_block<C>, gen, err, ctx);
}

} // namespace parsers
