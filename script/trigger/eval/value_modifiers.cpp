// Value modifiers: a factor and a base adjusted by the segments whose condition holds, combined
// multiplicatively or additively, for one slot triple or four consecutive primaries. Segments with
// condition key 0 are never applied. Four-lane results equal the scalar ones bit for bit: the
// multiplicative form stops multiplying a lane once it is zero (as the scalar form stops), and the
// conditions see the empty `from` slot.
#include "core/state.hpp"
#include "script/trigger/eval/evaluator.hpp"
#include "script/trigger/eval/value_modifier_folds.hpp"

namespace trigger {

namespace {

ve::vbitfield_type evaluate_contiguous_condition(sys::state const& ws, dcon::trigger_key key, contiguous_slots primary,
	contiguous_slots this_slot) {
	uint16_t const* node = condition_node(ws, key);
	return contiguous_trigger_functions[node[0] & code_mask](node, ws, primary, this_slot, dead_lane);
}

} // namespace

float evaluate_multiplicative_modifier(sys::state const& ws, dcon::value_modifier_key key, int32_t primary,
	int32_t this_slot, int32_t from_slot) {
	return fold_multiplicative(ws, key,
		[&](dcon::trigger_key condition) { return evaluate(ws, condition, primary, this_slot, from_slot); });
}

float evaluate_additive_modifier(sys::state const& ws, dcon::value_modifier_key key, int32_t primary, int32_t this_slot,
	int32_t from_slot) {
	return fold_additive(ws, key,
		[&](dcon::trigger_key condition) { return evaluate(ws, condition, primary, this_slot, from_slot); });
}

ve::fp_vector evaluate_multiplicative_modifier_contiguous(sys::state const& ws, dcon::value_modifier_key key,
	contiguous_slots primary, contiguous_slots this_slot) {
	auto const& vm = ws.value_modifiers[key.index()];
	ve::fp_vector v(vm.factor);
	for(uint32_t i = vm.first_segment_offset; i < uint32_t(vm.first_segment_offset) + vm.segments_count; ++i) {
		// A lane that reached zero keeps it (NaN is not zero and goes on, as in the scalar form).
		auto const live = ~(v == ve::fp_vector(0.0f));
		if(ve::none(live))
			break;
		auto const& seg = ws.value_modifier_segments[i];
		if(!seg.condition)
			continue;
		auto const holds = evaluate_contiguous_condition(ws, seg.condition, primary, this_slot) & live;
		v = ve::select(holds, v * ve::fp_vector(seg.factor), v);
	}
	return v;
}

ve::fp_vector evaluate_additive_modifier_contiguous(sys::state const& ws, dcon::value_modifier_key key,
	contiguous_slots primary, contiguous_slots this_slot) {
	auto const& vm = ws.value_modifiers[key.index()];
	ve::fp_vector s(vm.base);
	for(uint32_t i = vm.first_segment_offset; i < uint32_t(vm.first_segment_offset) + vm.segments_count; ++i) {
		auto const& seg = ws.value_modifier_segments[i];
		if(!seg.condition)
			continue;
		auto const holds = evaluate_contiguous_condition(ws, seg.condition, primary, this_slot);
		s = ve::select(holds, s + ve::fp_vector(seg.factor), s);
	}
	return ve::fp_vector(vm.factor) * s;
}

} // namespace trigger
