// Effect rows: cores, controllers, secession, annexation and inheritance.
#pragma once
#include <tuple>

#include "script/effect/handlers_nations.hpp"
#include "script/effect/keyword_table.hpp"
#include "script/effect/rows_targets.hpp"

namespace effect::keywords {

// The this-slot codes of add_core and remove_core are numbered nation, province, state, pop, and
// their from-slot codes province before nation, so each code is named, never derived from another.
// Rows named "<key> forms" or "<key> in a <kind>" are reached only through the key's own handler,
// which settles first the values that need no slot and picks the row by the main slot.
// clang-format off
inline constexpr auto cores_rows = std::to_array<row>({
	handler_row("add_core", &parsers::compile_effect_add_core),
	make_row("add_core in a province", EFFECT_SCOPE_TEXT("add_core"),
		reb_form(add_core_reb, EFFECT_SCOPE_TEXT("add_core = reb")),
		from_form({.province = add_core_from_province, .nation = add_core_from_nation}, EFFECT_SCOPE_TEXT("add_core = from")),
		this_form({.province = add_core_this_province, .state = add_core_this_state, .pop = add_core_this_pop,
			.nation = add_core_this_nation}, EFFECT_SCOPE_TEXT("add_core = this")),
		tag_form({.province = add_core_tag}, EFFECT_TAG_TEXT("add_core"))),
	make_row("add_core in a state", EFFECT_SCOPE_TEXT("add_core"),
		reb_form(add_core_state_reb, EFFECT_SCOPE_TEXT("add_core = reb")),
		from_form({.province = add_core_state_from_province, .nation = add_core_state_from_nation},
			EFFECT_SCOPE_TEXT("add_core = from")),
		this_form({.province = add_core_state_this_province, .state = add_core_state_this_state, .pop = add_core_state_this_pop,
			.nation = add_core_state_this_nation}, EFFECT_SCOPE_TEXT("add_core = this")),
		tag_form({.state = add_core_state_tag}, EFFECT_TAG_TEXT("add_core"))),
	handler_row("remove_core", &parsers::compile_effect_remove_core),
	make_row("remove_core in a province", EFFECT_SCOPE_TEXT("remove_core"),
		reb_form(remove_core_reb, EFFECT_SCOPE_TEXT("remove_core = reb")),
		from_form({.province = remove_core_from_province, .nation = remove_core_from_nation},
			EFFECT_SCOPE_TEXT("remove_core = from")),
		this_form({.province = remove_core_this_province, .state = remove_core_this_state, .pop = remove_core_this_pop,
			.nation = remove_core_this_nation}, EFFECT_SCOPE_TEXT("remove_core = this")),
		tag_form({.province = remove_core_tag}, EFFECT_TAG_TEXT("remove_core"))),
	make_row("remove_core in a state", EFFECT_SCOPE_TEXT("remove_core"),
		reb_form(remove_core_state_reb, EFFECT_SCOPE_TEXT("remove_core = reb")),
		from_form({.province = remove_core_state_from_province, .nation = remove_core_state_from_nation},
			EFFECT_SCOPE_TEXT("remove_core = from")),
		this_form({.province = remove_core_state_this_province, .state = remove_core_state_this_state,
			.pop = remove_core_state_this_pop, .nation = remove_core_state_this_nation}, EFFECT_SCOPE_TEXT("remove_core = this")),
		tag_form({.state = remove_core_state_tag}, EFFECT_TAG_TEXT("remove_core"))),
	make_row("remove_core in a nation", EFFECT_SCOPE_TEXT("remove_core"),
		reb_form(remove_core_nation_reb, EFFECT_SCOPE_TEXT("remove_core = reb")),
		from_form({.province = remove_core_nation_from_province, .nation = remove_core_nation_from_nation},
			EFFECT_SCOPE_TEXT("remove_core = from")),
		this_form({.province = remove_core_nation_this_province, .state = remove_core_nation_this_state,
			.pop = remove_core_nation_this_pop, .nation = remove_core_nation_this_nation},
			EFFECT_SCOPE_TEXT("remove_core = this")),
		tag_form({.nation = remove_core_nation_tag}, EFFECT_TAG_TEXT("remove_core"))),
	// No reb form: "reb" is looked up as a tag.
	slot_first(make_row("change_controller", EFFECT_SCOPE_TEXT("change_controller"),
		this_form({.province = change_controller_this_province, .nation = change_controller_this_nation},
			EFFECT_SCOPE_TEXT("change_controller = this"), province_only),
		this_form({.province = change_controller_state_this_province, .nation = change_controller_state_this_nation},
			EFFECT_SCOPE_TEXT("change_controller = this"), state_only),
		from_form({.province = change_controller_from_province, .nation = change_controller_from_nation},
			EFFECT_SCOPE_TEXT("change_controller = from"), province_only),
		from_form({.province = change_controller_state_from_province, .nation = change_controller_state_from_nation},
			EFFECT_SCOPE_TEXT("change_controller = from"), state_only),
		tag_form({.province = change_controller_tag, .state = change_controller_state_tag},
			EFFECT_TAG_TEXT("change_controller"))), province_only | state_only),
	handler_row("annex_to", &parsers::compile_effect_annex_to),
	// In a nation scope: this (whose wrong kind is named from the this slot) and tags; the handler
	// settles from and null.
	make_row("annex_to forms", EFFECT_SCOPE_TEXT("annex_to"),
		[] {
			auto f = this_form({.province = annex_to_this_province, .state = annex_to_this_state, .pop = annex_to_this_pop,
				.nation = annex_to_this_nation}, EFFECT_SCOPE_TEXT("annex_to = this"));
			f.scope_names = pick::this_slot;
			return f;
		}(),
		tag_form({.nation = annex_to_tag}, EFFECT_TAG_TEXT("annex_to"))),
	handler_row("secede_province", &parsers::compile_effect_secede_province),
	// The this and from forms of secession; the handler settles null, "---" and tags.
	make_row("secede_province forms", EFFECT_SCOPE_TEXT("secede_province"),
		this_form({.province = secede_province_this_province, .state = secede_province_this_state,
			.pop = secede_province_this_pop, .nation = secede_province_this_nation}, EFFECT_SCOPE_TEXT("secede_province = this"),
			province_only),
		this_form({.province = secede_province_state_this_province, .state = secede_province_state_this_state,
			.pop = secede_province_state_this_pop, .nation = secede_province_state_this_nation},
			EFFECT_SCOPE_TEXT("secede_province = this"), state_only),
		from_form({.province = secede_province_from_province, .nation = secede_province_from_nation},
			EFFECT_SCOPE_TEXT("secede_province = from"), province_only),
		from_form({.province = secede_province_state_from_province, .nation = secede_province_state_from_nation},
			EFFECT_SCOPE_TEXT("secede_province = from"), state_only),
		reb_form(secede_province_reb, EFFECT_SCOPE_TEXT("secede_province = reb"), province_only),
		reb_form(secede_province_state_reb, EFFECT_SCOPE_TEXT("secede_province = reb"), state_only)),
	// No reb form: "reb" is looked up as a tag.
	slot_first(make_row("inherit", EFFECT_SCOPE_TEXT("inherit"),
		this_form({.province = inherit_this_province, .state = inherit_this_state, .pop = inherit_this_pop,
			.nation = inherit_this_nation}, EFFECT_SCOPE_TEXT("inherit = this")),
		from_form({.province = inherit_from_province, .nation = inherit_from_nation}, EFFECT_SCOPE_TEXT("inherit = from")),
		tag_form({.nation = inherit_tag}, EFFECT_TAG_TEXT("inherit"))), nation_only),
});
// clang-format on

inline constexpr auto cores_block_keys = std::tuple<>{};

} // namespace effect::keywords
