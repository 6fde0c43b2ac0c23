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

	// A group: its shared members decide it alone when they hold in an or-group or fail in an and-group;
	// otherwise the other members decide it for this candidate. Groups have no parameter word.
	bool const disjunctive = (node[0] & is_disjunctive_scope) != 0;
	uint16_t const* const end = node + 1 + node[1];
	uint16_t const* const first = node + 2;
	if(shared[i] == unknown) {
		bool deciding = false;
		for(uint16_t const* m = first; m < end && !deciding; m += node_length(m))
			deciding = is_shared(m) && evaluate_node(m, ws, primary, this_slot, from_slot) == disjunctive;
		shared[i] = deciding ? group_decided : group_open;
	}
	if(shared[i] == group_decided)
		return disjunctive;
	for(uint16_t const* m = first; m < end; m += node_length(m)) {
		if(!is_shared(m) && evaluate_node(m, ws, primary, this_slot, from_slot) == disjunctive)
			return disjunctive;
	}
	return !disjunctive;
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
