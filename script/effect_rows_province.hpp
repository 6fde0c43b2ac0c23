// Effect rows: province flags and values, buildings, trade goods and terrain, the selector and
// immigrator buildings, pop reduction and movement, the capital.
#pragma once
#include <tuple>

#include "script/effect_keyword_table.hpp"

namespace effect::keywords {

// clang-format off
inline constexpr auto province_rows = std::to_array<row>({
	make_row("set_province_flag", EFFECT_SCOPE_TEXT("set_province_flag"), value_form({.province = 442}, pay::provincial_flag)),
	make_row("clr_province_flag", EFFECT_SCOPE_TEXT("clr_province_flag"), value_form({.province = 443}, pay::provincial_flag)),
	make_row("life_rating", EFFECT_SCOPE_TEXT("life_rating"), value_form({.province = 32, .state = 351}, pay::low_16)),
	make_row("rgo_size", EFFECT_SCOPE_TEXT("rgo_size"), value_form({.province = 171}, pay::low_16)),
	make_row("fort", EFFECT_SCOPE_TEXT("fort"), value_form({.province = 172, .state = 360}, pay::low_16)),
	make_row("naval_base", EFFECT_SCOPE_TEXT("naval_base"), value_form({.province = 173, .state = 361}, pay::low_16)),
	make_row("infrastructure", EFFECT_SCOPE_TEXT("infrastructure"), value_form({.province = 89, .state = 359}, pay::low_16)),
	make_row("bank", EFFECT_SCOPE_TEXT("bank"), value_form({.province = 405, .state = 406}, pay::low_16)),
	make_row("university", EFFECT_SCOPE_TEXT("university"), value_form({.province = 407, .state = 408}, pay::low_16)),
	make_row("trade_goods", EFFECT_SCOPE_TEXT("trade_goods"),
		name_form(names::commodities, {.province = 22}, "trade_goods effect supplied with invalid commodity name ")),
	make_row("change_terrain", EFFECT_SCOPE_TEXT("chenge_terrain"),
		form{.m = match::name, .codes = {.province = 439, .pop = 438}, .payload = {pay::id}, .map = names::terrains,
			.miss = {"chenge_terrain effect supplied with an invalid terrain \"", shows::text, "\" ("}}),
	slot_first(make_row("province_selector", EFFECT_SCOPE_TEXT("province_selector"),
		form{.m = match::equals, .equals = 1, .codes = {.province = 188}, .payload = {pay::selector_modifier}},
		form{.m = match::equals, .equals = -1, .codes = {.province = 115}, .payload = {pay::selector_modifier}},
		reject_form({"province_selector effect with invalid value ", shows::decimal})), province_only),
	slot_first(make_row("province_immigrator", EFFECT_SCOPE_TEXT("province_immigrator"),
		form{.m = match::equals, .equals = 1, .codes = {.province = 188}, .payload = {pay::immigrator_modifier}},
		form{.m = match::equals, .equals = -1, .codes = {.province = 115}, .payload = {pay::immigrator_modifier}},
		reject_form({"province_immigrator effect with invalid value ", shows::decimal})), province_only),
	[] {
		// The row is built inside a lambda that is called on the spot, because negative_warning is
		// a member set after make_row returns and a plain make_row call in the list leaves no
		// place for that step. A lambda of this form can run in a constant expression, so the
		// table stays constexpr; adding anything here that cannot run while compiling would break
		// the whole table. The scope picks the code: 369 in a province, 370 in a state, 144 for a
		// pop and 371 in a nation. The designated initializers must keep the order in which
		// by_kind declares its members.
		auto r = make_row("reduce_pop", EFFECT_SCOPE_TEXT("reduce_pop"),
			value_form({.province = 369, .state = 370, .pop = 144, .nation = 371}, pay::float_not_negative));
		// Goes with pay::float_not_negative above, where the other float rows use
		// pay::float_value: a negative amount has its own message here, and the row has no reject
		// form. The text stops at an open parenthesis, so the code that reports it has to supply
		// the rest, as with the miss text of change_terrain. It must be set before the return,
		// since the finished table is constant. A string literal lives for the whole program, so
		// the row can refer to it after the lambda ends; text built in a local buffer could not be
		// used this way.
		r.negative_warning = "reduce_pop effect with a negative value (";
		return r;
	}(),
	slot_first(make_row("move_pop", EFFECT_SCOPE_TEXT("move_pop"),
		form{.m = match::province_number, .codes = {.pop = 145}, .payload = {pay::id},
			.miss = {"move_pop effect given an invalid province id", shows::nothing}}), pop_only),
	// A bad number still writes the node, with province 0.
	slot_first(make_row("capital", EFFECT_SCOPE_TEXT("capital"),
		form{.m = match::province_number, .codes = {.nation = 1}, .payload = {pay::id}, .node_on_miss = true,
			.miss = {"capital effect given an invalid province id", shows::nothing}}), nation_only),
});
// clang-format on

inline constexpr auto province_block_keys = std::tuple<>{};

} // namespace effect::keywords
