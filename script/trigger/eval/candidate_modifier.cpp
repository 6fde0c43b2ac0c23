// Candidate weights with their shared condition parts kept, and the memo of whole conditions.
#include "script/trigger/eval/candidate_modifier.hpp"

#include "core/state.hpp"
#include "script/trigger/codes.hpp"
#include "script/trigger/eval/evaluator.hpp"

namespace trigger {

namespace {

// What is kept of a segment: the answer of a shared condition, or whether a group's shared members
// decide it alone.
constexpr uint8_t unknown = 0;
constexpr uint8_t holds_shared = 1;
constexpr uint8_t fails_shared = 2;
constexpr uint8_t group_open = 1;
constexpr uint8_t group_decided = 2;

bool evaluate_node(uint16_t const* node, sys::state const& ws, int32_t primary, int32_t this_slot, int32_t from_slot) {
	return scalar_trigger_functions[node[0] & code_mask](node, ws, primary, this_slot, from_slot);
}

ve::vbitfield_type evaluate_node(uint16_t const* node, sys::state const& ws, ve::int_vector primaries, int32_t this_slot,
	int32_t from_slot) {
	return gathered_trigger_functions[node[0] & code_mask](node, ws, gathered_slots(primaries), this_slot, from_slot);
}

bool is_group(uint16_t const* node) noexcept {
	return (node[0] & code_mask) == scope_code::generic_scope;
}

} // namespace

candidate_modifier::candidate_modifier(sys::state const& ws, dcon::value_modifier_key key, int32_t this_slot,
	int32_t from_slot, bool same_owner) noexcept
	: ws(ws), key(key), this_slot(this_slot), from_slot(from_slot), same_owner(same_owner) { }

// A scope to `this` or `from` never reads the primary; a scope to a province's owner reads only the
// owner, which every candidate shares.
bool candidate_modifier::is_shared(uint16_t const* node) const noexcept {
	auto const code = node[0] & code_mask;
	if(code >= codes::this_scope_pop && code <= codes::from_scope_province)
		return true;
	return same_owner && code == codes::owner_scope_province;
}

// Whether a group's shared members decide it alone (they hold in an or-group or fail in an
// and-group), evaluated once. Groups have no parameter word.
bool candidate_modifier::shared_decides(uint32_t i, uint16_t const* node, int32_t primary) noexcept {
	if(shared[i] == unknown) {
		bool const disjunctive = (node[0] & is_disjunctive_scope) != 0;
		uint16_t const* const end = node + 1 + node[1];
		bool deciding = false;
		for(uint16_t const* m = node + 2; m < end && !deciding; m += node_length(m))
			deciding = is_shared(m) && evaluate_node(m, ws, primary, this_slot, from_slot) == disjunctive;
		shared[i] = deciding ? group_decided : group_open;
	}
	return shared[i] == group_decided;
}

bool candidate_modifier::segment_holds(uint32_t i, uint16_t const* node, int32_t primary) noexcept {
	if(i >= kept_segments)
		return evaluate_node(node, ws, primary, this_slot, from_slot);
	if(is_shared(node)) {
		if(shared[i] == unknown)
			shared[i] = evaluate_node(node, ws, primary, this_slot, from_slot) ? holds_shared : fails_shared;
		return shared[i] == holds_shared;
	}
	if(!is_group(node))
		return evaluate_node(node, ws, primary, this_slot, from_slot);

	// A group that its shared members do not decide: the other members decide it for this candidate.
	bool const disjunctive = (node[0] & is_disjunctive_scope) != 0;
	if(shared_decides(i, node, primary))
		return disjunctive;
	uint16_t const* const end = node + 1 + node[1];
	for(uint16_t const* m = node + 2; m < end; m += node_length(m)) {
		if(!is_shared(m) && evaluate_node(m, ws, primary, this_slot, from_slot) == disjunctive)
			return disjunctive;
	}
	return !disjunctive;
}

// The same for four candidates; the shared parts are evaluated with a live lane's primary (every
// candidate gives them the same answer).
ve::vbitfield_type candidate_modifier::segment_holds(uint32_t i, uint16_t const* node, ve::int_vector primaries,
	int32_t live_primary) noexcept {
	if(i >= kept_segments)
		return evaluate_node(node, ws, primaries, this_slot, from_slot);
	if(is_shared(node)) {
		if(shared[i] == unknown)
			shared[i] = evaluate_node(node, ws, live_primary, this_slot, from_slot) ? holds_shared : fails_shared;
		return ve::vbitfield_type(shared[i] == holds_shared);
	}
	if(!is_group(node))
		return evaluate_node(node, ws, primaries, this_slot, from_slot);
	bool const disjunctive = (node[0] & is_disjunctive_scope) != 0;
	if(shared_decides(i, node, live_primary))
		return ve::vbitfield_type(disjunctive);
	ve::vbitfield_type r(!disjunctive);
	uint16_t const* const end = node + 1 + node[1];
	for(uint16_t const* m = node + 2; m < end; m += node_length(m)) {
		if(is_shared(m))
			continue;
		auto const v = evaluate_node(m, ws, primaries, this_slot, from_slot);
		if(disjunctive) {
			r = r | v;
			if(ve::all(r))
				break;
		} else {
			r = r & v;
			if(ve::none(r))
				break;
		}
	}
	return r;
}

float candidate_modifier::weight(int32_t primary) noexcept {
	auto const& vm = ws.value_modifiers[key.index()];
	float v = vm.factor;
	for(uint32_t i = 0; i < vm.segments_count; ++i) {
		if(v == 0.0f)
			break;
		auto const& seg = ws.value_modifier_segments[vm.first_segment_offset + i];
		if(seg.condition && segment_holds(i, condition_node(ws, seg.condition), primary))
			v = v * seg.factor;
	}
	return v;
}

ve::fp_vector candidate_modifier::weights(ve::int_vector primaries) noexcept {
	int32_t live_primary = -1;
	for(int32_t k = 0; k < 4 && live_primary < 0; ++k)
		live_primary = primaries[k];
	auto const& vm = ws.value_modifiers[key.index()];
	ve::fp_vector v(vm.factor);
	for(uint32_t i = 0; i < vm.segments_count; ++i) {
		// A lane that reached zero keeps it (NaN is not zero and goes on, as in the scalar form).
		auto const live = ~(v == ve::fp_vector(0.0f));
		if(ve::none(live))
			break;
		auto const& seg = ws.value_modifier_segments[vm.first_segment_offset + i];
		if(!seg.condition)
			continue;
		auto const holds = segment_holds(i, condition_node(ws, seg.condition), primaries, live_primary) & live;
		v = ve::select(holds, v * ve::fp_vector(seg.factor), v);
	}
	return v;
}

bool condition_memo::holds(dcon::trigger_key key) noexcept {
	for(uint32_t i = 0; i < count; ++i)
		if(keys[i] == key)
			return answers[i];
	bool const r = evaluate(ws, key, primary, this_slot, from_slot);
	if(count < kept_conditions) {
		keys[count] = key;
		answers[count] = r;
		++count;
	}
	return r;
}

float condition_memo::additive(dcon::value_modifier_key key) noexcept {
	auto const& vm = ws.value_modifiers[key.index()];
	float s = vm.base;
	for(uint32_t i = vm.first_segment_offset; i < uint32_t(vm.first_segment_offset) + vm.segments_count; ++i) {
		auto const& seg = ws.value_modifier_segments[i];
		if(seg.condition && holds(seg.condition))
			s = s + seg.factor;
	}
	return vm.factor * s;
}

} // namespace trigger
