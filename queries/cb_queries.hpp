// Casus belli questions. A cb type's usability is decided by its own conditions; these queries sit
// below the condition evaluator, so the caller hands them the test that evaluates a stored condition.
#pragma once
#include "core/state.hpp"

namespace military {

// Evaluates the stored condition `key` for the slot triple (primary, this, from).
using condition_test = bool (*)(sys::state const&, dcon::trigger_key key, int32_t primary, int32_t this_slot,
	int32_t from_slot);

// The cb type's can_use, allowed_states, allowed_substate_regions and allowed_countries conditions
// hold for actor against target.
[[nodiscard]] bool cb_conditions_satisfied(sys::state const& ws, condition_test holds, dcon::nation_id actor,
	dcon::nation_id target, dcon::cb_type_id cb);

// As cb_conditions_satisfied, and some state or third nation is left that the war's goals of the same
// adder, cb type and target do not already claim; a null war claims nothing (the plain test).
[[nodiscard]] bool cb_conditions_satisfied_for_war(sys::state const& ws, condition_test holds, dcon::nation_id actor,
	dcon::nation_id target, dcon::cb_type_id cb, dcon::war_id w);

// The nation holds a cb against the target, or a cb type usable without fabrication exists, whose
// conditions hold (held cbs in list order first, then such types in id order).
[[nodiscard]] bool has_usable_cb_against(sys::state const& ws, condition_test holds, dcon::nation_id n,
	dcon::nation_id target);

// The most entries a nation's list of casus belli can hold: the container pool's largest block, in
// entries. A list that holds as many takes no more, since a longer one cannot be allocated.
inline constexpr uint32_t most_held_cbs = [] {
	uint32_t n = 1;
	while(uint64_t(n) * 2 * sizeof(available_cb) <= uint64_t(dcon::max_block_slots) * dcon::pool_slot_bytes &&
		n * 2 <= dcon::max_vector_items)
		n *= 2;
	return n;
}();

} // namespace military
