// An army of the nation at a province with two full regiments of the first unit type: what a window
// of units needs to show one.
#pragma once
#include "core/state.hpp"

namespace test_support {

inline dcon::army_id placed_army(sys::state& s, dcon::nation_id owner, dcon::province_id at) {
	auto& c = s.container;
	auto const a = c.create_army();
	c.army_control_set_controller(a, owner);
	c.army_set_location(a, at);
	for(int i = 0; i < 2; ++i) {
		auto const r = c.create_regiment();
		c.regiment.type[r] = dcon::unit_type_id::from_index(0);
		c.regiment.strength[r] = 1.0f;
		c.regiment_set_army(r, a);
	}
	return a;
}

} // namespace test_support
