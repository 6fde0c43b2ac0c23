// The provinces a computer nation's ready armies attack, their meeting in a gathering province, and
// their march from there on the target, by land or, when land is closed, by sea.
#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <vector>

#include "gamerules/ai/armies.hpp"
#include "gamerules/ai/ai.hpp"
#include "gamerules/military/movement.hpp"
#include "gamerules/provinces/paths.hpp"
#include "queries/military_queries.hpp"
#include "platform/assertion.hpp"
#include "queries/province_kinds.hpp"
#include "queries/sort_keys.hpp"

namespace ai {

namespace {

provinces::path_buffers& path_scratch() {
	thread_local provinces::path_buffers buffers;
	return buffers;
}

// A province where ready armies stand: their summed offensive strength, and its distance to the
// target being weighed.
struct army_location {
	dcon::province_id province;
	float strength = 0.0f;
	float distance = 0.0f;
};

// A province the nation may attack: its distance to the nearest ready army.
struct target_candidate {
	float distance = 0.0f;
	dcon::province_id province;
	bool cleared = false;
};

// Per thread: one nation's lists at a time.
struct target_scratch {
	std::vector<dcon::army_id> ready;
	std::vector<army_location> locations;
	std::vector<target_candidate> targets;
	bool in_use = false;
};
thread_local target_scratch target_lists;

// The armies of the transport list of the movement step; game thread only.
struct movement_scratch {
	std::vector<dcon::army_id> transport;
	bool in_use = false;
};
movement_scratch movement_lists;

bool is_idle(sys::state const& ws, dcon::army_id a) noexcept {
	auto const& c = ws.container;
	return !c.army.arrival_time[a] && !c.army_get_battle(a) && !c.army_get_navy(a);
}

// Free to set out on an attack: idle where it stands, on defence, with its own rights of way.
bool can_attack(sys::state const& ws, dcon::nation_id n, dcon::army_id a) noexcept {
	auto const& c = ws.container;
	return is_idle(ws, a) && !c.army.black_flag.get(a) && c.army.ai_activity[a] == army_activity::on_defence &&
		army_ready(ws, n, a);
}

bool held_by_rebels_or_no_one(sys::state const& ws, dcon::province_id p) noexcept {
	return !ws.container.province_control.nation[p] || military::rebels_in_province(ws, p);
}

float dot(glm::vec3 const& a, glm::vec3 const& b) noexcept {
	return a.x * b.x + a.y * b.y + a.z * b.z;
}

void collect_targets(sys::state const& ws, dcon::nation_id n, std::vector<target_candidate>& targets) {
	auto const& c = ws.container;
	auto const add = [&](dcon::province_id p) { targets.push_back(target_candidate{0.0f, p, false}); };
	for(auto p : c.province_ownership_of_nation(n)) {
		if(held_by_rebels_or_no_one(ws, p))
			add(p);
	}
	for(auto own : c.war_participant_of_nation(n)) {
		auto const w = c.war_participant.war[own];
		bool const attacker = c.war_participant.is_attacker.get(own);
		for(auto other : c.war_participant_of_war(w)) {
			if(c.war_participant.is_attacker.get(other) == attacker)
				continue;
			auto const enemy = c.war_participant.nation[other];
			for(auto p : c.province_control_of_nation(enemy))
				add(p);
			for(auto p : c.province_ownership_of_nation(enemy)) {
				if(!c.province_control.nation[p])
					add(p);
			}
		}
	}
	for(auto subject : c.overlord_of_ruler(n)) {
		for(auto p : c.province_ownership_of_nation(subject)) {
			if(held_by_rebels_or_no_one(ws, p))
				add(p);
		}
	}
}

// The land province the nation may safely enter that lies nearest the direction; none when no
// province is nearer than the opposite side of the globe.
dcon::province_id gathering_province(sys::state const& ws, dcon::nation_id n, glm::vec3 direction) {
	auto const& c = ws.container;
	int32_t const land = int32_t(provinces::land_province_count(ws));
	dcon::province_id best;
	float best_distance = 2.0f;
	for(int32_t i = 0; i < land; ++i) {
		auto const p = dcon::province_id::from_index(i);
		float const d = -dot(c.province.mid_point_b[p], direction);
		if(d < best_distance && provinces::has_safe_access_to_province(ws, n, p)) {
			best = p;
			best_distance = d;
		}
	}
	return best;
}

void set_army_path(sys::state& ws, dcon::army_id a, std::span<dcon::province_id const> path) {
	auto& c = ws.container;
	c.army.path.assign(a, path);
	c.army.arrival_time[a] = military::army_arrival_time(ws, a, path.back());
	c.army.dig_in[a] = 0;
}

void give_up(sys::state& ws, dcon::army_id a) {
	ws.container.army.ai_activity[a] = army_activity::on_defence;
	ws.container.army.ai_province[a] = dcon::province_id{};
}

} // namespace

void assign_army_targets(sys::state& ws, dcon::nation_id n) {
	auto& c = ws.container;
	// A person leads the attacks of a nation they play.
	if(!c.nation_is_valid(n) || c.nation.is_player_controlled.get(n))
		return;
	auto& lists = target_lists;
	scratch_use const hold(lists.in_use, "assign_army_targets is not re-entrant");
	auto& ready = lists.ready;
	auto& locations = lists.locations;
	auto& targets = lists.targets;
	ready.clear();
	locations.clear();
	targets.clear();

	for(auto a : c.army_control_of_controller(n)) {
		if(can_attack(ws, n, a))
			ready.push_back(a);
	}
	std::sort(ready.begin(), ready.end(), [](dcon::army_id x, dcon::army_id y) { return x.index() < y.index(); });
	// Each location's strength sums its armies in ascending id.
	for(auto a : ready) {
		auto const p = c.army_get_location(a);
		auto it = std::find_if(locations.begin(), locations.end(), [&](army_location const& l) { return l.province == p; });
		if(it == locations.end()) {
			locations.push_back(army_location{p, 0.0f, 0.0f});
			it = locations.end() - 1;
		}
		it->strength += army_offensive_strength(ws, a);
	}
	for(auto& l : locations)
		l.strength += 0.00001f;
	if(locations.empty()) {
		return;
	}

	collect_targets(ws, n, targets);
	for(auto& t : targets) {
		float nearest = std::numeric_limits<float>::infinity();
		for(auto const& l : locations)
			nearest = std::min(nearest, sorting::nan_lowest(provinces::sorting_distance(ws, l.province, t.province)));
		t.distance = nearest;
	}
	std::sort(targets.begin(), targets.end(), [](target_candidate const& x, target_candidate const& y) {
		return x.distance != y.distance ? x.distance < y.distance : x.province.index() < y.province.index();
	});
	// A province found twice (an enemy in two wars) is one candidate.
	targets.erase(std::unique(targets.begin(), targets.end(),
					  [](target_candidate const& x, target_candidate const& y) { return x.province == y.province; }),
		targets.end());

	bool const at_war = c.nation.is_at_war.get(n);
	int32_t const army_count = int32_t(ready.size());
	int32_t to_take = at_war ? std::max(std::min(army_count, 3), (army_count + 1) / 3) : army_count;
	float const attack_radius = ws.defines.bramo_ai_attack_target_radius;

	for(size_t i = 0; i < targets.size() && to_take > 0 && !locations.empty(); ++i) {
		if(targets[i].cleared)
			continue;
		auto const t = targets[i].province;
		float const enemy = enemy_strength_near(ws, t, n) + 0.00001f;

		// Farthest first, so that the nearest are taken from the back; on equal distance the lower
		// province id is taken first.
		for(auto& l : locations)
			l.distance = sorting::nan_lowest(provinces::sorting_distance(ws, l.province, t));
		std::sort(locations.begin(), locations.end(), [](army_location const& x, army_location const& y) {
			return x.distance != y.distance ? x.distance > y.distance : x.province.index() > y.province.index();
		});
		size_t first_used = locations.size();
		float sum = 0.0f;
		while(first_used > 0 && !(sum > enemy)) {
			--first_used;
			sum += locations[first_used].strength;
		}
		if(enemy > sum)
			break;

		glm::vec3 direction(0.0f);
		for(size_t k = locations.size(); k-- > first_used;)
			direction = direction + c.province.mid_point_b[locations[k].province];
		float const length = std::sqrt(dot(direction, direction));
		direction = direction / length;
		auto const gather = gathering_province(ws, n, direction);
		if(!gather)
			continue;

		for(size_t k = first_used; k < locations.size(); ++k) {
			auto const from = locations[k].province;
			std::span<dcon::province_id const> path;
			if(from != gather) {
				path = provinces::make_safe_land_path(path_scratch(), ws, from, gather, n);
				if(path.empty())
					continue;
			}
			for(auto a : ready) {
				if(c.army_get_location(a) != from)
					continue;
				if(!path.empty())
					set_army_path(ws, a, path);
				c.army.ai_province[a] = t;
				c.army.ai_activity[a] = army_activity::gathering;
			}
		}
		locations.resize(first_used);
		--to_take;
		if(at_war) {
			for(size_t j = i + 1; j < targets.size(); ++j) {
				if(provinces::sorting_distance(ws, t, targets[j].province) <= attack_radius)
					targets[j].cleared = true;
			}
		}
	}
}

void move_armies(sys::state& ws) {
	auto& c = ws.container;
	auto& lists = movement_lists;
	scratch_use const hold(lists.in_use, "move_armies is not re-entrant");
	auto& transport = lists.transport;
	transport.clear();
	auto const listed = [&](dcon::army_id a) { return std::find(transport.begin(), transport.end(), a) != transport.end(); };

	for(auto a : c.army_range()) {
		if(!c.army_is_valid(a) || !is_idle(ws, a))
			continue;
		auto const activity = c.army.ai_activity[a];
		if(activity != army_activity::waiting_for_ships && activity != army_activity::attacking &&
			activity != army_activity::gathering)
			continue;
		auto const controller = c.army_control.controller[a];
		auto const target = c.army.ai_province[a];
		auto const location = c.army_get_location(a);
		if(!controller || !target) {
			give_up(ws, a);
			continue;
		}
		bool const access = provinces::has_access_to_province(ws, controller, target);

		if(activity == army_activity::waiting_for_ships) {
			if(listed(a))
				continue;
			if(access)
				transport.push_back(a);
			else
				give_up(ws, a);
		} else if(activity == army_activity::attacking) {
			if(location == target) {
				// Taken, or its holder made peace; rebels or an enemy still holding it keep the army there.
				auto const holder = c.province_control.nation[target];
				if(holder && !military::are_at_war(ws, controller, holder))
					give_up(ws, a);
			} else if(!access) {
				give_up(ws, a);
			} else if(auto const path = provinces::make_land_path(path_scratch(), ws, location, target, controller, a);
					  path.empty()) {
				give_up(ws, a);
			} else {
				set_army_path(ws, a, path);
			}
		} else if(location != target) {
			// Comrades of the same attack still on their way here, or fighting here, are waited for.
			bool wait = false;
			for(auto b : c.army_control_of_controller(controller)) {
				if(b == a || c.army.ai_province[b] != target)
					continue;
				auto const path = c.army.path.get(b);
				if((!path.empty() && path.front() == location) || (c.army_get_location(b) == location && c.army_get_battle(b))) {
					wait = true;
					break;
				}
			}
			if(wait)
				continue;
			if(!access) {
				give_up(ws, a);
				continue;
			}
			auto const path = provinces::make_land_path(path_scratch(), ws, location, target, controller, a);
			for(auto b : c.army_location_of_location(location)) {
				if(c.army_control.controller[b] != controller || c.army.ai_province[b] != target ||
					c.army.ai_activity[b] != army_activity::gathering || !c.army.path.get(b).empty())
					continue;
				if(path.empty()) {
					if(!listed(b))
						transport.push_back(b);
					c.army.ai_activity[b] = army_activity::waiting_for_ships;
				} else {
					set_army_path(ws, b, path);
					c.army.ai_activity[b] = army_activity::attacking;
				}
			}
		}
	}
	arrange_transport(ws, transport, army_activity::shipped_to_target);
}

} // namespace ai
