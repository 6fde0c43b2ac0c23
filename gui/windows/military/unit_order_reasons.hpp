// Why an order of a unit panel or of a row of the selected units is off: the checks the order
// makes, each as a condition line met or not.
#pragma once

#include "core/state.hpp"
#include "text/layout.hpp"

namespace ui {

// Nothing when the order is allowed. Otherwise a line for the unit being there, then whether we
// command it out of retreat and out of battle; with `needs_access`, whether it stands where we may
// use the province, else for an army whether it is not aboard a fleet; a fleet's carried armies are
// named only when every check before them is met (then they alone are what refuses).
void unit_order_conditions(sys::state& state, dcon::army_id u, bool allowed, bool needs_access,
	text::multi_column_layout& contents);
void unit_order_conditions(sys::state& state, dcon::navy_id u, bool allowed, bool needs_access,
	text::multi_column_layout& contents);

} // namespace ui
