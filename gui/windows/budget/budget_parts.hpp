// What the budget window's files share: the nation check, the people of a pop type, and the finder of
// the slider, money-line and pop-list kinds by GUI name.
#pragma once

#include <cstddef>
#include <string_view>

#include "core/state.hpp"
#include "gui/windows/budget/budget_window.hpp"
#include "parsing/definitions/modifier_keys.hpp"
#include "queries/demographics.hpp"

namespace ui::budget_parts {

using nmod = sys::national_mod_offsets;
using bc = budget_category;

[[nodiscard]] inline bool valid_nation(sys::state const& state, dcon::nation_id n) noexcept {
	return n && state.container.nation_is_valid(n);
}

[[nodiscard]] inline float people_of(sys::state const& state, dcon::nation_id n, dcon::pop_type_id t) {
	return t ? state.container.nation.demographics.get(n, demographics::to_key(state, t)) : 0.0f;
}

// The row of a kinds table with this GUI name; null for another name.
template<typename Kind, size_t N>
[[nodiscard]] Kind const* kind_named(Kind const (&kinds)[N], std::string_view name) noexcept {
	for(auto const& k : kinds)
		if(k.name == name)
			return &k;
	return nullptr;
}

// The money line and the pop list of a GUI name; null for another name.
[[nodiscard]] budget_line_kind const* line_kind_of(std::string_view name) noexcept;
[[nodiscard]] budget_pop_list_kind const* pop_list_kind_of(std::string_view name) noexcept;

} // namespace ui::budget_parts
