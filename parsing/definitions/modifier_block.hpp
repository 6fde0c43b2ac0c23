// The record a modifier block is read into, the adder behind every modifier key, and the block
// entries of the modifier vocabulary that every modifier-bearing block parser shares.
//
// A block parser that accepts modifier keys beside keys of its own makes its table with
// make_modifier_block<result, context>(own entries...); its result derives from modifier_base.
// The vocabulary's own table is compiled once, in modifier_block.cpp: a modifier-bearing block
// reaches it through its value-key fallback, ahead of the block's own fallback if it has one.
#pragma once
#include <cstdint>
#include <string_view>
#include <type_traits>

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

// key = value when key is a modifier key, "icon" or one of the ignored modifier keys: read into r
// (or dropped) with the reports of a block entry, and true; false, with nothing read or reported,
// for any other key.
[[nodiscard]] bool read_modifier_key(modifier_base& r, std::string_view key, association_type relation, token_and_type const& value,
	error_handler& err, int32_t line);

// A plain modifier block after its "{", through its "}": the modifier keys and "icon" only.
modifier_base parse_modifier_values(token_generator& gen, error_handler& err);

namespace modifier_block_detail {

// The keys read_modifier_key takes besides the vocabulary.
inline constexpr std::string_view icon_key = "icon";

// The fallback of a block without one of its own: the frame's report of an unknown value key.
inline void report_unknown_key(void*, std::string_view key, association_type, token_and_type const&, error_handler& err,
	int32_t line, void*) {
	err.unhandled_association_key(token_and_type{key, line, token_type::identifier});
}

template<typename R, detail::any_value_thunk next>
void modifier_key_or(void* r, std::string_view key, association_type a, token_and_type const& v, error_handler& err, int32_t line,
	void* ctx) {
	if(!read_modifier_key(*static_cast<R*>(r), key, a, v, err, line))
		next(r, key, a, v, err, line, ctx);
}

struct unknown_key_maker {
	template<typename R, typename C>
	static constexpr detail::any_value_thunk thunk = &report_unknown_key;
};

template<typename next_maker>
struct modifier_key_maker {
	template<typename R, typename C>
	static constexpr detail::any_value_thunk thunk = &modifier_key_or<R, next_maker::template thunk<R, C>>;
};

// The block's own value-key fallback behind the modifier keys.
template<typename D>
constexpr auto wrap_fallback(D const& d) {
	if constexpr(D::kind == decl_kind::any_value)
		return detail::decl<decl_kind::any_value, modifier_key_maker<typename D::thunk_maker>>{d.keyword};
	else
		return d;
}

// Keywords equal once every byte is OR-ed with 0x20, as the frame matches them.
constexpr bool same_folded(std::string_view a, std::string_view b) {
	if(a.size() != b.size())
		return false;
	for(size_t i = 0; i < a.size(); ++i) {
		if((static_cast<unsigned char>(a[i]) | 0x20) != (static_cast<unsigned char>(b[i]) | 0x20))
			return false;
	}
	return true;
}

// A value key of the block's own that the vocabulary also holds would shadow the modifier key.
constexpr bool is_modifier_keyword(std::string_view k) {
	if(same_folded(k, icon_key))
		return true;
	for(auto const& e : modifier_key_table) {
		if(same_folded(k, e.key))
			return true;
	}
	for(auto const& e : ignored_modifier_keys) {
		if(same_folded(k, e))
			return true;
	}
	return false;
}

template<typename D>
constexpr void check_own_key(D const& d) {
	if constexpr(D::kind == decl_kind::value_key) {
		if(is_modifier_keyword(d.keyword))
			detail::duplicate_keyword_in_block();
	}
}

} // namespace modifier_block_detail

// A block table of the modifier entries and the caller's own entries.
template<typename R, typename C, typename... D>
constexpr auto make_modifier_block(D const&... own) {
	static_assert(std::is_base_of_v<modifier_base, R>, "a modifier-bearing block reads into a modifier_base");
	(modifier_block_detail::check_own_key(own), ...);
	constexpr bool has_fallback = ((D::kind == decl_kind::any_value) || ...);
	if constexpr(has_fallback) {
		return make_block<R, C>(modifier_block_detail::wrap_fallback(own)...);
	} else {
		return make_block<R, C>(own...,
			detail::decl<decl_kind::any_value, modifier_block_detail::modifier_key_maker<modifier_block_detail::unknown_key_maker>>{});
	}
}

template<typename C>
inline constexpr auto modifier_block = make_modifier_block<modifier_base, C>();

// A plain modifier block after its "{", through its "}". The context is not used.
template<typename C>
modifier_base parse_modifier_base(token_generator& gen, error_handler& err, C&) {
	return parse_modifier_values(gen, err);
}

} // namespace parsers
