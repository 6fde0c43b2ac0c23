// The state machine of the computer-run navies and the operations its states use.
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "gamerules/ai/armies.hpp"
#include "gamerules/ai/navies.hpp"
#include "gamerules/military/movement.hpp"
#include "gamerules/provinces/paths.hpp"
#include "queries/province_kinds.hpp"
#include "queries/sort_keys.hpp"

namespace ai {

namespace {

// A ship below this strength counts as damaged and sends its navy to port for repair.
inline constexpr float damaged_ship_strength = 0.5f;

// A hunting navy looks again for the nearest enemy after this many provinces.
constexpr size_t hunt_leg = 4;

// One set of buffers per thread serves every path search in this file. A path comes back as a
// span, which owns nothing, so each caller copies what it needs before it starts another search.
provinces::path_buffers& navy_path_buffers() {
	thread_local provinces::path_buffers buffers;
	return buffers;
}

// The ships or carried armies of a navy being handed over (the lists change while they move).
thread_local std::vector<dcon::ship_id> moving_ships;
thread_local std::vector<dcon::army_id> moving_armies;

// The path must not be empty: its last entry is the next province, and the arrival date is for
// that one step, not for the whole voyage.
void set_course(sys::state& ws, dcon::navy_id v, std::span<dcon::province_id const> path) {
	auto& c = ws.container;
	c.navy.path.assign(v, path);
	c.navy.arrival_time[v] = military::navy_arrival_time(ws, v, path.back());
}

// Calls f(enemy) for every participant on the other side of each of n's wars, in the order of n's
// participations and of each war's participant list.
template<typename F>
void for_each_enemy(sys::state const& ws, dcon::nation_id n, F&& f) {
	// An enemy met in two wars is passed to f twice, so f must give the same result on a repeat,
	// as the maximum and nearest tests of the callers do.
	auto const& c = ws.container;
	for(auto own : c.war_participant_of_nation(n)) {
		auto const w = c.war_participant.war[own];
		bool const attacker = c.war_participant.is_attacker.get(own);
		for(auto other : c.war_participant_of_war(w)) {
			if(c.war_participant.is_attacker.get(other) != attacker)
				f(c.war_participant.nation[other]);
		}
	}
}

// At the home port: join the largest fleet there, or stay as the fleet in port.
void settle_in_home_port(sys::state& ws, dcon::navy_id v, dcon::province_id home, dcon::nation_id n) {
	// After a merge the navy has no ships left and its state stays as it was; only a navy that
	// found no other fleet here takes the new state.
	if(!merge_navy_in_port(ws, v, home, n))
		ws.container.navy.ai_activity[v] = navy_activity::in_home_port;
}

// The armies aboard have their destination: sail to its coast (or to the sea before it where the
// nation's navies may not enter).
void sail_with_armies(sys::state& ws, dcon::navy_id v, dcon::nation_id n, dcon::province_id location) {
	auto& c = ws.container;
	// Not every army this navy is to carry is aboard yet.
	for(auto control : c.army_control_of_controller(n)) {
		// The test covers the whole nation: one army in either shipped state that is aboard no
		// navy, or aboard another, keeps this navy waiting.
		auto const a = dcon::army_id(control);
		auto const state = c.army.ai_activity[a];
		if((state == army_activity::shipped_to_post || state == army_activity::shipped_to_target) && c.army_transport.navy[a] != v)
			return;
	}
	auto const carried = c.army_transport_of_navy(v);
	if(carried.empty()) {
		send_navy_home(ws, v, navy_activity::returning_from_mission);
		return;
	}
	// The first army's destination sets the course for the whole fleet; unload_armies later looks
	// for a way for each army to its own destination.
	auto const destination = c.army.ai_province[dcon::army_id(carried[0])];
	if(!destination) {
		send_navy_home(ws, v, navy_activity::returning_from_mission);
		return;
	}
	dcon::province_id coast = destination;
	if(!c.province.is_coast.get(destination)) {
		auto const way = provinces::make_land_path_to_nearest_coast(navy_path_buffers(), ws, n, destination);
		if(way.empty()) {
			send_navy_home(ws, v, navy_activity::returning_from_mission);
			return;
		}
		// Paths list the next step last, so the front entry is the far end of the way: the coastal
		// province itself.
		coast = way.front();
	}
	auto const target = provinces::has_naval_access_to_province(ws, n, coast) ? coast : c.province.port_to[coast];
	if(target == location) {
		// Already there: the armies go ashore at the next step.
		c.navy.arrival_time[v] = sys::date{};
		c.navy.ai_activity[v] = navy_activity::carrying_armies;
		return;
	}
	// A coast without access and without a sea province leaves the target null; the empty path
	// then sends the navy home like a failed search.
	auto const path = target ? provinces::make_naval_path(navy_path_buffers(), ws, location, target)
							 : std::span<dcon::province_id const>{};
	if(path.empty()) {
		c.navy.arrival_time[v] = sys::date{};
		send_navy_home(ws, v, navy_activity::returning_from_mission);
		return;
	}
	set_course(ws, v, path);
	c.navy.ai_activity[v] = navy_activity::carrying_armies;
}

// Waiting in the home port: a war gives the largest fleet, sound and stronger at sea than every
// enemy, a hunt.
void consider_hunting(sys::state& ws, dcon::navy_id v, dcon::nation_id n, dcon::province_id location) {
	auto const& c = ws.container;
	if(!c.nation.is_at_war.get(n) || navy_has_damaged_ship(ws, v))
		return;
	// Only a fleet strictly larger than each other fleet of the nation may go, and only while none
	// is hunting. With fleets of 12 and 9 ships the 12 may sail; with 12 and 12 neither does.
	auto const ships = c.navy_membership_of_navy(v).size();
	for(auto control : c.navy_control_of_controller(n)) {
		auto const other = dcon::navy_id(control);
		if(other == v)
			continue;
		if(c.navy.ai_activity[other] == navy_activity::hunting || c.navy_membership_of_navy(other).size() >= ships)
			return;
	}
	if(naval_supremacy(ws, n))
		(void)hunt_enemy_navy(ws, n, location, v);
}

// Expects a navy that is neither sailing nor fighting, with location and home both set;
// update_navies checks this before the call.
void step(sys::state& ws, dcon::navy_id v, dcon::nation_id n, dcon::province_id location, dcon::province_id home) {
	auto& c = ws.container;
	bool const at_home = location == home;
	switch(c.navy.ai_activity[v]) {
	case navy_activity::unassigned:
		if(at_home)
			settle_in_home_port(ws, v, home, n);
		else
			send_navy_home(ws, v, navy_activity::returning_home);
		break;
	case navy_activity::awaiting_armies:
		sail_with_armies(ws, v, n, location);
		break;
	// Sailing navies are not stepped, so a navy in this state has reached the end of its course
	// and its armies can look for a way ashore from here.
	case navy_activity::carrying_armies:
		unload_armies(ws, v);
		break;
	// The home port can change during the voyage, so arrival does not prove the navy is at home;
	// if it is not, it sets out again for the present one.
	case navy_activity::returning_from_mission:
	case navy_activity::returning_home:
		if(at_home)
			settle_in_home_port(ws, v, home, n);
		else
			send_navy_home(ws, v, navy_activity::returning_from_mission);
		break;
	// The hunt is the last operand because it sets a course: it must run only when the war, the
	// ships' strength and the supremacy tests have passed. It picks the nearest enemy afresh after
	// each leg.
	case navy_activity::hunting:
		if(!c.nation.is_at_war.get(n) || navy_has_damaged_ship(ws, v) || !naval_supremacy(ws, n) ||
			!hunt_enemy_navy(ws, n, location, v))
			send_navy_home(ws, v, navy_activity::returning_from_mission);
		break;
	case navy_activity::in_home_port:
		if(!at_home)
			c.navy.ai_activity[v] = navy_activity::unassigned;
		else
			consider_hunting(ws, v, n, location);
		break;
	case navy_activity::unloading: {
		auto const carried = c.army_transport_of_navy(v);
		if(carried.empty()) {
			c.navy.ai_activity[v] = navy_activity::unassigned;
			break;
		}
		// An army with a path is still on its way off, so the navy waits. With two armies aboard
		// and one marching, nothing changes; once only the one without a path is left, the navy
		// counts as stranded.
		bool all_ashore_or_stuck = true;
		for(auto t : carried)
			if(!c.army.path.get(dcon::army_id(t)).empty())
				all_ashore_or_stuck = false;
		if(all_ashore_or_stuck)
			c.navy.ai_activity[v] = navy_activity::stranded_armies;
		break;
	}
	case navy_activity::stranded_armies:
		if(at_home) {
			settle_in_home_port(ws, v, home, n);
		} else {
			// The course is set directly because send_navy_home would replace the state. Keeping
			// it brings the navy back to this case on arrival, where the armies pass to another
			// fleet or stay aboard in port.
			auto const path = provinces::make_naval_path(navy_path_buffers(), ws, location, home);
			if(!path.empty())
				set_course(ws, v, path);
		}
		break;
	default:
		break;
	}
}

} // namespace

// The requested state is written only when a course home was set. Every other outcome ends as
// in_home_port or unassigned, and step tries again from unassigned.
void send_navy_home(sys::state& ws, dcon::navy_id v, uint8_t state_after) {
	auto& c = ws.container;
	auto const n = c.navy_control.controller[v];
	auto const home = n ? c.nation.ai_home_port[n] : dcon::province_id{};
	auto const location = c.navy_location.location[v];
	if(home && location == home) {
		c.navy.ai_activity[v] = navy_activity::in_home_port;
		return;
	}
	if(!home) {
		c.navy.ai_activity[v] = navy_activity::unassigned;
		return;
	}
	auto const path = provinces::make_naval_path(navy_path_buffers(), ws, location, home);
	if(path.empty()) {
		c.navy.ai_activity[v] = navy_activity::unassigned;
		return;
	}
	set_course(ws, v, path);
	c.navy.ai_activity[v] = state_after;
}

// A strength of exactly 0.5 is not damaged, and a navy without ships gives false.
bool navy_has_damaged_ship(sys::state const& ws, dcon::navy_id v) {
	auto const& c = ws.container;
	for(auto member : c.navy_membership_of_navy(v))
		if(c.ship.strength[dcon::ship_id(member)] < damaged_ship_strength)
			return true;
	return false;
}

// Equal supply still counts as supremacy: with 40 used, enemies at 40 and 25 give true, one at 41
// gives false. A nation without enemies also gets true, so callers test for war first.
bool naval_supremacy(sys::state const& ws, dcon::nation_id n) {
	auto const& c = ws.container;
	auto const own = c.nation.used_naval_supply_points[n];
	bool supreme = true;
	for_each_enemy(ws, n, [&](dcon::nation_id enemy) {
		if(c.nation.used_naval_supply_points[enemy] > own)
			supreme = false;
	});
	return supreme;
}

bool hunt_enemy_navy(sys::state& ws, dcon::nation_id n, dcon::province_id location, dcon::navy_id v) {
	auto& c = ws.container;
	dcon::navy_id nearest;
	float nearest_distance = 0.0f;
	// Nearness is the sorting distance, not the length of a sea route, so the chosen fleet may
	// prove unreachable; no second choice is tried. On equal distance the first one visited stays.
	for_each_enemy(ws, n, [&](dcon::nation_id enemy) {
		for(auto control : c.navy_control_of_controller(enemy)) {
			auto const other = dcon::navy_id(control);
			auto const there = c.navy_location.location[other];
			if(!there)
				continue;
			float const d = sorting::nan_lowest(provinces::sorting_distance(ws, location, there));
			if(!nearest || d < nearest_distance) {
				nearest = other;
				nearest_distance = d;
			}
		}
	});
	if(!nearest)
		return false;
	auto target = c.navy_location.location[nearest];
	// A fleet in port is met at the port's sea province.
	if(provinces::is_land(ws, target))
		target = c.province.port_to[target];
	if(target == location)
		return true;
	if(!target)
		return false;
	// A path of 7 entries is cut to entries 3 to 6. The cut must keep the tail, since set_course
	// reads the next step from the last entry.
	auto const path = provinces::make_naval_path(navy_path_buffers(), ws, location, target);
	if(path.empty())
		return false;
	// The path lists the next step last: its first four steps are its last four entries.
	set_course(ws, v, path.size() > hunt_leg ? path.subspan(path.size() - hunt_leg) : path);
	c.navy.ai_activity[v] = navy_activity::hunting;
	return true;
}

void unload_armies(sys::state& ws, dcon::navy_id v) {
	auto& c = ws.container;
	auto const location = c.navy_location.location[v];
	for(auto t : c.army_transport_of_navy(v)) {
		auto const a = dcon::army_id(t);
		auto const destination = c.army.ai_province[a];
		if(!destination)
			continue;
		// The search starts from the navy's own province. An army without a destination or a way
		// is skipped with its state unchanged and stays aboard.
		auto const path = provinces::make_land_path(navy_path_buffers(), ws, location, destination,
			c.army_control.controller[a], a);
		if(path.empty())
			continue;
		c.army.path.assign(a, path);
		c.army.arrival_time[a] = military::army_arrival_time(ws, a, path.back());
		c.army.dig_in[a] = 0;
		// Leaving the shipped states also matters to sail_with_armies, which holds a waiting navy
		// back for armies still in them.
		if(c.army.ai_activity[a] == army_activity::shipped_to_post)
			c.army.ai_activity[a] = army_activity::on_defence;
		else if(c.army.ai_activity[a] == army_activity::shipped_to_target)
			c.army.ai_activity[a] = army_activity::attacking;
	}
	// Set even when no army found a way; the next step then finds no paths and marks the navy as
	// stranded.
	c.navy.ai_activity[v] = navy_activity::unloading;
}

bool merge_navy_in_port(sys::state& ws, dcon::navy_id v, dcon::province_id location, dcon::nation_id n) {
	auto& c = ws.container;
	dcon::navy_id receiver;
	size_t receiver_ships = 0;
	for(auto here : c.navy_location_of_location(location)) {
		auto const other = dcon::navy_id(here);
		if(other == v || c.navy_control.controller[other] != n)
			continue;
		// On equal ship counts the first fleet in the location's list stays the receiver.
		auto const ships = c.navy_membership_of_navy(other).size();
		if(!receiver || ships > receiver_ships) {
			receiver = other;
			receiver_ships = ships;
		}
	}
	if(!receiver)
		return false;
	// The ids are copied first because ship_set_navy changes the list being walked; the armies
	// below need the same care.
	moving_ships.clear();
	for(auto member : c.navy_membership_of_navy(v))
		moving_ships.push_back(dcon::ship_id(member));
	for(auto s : moving_ships)
		c.ship_set_navy(s, receiver);
	moving_ships.clear();
	moving_armies.clear();
	for(auto t : c.army_transport_of_navy(v))
		moving_armies.push_back(dcon::army_id(t));
	for(auto a : moving_armies)
		c.army_set_navy(a, receiver);
	moving_armies.clear();
	return true;
}

void update_navies(sys::state& ws) {
	auto& c = ws.container;
	for(uint32_t i = 0; i < c.navy_size(); ++i) {
		auto const v = dcon::navy_id::from_index(int32_t(i));
		// A set arrival date means the navy is under way, which is why states that must act at the
		// next step leave it empty.
		if(!c.navy_is_valid(v) || c.navy_battle_participation.battle[v] || c.navy.arrival_time[v])
			continue;
		auto const n = c.navy_control.controller[v];
		if(!n || c.nation.is_player_controlled.get(n) || c.province_ownership_of_nation(n).empty())
			continue;
		auto const home = c.nation.ai_home_port[n];
		auto const location = c.navy_location.location[v];
		if(!home || !location || c.navy.ai_activity[v] >= navy_activity::count)
			continue;
		step(ws, v, n, location, home);
	}
}

} // namespace ai
