// The computer players' war aims: the war goals a nation could ask for against a target (ranked states,
// candidates and their order of preference, whether a land-taking goal is backed by occupation), the
// goals it adds to the wars it fights, the extra goals of great wars, the wars it declares and when it
// mobilises.
//
// The candidate builders share scratch lists of the game thread, so they are not re-entrant except
// where a comment says so; the target search of `declare_wars` is the one parallel body and touches
// no shared scratch.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "core/state.hpp"
#include "queries/military_queries.hpp"

namespace ai {

// A concrete war goal a nation could ask for. An empty candidate has no target.
struct wargoal_candidate {
	dcon::nation_id target;
	dcon::nation_id secondary_nation;
	dcon::national_identity_id national_identity;
	dcon::state_definition_id state_definition;
	dcon::cb_type_id cb_type;
};
static_assert(sizeof(wargoal_candidate) == 10);

// ---- candidates ----

// The target's states in the nation's order of preference: with a shared border the states bordering
// the nation first, with ports on both sides the coastal states with them, then the rest; each group
// nearest to the nation's capital first (ties: lower state id).
void rank_target_states(std::vector<dcon::state_instance_id>& out, sys::state const& ws, dcon::nation_id n,
	dcon::nation_id target);
// Appends at most one candidate of cb type `cb` against `target` that the war does not already hold,
// taking states from `ranked` (the target's ranked states).
void add_war_wargoal_candidate(sys::state const& ws, std::vector<wargoal_candidate>& out, dcon::nation_id n,
	dcon::nation_id target, dcon::war_id w, dcon::cb_type_id cb, std::span<dcon::state_instance_id const> ranked);
// Every candidate of the nation against the other side of the war, in order of preference.
void wargoal_candidates_in_war(std::vector<wargoal_candidate>& out, sys::state const& ws, dcon::nation_id n,
	dcon::war_id w);
// True when `a` goes before `b` for nation n: goals against the rival, then annexations, then state
// demands, then worse relations; then by cb type, target, secondary nation, identity and state.
[[nodiscard]] bool wargoal_candidate_order(sys::state const& ws, dcon::nation_id n, wargoal_candidate const& a,
	wargoal_candidate const& b);
// Appends at most one candidate of a war not yet declared to the shared new-war list, taking states
// from the shared new-war ranked list.
void add_new_war_wargoal_candidate(sys::state const& ws, dcon::nation_id n, dcon::nation_id target,
	dcon::cb_type_id cb);
// The shared lists of the declarations: the target's ranked states and the new-war candidates.
[[nodiscard]] std::vector<dcon::state_instance_id>& new_war_ranked_states();
[[nodiscard]] std::vector<wargoal_candidate>& new_war_candidates();
// A goal that takes no land is always feasible; one that does needs the provinces it concerns to be
// held by the given side of the war to the share `tws_fulfilled_idle_space`.
[[nodiscard]] bool wargoal_is_feasible(sys::state const& ws, dcon::nation_id n, dcon::war_id w, dcon::cb_type_id cb,
	dcon::state_definition_id state, dcon::nation_id target, dcon::nation_id secondary,
	dcon::national_identity_id tag, military::war_role side);

// ---- goals in wars ----

// Adds a candidate's goal to the war for n, when the goal table has room, with the relation change an
// added goal brings; false when no goal row was made (no room, or no enemy owner of its state left),
// in which case nothing changed.
[[nodiscard]] bool add_candidate_goal(sys::state& ws, dcon::nation_id n, dcon::war_id w, wargoal_candidate const& g);

// Adds every goal the nation wants in the war (for a nation the computer runs; a side that already
// asks for the status quo adds nothing). Runs no command.
void add_wargoals_to_war(sys::state& ws, dcon::nation_id n, dcon::war_id w);
// Monthly: the computer-run participants of great wars may add goals.
void update_war_goals(sys::state& ws);
// One great-war participant's monthly turn.
void add_great_war_goals(sys::state& ws, dcon::nation_id n, dcon::war_id w);
// The enemy of the war the nation goes after: its rival when it fights on the other side, else a
// neighbouring enemy, else an enemy great power, drawn at random; none when there is no enemy.
[[nodiscard]] dcon::nation_id pick_war_target(sys::state& ws, dcon::nation_id n, dcon::war_id w, bool as_attacker);

// ---- declarations and mobilisation ----

// The nation's best target for a new war, written to `slot` (left as it is when there is none). Reads
// only; one call per nation may run at once.
void find_war_target(sys::state const& ws, dcon::nation_id n, dcon::nation_id& slot);
// The nation's used naval supply exceeds that of the target's overlord (or the target), its sphere
// leader and each of its allies.
[[nodiscard]] bool has_naval_superiority(sys::state const& ws, dcon::nation_id n, dcon::nation_id target);
// Mobilises threatened computer nations and demobilises the others (a nation at war stays mobilised).
void update_mobilization(sys::state& ws);

} // namespace ai
