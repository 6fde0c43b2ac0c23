// Casus belli questions the conditions ask. They evaluate the cb types' own conditions, so they sit
// above the condition evaluator.
#pragma once
#include "core/state.hpp"

namespace military {

// The cb type's can_use, allowed_states, allowed_substate_regions and allowed_countries conditions
// hold for actor against target.
[[nodiscard]] bool cb_conditions_satisfied(sys::state const& ws, dcon::nation_id actor, dcon::nation_id target,
	dcon::cb_type_id cb);

// The nation holds a cb against the target, or a cb type usable without fabrication exists, whose
// conditions hold (held cbs in list order first, then such types in id order).
[[nodiscard]] bool has_usable_cb_against(sys::state const& ws, dcon::nation_id n, dcon::nation_id target);

} // namespace military
