// The two ways a value modifier folds its segments, for any way of answering their conditions: the
// plain evaluation and the memo of a group of pops share them, so that their results cannot drift.
#pragma once
#include <cstdint>

#include "core/state.hpp"

namespace trigger {

// The factor times the factors of the segments whose condition holds(condition) says holds, in
// segment order; the product stops once it is zero (NaN is not zero and goes on).
template<typename Holds>
float fold_multiplicative(sys::state const& ws, dcon::value_modifier_key key, Holds&& holds) {
	auto const& vm = ws.value_modifiers[key.index()];
	float v = vm.factor;
	for(uint32_t i = vm.first_segment_offset; i < uint32_t(vm.first_segment_offset) + vm.segments_count; ++i) {
		if(v == 0.0f)
			break;
		auto const& seg = ws.value_modifier_segments[i];
		if(seg.condition && holds(seg.condition))
			v = v * seg.factor;
	}
	return v;
}

// The factor times the base plus the factors of the segments whose condition holds, in segment order.
template<typename Holds>
float fold_additive(sys::state const& ws, dcon::value_modifier_key key, Holds&& holds) {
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
