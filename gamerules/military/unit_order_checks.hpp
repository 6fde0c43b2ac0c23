// The checks of orders that give a unit its leader: the commands ask them before a player's change,
// and the monthly leader update before it assigns an idle leader.
#pragma once

#include "core/state.hpp"

namespace command {

// The source controls the unit, which is in use and not retreating.
[[nodiscard]] bool usable_army(sys::state const& ws, dcon::nation_id source, dcon::army_id a);
[[nodiscard]] bool usable_navy(sys::state const& ws, dcon::nation_id source, dcon::navy_id v);
// Whether the source's navies may use the province where the unit stands.
[[nodiscard]] bool strict_access_at(sys::state const& ws, dcon::nation_id source, dcon::province_id location);

[[nodiscard]] bool can_change_general(sys::state const& ws, dcon::nation_id source, dcon::army_id a, dcon::leader_id l);
[[nodiscard]] bool can_change_admiral(sys::state const& ws, dcon::nation_id source, dcon::navy_id v, dcon::leader_id l);

} // namespace command
