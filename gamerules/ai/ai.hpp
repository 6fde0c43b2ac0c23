// The computer players: every nation whose is_player_controlled bit is clear is run by these steps.
// They have no thread and no plans of their own beyond a few columns of the container: the game day
// calls their steps on fixed days, scenario building and the refresh after a load call a few once, and
// the answers to diplomatic requests ask them. This header holds what all of them share: the
// strength estimates and who runs an army; each topic has its own header beside this one.
//
// Steps that act by running a command's execution (influence actions, war declarations, peace and
// crisis offers, interventions) live in commands/ai_orders/ (declared in its orders.hpp), above the
// commands; everything else is part of the rules library.
#pragma once
#include "core/state.hpp"
#include "platform/assertion.hpp"

namespace ai {

// The other nation of one of n's relation rows when the two are allied; 0 otherwise.
[[nodiscard]] inline dcon::nation_id ally_of(sys::state const& ws, dcon::diplomatic_relation_id rel, dcon::nation_id n) {
	auto const& con = ws.container;
	if(!con.diplomatic_relation.are_allied.get(rel))
		return dcon::nation_id{};
	auto const a = con.diplomatic_relation_get_related_nations(rel, 0);
	auto const other = a == n ? con.diplomatic_relation_get_related_nations(rel, 1) : a;
	return other == n ? dcon::nation_id{} : other;
}
// The other nation of one of n's adjacency rows; 0 for none.
[[nodiscard]] inline dcon::nation_id neighbour_of(sys::state const& ws, dcon::nation_adjacency_id adj, dcon::nation_id n) {
	auto const& con = ws.container;
	auto const a = con.nation_adjacency_get_connected_nations(adj, 0);
	auto const other = a == n ? con.nation_adjacency_get_connected_nations(adj, 1) : a;
	return other == n ? dcon::nation_id{} : other;
}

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

// Holds a step's reused scratch lists for its run: the steps that share lists run on the game thread
// and never nest, so taking lists already held is a broken precondition.
class scratch_use {
public:
	scratch_use(bool& in_use, char const* what) : flag(in_use) {
		ENGINE_ASSERT(!flag, what);
		flag = true;
	}
	~scratch_use() { flag = false; }
	scratch_use(scratch_use const&) = delete;
	scratch_use& operator=(scratch_use const&) = delete;

private:
	bool& flag;
};

// The computer moves the army: its controller is not player-controlled, or its owner handed it over.
[[nodiscard]] bool army_is_ai_controlled(sys::state const& ws, dcon::army_id a);
// Forgets the computer player's plans for the nation's armies and navies (when a person takes it).
void remove_ai_data(sys::state& ws, dcon::nation_id n);

} // namespace ai
