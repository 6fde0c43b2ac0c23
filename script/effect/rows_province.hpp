// Effect rows: province flags and values, buildings, trade goods and terrain, the selector and
// immigrator buildings, pop reduction and movement, the capital.
#pragma once
#include <tuple>

#include "script/effect/keyword_table.hpp"

namespace effect::keywords {

// clang-format off
inline constexpr auto province_rows = std::to_array<row>({
	make_row("set_province_flag", EFFECT_SCOPE_TEXT("set_province_flag"), value_form({.province = set_province_flag},
		pay::provincial_flag)),
	make_row("clr_province_flag", EFFECT_SCOPE_TEXT("clr_province_flag"), value_form({.province = clr_province_flag},
		pay::provincial_flag)),
	make_row("life_rating", EFFECT_SCOPE_TEXT("life_rating"), value_form({.province = life_rating_province,
		.state = life_rating_state}, pay::low_16)),
	make_row("rgo_size", EFFECT_SCOPE_TEXT("rgo_size"), value_form({.province = rgo_size}, pay::low_16)),
	make_row("fort", EFFECT_SCOPE_TEXT("fort"), value_form({.province = fort_province, .state = fort_state}, pay::low_16)),
	make_row("naval_base", EFFECT_SCOPE_TEXT("naval_base"), value_form({.province = naval_base_province,
		.state = naval_base_state}, pay::low_16)),
	make_row("infrastructure", EFFECT_SCOPE_TEXT("infrastructure"), value_form({.province = infrastructure_province,
		.state = infrastructure_state}, pay::low_16)),
	make_row("bank", EFFECT_SCOPE_TEXT("bank"), value_form({.province = bank_province, .state = bank_state}, pay::low_16)),
	make_row("university", EFFECT_SCOPE_TEXT("university"), value_form({.province = university_province,
		.state = university_state}, pay::low_16)),
	make_row("trade_goods", EFFECT_SCOPE_TEXT("trade_goods"),
		name_form(names::commodities, {.province = trade_goods}, "trade_goods effect supplied with invalid commodity name ")),
	make_row("change_terrain", EFFECT_SCOPE_TEXT("chenge_terrain"),
		form{.m = match::name, .codes = {.province = change_terrain_province, .pop = change_terrain_pop}, .payload = {pay::id},
			.map = names::terrains,
			.miss = {"chenge_terrain effect supplied with an invalid terrain \"", shows::text, "\" ("}}),
	slot_first(make_row("province_selector", EFFECT_SCOPE_TEXT("province_selector"),
		form{.m = match::equals, .equals = 1, .codes = {.province = add_province_modifier_province},
			.payload = {pay::selector_modifier}},
		form{.m = match::equals, .equals = -1, .codes = {.province = remove_province_modifier_province},
			.payload = {pay::selector_modifier}},
		reject_form({"province_selector effect with invalid value ", shows::decimal})), province_only),
	slot_first(make_row("province_immigrator", EFFECT_SCOPE_TEXT("province_immigrator"),
		form{.m = match::equals, .equals = 1, .codes = {.province = add_province_modifier_province},
			.payload = {pay::immigrator_modifier}},
		form{.m = match::equals, .equals = -1, .codes = {.province = remove_province_modifier_province},
			.payload = {pay::immigrator_modifier}},
		reject_form({"province_immigrator effect with invalid value ", shows::decimal})), province_only),
	[] {
		// The row is built inside a lambda because negative_warning is set on the finished row,
		// which needs a named object that can be modified. The lambda captures nothing and can run
		// at compile time, so the table stays constexpr. Four kinds have a code, and the row is
		// not wrapped in slot_first as move_pop is.
		auto r = make_row("reduce_pop", EFFECT_SCOPE_TEXT("reduce_pop"),
			value_form({.province = reduce_pop_province, .state = reduce_pop_state, .pop = reduce_pop_pop,
				.nation = reduce_pop_nation}, pay::float_not_negative));
		// This text is about the sign of the number, apart from the wrong-scope text given to
		// make_row. The row has no form that rejects a negative number, in contrast to
		// province_selector, whose last form turns away everything but 1 and -1; a value such as
		// -0.5 is therefore a matter for this warning and for the float_not_negative payload. The
		// open parenthesis at the end belongs to the text, as in the change_terrain message,
		// whereas the tag texts leave it to the engine.
		r.negative_warning = "reduce_pop effect with a negative value (";
		// The row is returned by value and becomes one element of the array. The literal assigned
		// above has static storage, so it outlives the lambda. The parentheses after the closing
		// brace call the lambda on the spot; without them the element would be a closure instead
		// of a row, and the table would not compile. Another row that needs a field make_row does
		// not take can be built the same way.
		return r;
	}(),
	slot_first(make_row("move_pop", EFFECT_SCOPE_TEXT("move_pop"),
		form{.m = match::province_number, .codes = {.pop = move_pop}, .payload = {pay::id},
			.miss = {"move_pop effect given an invalid province id", shows::nothing}}), pop_only),
	// A bad number still writes the node, with province 0.
	slot_first(make_row("capital", EFFECT_SCOPE_TEXT("capital"),
		form{.m = match::province_number, .codes = {.nation = capital}, .payload = {pay::id}, .node_on_miss = true,
			.miss = {"capital effect given an invalid province id", shows::nothing}}), nation_only),
});
// clang-format on

inline constexpr auto province_block_keys = std::tuple<>{};

} // namespace effect::keywords
