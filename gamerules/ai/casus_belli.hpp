// The computer players' casus belli: the monthly choice of a target and a type to fabricate, and the
// answer to a call to arms.
#pragma once
#include "core/state.hpp"

namespace ai {

// Each computer nation at peace, within its infamy room and fabricating nothing picks a target (its
// rival when it may, else a drawn candidate) and starts fabricating a drawn casus belli against it.
void update_cb_fabrication(sys::state& ws);
// A drawn casus belli type that n could fabricate against target (annexing or taking a state, within
// n's infamy room, its conditions holding); 0 when none qualifies.
[[nodiscard]] dcon::cb_type_id pick_fabrication_cb(sys::state const& ws, dcon::nation_id n, dcon::nation_id target);
// A computer nation's answer to a call to arms into war w on the attackers' side (as_attacker) or the
// defenders'.
[[nodiscard]] bool will_join_war(sys::state const& ws, dcon::nation_id asked, dcon::war_id w, bool as_attacker);

} // namespace ai
