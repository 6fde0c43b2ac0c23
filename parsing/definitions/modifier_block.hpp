// The record a modifier block is read into, the adder behind every modifier key, and the block
// entries of the modifier vocabulary that every modifier-bearing block parser shares.
//
// A block parser that accepts modifier keys beside keys of its own makes its table with
// make_modifier_block<result, context>(own entries...); its result derives from modifier_base.
#pragma once
#include <cstdint>
#include <tuple>
#include <utility>

#include "core/container_types.hpp"
#include "parsing/definitions/modifier_keys.hpp"
#include "parsing/text/block_parser.hpp"

namespace parsers {

struct modifier_base {
	sys::national_modifier_definition national_values;
	sys::provincial_modifier_definition province_values;
	uint32_t province_count = 0;
	uint32_t national_count = 0;
	uint8_t icon = 0;

	void clear() noexcept {
		*this = modifier_base{};
	}
	// Appends (offset, value * scale) to a list; a zero value adds nothing, a full list reports
	// "Too many modifier values; <file> line <line>" and drops the value.
	void add_value(modifier_list list, uint8_t offset, float scale, float value, error_handler& err, int32_t line);
	// The low 8 bits, without a range check.
	void set_icon(uint32_t value) noexcept {
		icon = uint8_t(value);
	}
	// The national list, then the national counterparts of the provincial values while room is left.
	[[nodiscard]] sys::national_modifier_definition to_national_definition() const noexcept;
};

// The value of one modifier key, as its table entry says.
void add_modifier_key_value(modifier_base& r, modifier_key_entry const& key, float value, error_handler& err, int32_t line);

namespace modifier_block_detail {

template<size_t i>
void add_key(modifier_base& r, float value, error_handler& err, int32_t line) {
	add_modifier_key_value(r, modifier_key_table[i], value, err, line);
}

template<size_t... i>
constexpr auto make_entries(std::index_sequence<i...>) {
	return std::tuple{value<&add_key<i>>(modifier_key_table[i].key)..., value<&modifier_base::set_icon>("icon"),
		ignore_value(ignored_modifier_keys[0]), ignore_value(ignored_modifier_keys[1]), ignore_value(ignored_modifier_keys[2]),
		ignore_value(ignored_modifier_keys[3])};
}

} // namespace modifier_block_detail

// Every modifier key, "icon" and the four ignored keys, as block entries.
inline constexpr auto modifier_entries = modifier_block_detail::make_entries(std::make_index_sequence<modifier_key_count>{});

// A block table of the modifier entries and the caller's own entries.
template<typename R, typename C, typename... D>
constexpr auto make_modifier_block(D const&... own) {
	static_assert(std::is_base_of_v<modifier_base, R>, "a modifier-bearing block reads into a modifier_base");
	return std::apply([&](auto const&... m) { return make_block<R, C>(m..., own...); }, modifier_entries);
}

template<typename C>
inline constexpr auto modifier_block = make_modifier_block<modifier_base, C>();

// A plain modifier block after its "{", through its "}": the modifier keys and "icon" only. The
// context is only handed on.
template<typename C>
modifier_base parse_modifier_base(token_generator& gen, error_handler& err, C& ctx) {
	return parse_block(modifier_block<C>, gen, err, ctx);
}

} // namespace parsers
