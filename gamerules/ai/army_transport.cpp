// Armies on defence march to their posts; those that cannot walk there are shipped by a navy of their
// nation: the navy sails to an embarkation point, the armies bound for one region gather there, embark
// when the navy waits beside them, and the navy steps land them.
#include <span>
#include <vector>

#include "gamerules/ai/ai.hpp"
#include "gamerules/ai/armies.hpp"
#include "gamerules/ai/navies.hpp"
#include "gamerules/military/movement.hpp"
#include "gamerules/provinces/paths.hpp"
#include "platform/assertion.hpp"

namespace ai {

namespace {

// One set of buffers per thread, reused by every path search here. Treat a returned path as good
// only until the next search on the same thread, and store it with assign before then.
provinces::path_buffers& path_scratch() {
	thread_local provinces::path_buffers buffers;
	return buffers;
}

// Keeps its capacity between runs. in_use is held for the whole of update_army_transport, so a
// nested call cannot clear the list while it is being walked.
struct transport_scratch {
	std::vector<dcon::army_id> armies;
	bool in_use = false;
};
transport_scratch transport_list; // game thread only

int32_t regiment_count(sys::state const& ws, dcon::army_id a) noexcept {
	return int32_t(ws.container.army_membership_of_army(a).size());
}

bool is_idle(sys::state const& ws, dcon::army_id a) noexcept {
	auto const& c = ws.container;
	return !c.army.arrival_time[a] && !c.army_get_battle(a) && !c.army_get_navy(a);
}

// The path must not be empty. Paths run backwards: the destination is at the front and the next
// province to enter at the back, so the arrival time is that of the next step, not of the whole
// march.
void set_army_path(sys::state& ws, dcon::army_id a, std::span<dcon::province_id const> path) {
	auto& c = ws.container;
	c.army.path.assign(a, path);
	c.army.arrival_time[a] = military::army_arrival_time(ws, a, path.back());
	c.army.dig_in[a] = 0;
}

// A land path for the army: without access rules when it is black-flagged.
std::span<dcon::province_id const> land_path(sys::state const& ws, dcon::army_id a, dcon::province_id from,
	dcon::province_id to) {
	auto const& c = ws.container;
	if(c.army.black_flag.get(a))
		return provinces::make_unowned_land_path(path_scratch(), ws, from, to);
	return provinces::make_land_path(path_scratch(), ws, from, to, c.army_control.controller[a], a);
}

// The army gives up where it was going; an attacker also goes back on defence.
void drop_destination(sys::state& ws, dcon::army_id a, uint8_t state_when_shipped) {
	auto& c = ws.container;
	c.army.ai_province[a] = dcon::province_id{};
	if(state_when_shipped == army_activity::shipped_to_target)
		c.army.ai_activity[a] = army_activity::on_defence;
}

} // namespace

// Only the largest navy outside battle is considered. If it is busy or already carries armies the
// result is empty, even when a smaller navy is free. On equal size the first one found wins.
dcon::navy_id find_transport_navy(sys::state const& ws, dcon::nation_id n) {
	auto const& c = ws.container;
	if(!n)
		return dcon::navy_id{};
	dcon::navy_id best;
	size_t most = 1; // a navy needs more than one ship
	for(auto v : c.navy_control_of_controller(n)) {
		if(c.navy_get_battle(v))
			continue;
		auto const ships = c.navy_membership_of_navy(v).size();
		if(ships > most) {
			most = ships;
			best = v;
		}
	}
	if(!best)
		return best;
	// A navy already awaiting armies does not count as free, so once arrange_transport has
	// assigned it, later armies of the same nation cannot redirect it.
	auto const activity = c.navy.ai_activity[best];
	bool const free = activity == navy_activity::returning_from_mission || activity == navy_activity::hunting || activity == navy_activity::in_home_port;
	return free && c.army_transport_of_navy(best).empty() ? best : dcon::navy_id{};
}

// Consumes the list, which is empty on return. The first army of a nation that gets a navy decides
// the embarkation point and the region served; the others are fitted around it.
void arrange_transport(sys::state& ws, std::vector<dcon::army_id>& armies, uint8_t state_when_shipped) {
	auto& c = ws.container;
	bool const to_target = state_when_shipped == army_activity::shipped_to_target;
	for(size_t i = 0; i < armies.size(); ++i) {
		auto const a = armies[i];
		auto const v = c.army_control.controller[a];
		auto w = c.army_get_location(a);
		// An army without a destination has nowhere to be shipped.
		if(!c.army.ai_province[a] || !w)
			continue;

		auto const navy = find_transport_navy(ws, v);
		// The room left once this army is aboard: 10 places and 4 regiments leave 6. Zero is an
		// exact fit and is accepted; -1 stands for no navy.
		int32_t capacity = navy ? military::transport_capacity(ws, navy) - regiment_count(ws, a) : -1;
		// At war the nation must also rule the sea.
		if(!navy || capacity < 0 || (c.nation.is_at_war.get(v) && !naval_supremacy(ws, v))) {
			// The nation's remaining armies give up as well, whichever condition failed. Walking
			// from the end down to i + 1 keeps index i valid while elements are erased.
			for(size_t j = armies.size(); j-- > i + 1;) {
				if(c.army_control.controller[armies[j]] == v) {
					drop_destination(ws, armies[j], state_when_shipped);
					armies.erase(armies.begin() + ptrdiff_t(j));
				}
			}
			drop_destination(ws, a, state_when_shipped);
			continue;
		}

		if(!c.province.is_coast.get(w)) {
			auto const to_coast = !to_target && c.army.black_flag.get(a)
				? provinces::make_unrestricted_path_to_nearest_coast(path_scratch(), ws, w)
				: provinces::make_land_path_to_nearest_coast(path_scratch(), ws, v, w);
			if(to_coast.empty()) {
				drop_destination(ws, a, state_when_shipped);
				continue;
			}
			// The front of the path is its far end, so from here on w is the coastal province
			// where the armies gather, not where this army stands now.
			w = to_coast.front();
			set_army_path(ws, a, to_coast);
		}

		// The navy waits in the province itself if it may enter, otherwise in the sea zone its
		// port opens on. match_armies_with_transports handles both cases.
		auto const embark = provinces::has_naval_access_to_province(ws, v, w) ? w : c.province.port_to[w];
		if(c.navy_get_location(navy) == embark) {
			// Clearing the arrival time matters: a navy with one set counts as still sailing, and
			// no army would board it.
			c.navy.path.assign(navy, std::span<dcon::province_id const>{});
			c.navy.arrival_time[navy] = sys::date{};
		} else {
			auto const sail = provinces::make_naval_path(path_scratch(), ws, c.navy_get_location(navy), embark);
			if(sail.empty())
				continue;
			c.navy.path.assign(navy, sail);
			c.navy.arrival_time[navy] = military::navy_arrival_time(ws, navy, sail.back());
		}
		c.navy.ai_activity[navy] = navy_activity::awaiting_armies;
		c.army.ai_activity[a] = state_when_shipped;

		// The armies of the nation bound for the same region join a while the ships have room.
		auto const region = c.province.connected_region_id[c.army.ai_province[a]];
		// Armies bound for another region stay in the list. When their turn comes the navy is
		// already awaiting armies, so they lose their destination.
		for(size_t j = armies.size(); j-- > i + 1;) {
			auto const b = armies[j];
			if(c.army_control.controller[b] != v)
				continue;
			int32_t const regiments = regiment_count(ws, b);
			// With room for 6, an army of 4 leaves 2, and a following army of 3 is taken off the
			// list. It keeps its destination and activity.
			if(regiments > capacity) {
				armies.erase(armies.begin() + ptrdiff_t(j));
				continue;
			}
			auto const destination = c.army.ai_province[b];
			if(!destination || c.province.connected_region_id[destination] != region)
				continue;
			if(c.army_get_location(b) == w) {
				c.army.ai_activity[b] = state_when_shipped;
				capacity -= regiments;
			} else if(auto const to_w = land_path(ws, b, c.army_get_location(b), w); !to_w.empty()) {
				set_army_path(ws, b, to_w);
				c.army.ai_activity[b] = state_when_shipped;
				capacity -= regiments;
			}
			armies.erase(armies.begin() + ptrdiff_t(j));
		}
	}
	armies.clear();
}

void update_army_transport(sys::state& ws) {
	auto& c = ws.container;
	auto& list = transport_list;
	scratch_use const hold(list.in_use, "update_army_transport is not re-entrant");
	list.armies.clear();
	for(auto a : c.army_range()) {
		// Armies already marked as shipped are left to match_armies_with_transports.
		if(!c.army_is_valid(a) || c.army.ai_activity[a] != army_activity::on_defence)
			continue;
		auto const post = c.army.ai_province[a];
		auto const location = c.army_get_location(a);
		auto const controller = c.army_control.controller[a];
		if(!post || post == location || !controller || !army_is_ai_controlled(ws, a) || !is_idle(ws, a))
			continue;
		auto const path = land_path(ws, a, location, post);
		// An AI-controlled army of a player's nation may still march, but is never put forward for
		// shipping.
		if(!path.empty())
			set_army_path(ws, a, path);
		else if(!c.nation.is_player_controlled.get(controller))
			list.armies.push_back(a);
	}
	arrange_transport(ws, list.armies, army_activity::shipped_to_post);
}

void match_armies_with_transports(sys::state& ws) {
	auto& c = ws.container;
	for(auto a : c.army_range()) {
		if(!c.army_is_valid(a))
			continue;
		auto const activity = c.army.ai_activity[a];
		// An army still marching to the coast is not idle and is left alone until it arrives.
		if((activity != army_activity::shipped_to_post && activity != army_activity::shipped_to_target) || !is_idle(ws, a))
			continue;
		auto const controller = c.army_control.controller[a];
		auto const give_up = [&] {
			c.army.ai_activity[a] = army_activity::on_defence;
			c.army.ai_province[a] = dcon::province_id{};
		};
		if(!controller || c.navy_control_of_controller(controller).empty()) {
			give_up();
			continue;
		}
		dcon::navy_id waiting;
		// If several navies are waiting, the last one in the range is used.
		for(auto v : c.navy_control_of_controller(controller)) {
			if(c.navy.ai_activity[v] == navy_activity::awaiting_armies)
				waiting = v;
		}
		if(!waiting) {
			give_up();
			continue;
		}
		// The navy is still on its way or fighting, so the army keeps its orders and is looked at
		// again on a later call.
		if(c.navy.arrival_time[waiting] || c.navy_get_battle(waiting))
			continue;
		auto const location = c.army_get_location(a);
		auto const at = c.navy_get_location(waiting);
		if(at == location) {
			c.army_set_navy(a, waiting);
			c.army.black_flag.set(a, false);
		} else if(at && at == c.province.port_to[location]) {
			// A single step from the port into the sea zone where the navy lies. The test that at
			// is set keeps an empty location from matching an empty port_to.
			set_army_path(ws, a, std::span<dcon::province_id const>(&at, 1));
		} else {
			// The navy waits neither here nor off this port, so the army returns to defence
			// without a destination.
			give_up();
		}
	}
}

} // namespace ai
