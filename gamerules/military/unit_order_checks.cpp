// The checks of orders that give a unit its leader, shared by the commands and by the monthly leader
// update that assigns idle leaders for the players who ask it to.
#include "gamerules/military/unit_order_checks.hpp"

#include "gamerules/provinces/paths.hpp"

namespace command {

bool usable_army(sys::state const& ws, dcon::nation_id source, dcon::army_id a) {
	auto const& c = ws.container;
	return source && a && c.army_is_valid(a) && c.army_control.controller[a] == source && !c.army.is_retreating.get(a);
}
bool usable_navy(sys::state const& ws, dcon::nation_id source, dcon::navy_id v) {
	auto const& c = ws.container;
	return source && v && c.navy_is_valid(v) && c.navy_control.controller[v] == source && !c.navy.is_retreating.get(v);
}
bool strict_access_at(sys::state const& ws, dcon::nation_id source, dcon::province_id location) {
	return location && provinces::has_naval_access_to_province(ws, source, location);
}
bool can_change_general(sys::state const& ws, dcon::nation_id source, dcon::army_id a, dcon::leader_id l) {
	auto const& c = ws.container;
	if(!usable_army(ws, source, a) || c.army_get_battle(a) || !strict_access_at(ws, source, c.army_get_location(a)))
		return false;
	return !l || (c.leader_is_valid(l) && c.leader_get_nation(l) == source && !c.leader.is_admiral.get(l));
}
bool can_change_admiral(sys::state const& ws, dcon::nation_id source, dcon::navy_id v, dcon::leader_id l) {
	auto const& c = ws.container;
	if(!usable_navy(ws, source, v) || c.navy_get_battle(v) || !strict_access_at(ws, source, c.navy_get_location(v)))
		return false;
	return !l || (c.leader_is_valid(l) && c.leader_get_nation(l) == source && c.leader.is_admiral.get(l));
}

} // namespace command
