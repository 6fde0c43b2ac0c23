// The computer players: every nation whose is_player_controlled bit is clear is run by these steps.
// They have no thread and no plans of their own beyond a few columns of the container: the game day
// calls their steps on fixed days, scenario building and the refresh after a load call a few once, and
// the answers to diplomatic requests ask them. This header holds what all of them share: the
// strength estimates and who runs an army; each topic has its own header beside this one.
//
// Steps that act by running a command's execution (influence actions, war declarations, peace and
// crisis offers, interventions) live in gamerules/ai/orders/ and are built into the engine library,
// above the commands; everything else is part of the rules library.
#pragma once
#include "core/state.hpp"

namespace ai {

// The nation's military score plus that of each of its subjects.
[[nodiscard]] float military_strength(sys::state const& ws, dcon::nation_id n);
// The nation's strength plus that of each ally that is not its subject, plus its sphere leader's (an
// ally that is also the sphere leader counts twice).
[[nodiscard]] float estimate_defensive_strength(sys::state const& ws, dcon::nation_id n);
// What the nation's allies could bring against `target`: the overestimate define times the strength
// of each ally that is not its subject, holds a usable casus belli against the target and has no
// truce with it.
[[nodiscard]] float estimate_allied_offensive_strength(sys::state const& ws, dcon::nation_id n,
	dcon::nation_id target);
// How much a nation fears its neighbours: 1.8 within four years of a lost war, 1.2 otherwise.
[[nodiscard]] float threat_factor(sys::state const& ws, dcon::nation_id n);

// Sort orders by military_strength, total on the id: stronger first (ties: greater id first) and weaker
// first (ties: greater id first).
struct stronger_first {
	sys::state const* ws;
	[[nodiscard]] bool operator()(dcon::nation_id a, dcon::nation_id b) const;
};
struct weaker_first {
	sys::state const* ws;
	[[nodiscard]] bool operator()(dcon::nation_id a, dcon::nation_id b) const;
};

// The computer moves the army: its controller is not player-controlled, or its owner handed it over.
[[nodiscard]] bool army_is_ai_controlled(sys::state const& ws, dcon::army_id a);
// Forgets the computer player's plans for the nation's armies and navies (when a person takes it).
void remove_ai_data(sys::state& ws, dcon::nation_id n);

} // namespace ai
