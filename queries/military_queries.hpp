// Read-only military questions the conditions, the rules and the windows ask: wars between nations,
// sides, war goals, truces and naval bases in a state. None of them keeps state or allocates, so the
// user-interface thread may call them too.
#pragma once
#include <cstdint>

#include "core/state.hpp"

namespace military {

// A nation's role in a war.
enum class war_role : uint8_t { none = 0, attacker = 1, defender = 2 };

// a and b stand on opposite sides of their first common war (a's participations in list order);
// false when they share no war or a is null.
[[nodiscard]] bool are_at_war(sys::state const& ws, dcon::nation_id a, dcon::nation_id b) noexcept;
// a and b stand on the same side of their first common war (a nation at war is allied to itself).
[[nodiscard]] bool are_allied_in_war(sys::state const& ws, dcon::nation_id a, dcon::nation_id b) noexcept;
// b takes part, on either side, in some war a takes part in.
[[nodiscard]] bool are_in_same_war(sys::state const& ws, dcon::nation_id a, dcon::nation_id b) noexcept;
// The first common war of a and b when they stand on opposite sides of it; none otherwise.
[[nodiscard]] dcon::war_id find_war_between(sys::state const& ws, dcon::nation_id a, dcon::nation_id b) noexcept;

// The nation's participation in the war; none when it takes no part.
[[nodiscard]] dcon::war_participant_id find_participation(sys::state const& ws, dcon::war_id w,
	dcon::nation_id n) noexcept;
// The participant's attacker bit; false for a nation that takes no part.
[[nodiscard]] bool is_attacker(sys::state const& ws, dcon::war_id w, dcon::nation_id n) noexcept;
[[nodiscard]] war_role get_role(sys::state const& ws, dcon::war_id w, dcon::nation_id n) noexcept;

// Joining w on the given side would not set the nation against a partner or beside an enemy of any
// war it already fights (the nation counts as its own partner).
[[nodiscard]] bool war_sides_compatible(sys::state const& ws, dcon::nation_id n, dcon::war_id w,
	bool as_attacker) noexcept;
// Some war goal of the war has a civil-war cb type.
[[nodiscard]] bool is_civil_war(sys::state const& ws, dcon::war_id w) noexcept;
// At least two great powers take part on each side: the war is big enough to become a great war.
[[nodiscard]] bool has_great_powers_on_both_sides(sys::state const& ws, dcon::war_id w) noexcept;
// The goal's adder takes part in the war as a defender (false once it has left).
[[nodiscard]] bool wargoal_added_by_defender(sys::state const& ws, dcon::war_id w, dcon::wargoal_id g) noexcept;
// A defender added a goal whose cb is not a status quo.
[[nodiscard]] bool defender_has_wargoals(sys::state const& ws, dcon::war_id w) noexcept;
// A defender added a status-quo goal.
[[nodiscard]] bool defender_has_flagged_wargoals(sys::state const& ws, dcon::war_id w) noexcept;
// A nation that is not a defender (an attacker, or one that has left) added a status-quo goal.
[[nodiscard]] bool attacker_has_flagged_wargoals(sys::state const& ws, dcon::war_id w) noexcept;

// The pair's truce ends after today; symmetric, false without a relation.
[[nodiscard]] bool has_truce_with(sys::state const& ws, dcon::nation_id a, dcon::nation_id b) noexcept;
// The nation has a running truce with some defender of the war.
[[nodiscard]] bool has_truce_with_any_defender(sys::state const& ws, dcon::nation_id n, dcon::war_id w) noexcept;

// A province of the state's definition owned by the state's owner has a naval base above level 0
// (false when the building levels have no naval-base row).
[[nodiscard]] bool state_has_naval_base(sys::state const& ws, dcon::state_instance_id s) noexcept;

} // namespace military
