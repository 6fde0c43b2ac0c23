// How the computer players invest: the factory types worth building, the monthly factory and province
// building construction of a computer nation within its construction points, the points it puts into
// contested colonisations and the colonisations it starts.
#pragma once
#include <cstdint>
#include <vector>

#include "core/state.hpp"

namespace ai {

// Appends, in ascending id, every factory type n may build whose inputs are all supplied in n and
// whose output is short in n or pays for its inputs; does nothing when the list is not empty.
void get_desired_factory_types(sys::state const& ws, dcon::nation_id n, std::vector<dcon::factory_type_id>& list);

// The monthly investment of every civilised computer nation that owns provinces and has money to
// spare: factory upgrades and new factories, then naval bases, railroads, banks, universities and forts.
void update_factory_construction(sys::state& ws);

// Upgrades each factory of the province that earns, is not at its top level and employs at least 90 %
// of its workers, unless the state already builds that type; each costs one of n's construction points.
void expand_good_factories(sys::state& ws, dcon::province_id p, dcon::nation_id n, dcon::state_instance_id s,
	int32_t& construction_points);

// Every fourth day: the computer nations within the colonial rank put colonial points into one
// contested colonisation each.
void update_colonial_investment(sys::state& ws);

// The computer nations within the colonial rank start colonising the unclaimed state definitions
// their free colonial points allow.
void start_colonies(sys::state& ws);

} // namespace ai
