// Naval bases, ports and factories of a state's owned provinces.
#include "gamerules/state_building_queries_563.hpp"

#include "core/definitions/game_definitions.hpp"

namespace {

// The first province of the state's definition owned by the state's owner for which f holds.
template<typename F>
bool any_owned_province(sys::state const& ws, dcon::state_instance_id s, F&& f) {
	auto const& c = ws.container;
	// A null state answers false for each question built on this helper, so its callers need no
	// check of their own.
	if(!s)
		return false;
	auto const owner = c.state_ownership.nation[s];
	auto const definition = c.state_instance.definition[s];
	if(!definition)
		return false;
	for(auto p : c.abstract_state_membership_of_state(definition)) {
		// A state definition can be split between nations. If three of its four provinces belong
		// to this state's owner, f is asked about those three at most, and the search stops at the
		// first hit.
		if(c.province_ownership.nation[p] == owner && f(p))
			return true;
	}
	return false;
}

} // namespace

namespace military {
bool state_has_naval_base(sys::state const& ws, dcon::state_instance_id s) noexcept {
	auto const naval_base = dcon::province_building_type_key::from_index(int32_t(economy::province_building_type::naval_base));
	return any_owned_province(ws, s,
		[&](dcon::province_id p) { return ws.container.province.building_level.get(p, naval_base) > 0; });
}
} // namespace military

namespace provinces {
bool state_is_coastal(sys::state const& ws, dcon::state_instance_id s) noexcept {
	return any_owned_province(ws, s, [&](dcon::province_id p) { return bool(ws.container.province.port_to[p]); });
}
} // namespace provinces

namespace economy {
bool state_has_factory(sys::state const& ws, dcon::state_instance_id s) noexcept {
	// Construction is recorded on the state and not on a province, so it is looked up apart from
	// the province search. The test of s keeps a null state out of that lookup.
	if(s && !ws.container.state_building_construction_of_state(s).empty())
		return true;
	return any_owned_province(ws, s,
		[&](dcon::province_id p) { return !ws.container.factory_location_of_province(p).empty(); });
}
// Unlike state_has_factory, this ignores factories under construction and counts those already
// standing in a province.
bool state_has_factory_of_type(sys::state const& ws, dcon::state_instance_id s, dcon::factory_type_id type) noexcept {
	auto const& c = ws.container;
	return any_owned_province(ws, s, [&](dcon::province_id p) {
		for(auto f : c.factory_location_of_province(p))
			if(c.factory.building_type[f] == type)
				return true;
		return false;
	});
}
} // namespace economy
