// The computer players' view of their neighbours: whom they fear and measure themselves against, the
// alliances they seek and drop, and their answers to alliance and military-access requests.
//
// The threat bit and the rival are written only by update_rivals_and_threats (monthly; a load
// recomputes the unsaved threat bit alone); every other step and the answers read them as they stand. The alliance steps share one candidate
// list and one ally list, so they run on the game thread only and are not re-entrant.
#pragma once
#include <vector>

#include "core/state.hpp"

namespace text {
class layout_base;
}

namespace ai {

// For every nation in ascending id: whether it fears its strongest unallied neighbour, whether it keeps
// its rival, and (without one) the neighbour of comparable strength it takes as its new rival; a
// computer nation allied with its new rival ends that alliance first.
void update_rivals_and_threats(sys::state& ws);
// The threat bit of every nation as update_rivals_and_threats sets it, and nothing else: what a load
// recomputes, so that reading a save changes none of its rivals, alliances, points or relations.
void update_threats(sys::state& ws);
// Each threatened computer nation that is no subject allies with the strongest nation near it that
// would accept (computer nations only; a player-controlled first choice makes nothing).
void form_alliances(sys::state& ws);
// Each unthreatened computer nation that is no subject drops its weakest allies while its defence
// stays comfortably above its neighbours' threat, and any ally past the infamy limit.
void prune_alliances(sys::state& ws);
// Fills the shared candidate list for n: its own neighbours, else its rival's, else those of its
// enemies in its wars, the first source that gives any.
void find_alliance_candidates(sys::state& ws, dcon::nation_id n);
// The shared candidate list as the last find or add left it (this thread's).
[[nodiscard]] std::vector<dcon::nation_id> const& alliance_candidates();
// Appends to the shared candidate list the neighbours of `whose_neighbours` that n could ally with.
void add_alliance_candidates(sys::state& ws, dcon::nation_id n, dcon::nation_id whose_neighbours);
// The two capitals lie on one continent, or the nations border each other.
[[nodiscard]] bool is_nearby(sys::state const& ws, dcon::nation_id a, dcon::nation_id b);
// Each test of a computer nation's answer to an alliance request; the answer is accepts().
struct alliance_answer {
	bool threatened = false;
	bool infamy_below_limit = false;
	bool no_rivalry = false;
	bool counts_great_allies = false; // the target is a great power and great wars are off
	bool few_great_allies = false;    // the asker has fewer than three great-power allies
	bool asks_relation = false;       // the asker is a player
	bool relation_below_limit = false;
	bool in_sphere = false; // the asker is in a sphere
	bool target_is_leader = false;
	bool same_sphere = false; // the target leads the asker's sphere or is in it
	bool shared_rival = false;
	bool nearby = false;
	bool strong_enough = false; // the target is at most twice as strong as the asker
	[[nodiscard]] bool accepts() const;
};
[[nodiscard]] alliance_answer explain_alliance(sys::state const& ws, dcon::nation_id target, dcon::nation_id from);
// A computer nation's answer to an alliance request of `from`.
[[nodiscard]] bool will_accept_alliance(sys::state const& ws, dcon::nation_id target, dcon::nation_id from);
// The answer's tests for the target towards the local player, as condition lines.
void alliance_tooltip(sys::state& ws, dcon::nation_id target, text::layout_base& out);
// A computer nation's answer to a military-access request of `from`.
[[nodiscard]] bool will_grant_access(sys::state const& ws, dcon::nation_id target, dcon::nation_id from);

} // namespace ai
