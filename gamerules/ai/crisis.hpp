// The computer players in a crisis: whether a great power agrees to lead a side, how strong each side
// is, which peace a crisis leader makes or accepts, which goal it offers to win an undecided nation,
// and which running war a great power at peace steps into.
//
// The answers and the strength comparison only read the game; the leaders' monthly step acts through
// the crisis commands' executions (commands/ai_orders/orders.hpp), and intervene_in_wars only chooses
// (the game day carries the choice out).
#pragma once
#include "core/state.hpp"

namespace ai {

// ---- Answers to the requests to lead a side

// Whether the asked great power agrees to lead the attacker (defender) side of the running crisis;
// no outside a liberation crisis or a colonial crisis between two colonisers.
[[nodiscard]] bool will_be_crisis_attacker(sys::state const& ws, dcon::nation_id n);
[[nodiscard]] bool will_be_crisis_defender(sys::state const& ws, dcon::nation_id n);

// ---- Strength of the two sides

struct crisis_strength {
	float attacker_side = 0.0f;
	float defender_side = 0.0f;
};
// The claiming party's strength (unless it leads its own side) plus every participant that chose the
// attacker side; the defended party's strength (unless it leads) plus every participant that chose
// the defender side. Undecided participants count for neither.
[[nodiscard]] crisis_strength compare_crisis_strength(sys::state const& ws);

// ---- Goals offered to undecided nations

// A goal the interested nation could be offered: a cb type against a nation of the side it would
// fight. cb is none when no goal fits.
struct crisis_wargoal {
	dcon::cb_type_id cb;
	dcon::nation_id target;
};
// The goal the attacker's leader may offer the interested nation (against a nation that joined the
// defender side), and the one the defender's leader may offer (against one that joined the attacker
// side): the nation's own cbs against each such nation in list order first, then the cb types usable
// without fabrication in id order; only goals that take no land and need no named country.
[[nodiscard]] crisis_wargoal pick_crisis_wargoal_for_attacker(sys::state const& ws, dcon::nation_id interested);
[[nodiscard]] crisis_wargoal pick_crisis_wargoal_for_defender(sys::state const& ws, dcon::nation_id interested);

// ---- Crisis peace

// The answer of a crisis leader to a crisis peace offer; no before the temperature reaches 50 and
// from anyone but a leader.
[[nodiscard]] bool will_accept_crisis_peace_offer(sys::state const& ws, dcon::nation_id n, dcon::peace_offer_id offer);

// ---- Interventions

// The war a great power chose to join and on which side; war is none when it joins none.
struct intervention {
	dcon::war_id war;
	bool join_attackers = false;
};
// The first war, in id order, that the computer-run great power at peace chooses to join: a small
// nation of its culture group under attack, a great war in which it holds a cb against the other side,
// or a war in which its rival attacks. Executes nothing.
[[nodiscard]] intervention intervene_in_wars(sys::state& ws, dcon::nation_id great_power);

} // namespace ai
