// Ideology weights of a pop type that read the pop's own ideology shares: ideology `first` weighs 2
// and ideology `second` 6, each halved where the pop's share of `first` is at least 1 (so `first`'s
// weight is 2 only where its own share reads as cleared while it is weighed).
#pragma once
#include <bit>
#include <cstdint>

#include "core/state.hpp"
#include "script/trigger/codes.hpp"
#include "script/trigger/store.hpp"

namespace gamerules_test {

inline void weigh_by_own_share(sys::state& s, dcon::pop_type_id type, dcon::ideology_id first, dcon::ideology_id second) {
	uint32_t const one = std::bit_cast<uint32_t>(1.0f);
	auto const share_of_first = sys::commit_trigger_data(s, { uint16_t(trigger::codes::variable_ideology_name_pop | trigger::association_ge),
		uint16_t(first.value), uint16_t(one & 0xFFFF), uint16_t(one >> 16) });
	auto weighed = [&](float factor, float halving) {
		sys::value_modifier_description d;
		d.factor = factor;
		d.first_segment_offset = uint16_t(s.value_modifier_segments.size());
		d.segments_count = 1;
		sys::value_modifier_segment seg;
		seg.factor = halving;
		seg.condition = share_of_first;
		s.value_modifier_segments.push_back(seg);
		s.value_modifiers.push_back(d);
		return dcon::value_modifier_key(uint16_t(s.value_modifiers.size()));
	};
	s.container.pop_type.ideology.get(type, first) = weighed(2.0f, 0.5f);
	s.container.pop_type.ideology.get(type, second) = weighed(6.0f, 0.5f);
}

} // namespace gamerules_test
