// The population's services: the demographic sums of provinces, states and nations rebuilt from the
// pops, the dominant values derived from them, and the pops' ideology and issue support.
//
// The key helpers (`to_key`, `pop_key`, `size`, the fixed rows) live in gamerules/queries/demographics.hpp,
// which this header includes. Every sum is added in one fixed order by one task: pops in ascending id
// into their province, land provinces in ascending id into their state, states in use in ascending id
// into their owner; so the sums are the same floats for any worker count.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "core/state.hpp"
#include "platform/parallel.hpp"
#include "queries/demographics.hpp"

namespace trigger {
class pop_group_conditions;
}

namespace demographics {

// ---- sums --------------------------------------------------------------------------------------

// Sets one key's value of every province (sea provinces too) to 0.
void zero_key_rows(sys::state& ws, dcon::demographic_key_key key);
// Recomputes one key for every province, state instance and nation from the pops.
void sum_key(sys::state& ws, dcon::demographic_key_key key);
// Recomputes the key at a 0-based position (nothing past the last).
void regenerate_key(sys::state& ws, uint32_t position);
// Every key, in one pass over each province's pops (provinces in parallel), then every aggregate part:
// after a build, a load or a resync. A share key that is 0 in every pop (while every size is finite)
// is set to 0 without a walk, and its candidate is passed over by the dominant values: it can win
// nowhere.
void regenerate_from_pop_data(sys::state& ws);

// The pop columns a step may have written since the last full rebuild, by the keys summed from them.
struct changed_pop_columns {
	bool employment = false; // pop.employment: the employed, and each type's employed
	bool needs = false;      // the three needs satisfactions: each strata's life, everyday and luxury needs
	bool shares = false;     // pop.demographics: the ideology and issue option keys
};
// Recomputes the keys summed from the columns in `changed`, and, for the shares, the dominant
// ideologies and issue options of provinces, states, nations and pops. Every other key and value is
// left as it is: it equals what a full rebuild gives as long as none of the pop, province, state and
// nation columns it is made from changed since the last full rebuild.
void regenerate_from_changed_pop_data(sys::state& ws, changed_pop_columns changed);

// The daily step: the fixed and pop-type keys (the first `daily_keys`) every day, the others one
// eighth a day by the date, then every aggregate part.
struct tick_keys {
	sys::state* ws = nullptr;
	uint32_t daily_keys = 0; // 23 + 2 x pop types
	uint32_t group_size = 0; // keys after the daily ones, in eight groups
	uint32_t key_count = 0;  // every key
};
[[nodiscard]] tick_keys tick_keys_for(sys::state& ws);
// How many tasks the daily step runs: the daily keys plus one group.
[[nodiscard]] inline uint32_t tick_task_count(tick_keys const& k) noexcept {
	return k.daily_keys + k.group_size;
}
// The position task `task` of the daily step computes today; `key_count` or above means nothing.
[[nodiscard]] uint32_t tick_task_position(tick_keys const& k, sys::date today, uint32_t task) noexcept;
// One task of the daily step on its own: the key at the task's position today.
void regenerate_key_in_tick(tick_keys const& k, uint32_t task);
// The daily step itself: every task's key in one pass over each province's pops (provinces in
// parallel), then the aggregates; the parts that do not read the sums run beside them.
void regenerate_in_tick(sys::state& ws);

// ---- aggregates --------------------------------------------------------------------------------

// The parts, one task each: the dominant culture, religion, ideology and issue option of provinces,
// states and nations; a pop's dominant issue option and ideology; nations' non-colonial population
// and bureaucrats; provinces' dominant accepted culture. `count` and past it do nothing.
enum class aggregate_part : uint8_t {
	province_culture,
	state_culture,
	nation_culture,
	province_religion,
	state_religion,
	nation_religion,
	province_ideology,
	state_ideology,
	nation_ideology,
	province_issue_option,
	state_issue_option,
	nation_issue_option,
	pop_issue_option,
	pop_ideology,
	non_colonial_population,
	non_colonial_bureaucrats,
	province_accepted_culture,
	count
};
inline constexpr uint32_t aggregate_part_count = uint32_t(aggregate_part::count);
// Whether a part reads the sums; the pops' parts read only the pops' own shares.
[[nodiscard]] constexpr bool aggregate_part_reads_sums(aggregate_part part) noexcept {
	return part != aggregate_part::pop_issue_option && part != aggregate_part::pop_ideology;
}
// Whether a part reads a key marked in `keys` (by 1-based key; a key past its end is not marked) in
// any province, state or nation: a part none of whose keys a recount writes gives the same values
// before, beside or after it.
[[nodiscard]] bool aggregate_part_reads_keys(sys::state const& ws, aggregate_part part, std::span<uint8_t const> keys);
// One part, as run after the full rebuild.
void regenerate_aggregate_part(sys::state& ws, aggregate_part part);
// The same part, as run after the daily step. The pops' parts recompute only the pops whose support
// changed since (`pop.issue_support_changed`, `pop.ideology_support_changed`, which they clear): every
// writer of a pop's shares sets them; the other pops' values are what a full pass would give.
void regenerate_aggregate_part_in_tick(sys::state& ws, aggregate_part part);
// Every part, one parallel task each.
void regenerate_aggregates(sys::state& ws);
// The same, where `zero_rows` (by 1-based pop key; shorter: not known) marks the share rows that are 0
// in every pop and whose keys are 0 in every province, state and nation: they win no dominant value.
void regenerate_aggregates(sys::state& ws, std::vector<uint8_t> const& zero_rows);

// The provinces' dominant accepted culture (`aggregate_part::province_accepted_culture`) in two
// halves, so that the day lists the accepted cultures, which reads no sums, beside the sums: the
// cultures each nation owning a land province accepts, then each land province's choice among its
// owner's from the provinces' sums (0 where none of them lives there).
struct accepted_culture_lists {
	std::vector<float const*> rows;       // by culture index: the culture's province row (null: no key)
	std::vector<uint8_t> owns;            // by raw nation id: the nation owns a land province
	std::vector<uint32_t> first_accepted; // by raw nation id: its list is accepted[first_accepted[n], first_accepted[n + 1])
	std::vector<uint32_t> accepted;       // culture indices, ascending in each list
	std::vector<uint64_t> pairs;          // the lists' scratch
};
void list_accepted_cultures(sys::state& ws, accepted_culture_lists& lists);
// The nations and their provinces must be those of the lists.
void choose_accepted_cultures(sys::state& ws, accepted_culture_lists const& lists);

// ---- ideology and issue support ------------------------------------------------------------------

// Pops are taken in blocks of 16 consecutive ids; slice s of n is the blocks s, s + n, s + 2n, ...
inline constexpr uint32_t support_block_size = 16;

// How the weights' conditions are evaluated: grouped (the day's way), each member of a condition once
// for each group of pops that it cannot tell apart (trigger::pop_group_conditions), or for each pop,
// four pops of a type at a time (the plain reference). Both give the same weights bit for bit.
enum class pop_weighing : uint8_t { grouped, per_pop };

// Phase 1 for ideologies: each pop's attraction weight per enabled ideology and their total.
void update_ideology_weights(sys::state& ws, uint32_t slice, uint32_t slice_count,
	pop_weighing how = pop_weighing::grouped);
// Phase 1 for issue options.
void update_issue_weights(sys::state& ws, uint32_t slice, uint32_t slice_count, pop_weighing how = pop_weighing::grouped);
// Phase 2: moves the slice's shares of one ideology towards its normalised weight.
void blend_ideology_support(sys::state& ws, dcon::ideology_id i, uint32_t slice, uint32_t slice_count);
// Phase 2 for one issue option.
void blend_issue_support(sys::state& ws, dcon::issue_option_id o, uint32_t slice, uint32_t slice_count);
// A new pop's shares: its normalised weights, with the owner in the `this` slot.
void set_initial_support(sys::state& ws, dcon::pop_id p, pop_weighing how = pop_weighing::grouped);
// The same, grouped, with the answers kept by `conditions`: new pops made one after another share
// them (the state must not change between the calls but for the new pops' own shares).
void set_initial_support(sys::state& ws, dcon::pop_id p, trigger::pop_group_conditions& conditions);
// The same for the new pops of rows [first_row, last_row) at once (at most
// pop_group_conditions::max_lanes of them), each value modifier folded once for the pops of one type.
// It writes those rows only, their bits of the support marks included.
void set_initial_support(sys::state& ws, uint32_t first_row, uint32_t last_row, trigger::pop_group_conditions& conditions);
// The same for the new pops of rows [first_row, last_row), any number of them, in parallel. Where the
// support's value modifiers are many and none of their conditions reads a pop's shares, the pops of
// one type and owner are weighed together wherever their rows lie. The shares are those each pop
// gets on its own, bit for bit.
void set_initial_support(sys::state& ws, uint32_t first_row, uint32_t last_row);
// Rows [first_row, last_row), already counted by the table but empty, made by make(row) one after
// another in increasing order on one thread, and given their support as set_initial_support gives
// it once they are all made. Where no weight can tell whether the later rows are made yet (no
// condition walks a place's pops) and the new pops are weighed block by block, each whole block of
// rows is weighed on other threads as soon as it is made.
void make_with_initial_support(sys::state& ws, uint32_t first_row, uint32_t last_row,
	parallel::function_ref<void(uint32_t)> make);

} // namespace demographics
