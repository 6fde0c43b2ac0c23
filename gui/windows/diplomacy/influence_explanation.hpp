// The explanation of the influence the local player gains in a nation each day, written with the
// terms the daily rule adds.
#pragma once

#include "core/data_container_ids.hpp"
#include "text/layout.hpp"

namespace sys {
struct state;
}

namespace ui {

// Nothing while the player has no target that can grow; one line instead when the player is banned
// from the nation, has a truce or is at war with it.
void explain_daily_influence(sys::state& state, dcon::nation_id target, text::layout_base& contents);

} // namespace ui
