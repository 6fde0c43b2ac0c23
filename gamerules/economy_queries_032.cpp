// Read-only economy questions.
#include "gamerules/economy_queries_032.hpp"

namespace economy {

bool state_has_factory_of_type(sys::state const& ws, dcon::state_instance_id s, dcon::factory_type_id type) noexcept {
	auto const& con = ws.container;
	auto const owner = con.state_ownership.nation[s];
	for(auto p : con.abstract_state_membership_of_state(con.state_instance.definition[s])) {
		// The definition's provinces may have different owners; without this check another
		// nation's factory would count.
		if(con.province_ownership.nation[p] != owner)
			continue;
		for(auto f : con.factory_location_of_province(p))
			if(con.factory.building_type[f] == type)
				return true;
	}
	// Also the answer when the owner holds none of the definition's provinces.
	return false;
}

} // namespace economy
