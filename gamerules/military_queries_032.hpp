// Read-only war questions the conditions ask.
#pragma once
#include "core/state.hpp"

namespace military {

// a and b stand on opposite sides of their first common war (a's participations in list order);
// false when they share no war or a is null.
[[nodiscard]] bool are_at_war(sys::state const& ws, dcon::nation_id a, dcon::nation_id b) noexcept;

} // namespace military
