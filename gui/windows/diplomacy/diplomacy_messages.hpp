// The messages the diplomacy window takes from its buttons, its dialogs and its opener.
#pragma once

#include <cstdint>

#include "core/data_container_ids.hpp"
#include "gui/elements/diplomacy_selection.hpp"

namespace ui {

// diplomacy_select_nation (gui/elements): makes the nation the window's selected one.
// A tab's press: 0 great powers, 1 wars, 2 casus belli, 3 crisis.
struct diplomacy_tab {
	uint8_t value = 0;
};
// The window's current tab.
struct diplomacy_tab_query {
	uint8_t value = 0;
};
// An action button's request for a dialog: 11 and 21 declare war, 17 fabricate a casus belli,
// 18 offer peace, 19 the crisis peace offer.
struct diplomacy_action {
	uint8_t code = 0;
};
// The great-power selection dialog for 0 discredit, 1 expel advisors, 2 ban embassy, 3 decrease opinion.
struct open_gp_select_dialog {
	int32_t kind = 0;
};
// The war-goal dialog against the nation.
struct open_wargoal_dialog {
	dcon::nation_id target;
};

} // namespace ui
