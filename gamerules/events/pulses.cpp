// The quarterly and yearly pulses of on-action events.
#include "gamerules/events/events.hpp"

#include "core/state.hpp"

namespace event {

void fire_pulse(sys::state& s, std::span<sys::fixed_event const> list) {
	if(list.empty())
		return;
	auto& c = s.container;
	for(uint32_t i = 0; i < c.nation_size(); ++i) {
		auto const n = dcon::nation_id::from_index(i);
		if(c.nation_is_valid(n) && !c.province_ownership_of_nation(n).empty())
			fire_fixed_event(s, list, n.index(), slot_type::nation, n, -1, slot_type::none);
	}
}

} // namespace event
