/*
 * Counts the units of an army or navy by kind and writes the tooltip of a single army or navy.
 * Both unit_tooltip overloads work alike: they find the controller, fill a substitution map with
 * counts, supply cost and strengths, open a box with the flag, and leave the rest to unit_line,
 * which adds the movement values, resolves the text and closes the box. Units without a controller
 * are treated as rebels. The counting functions also serve callers outside the tooltip, such as
 * the province header, which sums several armies.
 */
#include "mapview/map_tooltips/unit_tooltips.hpp"

#include <algorithm>
#include <optional>
#include <span>
#include <string>

#include "gamerules/ai/armies.hpp"
#include "gamerules/rebels/rebels.hpp"
#include "mapview/map_tooltips/tooltip_support.hpp"
#include "text/names.hpp"
#include "text/resolved.hpp"

namespace map {

using namespace tooltip;

namespace {

// Returns null for a null type and for one past the definition table; callers skip such a unit
// instead of failing.
military::unit_definition const* definition_of(sys::state const& s, dcon::unit_type_id u) noexcept {
	auto const& defs = s.military_definitions.unit_definitions;
	return u && size_t(u.index()) < defs.size() ? &defs[size_t(u.index())] : nullptr;
}

// Stops at 65535, because wrapping round would show a huge stack as a handful of units.
void bump(uint16_t& counter) noexcept {
	if(counter != UINT16_MAX)
		++counter;
}

// Support and special regiments share the third counter. Ship types and unknown types are not
// counted, so the three counters can add up to less than the army's size.
void count_regiment(sys::state const& s, dcon::unit_type_id u, unit_kind_counts& k) noexcept {
	auto const* d = definition_of(s, u);
	if(!d)
		return;
	switch(d->type) {
	case military::unit_type::infantry: bump(k.first); break;
	case military::unit_type::cavalry: bump(k.second); break;
	case military::unit_type::support:
	case military::unit_type::special: bump(k.third); break;
	default: break;
	}
}

// The supply cost of units of these types kept by nation q: base prices of the goods, q's supply
// consumption of each type, and q's supply consumption modifier (at least 0.01). A unit without a
// nation (rebels without a holder of their identity) uses the type's own consumption.
float supply_cost(sys::state const& s, dcon::nation_id q, auto const& types) {
	auto const& c = s.container;
	// The floor keeps the cost positive under strong reductions: a modifier of -1.2 would give
	// -0.2, and 0.01 is used instead.
	float const f = std::max(1.0f + nations::national_modifier(s, q, sys::national_mod_offsets::supply_consumption), 0.01f);
	float cost = 0.0f;
	// The range yields one type per unit, not per distinct type, so three regiments of the same
	// type are charged three times.
	for(auto u : types) {
		auto const* d = definition_of(s, u);
		if(!d)
			continue;
		float consumption = d->supply_consumption;
		// The nation's own figure replaces the type's default, provided the nation's table has an
		// entry for this type.
		if(q && u.value <= c.nation.unit_stats.key_count())
			consumption = c.nation.unit_stats.get(q, u).supply_consumption;
		auto const& sc = d->supply_cost;
		// The first zero commodity ends the list, so entries after a gap would not be charged. A
		// good past the commodity table is merely skipped and the next one is still read.
		for(uint32_t i = 0; i < economy::commodity_set::set_size && sc.commodity_type[i] != 0; ++i) {
			auto const g = dcon::commodity_id(dcon::commodity_id::value_base_t(sc.commodity_type[i]));
			if(uint32_t(g.index()) >= c.commodity_size())
				continue;
			// For example, consumption 0.5, amount 2, factor 0.9 and price 10 add 0.5 * 2 * 0.9 *
			// 10 = 9.
			cost += consumption * sc.commodity_amounts[i] * f * c.commodity.cost[g];
		}
	}
	return cost;
}

// Lets supply_cost loop over an army's regiment types without building a list first. It has just
// the operators a range-for needs and keeps a reference to the state, so it is meant as a
// temporary for one call, during which the army's membership must not change.
struct regiment_types {
	sys::state const& s;
	dcon::army_id a;
	struct iterator {
		sys::state const* s;
		std::span<dcon::army_membership_id const>::iterator it;
		// The membership id converts straight to the regiment's id, so no lookup lies between the
		// two.
		dcon::unit_type_id operator*() const { return s->container.regiment.type[dcon::regiment_id(*it)]; }
		iterator& operator++() { ++it; return *this; }
		bool operator!=(iterator const& o) const { return it != o.it; }
	};
	iterator begin() const { auto r = s.container.army_membership_of_army(a); return {&s, r.begin()}; }
	iterator end() const { auto r = s.container.army_membership_of_army(a); return {&s, r.end()}; }
};
// The same view for a navy's ships, which lets one supply_cost serve both kinds of unit.
struct ship_types {
	sys::state const& s;
	dcon::navy_id v;
	struct iterator {
		sys::state const* s;
		std::span<dcon::navy_membership_id const>::iterator it;
		dcon::unit_type_id operator*() const { return s->container.ship.type[dcon::ship_id(*it)]; }
		iterator& operator++() { ++it; return *this; }
		bool operator!=(iterator const& o) const { return it != o.it; }
	};
	iterator begin() const { auto r = s.container.navy_membership_of_navy(v); return {&s, r.begin()}; }
	iterator end() const { auto r = s.container.navy_membership_of_navy(v); return {&s, r.end()}; }
};

// The line under the flag: the moving text names where and when the unit arrives next. A unit with
// an arrival date but no path (a damaged save) counts as standing.
void unit_line(sys::state& s, text::multi_column_layout& w, text::layout_box& b, text::substitution_map& map,
	std::span<dcon::province_id const> path, sys::date arrival) {
	bool const moving = arrival && !path.empty();
	if(moving) {
		// The next stop is the last entry of the path, and reading it relies on the path not being
		// empty, which moving has established. For a standing unit both variables stay unset.
		map.add(text::variable::prov, text::substitution{path.back()});
		map.add(text::variable::date, text::substitution{arrival});
	}
	std::string_view const name = moving ? "unit_moving_text" : "unit_standing_text";
	auto const k = s.find_key(name);
	// Variables are filled in before parsing, so the icon markup held in one of them is still
	// parsed. If the key is not found, its name is shown as the text.
	std::string const line = k ? text::resolve_string(s, k, map) : std::string(name);
	text::add_parsed_text_to_box(s, w, b, line, text::substitution_map{});
	// Closes the box that the caller opened; the caller must write nothing more to it afterwards.
	w.close_box(b);
}

} // namespace

// Adds to the counts passed in without resetting them, so repeated calls give a total. A null or
// dead army adds nothing.
void add_army_regiments_by_kind(sys::state const& s, dcon::army_id a, unit_kind_counts& counts) {
	if(!a || !s.container.army_is_valid(a))
		return;
	for(auto r : s.container.army_membership_of_army(a))
		count_regiment(s, s.container.regiment.type[dcon::regiment_id(r)], counts);
}

unit_kind_counts count_army_regiments_by_kind(sys::state const& s, dcon::army_id a) {
	unit_kind_counts k;
	add_army_regiments_by_kind(s, a, k);
	return k;
}

unit_kind_counts count_navy_ships_by_kind(sys::state const& s, dcon::navy_id v) {
	unit_kind_counts k;
	if(!v || !s.container.navy_is_valid(v))
		return k;
	for(auto m : s.container.navy_membership_of_navy(v)) {
		auto const* d = definition_of(s, s.container.ship.type[dcon::ship_id(m)]);
		if(!d)
			continue;
		// The counters mean something else for ships than for regiments: big ships, light ships
		// and transports, in that order.
		switch(d->type) {
		case military::unit_type::big_ship: bump(k.first); break;
		case military::unit_type::light_ship: bump(k.second); break;
		case military::unit_type::transport: bump(k.third); break;
		default: break;
		}
	}
	return k;
}

// The count copes with a null or dead army, but the reads below index the tables by a directly, so
// the caller must pass a live one.
void unit_tooltip(sys::state& s, text::multi_column_layout& w, dcon::army_id a) {
	auto const& c = s.container;
	auto const counts = count_army_regiments_by_kind(s, a);
	auto const controller = c.army_control.controller[a];
	auto const rebels = s.national_definitions.rebel_id;
	// For rebels the nation holding the rebel identity supplies the modifiers and unit figures.
	// There may be no such nation, and supply_cost then falls back on each type's own consumption.
	auto const q = controller ? controller : c.national_identity_get_holder(rebels);
	// The flag needs no holder: rebels show the rebel identity itself, even when no nation carries
	// it.
	auto const flag = controller ? identity_of(s, controller) : rebels;

	text::substitution_map map;
	map.add(text::variable::m, text::substitution{std::string_view("@(A)")});
	map.add(text::variable::n, text::substitution{int64_t(counts.first)});
	map.add(text::variable::x, text::substitution{int64_t(counts.second)});
	map.add(text::variable::y, text::substitution{int64_t(counts.third)});
	map.add(text::variable::cost, text::substitution{text::money{supply_cost(s, q, regiment_types{s, a})}});
	map.add(text::variable::attunit, text::substitution{text::fp_one_place{ai::army_offensive_strength(s, a)}});
	map.add(text::variable::defunit, text::substitution{text::fp_one_place{ai::army_defensive_strength(s, a)}});

	auto b = open(w);
	text::add_flag_icon_to_box(s, w, b, flag);
	// The faction's name follows the flag when a rebel faction controls the army, since the flag
	// alone does not tell factions apart.
	if(auto const faction = c.army_rebel_control.controller[a])
		plain(s, w, b, rebel::rebel_name(s, faction));
	unit_line(s, w, b, map, c.army.path.get(a), c.army.arrival_time[a]);
}

// Fills the same variables as the army version, because unit_line uses the same two texts for
// both. Here too v has to be a live navy.
void unit_tooltip(sys::state& s, text::multi_column_layout& w, dcon::navy_id v) {
	auto const& c = s.container;
	auto const counts = count_navy_ships_by_kind(s, v);
	auto const controller = c.navy_control.controller[v];
	auto const rebels = s.national_definitions.rebel_id;
	auto const q = controller ? controller : c.national_identity_get_holder(rebels);
	auto const flag = controller ? identity_of(s, controller) : rebels;

	text::substitution_map map;
	map.add(text::variable::m, text::substitution{std::string_view("@(N)")});
	map.add(text::variable::n, text::substitution{int64_t(counts.first)});
	map.add(text::variable::x, text::substitution{int64_t(counts.second)});
	map.add(text::variable::y, text::substitution{int64_t(counts.third)});
	map.add(text::variable::cost, text::substitution{text::money{supply_cost(s, q, ship_types{s, v})}});
	map.add(text::variable::attunit, text::substitution{text::fp_one_place{1.0f}});
	map.add(text::variable::defunit, text::substitution{text::fp_one_place{1.0f}});

	auto b = open(w);
	text::add_flag_icon_to_box(s, w, b, flag);
	// The map must hold all the other values by now, as unit_line adds just the destination and
	// date before resolving the text.
	unit_line(s, w, b, map, c.navy.path.get(v), c.navy.arrival_time[v]);
}

} // namespace map
