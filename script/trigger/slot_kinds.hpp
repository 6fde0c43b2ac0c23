// The kinds of object each condition code reads its three slots as: the main kind declared with the
// code (trigger/code_list.inc), and the `this` and `from` kinds that the keyword and scope rows fix
// where they pick the code by that slot or accept only one kind there (`any` where nothing fixes it,
// or where two rows disagree). Constant data only: the evaluator reads a slot outside its kind's
// rows as empty, and the load-time validator refuses a code whose kind the holder does not give.
#pragma once
#include <array>
#include <cstdint>

#include "script/trigger/codes.hpp"
#include "script/trigger/keyword_rows.hpp"
#include "script/trigger/scopes.hpp"

namespace trigger {

struct other_slot_kinds {
	std::array<code_kind, last_scope_code + 1> this_slot{};
	std::array<code_kind, last_scope_code + 1> from_slot{};
};

namespace detail {
// The one kind a kind set of the rows holds besides empty, or any.
constexpr code_kind single_kind(uint8_t kinds) noexcept {
	uint8_t const real = uint8_t(kinds & ~keyword_forms::kind_bit(slot_contents::empty));
	for(int k = 1; k <= 5; ++k)
		if(real == uint8_t(1u << k))
			return code_kind(k);
	return code_kind::any;
}
// Folds what one row says about a code's slot into what is known: unset (0xFF) takes it, a second
// different answer makes it any.
constexpr void fold_kind(std::array<uint8_t, last_scope_code + 1>& known, int16_t code, code_kind k) noexcept {
	if((code & code_mask) > last_scope_code)
		return; // the compiler's grouping words (or, not)
	auto& v = known[size_t(code & code_mask)];
	if(v == 0xFF)
		v = uint8_t(k);
	else if(v != uint8_t(k))
		v = uint8_t(code_kind::any);
}
} // namespace detail

constexpr other_slot_kinds make_other_slot_kinds() {
	std::array<uint8_t, last_scope_code + 1> this_known{};
	std::array<uint8_t, last_scope_code + 1> from_known{};
	this_known.fill(0xFF);
	from_known.fill(0xFF);
	for(auto const& row : keywords::keyword_rows) {
		for(size_t i = 0; i < row.form_count; ++i) {
			auto const& f = row.forms[i];
			auto const codes = f.codes.all();
			for(size_t k = 0; k < codes.size(); ++k) {
				if(codes[k] < 0)
					continue;
				code_kind const picked = k == 0 ? code_kind::any : code_kind(k);
				detail::fold_kind(this_known, codes[k],
					f.by == keywords::pick::this_slot ? picked : detail::single_kind(f.this_kinds));
				detail::fold_kind(from_known, codes[k],
					f.by == keywords::pick::from_slot ? picked : detail::single_kind(f.from_kinds));
			}
		}
	}
	for(auto const& row : scopes::scope_rows) {
		auto const codes = row.codes.all();
		for(size_t k = 0; k < codes.size(); ++k) {
			if(codes[k] < 0)
				continue;
			code_kind const picked = k == 0 ? code_kind::any : code_kind(k);
			detail::fold_kind(this_known, codes[k], row.how == scopes::special::by_this_slot ? picked : code_kind::any);
			detail::fold_kind(from_known, codes[k], row.how == scopes::special::by_from_slot ? picked
				: row.how == scopes::special::from_is_rebel ? code_kind::rebel : code_kind::any);
		}
	}
	other_slot_kinds r;
	for(size_t c = 0; c <= last_scope_code; ++c) {
		r.this_slot[c] = this_known[c] == 0xFF ? code_kind::any : code_kind(this_known[c]);
		r.from_slot[c] = from_known[c] == 0xFF ? code_kind::any : code_kind(from_known[c]);
	}
	return r;
}

// Whether no form accepts the empty slot besides the one kind it fixes: then the compiler writes a
// code whose this (or from) kind the table fixes only while that slot holds the kind, never while it
// is empty.
constexpr bool fixed_kinds_exclude_empty() {
	auto const empty_with_one = [](uint8_t kinds) {
		return (kinds & keyword_forms::kind_bit(slot_contents::empty)) != 0 && detail::single_kind(kinds) != code_kind::any;
	};
	for(auto const& row : keywords::keyword_rows)
		for(size_t i = 0; i < row.form_count; ++i)
			if(empty_with_one(row.forms[i].this_kinds) || empty_with_one(row.forms[i].from_kinds))
				return false;
	return true;
}
static_assert(fixed_kinds_exclude_empty(), "a form that fixes the this or from kind must not accept an empty slot");

// The `this` and `from` kinds of every code.
inline constexpr other_slot_kinds other_kinds = make_other_slot_kinds();

static_assert(other_kinds.this_slot[codes::prestige_this_state] == code_kind::state &&
	other_kinds.from_slot[codes::prestige_from_nation] == code_kind::nation &&
	other_kinds.from_slot[codes::culture_group_nation_reb_rebel] == code_kind::rebel &&
	other_kinds.this_slot[codes::this_scope_pop] == code_kind::pop && other_kinds.this_slot[codes::prestige_nation] == code_kind::any);

} // namespace trigger
