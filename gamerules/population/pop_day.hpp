// The pops' monthly rotation: each kind of per-pop work visits every pop once a calendar month, on a
// day fixed by the pop's row and the kind's offset. The bodies here change militancy, consciousness,
// literacy and size, and plan and apply the six movements of people between pops.
//
// Pop rows go in blocks of 16; slice s of a month of D days holds the blocks s, s + D, s + 2D, ...
// (the same blocks as the support weights and blends of demographics.hpp). On day d the work of
// offset k takes slice (d + k) mod D; as D >= 28 the twelve offsets of one day never share a row.
//
// The computing bodies change only their own slice's rows and may run at the same time as each other.
// The planning bodies only read the state and write their own plan. The apply bodies create pops and
// are started from the game thread alone (they run their own parallel loops).
#pragma once
#include <cstdint>
#include <vector>

#include "core/data_container_ids.hpp"
#include "core/state_members.hpp"
#include "gamerules/population/demographics.hpp"

namespace sys {
struct state;
}

namespace demographics {

inline constexpr uint32_t rotation_block_size = 16;

// The offsets of the kinds of rotation work.
enum class pop_work : uint32_t {
	ideology_support = 0,
	issue_support = 1,
	militancy = 2,
	consciousness = 3,
	literacy = 4,
	growth = 5,
	promotion = 6,
	assimilation = 7,
	internal_migration = 8,
	colonial_migration = 9,
	emigration = 10,
	conversion = 11,
};

// Today's place in the month: the day (1 to 31) and the month's length (28 to 31).
struct month_position {
	uint32_t day = 1;
	uint32_t days_in_month = 31;
};
[[nodiscard]] month_position month_position_of(sys::state const& ws) noexcept;
// The slice of the given kind of work on that day: (day + offset) mod days_in_month.
[[nodiscard]] uint32_t rotation_slice(month_position m, pop_work w) noexcept;
// How many blocks of `pop_count` rows slice `slice` of `slice_count` holds; block j of the slice
// starts at row (slice + j * slice_count) * 16.
[[nodiscard]] uint32_t slice_block_count(uint32_t pop_count, uint32_t slice, uint32_t slice_count) noexcept;

// ---- per-pop updates (each on one slice of `slice_count`, the month's length) ------------------------

// Militancy moves by needs, ideology, reforms, modifiers, culture, overseas penalty and war
// exhaustion; 0 for unowned pops; kept within [0, 10].
void update_militancy(sys::state& ws, uint32_t slice, uint32_t slice_count);
// Consciousness moves by luxury, clergy, literacy and modifiers; 0 for unowned pops; within [0, 10].
void update_consciousness(sys::state& ws, uint32_t slice, uint32_t slice_count);
// Literacy grows with the province's clergy and the owner's education; unowned pops keep theirs.
void update_literacy(sys::state& ws, uint32_t slice, uint32_t slice_count);
// Size grows with life rating and life needs; slaves and unowned pops keep theirs; within [0, 4e6].
void grow_pops(sys::state& ws, uint32_t slice, uint32_t slice_count);

// The support blends of every enabled ideology, or of every issue option, on one slice: each block of
// the slice is one task that blends all candidates' shares of its pops. The same shares as calling
// blend_ideology_support or blend_issue_support (demographics.hpp) for each candidate in turn, with one
// parallel loop instead of one per candidate.
void blend_all_ideology_support(sys::state& ws, uint32_t slice, uint32_t slice_count);
void blend_all_issue_support(sys::state& ws, uint32_t slice, uint32_t slice_count);

// ---- movements of people between pops -------------------------------------------------------------

// Planning bodies: read the state, write the slice's rows of the plan (amount 0 where nothing moves).
void plan_promotion(sys::state const& ws, pop_move_plan& plan, uint32_t slice, uint32_t slice_count);
// The same with the targets' weights evaluated as `how` says (the same plan either way).
void plan_promotion(sys::state const& ws, pop_move_plan& plan, uint32_t slice, uint32_t slice_count, pop_weighing how);
void plan_assimilation(sys::state const& ws, pop_move_plan& plan, uint32_t slice, uint32_t slice_count);
void plan_internal_migration(sys::state const& ws, pop_move_plan& plan, uint32_t slice, uint32_t slice_count);
void plan_colonial_migration(sys::state const& ws, pop_move_plan& plan, uint32_t slice, uint32_t slice_count);
void plan_emigration(sys::state const& ws, pop_move_plan& plan, uint32_t slice, uint32_t slice_count);
void plan_conversion(sys::state const& ws, pop_move_plan& plan, uint32_t slice, uint32_t slice_count);

// How an apply body makes the pops its moves need. `batched`: the receiving pops are looked up in
// parallel, the missing ones made in one batch in the order of the rows that first need them (the ids
// and every value as one_by_one gives them), their support set in parallel, then the moves made in row
// order. `one_by_one`: each row finds or makes its pop and moves, one row after the other: the plain
// reference.
enum class move_order : uint8_t { batched, one_by_one };

// Apply bodies, started from the game thread: move the planned people of the slice's rows, in
// increasing row order, into the pop with the new type, culture, religion or province (found or
// created). A move whose receiving pop cannot be made moves nobody. Rows at or above the plan's pop
// count are skipped.
void apply_promotion(sys::state& ws, pop_move_plan const& plan, uint32_t slice, uint32_t slice_count,
	move_order order = move_order::batched);
// Takes the province's dominant (accepted) culture, keeping the pop's religion.
void apply_assimilation(sys::state& ws, pop_move_plan const& plan, uint32_t slice, uint32_t slice_count,
	move_order order = move_order::batched);
// Takes the province's dominant (accepted) culture and the religion that goes with it.
void apply_assimilation_with_religion(sys::state& ws, pop_move_plan const& plan, uint32_t slice,
	uint32_t slice_count, move_order order = move_order::batched);
// Internal or colonial migration (either plan): to the target province, counted in daily_net_migration.
void apply_migration(sys::state& ws, pop_move_plan const& plan, uint32_t slice, uint32_t slice_count,
	move_order order = move_order::batched);
// To the target province abroad, counted in daily_net_immigration and stamping last_immigration.
void apply_emigration(sys::state& ws, pop_move_plan const& plan, uint32_t slice, uint32_t slice_count,
	move_order order = move_order::batched);
// To the owner's religion (the province's dominant religion when the owner has none).
void apply_conversion(sys::state& ws, pop_move_plan const& plan, uint32_t slice, uint32_t slice_count,
	move_order order = move_order::batched);

// Today's net migration and immigration of every land province back to 0.
void clear_daily_net_migration(sys::state& ws);
void clear_daily_net_immigration(sys::state& ws);
// Removes every pop smaller than `limit`.
void remove_pops_below(sys::state& s, float limit);

} // namespace demographics
