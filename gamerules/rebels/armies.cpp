// Rebel armies roaming the provinces their faction cares about, and the rebel hunters of the players'
// nations sent after them.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/rng.hpp"
#include "gamerules/ai/armies.hpp"
#include "gamerules/military/movement.hpp"
#include "gamerules/provinces/paths.hpp"
#include "gamerules/rebels/rebels.hpp"
#include "gamerules/rebels/rebels_internal.hpp"
#include "platform/parallel.hpp"
#include "queries/sort_keys.hpp"

namespace rebel {

namespace {

// A province already held by a rebel faction weighs this share of its draw as a rebel army's next target.
inline constexpr float occupied_target_weight = 0.0001f;
// Rebel targets and hunters are ordered by strength difference x this minus the closeness of their positions.
inline constexpr float target_strength_weight = 0.001f;

// Bit of `province_adjacency.type`: no unit crosses it.
constexpr uint8_t impassable = 8;

bool has_core_of(sys::state const& s, dcon::province_id p, dcon::national_identity_id i) {
	auto const& c = s.container;
	for(auto core : c.core_of_province(p))
		if(c.core.identity[core] == i)
			return true;
	return false;
}

float dot(glm::vec3 const& a, glm::vec3 const& b) noexcept {
	return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Idle: not moving, not in a battle and not carried by a navy.
bool is_idle(sys::state const& s, dcon::army_id a) noexcept {
	auto const& c = s.container;
	return !c.army.arrival_time[a] && !c.army_get_battle(a) && !c.army_get_navy(a);
}

// Stores a path of one province, dates the arrival there and resets the dig-in, since the army is
// leaving its position.
void set_single_step(sys::state& s, dcon::army_id a, dcon::province_id next) {
	auto& c = s.container;
	c.army.path.assign(a, std::span<dcon::province_id const>(&next, 1));
	c.army.arrival_time[a] = military::army_arrival_time(s, a, next);
	c.army.dig_in[a] = 0;
}

// The path must not be empty, because back() on an empty span is undefined. The arrival date is
// computed for the last element, so the path holds the next province to enter at its end.
void set_path(sys::state& s, dcon::army_id a, std::span<dcon::province_id const> path) {
	auto& c = s.container;
	c.army.path.assign(a, path);
	c.army.arrival_time[a] = military::army_arrival_time(s, a, path.back());
	c.army.dig_in[a] = 0;
}

// Each thread keeps its own buffers, so path searches on different threads do not share working
// memory and later searches can reuse it.
provinces::path_buffers& hunter_path_buffers() {
	thread_local provinces::path_buffers buffers;
	return buffers;
}

} // namespace

// A faction without a type has no area. Otherwise the type's area kind selects which fields of the
// faction and the province must agree, and an unlisted kind matches no province.
bool province_in_faction_area(sys::state const& s, dcon::province_id p, dcon::rebel_faction_id f) {
	auto const& c = s.container;
	auto const t = c.rebel_faction.type[f];
	if(!t)
		return false;
	auto const nation = c.rebel_faction_get_ruler(f);
	auto const owner = c.province_ownership.nation[p];
	auto const target = c.rebel_faction.defection_target[f];
	// An unset faction field matches nothing, so that provinces without pops never count by accident.
	auto const same = [](auto a, auto b) { return bool(a) && a == b; };
	switch(c.rebel_type.area[t]) {
	case area_nation:
		return same(owner, nation);
	case area_culture:
		return same(c.rebel_faction.primary_culture[f], c.province.dominant_culture[p]);
	case area_nation_culture:
		// The province must lie in the faction's own nation and also have the dominant culture of
		// the defection target. The religion case below works the same way.
		return target && same(c.national_identity.primary_culture[target], c.province.dominant_culture[p]) &&
			same(owner, nation);
	case area_nation_religion:
		return target && same(c.national_identity.religion[target], c.province.dominant_religion[p]) &&
			same(owner, nation);
	case area_religion:
		return same(c.rebel_faction.religion[f], c.province.dominant_religion[p]);
	case area_culture_group: {
		auto const culture = c.province.dominant_culture[p];
		return culture && same(c.rebel_faction.primary_culture_group[f], c.culture_get_group(culture));
	}
	case area_all:
		return true;
	default:
		return false;
	}
}

namespace {

// The rebel army's step without its bit column: true when it was sent on. Writes only the army's own
// path, arrival date and dig-in, so different armies may step at once.
bool step_army(sys::state& s, dcon::army_id a) {
	auto const& c = s.container;
	auto const f = c.army_rebel_control.controller[a];
	if(!f || !is_idle(s, a))
		return false;
	auto const location = c.army_get_location(a);
	// While a nation controls the province and no rebel faction holds it, the army stays. It moves
	// on once rebels hold the province or no nation controls it.
	if(!location || (!c.province_get_rebel_faction(location) && c.province_control.nation[location]))
		return false;
	auto const t = c.rebel_faction.type[f];
	if(!t)
		return false;
	// Only factions of these four independence kinds send their armies roaming; the others stay
	// where they are.
	switch(c.rebel_type.independence[t]) {
	case independence_culture:
	case independence_culture_group:
	case independence_religion:
	case independence_pan_nationalist:
		break;
	default:
		return false;
	}
	auto const target = c.rebel_faction.defection_target[f];
	uint32_t const land = provinces::land_province_count(s);

	// The current location stands for "nothing found", which the check after the loop relies on.
	dcon::province_id best_province = location;
	float best = 0.0f;
	for(auto adj : c.province_adjacency_of_connected_provinces(location)) {
		if((c.province_adjacency.type[adj] & impassable) != 0)
			continue;
		// An adjacency can list its two ends in either order, so the end that is not the current
		// location is taken.
		auto const q0 = c.province_adjacency.connected_provinces[adj][0];
		auto const q = q0 == location ? c.province_adjacency.connected_provinces[adj][1] : q0;
		// A target must be a land province inside the faction's area that also carries a core of
		// the defection target.
		if(!q || uint32_t(q.index()) >= land || !province_in_faction_area(s, q, f) || !has_core_of(s, q, target))
			continue;
		// The draw is keyed by province and army index, so each pair asks for its own value
		// without shared generator state. The unsigned product may wrap, which is well defined.
		uint32_t const value = uint32_t(q.index()) * uint32_t(a.index());
		float u = float(rng::random64(s, value) % 100u);
		// Draws run from 0 to 99, so a province already held by rebels reaches at most 99 * 0.0001
		// = 0.0099. It can beat an unheld neighbour only when that one draws 0.
		if(c.province_get_rebel_faction(q))
			u *= occupied_target_weight;
		// With >= even a draw of 0 can be chosen, and on a tie the later neighbour wins.
		if(u >= best) {
			best = u;
			best_province = q;
		}
	}
	if(best_province == location)
		return false;
	set_single_step(s, a, best_province);
	return true;
}

} // namespace

// Single-army form of update_armies. The hunter bit is cleared here because step_army leaves it to
// its caller.
void update_army(sys::state& s, dcon::army_id a) {
	if(step_army(s, a))
		s.container.army.is_rebel_hunter.set(a, false);
}

void update_armies(sys::state& s) {
	auto& c = s.container;
	// Each step writes only its own army's path, date and dig-in (the shared list pool takes concurrent
	// resizing) and its own byte of `moved`; the hunter bits, eight armies to a byte, are cleared after.
	auto& moved = detail::scratch().flags;
	// The scratch list is shared between uses, so it is sized and zeroed anew before the tasks
	// mark their armies.
	moved.assign(c.army_size(), 0);
	parallel::for_each_range(0, c.army_size(), [&](size_t first, size_t last) {
		for(size_t i = first; i < last; ++i) {
			auto const a = dcon::army_id::from_index(int32_t(i));
			if(c.army_is_valid(a) && step_army(s, a))
				moved[i] = 1;
		}
	});
	for(size_t i = 0; i < moved.size(); ++i)
		if(moved[i])
			c.army.is_rebel_hunter.set(dcon::army_id::from_index(int32_t(i)), false);
}

// Appends to out without clearing it, so callers must empty the list first. A province qualifies
// when rebels hold it or a rebel army stands in it; one held without an army is listed with
// strength 0.
void get_rebel_targets(sys::state const& s, dcon::nation_id n, std::vector<rebel_target>& out) {
	auto const& c = s.container;
	for(auto p : c.province_ownership_of_nation(n)) {
		bool rebels = bool(c.province_get_rebel_faction(p));
		float strength = 0.0f;
		for(auto a : c.army_location_of_location(p)) {
			if(c.army_rebel_control.controller[a]) {
				rebels = true;
				strength += ai::army_defensive_strength(s, a);
			}
		}
		if(rebels)
			out.push_back(rebel_target{p, strength});
	}
}

// First pairs idle hunters of player nations with rebel provinces, then sends hunters that are
// still idle home. A nation ruling several factions is handled once per faction, and hunters with
// an arrival date from an earlier round drop out through is_idle.
void update_rebel_hunters(sys::state& s) {
	auto& c = s.container;
	auto& lists = detail::scratch();
	auto& hunters = lists.hunters;
	auto& targets = lists.targets;
	auto const& mid = c.province.mid_point_b;

	for(auto f : c.rebel_faction_range()) {
		auto const n = c.rebel_faction_get_ruler(f);
		if(!n || !c.nation.is_player_controlled.get(n))
			continue;
		hunters.clear();
		for(auto a : c.army_control_of_controller(n)) {
			if(!c.army.is_rebel_hunter.get(a) || !is_idle(s, a))
				continue;
			// Only hunters standing in a province their own nation controls are sent out.
			if(c.province_control.nation[c.army_get_location(a)] != n)
				continue;
			hunters.push_back(detail::hunter{a, ai::army_offensive_strength(s, a)});
		}
		targets.clear();
		get_rebel_targets(s, n, targets);

		// Every round removes one target, even if no hunter can reach it, so the loop ends. A
		// hunter leaves the list only when it is assigned.
		while(!targets.empty() && !hunters.empty()) {
			// Targets are ranked from the view of the hunter at the front. Another hunter may be
			// there in the next round, so the targets are sorted again each time.
			auto const first_location = mid[c.army_get_location(hunters.front().army)];
			float const first_strength = hunters.front().strength;
			auto const target_key = [&](rebel_target const& t) {
				// The lowest key comes first. Against a hunter of strength 300, a target of
				// strength 500 with a dot product of 0.9 gets 0.2 - 0.9 = -0.7 and goes ahead of
				// one of strength 300 with 0.6, which gets -0.6.
				return sorting::nan_lowest((t.strength - first_strength) * target_strength_weight - dot(first_location, mid[t.province]));
			};
			std::sort(targets.begin(), targets.end(), [&](rebel_target const& x, rebel_target const& y) {
				// std::sort needs a consistent order, which raw NaN keys would break, hence
				// nan_lowest in the key. Equal keys fall back to the province index, so the result
				// does not depend on the input order.
				float const kx = target_key(x);
				float const ky = target_key(y);
				return kx != ky ? kx < ky : x.province.index() < y.province.index();
			});
			auto const goal = targets.front().province;
			auto const goal_point = mid[goal];

			auto const hunter_key = [&](detail::hunter const& h) {
				// Weak hunters close to the goal come first. Strengths below 1 count as 1.
				return sorting::nan_lowest(std::max(1.0f, h.strength) * target_strength_weight - dot(mid[c.army_get_location(h.army)], goal_point));
			};
			std::sort(hunters.begin(), hunters.end(), [&](detail::hunter const& x, detail::hunter const& y) {
				float const kx = hunter_key(x);
				float const ky = hunter_key(y);
				return kx != ky ? kx < ky : x.army.index() < y.army.index();
			});

			// Hunters are tried in order until one stands on the goal or has a land path to it.
			for(size_t i = 0; i < hunters.size(); ++i) {
				auto const a = hunters[i].army;
				auto const location = c.army_get_location(a);
				bool assigned = false;
				// A hunter already on the goal has its path and arrival date cleared and stays
				// put, but it still uses up this target.
				if(location == goal) {
					c.army.path.assign(a, std::span<dcon::province_id const>{});
					c.army.arrival_time[a] = sys::date{};
					assigned = true;
				} else {
					auto const path = provinces::make_land_path(hunter_path_buffers(), s, location, goal, n, a);
					if(!path.empty()) {
						set_path(s, a, path);
						assigned = true;
					}
				}
				if(assigned) {
					// Filling the gap with the last hunter disturbs the order, which does no harm
					// because the next round sorts the list again.
					hunters[i] = hunters.back();
					hunters.pop_back();
					break;
				}
			}
			targets.front() = targets.back();
			targets.pop_back();
		}
	}

	// This pass covers the hunters of all nations, not just the players'.
	for(auto a : c.army_range()) {
		if(!c.army.is_rebel_hunter.get(a) || !is_idle(s, a))
			continue;
		auto const location = c.army_get_location(a);
		auto const home = c.army.ai_province[a];
		// A hunter stays while the province's controller and owner differ, and otherwise heads for
		// its home province if it has one elsewhere.
		if(!home || location == home || c.province_control.nation[location] != c.province_ownership.nation[location])
			continue;
		auto const path =
			provinces::make_land_path(hunter_path_buffers(), s, location, home, c.army_control.controller[a], a);
		// If home cannot be reached, the present location becomes the new home. The next run then
		// finds the hunter at home and skips the path search.
		if(path.empty())
			c.army.ai_province[a] = location;
		else
			set_path(s, a, path);
	}
}

} // namespace rebel

namespace military {

// Sends one army to the first rebel province in sorted order that it can reach, or home if there
// is none. It does not check whether the army is idle or marked as a hunter; that is up to the
// caller.
void send_rebel_hunter(sys::state& s, dcon::army_id a, dcon::province_id location) {
	auto& c = s.container;
	auto const n = c.army_control.controller[a];
	if(!n || !location)
		return;
	// The list keeps its capacity between calls on the same thread. It must be cleared because
	// get_rebel_targets only appends.
	thread_local std::vector<rebel::rebel_target> targets;
	targets.clear();
	rebel::get_rebel_targets(s, n, targets);
	// The hunter's strength is ai::army_offensive_strength once it exists.
	float const strength = 0.0f;
	auto const& mid = c.province.mid_point_b;
	auto const here = mid[location];
	auto const key = [&](rebel::rebel_target const& t) {
		return sorting::nan_lowest((t.strength - strength) * rebel::target_strength_weight - rebel::dot(here, mid[t.province]));
	};
	std::sort(targets.begin(), targets.end(), [&](rebel::rebel_target const& x, rebel::rebel_target const& y) {
		float const kx = key(x);
		float const ky = key(y);
		return kx != ky ? kx < ky : x.province.index() < y.province.index();
	});
	for(auto const& t : targets) {
		// The army already stands here, so this province needs no march and the next target is
		// tried.
		if(t.province == location)
			continue;
		auto const path = provinces::make_land_path(rebel::hunter_path_buffers(), s, location, t.province, n, a);
		if(!path.empty()) {
			rebel::set_path(s, a, path);
			return;
		}
	}
	// Reached only when no target has a path. If home is unset, is the present location or cannot
	// be reached, the army's orders stay as they were.
	auto const home = c.army.ai_province[a];
	if(home && home != location) {
		auto const path = provinces::make_land_path(rebel::hunter_path_buffers(), s, location, home, n, a);
		if(!path.empty())
			rebel::set_path(s, a, path);
	}
}

} // namespace military
