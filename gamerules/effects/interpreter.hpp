// The effect interpreter: runs a stored effect on the state, one function per code from a 512-entry
// table, handing down the two random values by which every draw is made (see frame.hpp for the
// protocol). An effect runs on one thread at a time for one state, and keeps nothing between runs.
#pragma once
#include <array>
#include <cstdint>

#include "core/container_types.hpp"
#include "core/data_container_ids.hpp"
#include "script/effect/codes.hpp"

namespace sys {
struct state;
}

namespace effect {

// One code's function: (its node, the state, primary, this, from, first and second random value,
// the chain flag of if / else_if); returns how many random values it and its members consumed.
using effect_function = uint32_t (*)(uint16_t const* node, sys::state& ws, int32_t primary, int32_t this_slot,
	int32_t from_slot, uint32_t r_lo, uint32_t r_hi, uint8_t& if_chain_flag);

extern std::array<effect_function, code_count> const effect_functions;

// Runs the effect `key` (0 runs nothing) with the slots given (object index, -1 for none). Note the
// order of the random values: the sixth argument becomes the root's second value, the seventh its
// first. Returns the count of random values consumed.
uint32_t execute(sys::state& ws, dcon::effect_key key, int32_t primary, int32_t this_slot, int32_t from_slot,
	uint32_t r_hi, uint32_t r_lo);

// The members of the scope node `node`, one after another with the slots given: member k gets
// (first = r_hi + what its elder siblings consumed, second = r_lo). Returns the total consumed.
uint32_t execute_scope_members(uint16_t const* node, sys::state& ws, int32_t primary, int32_t this_slot,
	int32_t from_slot, uint32_t r_lo, uint32_t r_hi, uint8_t& if_chain_flag);

// Frees the slaves of a state: each province of its definition that its owner owns stops being a
// slave province, and its slave pops take the worker type of the province's resource.
void free_slaves_in_state(sys::state& ws, dcon::state_instance_id s);

// Whether code `c` has its function yet; the others stop the program when run.
[[nodiscard]] bool code_is_built(uint16_t c) noexcept;

} // namespace effect
