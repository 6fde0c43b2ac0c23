// The fighting value of armies as the computer players weigh it, the posts of idle armies by the
// threat to each province, and the march of nearby armies to a battle that has just started.
#include "gamerules/ai/armies.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <span>
#include <vector>

#include "gamerules/ai/ai.hpp"
#include "gamerules/military/movement.hpp"
#include "gamerules/military/units.hpp"
#include "gamerules/provinces/paths.hpp"
#include "queries/military_queries.hpp"
#include "queries/modifier_values.hpp"
#include "queries/nation_queries.hpp"
#include "parsing/definitions/modifier_keys.hpp"
#include "platform/assertion.hpp"
#include "queries/sort_keys.hpp"

namespace ai {

using nmod = sys::national_mod_offsets;
using pmod = sys::provincial_mod_offsets;

namespace {

// A national army's leader factor starts at this ...
inline constexpr float national_leader_base = 1.0f;
// ... a rebel army's at this.
inline constexpr float rebel_leader_base = 0.5f;
// Army composition: cavalry counts up to this share of the infantry ...
inline constexpr float cavalry_per_infantry = 0.25f;
// ... and that counted cavalry weighs this much against the smaller of the infantry and support shares.
inline constexpr float cavalry_composition_weight = 4.0f;
// Each fort level adds this to an army's defensive strength factor.
inline constexpr float fort_level_defence = 0.1f;
// Gas defence (for the defensive strength) or gas attack (for the offensive strength) adds this.
inline constexpr float gas_strength_bonus = 10.0f;
// An army's estimated strength is never below this.
inline constexpr float least_army_strength = 0.1f;
// The composition counts at least this in an army's estimated strength.
inline constexpr float least_composition = 0.75f;
// The enemy strength near a province is this share of the armies' summed, overestimated defensive strength.
inline constexpr float enemy_strength_share = 0.55f;
// An army is ready when its first regiment's organisation is above this share of the organisation that land
// spending keeps ...
inline constexpr float ready_org_share = 0.7f;
// ... which is this ...
inline constexpr float ready_org_base = 0.25f;
// ... plus this times the effective land spending.
inline constexpr float ready_org_per_spending = 0.75f;
// A province's regiment capacity: (supply limit + attrition modifier) / (this x (1 + land attrition modifier)).
inline constexpr float capacity_attrition_divisor = 3.0f;
// A defending army is not sent to a province where its attrition would be this or more.
inline constexpr float wasting_attrition = 2.0f;
// A province takes one more defending army in a pass when its regiment capacity is at least this x (pass + 1).
inline constexpr float regiments_per_pass = 10.0f;

// Calls f for each id of a relation list in ascending id order, so that sums over the list do not
// depend on the order in which rows joined it.
template<typename Id, typename F>
void for_each_in_id_order(std::span<Id const> ids, F&& f) {
	constexpr size_t small = 64;
	auto const less = [](Id x, Id y) { return x.index() < y.index(); };
	if(ids.size() <= small) {
		std::array<Id, small> sorted;
		std::copy(ids.begin(), ids.end(), sorted.begin());
		std::sort(sorted.begin(), sorted.begin() + ptrdiff_t(ids.size()), less);
		for(size_t i = 0; i < ids.size(); ++i)
			f(sorted[i]);
		return;
	}
	std::vector<Id> sorted(ids.begin(), ids.end());
	std::sort(sorted.begin(), sorted.end(), less);
	for(auto id : sorted)
		f(id);
}

// Path search scratch of the calling thread, for the steps of this file.
provinces::path_buffers& path_scratch() {
	thread_local provinces::path_buffers buffers;
	return buffers;
}
std::vector<dcon::province_id>& route_scratch() {
	thread_local std::vector<dcon::province_id> route;
	return route;
}

// The unit class of a regiment's type; none of the fighting classes for an unknown type.
military::unit_type class_of(sys::state const& ws, dcon::regiment_id r) noexcept {
	auto const t = ws.container.regiment.type[r];
	auto const& defs = ws.military_definitions.unit_definitions;
	if(!t || size_t(t.index()) >= defs.size())
		return military::unit_type::transport;
	return defs[size_t(t.index())].type;
}

float trait_value(dcon::leader_trait_id t, auto const& column) noexcept {
	return t ? column[t] : 0.0f;
}

// The leader factor b of the army with the nation whose modifiers it uses; a rebel army counts for
// the holder of the rebel identity and starts at half.
struct leader_factor_parts {
	dcon::nation_id nation;
	float b = national_leader_base;
};

leader_factor_parts leader_factor(sys::state const& ws, dcon::army_id a, bool offensive) noexcept {
	auto const& c = ws.container;
	leader_factor_parts out;
	if(auto const controller = c.army_control.controller[a]) {
		out.nation = controller;
	} else {
		out.b = rebel_leader_base;
		auto const rebels = ws.national_definitions.rebel_id;
		out.nation = rebels ? c.identity_holder.nation[rebels] : dcon::nation_id{};
	}
	if(auto const g = c.army_get_general(a)) {
		auto const& traits = c.leader_trait;
		auto const personality = c.leader.personality[g];
		auto const background = c.leader.background[g];
		auto const n = out.nation;
		float const morale = trait_value(personality, traits.morale) + trait_value(background, traits.morale) +
			nations::national_modifier(ws, n, nmod::org_regain) + 1.0f;
		float const fighting = offensive
			? trait_value(personality, traits.attack) + trait_value(background, traits.attack) +
				nations::national_modifier(ws, n, nmod::land_attack_modifier) + 1.0f
			: trait_value(personality, traits.defense) + trait_value(background, traits.defense) +
				nations::national_modifier(ws, n, nmod::land_defense_modifier) + 1.0f;
		float const organisation = trait_value(personality, traits.organisation) +
			trait_value(background, traits.organisation) + nations::national_modifier(ws, n, nmod::land_organisation) +
			1.0f;
		out.b += morale * fighting * organisation;
	}
	return out;
}

uint8_t fort_level(sys::state const& ws, dcon::province_id p) noexcept {
	auto const& levels = ws.container.province.building_level;
	auto const fort = dcon::province_building_type_key::from_index(int32_t(economy::province_building_type::fort));
	return p && fort.value <= levels.key_count() ? levels.get(p, fort) : uint8_t(0);
}

} // namespace

// ---- strength ----

float army_composition(sys::state const& ws, dcon::army_id a) {
	auto const& c = ws.container;
	float total = 0.0f;
	float infantry = 0.0f;
	float support = 0.0f;
	float cavalry = 0.0f;
	for_each_in_id_order(c.army_membership_of_army(a), [&](dcon::regiment_id r) {
		float const w = c.regiment.strength[r] * c.regiment.org[r];
		total += w;
		switch(class_of(ws, r)) {
		case military::unit_type::infantry:
			infantry += w;
			break;
		case military::unit_type::support:
		case military::unit_type::special:
			support += w;
			break;
		case military::unit_type::cavalry:
			cavalry += w;
			break;
		default:
			break;
		}
	});
	if(total == 0.0f)
		return 0.0f;
	float const x = std::abs(std::min(infantry / total, support / total) - cavalry_composition_weight * std::min(cavalry_per_infantry * infantry, cavalry) / total);
	return (1.0f - provinces::fast_sine(x)) * total;
}

float army_defensive_strength(sys::state const& ws, dcon::army_id a) {
	auto const& c = ws.container;
	auto const [n, b] = leader_factor(ws, a, false);
	auto const location = c.army_get_location(a);
	float const terrain = provinces::provincial_modifier(ws, location, pmod::defence);
	float const fort = 1.0f + fort_level_defence * float(fort_level(ws, location));
	float const gas = n && c.nation.has_gas_defense.get(n) ? gas_strength_bonus : 0.0f;
	return std::max(least_army_strength, (b + terrain + fort + gas) * std::max(army_composition(ws, a), least_composition));
}

float army_offensive_strength(sys::state const& ws, dcon::army_id a) {
	auto const& c = ws.container;
	auto const [n, b] = leader_factor(ws, a, true);
	float const gas = n && c.nation.has_gas_attack.get(n) ? gas_strength_bonus : 0.0f;
	return std::max(least_army_strength, (b + gas) * std::max(army_composition(ws, a), least_composition));
}

float enemy_strength_near(sys::state const& ws, dcon::province_id p, dcon::nation_id n) {
	auto const& c = ws.container;
	float total = 0.0f;
	if(n && c.nation.is_at_war.get(n)) {
		float const radius = ws.defines.bramo_ai_threat_radius;
		for(auto a : c.army_range()) {
			if(!c.army_is_valid(a) || c.army.is_retreating.get(a) || c.army_get_battle(a))
				continue;
			auto const controller = c.army_control.controller[a];
			if(controller == n)
				continue;
			bool const hostile = controller ? military::are_at_war(ws, n, controller) : bool(c.army_rebel_control.controller[a]);
			if(!hostile || !(provinces::sorting_distance(ws, p, c.army_get_location(a)) <= radius))
				continue;
			total += army_defensive_strength(ws, a);
		}
	} else {
		for_each_in_id_order(c.army_location_of_location(p), [&](dcon::army_id a) {
			if(c.army_rebel_control.controller[a])
				total += army_defensive_strength(ws, a);
		});
	}
	return total * ws.defines.bramo_ai_offensive_strength_overestimate * enemy_strength_share;
}

bool army_ready(sys::state const& ws, dcon::nation_id n, dcon::army_id a) {
	auto const& c = ws.container;
	auto const regiments = c.army_membership_of_army(a);
	if(regiments.empty())
		return false;
	float const spending = n ? c.nation.effective_land_spending[n] : 0.0f;
	return c.regiment.org[regiments.front()] > ready_org_share * (ready_org_base + ready_org_per_spending * spending);
}

// ---- posts ----

namespace {

// One province the nation controls, with how much it needs defending.
struct threat_record {
	dcon::province_id province;
	uint8_t level = 0;
	float capital_distance = 0.0f;
	float capacity = 0.0f; // regiments the province feeds
};

// What a neighbouring controller means for the nation's provinces next to it: the same for all of
// them within one evaluation, so it is found once per controller.
enum class neighbour_kind : uint8_t { unknown, at_war, allied, rival, other };

struct threat_scratch {
	std::vector<threat_record> threats;
	std::vector<dcon::army_id> candidates;
	std::vector<neighbour_kind> kinds; // by nation index
	std::vector<dcon::nation_id> kinds_found;
	bool in_use = false;
};
thread_local threat_scratch threat_lists;

// c (or its overlord) prepares or holds a casus belli against n.
bool plots_against(sys::state const& ws, dcon::nation_id c, dcon::nation_id n) noexcept {
	auto const& con = ws.container;
	if(con.nation.constructing_cb_target[c] == n)
		return true;
	for(auto const& cb : con.nation.available_cbs.get(c)) {
		if(cb.target == n.value)
			return true;
	}
	return false;
}

neighbour_kind kind_of_neighbour(sys::state const& ws, dcon::nation_id n, dcon::nation_id controller) noexcept {
	auto const& c = ws.container;
	if(military::are_at_war(ws, n, controller))
		return neighbour_kind::at_war;
	auto const overlord = c.overlord.ruler[controller];
	if(nations::are_allied(ws, n, controller) || overlord == n || (overlord && nations::are_allied(ws, n, overlord)))
		return neighbour_kind::allied;
	auto const own_rival = c.nation.ai_rival[n];
	bool grudge = c.nation.ai_rival[controller] == n || own_rival == controller;
	if(overlord)
		grudge = grudge || plots_against(ws, overlord, n) || c.nation.ai_rival[overlord] == n || own_rival == overlord;
	else
		grudge = grudge || plots_against(ws, controller, n);
	return grudge ? neighbour_kind::rival : neighbour_kind::other;
}

// `kinds` holds, by nation index, what each controller found so far means (unknown where not yet
// found); a controller found here is added to `found`.
uint8_t threat_level(sys::state const& ws, dcon::nation_id n, dcon::province_id p, std::vector<neighbour_kind>& kinds,
	std::vector<dcon::nation_id>& found) noexcept {
	auto const& c = ws.container;
	uint8_t level = p == c.nation.capital[n] ? 3 : (c.province.is_coast.get(p) ? 1 : 0);
	for(auto adj : c.province_adjacency_of_connected_provinces(p)) {
		auto const q0 = c.province_adjacency.connected_provinces[adj][0];
		auto const q = q0 == p ? c.province_adjacency.connected_provinces[adj][1] : q0;
		if(!q)
			continue;
		auto const controller = c.province_control.nation[q];
		if(controller == n)
			continue;
		if(c.province_get_rebel_faction(q))
			return 5;
		// Sea and empty land threaten no one: the tests below are about the nation holding q.
		if(!controller)
			continue;
		auto& kind = kinds[size_t(controller.index())];
		if(kind == neighbour_kind::unknown) {
			kind = kind_of_neighbour(ws, n, controller);
			found.push_back(controller);
		}
		switch(kind) {
		case neighbour_kind::at_war:
			return 5;
		case neighbour_kind::allied:
			level = std::max(level, uint8_t(2));
			break;
		case neighbour_kind::rival:
			level = std::max(level, uint8_t(4));
			break;
		default:
			level = std::max(level, uint8_t(3));
			break;
		}
	}
	return level;
}

} // namespace

void evaluate_province_threats(sys::state& ws, dcon::nation_id n) {
	auto& c = ws.container;
	if(!c.nation_is_valid(n))
		return;
	auto& lists = threat_lists;
	scratch_use const hold(lists.in_use, "evaluate_province_threats is not re-entrant");
	auto& threats = lists.threats;
	auto& candidates = lists.candidates;
	threats.clear();
	candidates.clear();

	for(auto a : c.army_control_of_controller(n)) {
		if(c.army.ai_activity[a] == army_activity::on_defence)
			candidates.push_back(a);
	}
	// The threats only place armies on defence: without any, there is nothing to weigh.
	if(candidates.empty())
		return;

	auto const capital = c.nation.capital[n];
	float const attrition_divisor = capacity_attrition_divisor * (1.0f + nations::national_modifier(ws, n, nmod::land_attrition));
	auto& kinds = lists.kinds;
	auto& kinds_found = lists.kinds_found;
	if(kinds.size() < c.nation_size())
		kinds.resize(c.nation_size(), neighbour_kind::unknown);
	for(auto p : c.province_control_of_nation(n)) {
		threat_record r;
		r.province = p;
		r.level = threat_level(ws, n, p, kinds, kinds_found);
		r.capital_distance = capital ? sorting::nan_lowest(provinces::sorting_distance(ws, p, capital)) : 0.0f;
		r.capacity = (float(military::supply_limit_in_province(ws, n, p)) + provinces::provincial_modifier(ws, p, pmod::attrition)) /
			attrition_divisor;
		threats.push_back(r);
	}
	for(auto x : kinds_found)
		kinds[size_t(x.index())] = neighbour_kind::unknown;
	kinds_found.clear();
	std::sort(threats.begin(), threats.end(), [](threat_record const& x, threat_record const& y) {
		if(x.level != y.level)
			return x.level > y.level;
		if(x.capital_distance != y.capital_distance)
			return x.capital_distance < y.capital_distance;
		return x.province.index() < y.province.index();
	});

	// The nearest candidate that would not waste away in t (scanned from the last; the first scanned
	// wins on equal distance); -1 when none fits.
	auto const pick = [&](dcon::province_id t) -> ptrdiff_t {
		ptrdiff_t best = -1;
		float best_distance = 0.0f;
		for(size_t i = candidates.size(); i-- > 0;) {
			auto const a = candidates[i];
			if(military::attrition_in_province(ws, a, t) >= wasting_attrition)
				continue;
			float const d = sorting::nan_lowest(provinces::sorting_distance(ws, c.army_get_location(a), t));
			if(best < 0 || d < best_distance) {
				best = ptrdiff_t(i);
				best_distance = d;
			}
		}
		return best;
	};

	size_t first = 0;
	while(first < threats.size() && !candidates.empty()) {
		size_t last = first;
		while(last < threats.size() && threats[last].level == threats[first].level)
			++last;
		for(int32_t pass = 0; !candidates.empty(); ++pass) {
			bool placed = false;
			float const needed = regiments_per_pass * float(pass + 1);
			for(size_t i = first; i < last && !candidates.empty(); ++i) {
				if(!(threats[i].capacity >= needed))
					continue;
				auto const chosen = pick(threats[i].province);
				if(chosen < 0)
					continue;
				c.army.ai_province[candidates[size_t(chosen)]] = threats[i].province;
				candidates[size_t(chosen)] = candidates.back();
				candidates.pop_back();
				placed = true;
			}
			if(!placed)
				break;
		}
		first = last;
	}
}

// ---- battles ----

void gather_to_battle(sys::state& ws, dcon::nation_id n, dcon::province_id p) {
	auto& c = ws.container;
	if(!n || !p)
		return;
	auto& buffers = path_scratch();
	auto& route = route_scratch();
	float const radius = ws.defines.bramo_ai_gather_radius;
	for(auto a : c.army_control_of_controller(n)) {
		if(c.army_get_battle(a) || c.army_get_navy(a) || c.army.black_flag.get(a) || c.army.arrival_time[a])
			continue;
		auto const activity = c.army.ai_activity[a];
		if(activity != army_activity::on_defence && activity != army_activity::gathering &&
			activity != army_activity::attacking && activity != army_activity::waiting_for_ships)
			continue;
		auto const location = c.army_get_location(a);
		if(location == p || !army_ready(ws, n, a) || !(provinces::sorting_distance(ws, location, p) <= radius))
			continue;
		auto const there = provinces::make_land_path(buffers, ws, location, p, n, a);
		if(there.empty())
			continue;
		// Stored in reverse: home last to visit first, then the way back, then the way there.
		route.clear();
		route.push_back(location);
		for(size_t i = there.size(); i-- > 1;)
			route.push_back(there[i]);
		route.insert(route.end(), there.begin(), there.end());
		c.army.path.assign(a, std::span<dcon::province_id const>(route));
		c.army.arrival_time[a] = military::army_arrival_time(ws, a, route.back());
		c.army.dig_in[a] = 0;
	}
}

} // namespace ai
