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
