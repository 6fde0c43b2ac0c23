// The gathering of the candidate pops of the effect scopes that walk the pops of a state (poor,
// middle and rich strata, any and random pop): the pops of the provinces of the state's definition
// that the state's owner owns, grouped by province in the definition's province order, each
// province's pops in its list order, kept when the scope's limit holds for them.
#pragma once
#include <cstdint>
#include <vector>

#include "core/container_types.hpp"
#include "core/data_container_ids.hpp"

namespace sys {
struct state;
}

namespace effect {

// What a state pop scope hands its gathering: its limit (0: none), tested with the pop as main and
// the scope's this and from slots, and the list the kept pops are appended to (as object indices).
struct state_pop_gathering {
	dcon::trigger_key limit;
	int32_t this_slot;
	int32_t from_slot;
	std::vector<int32_t>& list;
};

// The pops of state s of the poor (strata 0), middle (1) or rich (2) strata; pops of no type belong
// to none. The null state or a state without owner gives none.
void collect_poor_state_pops(sys::state const& ws, dcon::state_instance_id s, state_pop_gathering const& g);
void collect_middle_state_pops(sys::state const& ws, dcon::state_instance_id s, state_pop_gathering const& g);
void collect_rich_state_pops(sys::state const& ws, dcon::state_instance_id s, state_pop_gathering const& g);
// Every pop of state s.
void collect_state_pops(sys::state const& ws, dcon::state_instance_id s, state_pop_gathering const& g);

} // namespace effect
