// Read-only military questions the conditions ask: wars between nations and naval bases in a state.
#pragma once
#include "core/state.hpp"

namespace military {

// a and b stand on opposite sides of their first common war (a's participations in list order);
// false when they share no war or a is null.
[[nodiscard]] bool are_at_war(sys::state const& ws, dcon::nation_id a, dcon::nation_id b) noexcept;

// A province of the state's definition owned by the state's owner has a naval base above level 0
// (false when the building levels have no naval-base row).
[[nodiscard]] bool state_has_naval_base(sys::state const& ws, dcon::state_instance_id s) noexcept;

} // namespace military
