// Evaluation of a stored condition and the member combiners of the six forms.
#include <cstdio>
#include <cstdlib>

#include "script/trigger/eval/leaf.hpp"

namespace trigger {

// Prints the code before asserting, so the number reaches stderr even if the assertion ends the
// process; abort then guarantees no return where it does not.
void report_undefined_code(uint16_t code) {
	std::fprintf(stderr, "condition code %u has no definition\n", unsigned(code));
	ENGINE_ASSERT(false, "condition code without a definition");
	std::abort();
}

// Turns a kind known only at run time into the template argument as_kind needs. A kind without a
// case here takes the default and passes unchecked.
int32_t slot_as_kind(sys::state const& ws, code_kind k, int32_t slot) noexcept {
	switch(k) {
	case code_kind::province:
		return as_kind<code_kind::province>(ws, one{slot}).index;
	case code_kind::state:
		return as_kind<code_kind::state>(ws, one{slot}).index;
	case code_kind::pop:
		return as_kind<code_kind::pop>(ws, one{slot}).index;
	case code_kind::nation:
		return as_kind<code_kind::nation>(ws, one{slot}).index;
	case code_kind::rebel:
		return as_kind<code_kind::rebel>(ws, one{slot}).index;
	default:
		return slot;
	}
}

// The key's raw value is the subscript, without the minus one of a slot, so key 0 reads entry 0.
// The pointer aims into trigger_data itself and lasts only while that storage stays put.
uint16_t const* condition_node(sys::state const& ws, dcon::trigger_key key) noexcept {
	return ws.trigger_data.data() + ws.trigger_data_indices[key.value];
}

bool evaluate(sys::state const& ws, dcon::trigger_key key, int32_t primary, int32_t this_slot, int32_t from_slot) {
	uint16_t const* node = condition_node(ws, key);
	// The mask leaves the bare code as the table index; the whole node goes along because the test
	// still needs its association bits and payload.
	return scalar_trigger_functions[node[0] & code_mask](node, ws, primary, this_slot, from_slot);
}

bool evaluate_scope_members(uint16_t const* node, sys::state const& ws, int32_t primary, int32_t this_slot,
	int32_t from_slot) {
	return combine_members<scalar_lanes>(node, ws, one{primary}, one{this_slot}, one{from_slot});
}
ve::vbitfield_type evaluate_scope_members_contiguous(uint16_t const* node, sys::state const& ws, contiguous_slots primary,
	contiguous_slots this_slot, int32_t from_slot) {
	// With both blocks starting at row 8, lane 2 tests primary 10 with this 10; all lanes share
	// the one from slot.
	return combine_members<contiguous_lanes>(node, ws, to_shape(primary), to_shape(this_slot), one{from_slot});
}
ve::vbitfield_type evaluate_scope_members_contiguous_this(uint16_t const* node, sys::state const& ws, int32_t primary,
	contiguous_slots this_slot, int32_t from_slot) {
	return combine_members<contiguous_this_lanes>(node, ws, one{primary}, to_shape(this_slot), one{from_slot});
}
ve::vbitfield_type evaluate_scope_members_broadcast(uint16_t const* node, sys::state const& ws, int32_t primary,
	int32_t this_slot, int32_t from_slot) {
	return combine_members<broadcast_lanes>(node, ws, one{primary}, one{this_slot}, one{from_slot});
}
// The iterating scopes call this per group of candidates: six make groups of four and two, the
// second padded with -1 in lanes 2 and 3, whose answers the caller masks out.
ve::vbitfield_type evaluate_scope_members_gathered(uint16_t const* node, sys::state const& ws, gathered_slots primary,
	int32_t this_slot, int32_t from_slot) {
	return combine_members<gathered_lanes>(node, ws, to_shape(primary), one{this_slot}, one{from_slot});
}
ve::vbitfield_type evaluate_scope_members_gathered_contiguous_this(uint16_t const* node, sys::state const& ws,
	gathered_slots primary, contiguous_slots this_slot, int32_t from_slot) {
	// Lanes pair by position: primaries 7, 2, 2, 9 with a this block at 4 test primary 2 against
	// both 5 and 6.
	return combine_members<gathered_contiguous_this_lanes>(node, ws, to_shape(primary), to_shape(this_slot),
		one{from_slot});
}

} // namespace trigger
