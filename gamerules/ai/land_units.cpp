// The computer players' regiment orders and the merging of single-regiment armies.
#include "gamerules/ai/land_units.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "gamerules/ai/ai.hpp"
#include "gamerules/ai/armies.hpp"
#include "gamerules/military/movement.hpp"
#include "gamerules/military/units.hpp"
#include "gamerules/nations/crisis.hpp"
#include "gamerules/provinces/paths.hpp"
#include "platform/parallel.hpp"
#include "queries/sort_keys.hpp"

namespace ai {

namespace {

// A support or special type scores ((this x attack + 1) x support / discipline) squared.
inline constexpr float support_attack_weight = 0.1f;

// Regiments count by group: support and special, cavalry, and every other class (infantry).
enum class unit_group : uint8_t { support = 0, cavalry = 1, infantry = 2 };
constexpr size_t group_count = 3;

// The variants of a pop: home or overseas province, primary (or accepted) or other culture.
enum variant : uint8_t { any = 0, overseas = 1, other_culture = 2, overseas_other_culture = 3 };
constexpr size_t variant_count = 4;

military::unit_definition const* definition_of(sys::state const& ws, dcon::unit_type_id t) noexcept {
	auto const& defs = ws.military_definitions.unit_definitions;
	if(!t || size_t(t.index()) >= defs.size())
		return nullptr;
	return &defs[size_t(t.index())];
}

unit_group group_of(military::unit_type cls) noexcept {
	switch(cls) {
	case military::unit_type::support:
	case military::unit_type::special:
		return unit_group::support;
	case military::unit_type::cavalry:
		return unit_group::cavalry;
	default:
		return unit_group::infantry;
	}
}

unit_group group_of(sys::state const& ws, dcon::unit_type_id t) noexcept {
	auto const* def = definition_of(ws, t);
	return def ? group_of(def->type) : unit_group::infantry;
}

bool nation_may_raise(sys::state const& ws, dcon::nation_id n, dcon::unit_type_id t,
	military::unit_definition const& def) noexcept {
	auto const& bits = ws.container.nation.active_unit;
	return def.active || (t.value <= bits.key_count() && bits.get(n, t));
}

bool admits(variant v, military::unit_definition const& def) noexcept {
	switch(v) {
	case any:
		return true;
	case overseas:
		return def.can_build_overseas;
	case other_culture:
		return !def.primary_culture;
	case overseas_other_culture:
		return def.can_build_overseas && !def.primary_culture;
	}
	return false;
}

// The best type per group and variant, with the score that put it there (-1 for none).
struct unit_choices {
	std::array<std::array<dcon::unit_type_id, variant_count>, group_count> type{};
	std::array<std::array<float, variant_count>, group_count> score{};

	dcon::unit_type_id at(unit_group g, variant v) const noexcept {
		return type[size_t(g)][v];
	}
};

unit_choices choose_unit_types(sys::state const& ws, dcon::nation_id n) {
	unit_choices out;
	auto const irregular = ws.military_definitions.irregular;
	float const irregular_score = irregular ? unit_type_score(ws, n, irregular) : -1.0f;
	for(size_t g = 0; g < group_count; ++g) {
		for(size_t v = 0; v < variant_count; ++v) {
			bool const starts_irregular = unit_group(g) == unit_group::infantry && irregular;
			out.type[g][v] = starts_irregular ? irregular : dcon::unit_type_id{};
			out.score[g][v] = starts_irregular ? irregular_score : -1.0f;
		}
	}
	auto const& defs = ws.military_definitions.unit_definitions;
	for(size_t i = 0; i < defs.size(); ++i) {
		auto const t = dcon::unit_type_id::from_index(int32_t(i));
		auto const& def = defs[i];
		if(!def.is_land || !nation_may_raise(ws, n, t, def))
			continue;
		switch(def.type) {
		case military::unit_type::support:
		case military::unit_type::special:
		case military::unit_type::cavalry:
		case military::unit_type::infantry:
			break;
		default:
			continue;
		}
		float const m = unit_type_score(ws, n, t);
		size_t const g = size_t(group_of(def.type));
		for(size_t v = 0; v < variant_count; ++v) {
			if(admits(variant(v), def) && m > out.score[g][v]) {
				out.type[g][v] = t;
				out.score[g][v] = m;
			}
		}
	}
	return out;
}

// A province on the continent of the owner's capital or in the capital's connected region.
bool is_home_province(sys::state const& ws, dcon::province_id p, dcon::province_id capital) noexcept {
	auto const& c = ws.container;
	if(!capital)
		return false;
	return c.province.continent[p] == c.province.continent[capital] ||
		c.province.connected_region_id[p] == c.province.connected_region_id[capital];
}

// The nation's land forces by group, over every army it controls.
std::array<int32_t, group_count> count_regiments(sys::state const& ws, dcon::nation_id n) {
	auto const& c = ws.container;
	std::array<int32_t, group_count> counts{};
	for(auto a : c.army_control_of_controller(n))
		for(auto r : c.army_membership_of_army(dcon::army_id(a)))
			++counts[size_t(group_of(ws, c.regiment.type[r]))];
	return counts;
}

// A soldier pop that can back more regiments than it backs and has ordered: its variant and how many
// more.
struct soldier_pop {
	dcon::pop_id pop;
	variant v;
	int32_t more;
};

// What a nation's orders are made of, found from the state as it stands: the orders of other nations
// write land construction rows of their own pops only, which none of it reads.
struct nation_look {
	bool orders = false; // the nation may order
	unit_choices choices;
	std::array<int32_t, group_count> counts{};
	std::vector<soldier_pop> pops; // in the order of the nation's provinces and of their pops
};

// Whether the nation orders this month: a computer nation with provinces, not disarmed, with no land
// construction under way.
bool may_order(sys::state const& ws, dcon::nation_id n) noexcept {
	auto const& c = ws.container;
	if(!c.nation_is_valid(n) || c.nation.is_player_controlled.get(n) || c.province_ownership_of_nation(n).empty())
		return false;
	auto const disarmed = c.nation.disarmed_until[n];
	return !(disarmed && disarmed > ws.current_date) && c.province_land_construction_of_nation(n).empty();
}

// The soldier pops of at least the minimum size in the provinces the nation owns and controls that can
// back more regiments.
void look_over_soldiers(sys::state const& ws, dcon::nation_id n, std::vector<soldier_pop>& out) {
	auto const& c = ws.container;
	out.clear();
	auto const capital = c.nation.capital[n];
	auto const soldiers = ws.culture_definitions.soldiers;
	float const min_size = ws.defines.pop_min_size_for_regiment;
	for(auto owned : c.province_ownership_of_nation(n)) {
		auto const p = dcon::province_id(owned);
		if(c.province_control.nation[p] != n)
			continue;
		bool const home = is_home_province(ws, p, capital);
		for(auto located : c.pop_location_of_province(p)) {
			auto const pop = dcon::pop_id(located);
			if(c.pop.poptype[pop] != soldiers || !(c.pop.size[pop] >= min_size))
				continue;
			int32_t const more = military::regiments_possible_from_pop(ws, pop) - int32_t(c.regiment_source_of_pop(pop).size()) -
				int32_t(c.province_land_construction_of_pop(pop).size());
			if(more <= 0)
				continue;
			bool const own_culture = nations::is_primary_or_accepted_culture(ws, n, c.pop.culture[pop]);
			variant const v = own_culture ? (home ? any : overseas) : (home ? other_culture : overseas_other_culture);
			out.push_back(soldier_pop{pop, v, more});
		}
	}
}

// Orders the regiments of the nation's soldier pops in turn, each of the type its group counts call
// for as the orders before it left them.
void order_regiments(sys::state& ws, dcon::nation_id n, nation_look const& look) {
	auto& c = ws.container;
	auto counts = look.counts;
	auto const& choices = look.choices;
	for(auto const& s : look.pops) {
		int32_t const infantry = counts[size_t(unit_group::infantry)];
		int32_t const support = counts[size_t(unit_group::support)];
		int32_t const cavalry = counts[size_t(unit_group::cavalry)];
		dcon::unit_type_id type;
		// The infantry count against a fifth of the cavalry: cavalry is ordered while there is
		// little of it and plenty of infantry to screen it.
		if(infantry > support && choices.at(unit_group::support, s.v))
			type = choices.at(unit_group::support, s.v);
		else if(infantry > cavalry / 5 && choices.at(unit_group::cavalry, s.v))
			type = choices.at(unit_group::cavalry, s.v);
		else
			type = choices.at(unit_group::infantry, s.v);
		if(!type)
			continue; // no type to raise (no irregular type defined)

		auto const group = size_t(group_of(ws, type));
		for(int32_t i = 0; i < s.more; ++i) {
			auto const lc = c.create_province_land_construction(s.pop, n);
			if(!lc)
				return; // the construction table is full: nothing more is ordered
			c.province_land_construction.type[lc] = type;
			++counts[group];
		}
	}
}

// Room rule of merging: at most five support regiments, at most four of the infantry group, and a
// cavalry regiment also fits into an army that has no cavalry.
bool has_room_for(sys::state const& ws, dcon::army_id b, unit_group g) noexcept {
	auto const& c = ws.container;
	int32_t support = 0;
	int32_t infantry = 0;
	int32_t cavalry = 0;
	for(auto r : c.army_membership_of_army(b)) {
		switch(group_of(ws, c.regiment.type[r])) {
		case unit_group::support:
			++support;
			break;
		case unit_group::cavalry:
			++cavalry;
			break;
		case unit_group::infantry:
			++infantry;
			break;
		}
	}
	if(g == unit_group::support)
		return support < 5;
	if(infantry < 4)
		return true;
	return g == unit_group::cavalry && cavalry == 0;
}

provinces::path_buffers& merge_path_buffers() {
	thread_local provinces::path_buffers buffers;
	return buffers;
}

// A single-regiment army looks for an army to join; anything else goes on defence.
void seek_army_to_join(sys::state& ws, dcon::army_id a, dcon::nation_id controller) {
	auto& c = ws.container;
	auto const members = c.army_membership_of_army(a);
	if(members.size() > 1) {
		c.army.ai_activity[a] = army_activity::on_defence;
		return;
	}
	auto const location = c.army_location.location[a];
	auto const region = c.province.connected_region_id[location];
	auto const group = group_of(ws, c.regiment.type[members[0]]);
	dcon::army_id best;
	float best_distance = 0.0f;
	for(auto other_control : c.army_control_of_controller(controller)) {
		auto const b = dcon::army_id(other_control);
		if(b == a || c.army.ai_activity[b] != army_activity::on_defence)
			continue;
		auto const there = c.army_location.location[b];
		if(!there || c.province.connected_region_id[there] != region || !has_room_for(ws, b, group))
			continue;
		float const d = sorting::nan_lowest(provinces::sorting_distance(ws, location, there));
		if(!best || d < best_distance) {
			best = b;
			best_distance = d;
		}
	}
	if(!best) {
		c.army.ai_activity[a] = army_activity::on_defence;
		return;
	}
	auto const target = c.army_location.location[best];
	if(target == location) {
		c.army.ai_province[a] = target;
		c.army.ai_activity[a] = army_activity::merging;
		return;
	}
	auto const path = provinces::make_land_path(merge_path_buffers(), ws, location, target, controller, a);
	if(path.empty()) {
		c.army.ai_activity[a] = army_activity::on_defence;
		return;
	}
	c.army.path.assign(a, path);
	c.army.arrival_time[a] = military::army_arrival_time(ws, a, path.back());
	c.army.dig_in[a] = 0;
	c.army.ai_province[a] = target;
	c.army.ai_activity[a] = army_activity::merging;
}

// An army that reached its merge point hands its first regiment to the first army on defence there
// with room for it, then looks again at the next run.
void give_regiment(sys::state& ws, dcon::army_id a, dcon::nation_id controller) {
	auto& c = ws.container;
	auto const r = c.army_membership_of_army(a)[0];
	auto const group = group_of(ws, c.regiment.type[r]);
	for(auto here : c.army_location_of_location(c.army_location.location[a])) {
		auto const b = dcon::army_id(here);
		if(b == a || c.army.ai_activity[b] != army_activity::on_defence || c.army_control.controller[b] != controller ||
			!has_room_for(ws, b, group))
			continue;
		c.regiment_set_army(r, b);
		break;
	}
	c.army.ai_activity[a] = army_activity::unassigned;
}

} // namespace

float unit_type_score(sys::state const& ws, dcon::nation_id n, dcon::unit_type_id t) {
	auto const* def = definition_of(ws, t);
	auto const& stats_column = ws.container.nation.unit_stats;
	if(!def || !n || t.value > stats_column.key_count())
		return 0.0f;
	auto const& stats = stats_column.get(n, t);
	float const a = stats.attack_or_gun_power;
	float const s = stats.support;
	float const d = stats.discipline_or_evasion;
	bool const support_group = def->type == military::unit_type::support || def->type == military::unit_type::special;
	if(!support_group && def->type != military::unit_type::cavalry && def->type != military::unit_type::infantry)
		return 0.0f;
	// A type without discipline, or one whose stats overflow, scores like the weakest usable type.
	if(!(d > 0.0f))
		return 1.0f;
	float const x = support_group ? (support_attack_weight * a + 1.0f) * s / d : (a + 1.0f) / d;
	float const score = std::max(x * x, 1.0f);
	return std::isfinite(score) ? score : 1.0f;
}

// Each nation's choices, regiment counts and soldier pops that can back more regiments are found side
// by side, then the nations order in id order (making the construction rows, most of what is left).
void build_units(sys::state& ws) {
	auto const& c = ws.container;
	// The calling thread's list, named by reference: the workers fill it.
	thread_local std::vector<nation_look> looks_of_thread;
	auto& looks = looks_of_thread;
	size_t const nations = c.nation_size();
	if(looks.size() < nations)
		looks.resize(nations);
	sys::state const& read_only = ws;
	parallel::for_each_range(0, nations, [&](size_t first, size_t last) {
		for(size_t i = first; i < last; ++i) {
			auto const n = dcon::nation_id::from_index(int32_t(i));
			auto& look = looks[i];
			look.orders = may_order(read_only, n);
			look.pops.clear();
			if(!look.orders)
				continue;
			look.choices = choose_unit_types(read_only, n);
			look.counts = count_regiments(read_only, n);
			look_over_soldiers(read_only, n, look.pops);
		}
	});
	for(size_t i = 0; i < nations; ++i)
		if(looks[i].orders)
			order_regiments(ws, dcon::nation_id::from_index(int32_t(i)), looks[i]);
}

void merge_regiments(sys::state& ws) {
	auto& c = ws.container;
	for(uint32_t i = 0; i < c.army_size(); ++i) {
		auto const a = dcon::army_id::from_index(int32_t(i));
		if(!c.army_is_valid(a))
			continue;
		auto const controller = c.army_control.controller[a];
		if(!controller || !army_is_ai_controlled(ws, a) || c.army_battle_participation.battle[a] ||
			c.army_transport.navy[a] || c.army.arrival_time[a] || !c.army_location.location[a])
			continue;
		if(c.army_membership_of_army(a).empty())
			continue;
		bool const black_flag = c.army.black_flag.get(a);
		auto const state = c.army.ai_activity[a];
		if(black_flag || state == army_activity::unassigned)
			seek_army_to_join(ws, a, controller);
		else if(state == army_activity::merging)
			give_regiment(ws, a, controller);
	}
}

} // namespace ai
