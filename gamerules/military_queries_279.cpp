// Read-only military queries of the condition evaluator.
#include "gamerules/military_queries_279.hpp"

namespace military {

bool state_has_naval_base(sys::state const& ws, dcon::state_instance_id s) {
	auto const& c = ws.container;
	auto const owner = c.state_ownership.nation[s];
	auto const naval_base = dcon::province_building_type_key(
		uint32_t(economy::province_building_type::naval_base) + 1);
	// Keys start at 1, so a value equal to key_count is still in range; an unsized table returns
	// false here, before get reads it.
	if(naval_base.value > c.province.building_level.key_count())
		return false;
	for(auto p : c.abstract_state_membership_of_state(c.state_instance.definition[s])) {
		// The definition's provinces can have different owners, so another nation's base does not
		// count.
		if(c.province_ownership.nation[p] == owner && c.province.building_level.get(p, naval_base) > 0)
			return true;
	}
	return false;
}

} // namespace military
