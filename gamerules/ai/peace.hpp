// The computer players' peace: when a computer-run war leader demands, offers or concedes peace, what
// its offer holds, and whether a computer-run nation accepts an offer sent to it.
//
// The answers only read the game; the offers themselves act through the peace commands' executions
// (commands/ai_orders/orders.hpp).
#pragma once
#include <cstdint>

#include "core/state.hpp"

namespace ai {

// ---- Acceptance

// The acceptance rule on figures the caller computes (the peace dialog shows with it whether a
// computer receiver would agree):
//   war_score                   the war score seen from the receiver's side
//   sender_war_score            the sender's directed war score against the receiver
//   offer_cost                  the summed peace cost of the offer's goals (unsigned)
//   receiver_gain               the cost of the goals the receiver added against the sender (or
//                               against anyone when the sender leads a side)
//   offer_cost_against_receiver the cost of the offer's goals that target the receiver
//   receiver_loss               the cost of the goals against the receiver added by the sender (or by
//                               anyone when the sender leads a side)
//   offer_cost_against_sender   the cost of every goal of the war that targets the sender
//   receiver_side_cost          the summed peace cost of the goals of the receiver's side
//   war_days                    the days the war has lasted
//   offer_has_status_quo        a goal of the offer is a status quo
[[nodiscard]] bool will_accept_peace_offer_value(sys::state const& ws, dcon::nation_id receiver,
	dcon::nation_id sender, dcon::nation_id primary_attacker, dcon::nation_id primary_defender, float war_score,
	float sender_war_score, bool is_concession, int32_t offer_cost, int32_t receiver_gain,
	int32_t offer_cost_against_receiver, int32_t receiver_loss, int32_t offer_cost_against_sender,
	int32_t receiver_side_cost, int32_t war_days, bool offer_has_status_quo);
// The acceptance rule with the figures taken from the offer and its war; no for an offer without a war.
[[nodiscard]] bool will_accept_peace_offer(sys::state const& ws, dcon::nation_id receiver, dcon::nation_id sender,
	dcon::peace_offer_id offer);

// The nation gives up once it controls none of its cores while it still owns one of them (or, owning
// none, controls no province at all); never while the surrender define is 0.
[[nodiscard]] bool surrenders_for_lost_cores(sys::state const& ws, dcon::nation_id n);
// A concession may be made unless the enemy holds an annexation goal and the nation's capital is
// still held by its own side.
[[nodiscard]] bool concession_allowed(sys::state const& ws, dcon::nation_id n, dcon::war_id w);

} // namespace ai
