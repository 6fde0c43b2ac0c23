// The map selection: armies, navies and the province, and the state selection. Main thread only.
#pragma once

#include <functional>
#include <vector>

#include "core/data_container_ids.hpp"

namespace sys {
struct state;
}

namespace ui {

// Offered to a unit details window by the selection hook: the unit it shows from now on.
template<typename T>
struct unit_to_show {
	T unit;
};

// Adds the unit to the selection (once): the interface refreshes and the selection sound plays.
void select_army(sys::state& s, dcon::army_id a);
void select_navy(sys::state& s, dcon::navy_id v);
// Removes it (the last selected takes its place); nothing when it is not selected.
void deselect_army(sys::state& s, dcon::army_id a);
void deselect_navy(sys::state& s, dcon::navy_id v);

// Starts a state selection: the states a pick may take, the callable run with the pick and the one
// run when the selection ends without a pick (either may be empty). A selection already pending is
// cancelled first. The map shows the selectable states until the selection ends.
void start_state_selection(sys::state& s, std::vector<dcon::state_definition_id> states,
		std::function<void(sys::state&, dcon::state_definition_id)> on_select,
		std::function<void(sys::state&)> on_cancel);
// A pick of the pending selection: a listed state ends the selection (back in game, the map mode
// restored), then the pick callable runs with it. Anything else, or a call outside the selection
// scene, is ignored; false then.
[[nodiscard]] bool state_selected(sys::state& s, dcon::state_definition_id d);
// Ends the selection without a pick: back in game, the map mode restored, then the cancel
// callable runs. Nothing outside the selection scene.
void cancel_state_selection(sys::state& s);

// Shows the province in the province window and empties the unit selection; province 0 hides the
// window. Nothing while there is no province window.
void set_selected_province(sys::state& s, dcon::province_id p);

} // namespace ui
