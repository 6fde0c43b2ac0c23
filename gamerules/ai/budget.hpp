// The computer players' budget: spending sliders, taxes and tariffs of a nation no person controls.
#pragma once
#include "core/state.hpp"

namespace ai {

// The monthly budget of one computer nation from its own finances, wars and the militancy of its
// strata, clamped into the ranges its modifiers allow. Writes only that nation's budget settings, so
// it may run for every nation at once; does nothing for a player's nation or one without provinces.
void update_budget(sys::state& ws, dcon::nation_id n);

} // namespace ai
