// The computer players' steps that act by running a command's execution: influence actions, war
// declarations, peace and crisis offers and interventions. They sit above the commands, so the game
// day and the benchmarks reach them here rather than through the rules' headers.
#pragma once
#include <cstdint>

#include "core/data_container_ids.hpp"

namespace sys {
struct state;
}

namespace ai {

// Walks the great-power relationships in id order and spends each computer great power's influence:
// raising opinion, removing from a sphere or adding to its own; for its sphere members, posts a
// decrease of a rival's opinion (single player or host only, as a real command).
void perform_influence_actions(sys::state& ws);

// Monthly: the target search for every nation, then the declarations in nation order, then
// mobilisation.
void declare_wars(sys::state& ws);

// The monthly step: in every war led by at least one computer-run nation, the winning side demands
// or the losing side concedes when the war score and the war's length call for it.
void make_peace_offers(sys::state& ws);
// Builds and sends one offer from `from` to `to`: a demand first adds the goals `from` may still
// claim, then takes its side's goals (a concession: the other side's) in list order while their
// summed cost stays within min(value, 100). Nothing when `from` has an offer pending in a war or a
// crisis, or no offer row is free.
void make_peace_offer(sys::state& ws, dcon::nation_id from, dcon::nation_id to, dcon::war_id w,
	bool from_is_attacker, int32_t value, bool is_concession);

// The monthly crisis step of the computer-run leaders: once the crisis runs hot, the leader makes the
// peace its side's strength allows; before that, a leader whose side is outmatched offers goals to
// the undecided great powers.
void update_crisis_diplomacy(sys::state& ws);

// Each great power run by the computer and at peace may join a war on a side it chooses.
void make_great_power_interventions(sys::state& s);

} // namespace ai
