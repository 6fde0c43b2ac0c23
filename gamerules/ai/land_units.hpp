// The computer players' land forces: ordering new regiments from soldier pops once a month, and
// gathering single-regiment armies (newly raised ones) into nearby armies with room for them.
// Regiments are ordered as land construction rows, which the economy completes; merging armies march
// by their path and arrival date, moved by the daily movement step. Both steps change the state on the
// game thread; the nations' soldier pops are looked over side by side before the orders.
#pragma once

#include "core/state.hpp"

namespace ai {

// Monthly: each computer nation that owns a province, is not disarmed and has no land construction
// under way orders, for every soldier pop of at least the minimum size in the provinces it owns and
// controls, the regiments the pop can still back, of the best type the pop may raise and the group
// its armies lack most.
void build_units(sys::state& ws);
// Every eighth day: a computer-run army of one regiment marches to the nearest army on defence of its
// nation in its region that has room for the regiment and gives the regiment to it; an army of more
// regiments, or one that finds no such army, goes on defence.
void merge_regiments(sys::state& ws);
// How much the nation wants the land unit type: the square of its attack (and support) over its
// discipline, at least 1 for a support, cavalry or infantry type; 0 for other classes.
[[nodiscard]] float unit_type_score(sys::state const& ws, dcon::nation_id n, dcon::unit_type_id t);

} // namespace ai
