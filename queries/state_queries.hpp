// Read-only questions about a state's owned provinces: the walk over the provinces of a state's
// definition that the state's owner owns, and whether one of them has a port. The naval-base and
// factory questions built on the walk are in queries/military_queries.hpp and queries/economy_queries.hpp.
#pragma once
#include "core/state.hpp"

namespace provinces {

// The first province of the state's definition owned by the state's owner for which f holds; false
// for the null state or a state without a definition.
template<typename F>
[[nodiscard]] bool any_owned_province(sys::state const& ws, dcon::state_instance_id s, F&& f) {
	auto const& c = ws.container;
	if(!s)
		return false;
	auto const owner = c.state_ownership.nation[s];
	auto const definition = c.state_instance.definition[s];
	if(!definition)
		return false;
	for(auto p : c.abstract_state_membership_of_state(definition)) {
		if(c.province_ownership.nation[p] == owner && f(p))
			return true;
	}
	return false;
}

// Calls f(province) for every province of the state's definition owned by the state's owner; nothing
// for the null state or a state without a definition.
template<typename F>
void for_each_owned_province(sys::state const& ws, dcon::state_instance_id s, F&& f) {
	(void)any_owned_province(ws, s, [&](dcon::province_id p) {
		f(p);
		return false;
	});
}

// A province of the state owned by the state's owner has a port.
[[nodiscard]] bool state_is_coastal(sys::state const& ws, dcon::state_instance_id s) noexcept;

} // namespace provinces
