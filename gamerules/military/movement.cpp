// Speeds, arrival dates and transport capacity of armies and navies.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "gamerules/military/movement.hpp"
#include "gamerules/military/movement_internal.hpp"

namespace military {

namespace {

// The speed of an army or navy without units.
inline constexpr float empty_unit_speed = 10000.0f;
// A retreating army or navy moves this many times as fast.
inline constexpr float retreat_speed_factor = 2.0f;

} // namespace

// Every factor is read at call time and nothing is cached, so an arrival date already stored keeps
// the speed it was computed with until the next step is dated.
float army_speed(sys::state const& ws, dcon::army_id a) noexcept {
	auto const& c = ws.container;
	auto const location = c.army_location.location[a];
	auto const n = detail::army_stats_nation(ws, a);
	float slowest = empty_unit_speed;
	bool any = false;
	for(auto r : c.army_membership_of_army(a)) {
		float const speed = detail::unit_speed(ws, n, c.regiment.type[r]);
		// The first regiment replaces the placeholder, so that value counts only for an army
		// without regiments. A type without statistics has speed 0 and brings the whole army to 0,
		// which arrival_date turns into a 50-day step.
		slowest = any ? std::min(slowest, speed) : speed;
		any = true;
	}
	// The railroad counts where the army stands, not where it is heading.
	float const rail = float(detail::building_level(ws, location, economy::province_building_type::railroad)) *
		ws.economy_definitions.building_definitions[size_t(economy::province_building_type::railroad)].infrastructure;
	float const retreat = c.army.is_retreating.get(a) ? retreat_speed_factor : 1.0f;
	// The bonuses multiply: rail 0.5, slowest regiment 4, retreating and leader 0.1 give 1.5 * 8 *
	// 1.1 = 13.2.
	return (1.0f + rail) * (retreat * slowest) * (1.0f + detail::leader_speed(ws, c.army_leadership.general[a]));
}

float navy_speed(sys::state const& ws, dcon::navy_id v) noexcept {
	auto const& c = ws.container;
	// Unlike armies, navies have no rebel fallback: without a controller each ship's speed is 0.
	auto const n = c.navy_control.controller[v];
	float slowest = empty_unit_speed;
	bool any = false;
	for(auto s : c.navy_membership_of_navy(v)) {
		float const speed = detail::unit_speed(ws, n, c.ship.type[s]);
		slowest = any ? std::min(slowest, speed) : speed;
		any = true;
	}
	float const retreat = c.navy.is_retreating.get(v) ? retreat_speed_factor : 1.0f;
	return (retreat * slowest) * (1.0f + detail::leader_speed(ws, c.navy_leadership.admiral[v]));
}

sys::date army_arrival_time(sys::state const& ws, dcon::army_id a, dcon::province_id next) noexcept {
	// Callers pass the last element of the stored path, since paths are kept with the next step at
	// the back.
	return detail::arrival_date(ws, ws.container.army_location.location[a], next, army_speed(ws, a));
}

sys::date navy_arrival_time(sys::state const& ws, dcon::navy_id v, dcon::province_id next) noexcept {
	return detail::arrival_date(ws, ws.container.navy_location.location[v], next, navy_speed(ws, v));
}

int32_t transport_capacity(sys::state const& ws, dcon::navy_id v) noexcept {
	auto const& c = ws.container;
	int32_t count = 0;
	for(auto s : c.navy_membership_of_navy(v))
		if(detail::class_of(ws, c.ship.type[s]) == unit_type::transport)
			++count;
	return count;
}

int32_t free_transport_capacity(sys::state const& ws, dcon::navy_id v) noexcept {
	auto const& c = ws.container;
	int32_t room = transport_capacity(ws, v);
	// Whole regiments are counted, whatever their strength: 2 transports carrying 3 regiments
	// leave -1.
	for(auto carried : c.army_transport_of_navy(v))
		room -= int32_t(c.army_membership_of_army(carried).size());
	return room;
}

dcon::navy_id find_transport_navy(sys::state const& ws, dcon::nation_id n, dcon::province_id p,
	dcon::army_id a) noexcept {
	auto const& c = ws.container;
	int32_t const regiments = int32_t(c.army_membership_of_army(a).size());
	for(auto v : c.navy_location_of_location(p)) {
		// Room is not pooled: two navies with 2 free places each cannot take 3 regiments. The
		// caller checks that n is valid, because an invalid one would match a navy without a
		// controller.
		if(c.navy_control.controller[v] == n && free_transport_capacity(ws, v) >= regiments)
			return v;
	}
	return {};
}

} // namespace military
