// The province view's panels, made by the view's own factory.
#pragma once

#include "core/interface/ui_definitions.hpp"
#include "gui/framework/element.hpp"

namespace sys {
struct state;
}

namespace ui {

// The buildings panel of a province of the player: the building rows, made as the game defines
// the building types.
owned_element make_province_buildings_panel(sys::state& s, element_definition_id id);

} // namespace ui

#include <array>

#include "core/data_container_ids.hpp"

namespace ui {

// The header: names, terrain, siege, administration, colony upgrade and the capital move.
owned_element make_province_view_header(sys::state& s, element_definition_id id);

// Whether each condition of moving the nation's capital to the province holds, in the order of the
// move button's tooltip: no crisis, not at war, not the capital, not colonial, the capital's
// continent, an accepted culture, no siege there, no siege of the capital, owned, controlled, a core
// of its owner. A nation without a capital meets the two tests against it; nation or province 0
// meets none.
inline constexpr size_t move_capital_condition_count = 11;
std::array<bool, move_capital_condition_count> move_capital_conditions(sys::state const& s, dcon::nation_id n,
	dcon::province_id p);

} // namespace ui
