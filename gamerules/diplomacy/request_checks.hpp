// The checks of the requests one nation sends another (military access, alliance, call to arms,
// state transfer): the commands that post a request and the request code that re-checks it when it is
// answered ask the same rule.
#pragma once

#include "core/state.hpp"

namespace command {

// A computer-run sender always can; a player needs the points.
[[nodiscard]] bool can_pay_diplomatic_cost(sys::state const& s, dcon::nation_id sender, float cost);
// `source` may move armies through `through`'s land.
[[nodiscard]] bool has_military_access(sys::state const& s, dcon::nation_id source, dcon::nation_id through);
[[nodiscard]] bool has_overlord(sys::state const& s, dcon::nation_id n);
[[nodiscard]] bool crisis_under_way(sys::state const& s);

// ignore_cost is true when the request code re-checks a request whose cost was paid when it was posted.
[[nodiscard]] bool can_ask_for_military_access(sys::state const& s, dcon::nation_id sender, dcon::nation_id target,
	bool ignore_cost);
[[nodiscard]] bool can_ask_for_alliance(sys::state const& s, dcon::nation_id sender, dcon::nation_id target,
	bool ignore_cost);
[[nodiscard]] bool can_call_to_arms(sys::state const& s, dcon::nation_id sender, dcon::nation_id target,
	dcon::war_id war, bool ignore_cost);
// Also asked by the request code before a transfer is carried out.
[[nodiscard]] bool can_state_transfer(sys::state const& s, dcon::nation_id sender, dcon::nation_id target,
	dcon::state_definition_id state);

} // namespace command
