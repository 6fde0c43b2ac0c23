// The daily movement step: every army, then every navy, whose arrival date is today takes the next
// province off its path, embarking, landing or crossing as the province demands, and then either gets
// the date of its next step or ends its journey (a retreat ends, a merge happens).
#include <cstdint>

#include "gamerules/military/land_battles.hpp"
#include "gamerules/military/movement.hpp"
#include "gamerules/military/movement_internal.hpp"
#include "gamerules/military/naval_battles.hpp"
#include "gamerules/provinces/paths.hpp"
#include "queries/military_queries.hpp"
#include "queries/province_kinds.hpp"

namespace military {

namespace {

// Bit of `province_adjacency.type`: the two provinces lie across the sea (straits, canals).
constexpr uint8_t sea_crossing_bit = 0x10;
// Bit of `province_adjacency.type`: a river separates the two provinces.
constexpr uint8_t river_bit = 0x20;

// Takes the next province off the unit's path (the last element).
template<typename column, typename id>
dcon::province_id pop_next(column& path, id u) noexcept {
	auto const steps = path.get(u);
	auto const next = steps.back();
	path.resize(u, uint32_t(steps.size() - 1));
	return next;
}

// The army is now in the province; a battle there may take it in.
void arrive(sys::state& ws, dcon::army_id a, dcon::province_id p, crossing_type crossing) {
	army_arrives_in_province(ws, a, p, crossing, dcon::land_battle_id{});
}

// A navy of a nation at war with n stands in the sea province the port opens to.
bool hostile_navy_at_port(sys::state const& ws, dcon::nation_id n, dcon::province_id port) noexcept {
	auto const& c = ws.container;
	auto const sea = c.province.port_to[port];
	if(!sea)
		return false;
	for(auto v : c.navy_location_of_location(sea))
		if(are_at_war(ws, c.navy_control.controller[v], n))
			return true;
	return false;
}

void step_army(sys::state& ws, dcon::army_id a) {
	auto& c = ws.container;
	if(c.army.path.size(a) == 0) { // a date without a path: nothing to walk
		c.army.arrival_time[a] = sys::date{};
		return;
	}
	auto const from = c.army_location.location[a];
	auto const next = pop_next(c.army.path, a);
	auto const n = c.army_control.controller[a];
	auto const adj = from && next ? c.find_province_adjacency(from, next) : dcon::province_adjacency_id{};
	uint8_t const adj_type = adj ? c.province_adjacency.type[adj] : uint8_t(0);
	auto const river = (adj_type & river_bit) != 0 ? crossing_type::river : crossing_type::none;

	bool moved = false;
	if(provinces::is_sea(ws, next)) {
		auto const transport = n ? find_transport_navy(ws, n, next, a) : dcon::navy_id{};
		if(transport) {
			c.army_set_location(a, next);
			c.army_set_navy(a, transport);
			c.army.black_flag.set(a, false);
			moved = true;
		} else {
			c.army.path.resize(a, 0);
		}
	} else if(c.army.black_flag.get(a)) {
		if(provinces::has_access_to_province(ws, n, next))
			c.army.black_flag.set(a, false);
		c.army_set_navy(a, dcon::navy_id{});
		arrive(ws, a, next, river);
		moved = true;
	} else if(provinces::has_access_to_province(ws, n, next)) {
		if(auto const carrier = c.army_transport.navy[a]; carrier) {
			if(c.navy_battle_participation.battle[carrier]) {
				c.army.path.resize(a, 0); // stays aboard while its fleet fights
			} else {
				c.army_set_navy(a, dcon::navy_id{});
				arrive(ws, a, next, crossing_type::sea);
				moved = true;
			}
		} else if((adj_type & sea_crossing_bit) != 0) {
			if(hostile_navy_at_port(ws, n, from)) {
				c.army.path.resize(a, 0);
			} else {
				arrive(ws, a, next, crossing_type::sea);
				moved = true;
			}
		} else {
			arrive(ws, a, next, river);
			moved = true;
		}
	} else {
		c.army.path.resize(a, 0);
	}

	if(c.army_battle_participation.battle[a])
		return;
	if(auto const steps = c.army.path.get(a); !steps.empty()) {
		c.army.arrival_time[a] = army_arrival_time(ws, a, steps.back());
		return;
	}
	c.army.arrival_time[a] = sys::date{};
	if(c.army.is_retreating.get(a)) {
		// The retreat ends where the army stands: in the province it entered, or where it was when the
		// last step was refused; there it may fight.
		c.army.is_retreating.set(a, false);
		arrive(ws, a, c.army_location.location[a], moved ? river : crossing_type::none);
	}
	if(c.army.moving_to_merge.get(a)) {
		c.army.moving_to_merge.set(a, false);
		merge_army_on_arrival(ws, a);
	}
	// A player's rebel hunter entering a province someone controls looks for its next target.
	auto const here = c.army_location.location[a];
	if(c.army.is_rebel_hunter.get(a) && n && c.nation.is_player_controlled.get(n) && !c.army_get_battle(a) &&
		!c.army_get_navy(a) && c.province_control.nation[here])
		send_rebel_hunter(ws, a, here);
}

// The navy is now in the province; at sea a battle there may take it in.
void arrive(sys::state& ws, dcon::navy_id v, dcon::province_id p) {
	navy_arrives_in_province(ws, v, p, dcon::naval_battle_id{});
}

// Armies carried by the navy stop where it is and forget their paths.
void carried_armies_stop(sys::state& ws, dcon::navy_id v, dcon::province_id p) {
	auto& c = ws.container;
	for(auto a : c.army_transport_of_navy(v)) {
		c.army_set_location(a, p);
		c.army.path.resize(a, 0);
		c.army.arrival_time[a] = sys::date{};
	}
}

// Unloads every army the navy carries into the port, in list order: each stops being carried and
// loses its path; a computer-run army heads for its target province; then each arrives.
void unload_armies(sys::state& ws, dcon::navy_id v, dcon::province_id port) {
	auto& c = ws.container;
	auto& unloaded = detail::army_scratch();
	unloaded.assign(c.army_transport_of_navy(v).begin(), c.army_transport_of_navy(v).end());
	for(auto a : unloaded) {
		c.army_set_navy(a, dcon::navy_id{});
		c.army.path.resize(a, 0);
		c.army.arrival_time[a] = sys::date{};
		auto const n = c.army_control.controller[a];
		if(n && c.nation.is_player_controlled.get(n))
			continue;
		c.army_set_location(a, port);
		auto const target = c.army.ai_province[a];
		bool routed = false;
		if(target && target != port) {
			auto const path = provinces::make_land_path(detail::path_scratch(), ws, port, target, n, a);
			if(!path.empty()) {
				c.army.path.assign(a, path);
				c.army.arrival_time[a] = army_arrival_time(ws, a, path.back());
				c.army.dig_in[a] = 0;
				routed = true;
			}
		}
		auto& activity = c.army.ai_activity[a];
		if(!routed)
			activity = 1;
		else if(activity == 4)
			activity = 1;
		else if(activity == 5)
			activity = 7;
	}
	for(auto a : unloaded)
		arrive(ws, a, port, crossing_type::none);
	unloaded.clear();
}

void step_navy(sys::state& ws, dcon::navy_id v) {
	auto& c = ws.container;
	if(c.navy.path.size(v) == 0) {
		c.navy.arrival_time[v] = sys::date{};
		return;
	}
	auto const next = pop_next(c.navy.path, v);
	if(provinces::is_sea(ws, next)) {
		arrive(ws, v, next);
		carried_armies_stop(ws, v, next);
	} else if(provinces::has_naval_access_to_province(ws, c.navy_control.controller[v], next)) {
		c.navy_set_location(v, next);
		unload_armies(ws, v, next);
	} else {
		c.navy.path.resize(v, 0);
	}

	if(c.navy_battle_participation.battle[v])
		return;
	if(auto const steps = c.navy.path.get(v); !steps.empty()) {
		c.navy.arrival_time[v] = navy_arrival_time(ws, v, steps.back());
		return;
	}
	c.navy.arrival_time[v] = sys::date{};
	// A retreat ends where the path ends; at sea the navy may fight there again. One that ends in a
	// port stops retreating too, or it would sail at double speed and never fight again.
	if(c.navy.is_retreating.get(v)) {
		c.navy.is_retreating.set(v, false);
		if(auto const here = c.navy_location.location[v]; provinces::is_sea(ws, here))
			arrive(ws, v, here);
	}
	if(c.navy.moving_to_merge.get(v)) {
		c.navy.moving_to_merge.set(v, false);
		merge_navy_on_arrival(ws, v);
	}
}

} // namespace

void update_movement(sys::state& ws) {
	auto& c = ws.container;
	auto const today = ws.current_date;
	for(uint32_t i = 0; i < c.army_size(); ++i) {
		auto const a = dcon::army_id::from_index(int32_t(i));
		if(c.army_is_valid(a) && c.army.arrival_time[a] == today && today)
			step_army(ws, a);
	}
	for(uint32_t i = 0; i < c.navy_size(); ++i) {
		auto const v = dcon::navy_id::from_index(int32_t(i));
		if(c.navy_is_valid(v) && c.navy.arrival_time[v] == today && today)
			step_navy(ws, v);
	}
}

} // namespace military
