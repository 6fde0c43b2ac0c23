// Effect rows: cores, controllers, secession, annexation and inheritance.
#pragma once
#include <tuple>

#include "script/effect_handlers_nations.hpp"
#include "script/effect_keyword_table.hpp"
#include "script/effect_rows_targets.hpp"

namespace effect::keywords {

// The this-slot codes of add_core and remove_core run nation, province, state, pop, and their
// from-slot codes put province before nation: the codes are copied as listed, never derived.
// Rows named "<key> forms" or "<key> in a <kind>" are reached only through the key's own handler,
// which settles first the values that need no slot and picks the row by the main slot.
// clang-format off
inline constexpr auto cores_rows = std::to_array<row>({
	procedure_row("add_core", &parsers::compile_effect_add_core),
	make_row("add_core in a province", EFFECT_SCOPE_TEXT("add_core"),
		reb_form(10, EFFECT_SCOPE_TEXT("add_core = reb")),
		from_form({.province = 8, .nation = 9}, EFFECT_SCOPE_TEXT("add_core = from")),
		this_form({.province = 5, .state = 6, .pop = 7, .nation = 4}, EFFECT_SCOPE_TEXT("add_core = this")),
		tag_form({.province = 2}, EFFECT_TAG_TEXT("add_core"))),
	make_row("add_core in a state", EFFECT_SCOPE_TEXT("add_core"),
		reb_form(340, EFFECT_SCOPE_TEXT("add_core = reb")),
		from_form({.province = 338, .nation = 339}, EFFECT_SCOPE_TEXT("add_core = from")),
		this_form({.province = 335, .state = 336, .pop = 337, .nation = 334}, EFFECT_SCOPE_TEXT("add_core = this")),
		tag_form({.state = 330}, EFFECT_TAG_TEXT("add_core"))),
	procedure_row("remove_core", &parsers::compile_effect_remove_core),
	make_row("remove_core in a province", EFFECT_SCOPE_TEXT("remove_core"),
		reb_form(19, EFFECT_SCOPE_TEXT("remove_core = reb")),
		from_form({.province = 17, .nation = 18}, EFFECT_SCOPE_TEXT("remove_core = from")),
		this_form({.province = 14, .state = 15, .pop = 16, .nation = 13}, EFFECT_SCOPE_TEXT("remove_core = this")),
		tag_form({.province = 11}, EFFECT_TAG_TEXT("remove_core"))),
	make_row("remove_core in a state", EFFECT_SCOPE_TEXT("remove_core"),
		reb_form(349, EFFECT_SCOPE_TEXT("remove_core = reb")),
		from_form({.province = 347, .nation = 348}, EFFECT_SCOPE_TEXT("remove_core = from")),
		this_form({.province = 344, .state = 345, .pop = 346, .nation = 343}, EFFECT_SCOPE_TEXT("remove_core = this")),
		tag_form({.state = 331}, EFFECT_TAG_TEXT("remove_core"))),
	make_row("remove_core in a nation", EFFECT_SCOPE_TEXT("remove_core"),
		reb_form(385, EFFECT_SCOPE_TEXT("remove_core = reb")),
		from_form({.province = 383, .nation = 384}, EFFECT_SCOPE_TEXT("remove_core = from")),
		this_form({.province = 380, .state = 381, .pop = 382, .nation = 379}, EFFECT_SCOPE_TEXT("remove_core = this")),
		tag_form({.nation = 378}, EFFECT_TAG_TEXT("remove_core"))),
	// No reb form: "reb" is looked up as a tag.
	slot_first(make_row("change_controller", EFFECT_SCOPE_TEXT("change_controller"),
		this_form({.province = 86, .nation = 85}, EFFECT_SCOPE_TEXT("change_controller = this"), province_only),
		this_form({.province = 366, .nation = 365}, EFFECT_SCOPE_TEXT("change_controller = this"), state_only),
		from_form({.province = 88, .nation = 87}, EFFECT_SCOPE_TEXT("change_controller = from"), province_only),
		from_form({.province = 368, .nation = 367}, EFFECT_SCOPE_TEXT("change_controller = from"), state_only),
		tag_form({.province = 84, .state = 364}, EFFECT_TAG_TEXT("change_controller"))), province_only | state_only),
	procedure_row("annex_to", &parsers::compile_effect_annex_to),
	// In a nation scope: this (whose wrong kind is named from the this slot) and tags; the handler
	// settles from and null.
	make_row("annex_to forms", EFFECT_SCOPE_TEXT("annex_to"),
		[] {
			auto f = this_form({.province = 73, .state = 72, .pop = 74, .nation = 71}, EFFECT_SCOPE_TEXT("annex_to = this"));
			f.scope_names = pick::this_slot;
			return f;
		}(),
		tag_form({.nation = 70}, EFFECT_TAG_TEXT("annex_to"))),
	procedure_row("secede_province", &parsers::compile_effect_secede_province),
	// The this and from forms of secession; the handler settles null, "---" and tags.
	make_row("secede_province forms", EFFECT_SCOPE_TEXT("secede_province"),
		this_form({.province = 58, .state = 57, .pop = 59, .nation = 56}, EFFECT_SCOPE_TEXT("secede_province = this"), province_only),
		this_form({.province = 354, .state = 353, .pop = 355, .nation = 352}, EFFECT_SCOPE_TEXT("secede_province = this"), state_only),
		from_form({.province = 61, .nation = 60}, EFFECT_SCOPE_TEXT("secede_province = from"), province_only),
		from_form({.province = 357, .nation = 356}, EFFECT_SCOPE_TEXT("secede_province = from"), state_only),
		reb_form(62, EFFECT_SCOPE_TEXT("secede_province = reb"), province_only),
		reb_form(358, EFFECT_SCOPE_TEXT("secede_province = reb"), state_only)),
	// No reb form: "reb" is looked up as a tag.
	slot_first(make_row("inherit", EFFECT_SCOPE_TEXT("inherit"),
		this_form({.province = 66, .state = 65, .pop = 67, .nation = 64}, EFFECT_SCOPE_TEXT("inherit = this")),
		from_form({.province = 69, .nation = 68}, EFFECT_SCOPE_TEXT("inherit = from")),
		tag_form({.nation = 63}, EFFECT_TAG_TEXT("inherit"))), nation_only),
});
// clang-format on

inline constexpr auto cores_block_keys = std::tuple<>{};

} // namespace effect::keywords
