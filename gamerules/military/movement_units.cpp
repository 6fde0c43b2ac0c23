// Merging units on arrival, sending new units to rally points, the black flag of armies standing
// without access, and navies sent out of ports they may no longer use.
#include <cstdint>

#include "gamerules/military/movement.hpp"
#include "gamerules/military/movement_internal.hpp"
#include "gamerules/military/naval_battles.hpp"
#include "gamerules/provinces/paths.hpp"

namespace military {

namespace {

// The first other army in the province with the controller that is not moving to merge itself
// (when `skip_merging`); none when there is none.
dcon::army_id army_to_join(sys::state const& ws, dcon::army_id a, dcon::nation_id n, dcon::province_id p,
	bool skip_merging) noexcept {
	auto const& c = ws.container;
	for(auto other : c.army_location_of_location(p)) {
		if(other != a && c.army_control.controller[other] == n && !(skip_merging && c.army.moving_to_merge.get(other)))
			return other;
	}
	return {};
}
dcon::navy_id navy_to_join(sys::state const& ws, dcon::navy_id v, dcon::nation_id n, dcon::province_id p,
	bool skip_merging) noexcept {
	auto const& c = ws.container;
	for(auto other : c.navy_location_of_location(p)) {
		if(other != v && c.navy_control.controller[other] == n && !(skip_merging && c.navy.moving_to_merge.get(other)))
			return other;
	}
	return {};
}

// Every regiment of `from` joins `to`, in list order.
void hand_over_regiments(sys::state& ws, dcon::army_id from, dcon::army_id to) {
	auto& c = ws.container;
	auto& moving = detail::regiment_scratch();
	moving.assign(c.army_membership_of_army(from).begin(), c.army_membership_of_army(from).end());
	for(auto r : moving)
		c.regiment_set_army(r, to);
	moving.clear();
}

// Every ship and every carried army of `from` joins `to`, in list order.
void hand_over_ships(sys::state& ws, dcon::navy_id from, dcon::navy_id to) {
	auto& c = ws.container;
	auto& ships = detail::ship_scratch();
	ships.assign(c.navy_membership_of_navy(from).begin(), c.navy_membership_of_navy(from).end());
	for(auto s : ships)
		c.ship_set_navy(s, to);
	ships.clear();
	auto& armies = detail::army_scratch();
	armies.assign(c.army_transport_of_navy(from).begin(), c.army_transport_of_navy(from).end());
	for(auto a : armies)
		c.army_set_navy(a, to);
	armies.clear();
}

// Of the nation's owned provinces that pass the test, the one whose centre lies nearest to p's (the
// first one on a tie); none when no province passes.
template<typename test>
dcon::province_id nearest_rally_point(sys::state const& ws, dcon::nation_id n, dcon::province_id p, test&& passes) {
	dcon::province_id best;
	float best_distance = 0.0f;
	for(auto q : ws.container.province_ownership_of_nation(n)) {
		if(!passes(q))
			continue;
		float const d = provinces::sorting_distance(ws, p, q);
		if(!best || d < best_distance) {
			best = q;
			best_distance = d;
		}
	}
	return best;
}

} // namespace

void merge_army_on_arrival(sys::state& ws, dcon::army_id a) {
	auto const& c = ws.container;
	auto const n = c.army_control.controller[a];
	if(!n)
		return;
	if(auto const target = army_to_join(ws, a, n, c.army_location.location[a], true))
		hand_over_regiments(ws, a, target);
}

void merge_navy_on_arrival(sys::state& ws, dcon::navy_id v) {
	auto const& c = ws.container;
	auto const n = c.navy_control.controller[v];
	if(!n)
		return;
	if(auto const target = navy_to_join(ws, v, n, c.navy_location.location[v], true))
		hand_over_ships(ws, v, target);
}

void move_new_army_to_rally_point(sys::state& ws, dcon::nation_id n, dcon::army_id a, dcon::province_id p,
	dcon::province_id rally) {
	auto& c = ws.container;
	if(!n || !a || !p || !c.nation.is_player_controlled.get(n))
		return;
	if(!rally) {
		auto const region = c.province.connected_region_id[p];
		rally = nearest_rally_point(ws, n, p, [&](dcon::province_id q) {
			return c.province.land_rally_point.get(q) && c.province.connected_region_id[q] == region &&
				c.province_control.nation[q] == n;
		});
		if(!rally)
			return;
	}
	if(c.province_control.nation[rally] != n || c.army_battle_participation.battle[a])
		return;
	if(rally == p) {
		if(auto const target = army_to_join(ws, a, n, p, false))
			hand_over_regiments(ws, a, target);
		return;
	}
	auto const path = provinces::make_land_path(detail::path_scratch(), ws, p, rally, n, a);
	if(path.empty())
		return;
	c.army.path.assign(a, path);
	c.army.arrival_time[a] = army_arrival_time(ws, a, path.back());
	c.army.moving_to_merge.set(a, true);
}

void move_new_navy_to_rally_point(sys::state& ws, dcon::nation_id n, dcon::navy_id v, dcon::province_id p,
	dcon::province_id rally) {
	auto& c = ws.container;
	if(!n || !v || !p || !c.nation.is_player_controlled.get(n))
		return;
	if(!rally) {
		rally = nearest_rally_point(ws, n, p, [&](dcon::province_id q) {
			return c.province.naval_rally_point.get(q) && c.province_control.nation[q] == n;
		});
		if(!rally)
			return;
	}
	if(c.province_control.nation[rally] != n || c.navy_battle_participation.battle[v])
		return;
	if(rally == p) {
		if(auto const target = navy_to_join(ws, v, n, p, false))
			hand_over_ships(ws, v, target);
		return;
	}
	auto const path = provinces::make_naval_path(detail::path_scratch(), ws, p, rally);
	if(path.empty())
		return;
	c.navy.path.assign(v, path);
	c.navy.arrival_time[v] = navy_arrival_time(ws, v, path.back());
	c.navy.moving_to_merge.set(v, true);
}

void update_black_flag_status(sys::state& ws) {
	if(!ws.military_access_changed)
		return;
	ws.military_access_changed = 0;
	auto& c = ws.container;
	for(uint32_t i = 0; i < c.army_size(); ++i) {
		auto const a = dcon::army_id::from_index(int32_t(i));
		if(!c.army_is_valid(a))
			continue;
		auto const n = c.army_control.controller[a];
		bool const allowed = !n || c.army_transport.navy[a] ||
			provinces::has_access_to_province(ws, n, c.army_location.location[a]);
		c.army.black_flag.set(a, !allowed);
	}
}

void eject_ships(sys::state& ws, dcon::province_id p) {
	auto& c = ws.container;
	auto const sea = p ? c.province.port_to[p] : dcon::province_id{};
	if(!sea)
		return;
	// Arrivals change the port's navy list, so the navies to send away are gathered first.
	auto& leaving = detail::navy_scratch();
	leaving.clear();
	for(auto v : c.navy_location_of_location(p))
		if(!provinces::has_naval_access_to_province(ws, c.navy_control.controller[v], p))
			leaving.push_back(v);
	for(auto v : leaving) {
		navy_arrives_in_province(ws, v, sea, dcon::naval_battle_id{});
		for(auto a : c.army_transport_of_navy(v)) {
			c.army_set_location(a, sea);
			c.army.path.resize(a, 0);
			c.army.arrival_time[a] = sys::date{};
		}
	}
	leaving.clear();
}

} // namespace military
