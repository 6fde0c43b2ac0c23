// Nation-based and categorical map modes: political, diplomatic, region, sphere, rank, civilisation
// level, players, crime and state selection.
#include <algorithm>
#include <vector>

#include "core/colors.hpp"
#include "core/settings/user_settings.hpp"
#include "gamerules/narrowing.hpp"
#include "mapview/map_modes/mode_colors.hpp"
#include "mapview/map_modes/mode_rules.hpp"
#include "queries/modifier_values.hpp"
#include "queries/nation_queries.hpp"
#include "queries/province_kinds.hpp"

namespace map::rules {

namespace {

// Compared with the low three bits of a relationship's status; the other bits must be masked off
// first.
constexpr uint8_t in_sphere_level = 5;

dcon::nation_id owner_of(sys::state const& s, dcon::province_id p) noexcept {
	return s.container.province_ownership.nation[p];
}
dcon::nation_id controller_of(sys::state const& s, dcon::province_id p) noexcept {
	return s.container.province_control.nation[p];
}
// p may be stored at either end of the adjacency, so the first end is tried and the second is
// taken when the first is p itself.
dcon::province_id other_end(sys::state const& s, dcon::province_adjacency_id a, dcon::province_id p) noexcept {
	auto const first = s.container.province_adjacency_get_connected_provinces(a, 0);
	return first == p ? s.container.province_adjacency_get_connected_provinces(a, 1) : first;
}

// The top ruler above n; the walk is bounded by the nation slots, so a cycle in the data ends.
dcon::nation_id top_ruler(sys::state const& s, dcon::nation_id n) noexcept {
	auto const& c = s.container;
	auto top = n;
	// A chain without a cycle has fewer links than there are nations, so the bound never cuts a
	// valid walk short. A nation without a ruler is returned unchanged.
	for(uint32_t steps = c.nation_size(); steps > 0; --steps) {
		auto const up = c.overlord.ruler[top];
		if(!up)
			break;
		top = up;
	}
	return top;
}

} // namespace

void political(sys::state const& s, layers const& out) {
	auto const& c = s.container;
	// Indexed by the id's value, with slot 0 for the null id. Working the colours out once per
	// nation keeps the ruler walk and the random draw out of the province loop.
	std::vector<uint32_t> table(size_t(c.nation_size()) + 1, 0u);
	for(auto n : c.nation_range()) {
		uint32_t own = c.nation.color[n];
		if(c.overlord.ruler[n]) {
			auto const top = top_ruler(s, n);
			// Setting 1 gives a subject its top ruler's exact colour, 2 keeps its own, and other
			// values vary the ruler's colour per subject.
			switch(s.user_settings.vassal_color) {
			case 1:
				own = c.nation.color[top];
				break;
			case 2:
				break;
			default:
				own = color_with_jitter(s, c.nation.color[top], n);
				break;
			}
		}
		table[n.value] = own;
	}
	for(auto p : c.province_range()) {
		auto const owner = owner_of(s, p);
		auto const controller = controller_of(s, p);
		if(provinces::is_land(s, p)) {
			out.primary(p, owner ? table[owner.value] : white);
			// The second layer follows the controller, so occupied land carries two colours. Land
			// with an owner but no controller gets mid grey there.
			out.secondary(p, controller ? table[controller.value] : (owner ? rgb(0x7F7F7F) : white));
			continue;
		}
		// A sea shows the two distinct controllers of its coasts with the largest rank numbers.
		dcon::nation_id first;
		dcon::nation_id second;
		for(auto a : c.province_adjacency_of_connected_provinces(p)) {
			auto const q = other_end(s, a, p);
			if(!q || !c.province.is_coast.get(q))
				continue;
			auto const held = controller_of(s, q);
			// Several coasts may share a controller; without this test one nation could fill both
			// places.
			if(!held || held == first || held == second)
				continue;
			auto const rank = c.nation.rank[held];
			// With ranks 3, 9 and 5 met in that order, 3 becomes first, 9 pushes it down to
			// second, and 5 then replaces 3, leaving 9 and 5.
			if(second && rank <= c.nation.rank[second])
				continue;
			if(!first || rank > c.nation.rank[first]) {
				second = first;
				first = held;
			} else {
				second = held;
			}
		}
		// The fourth byte is set to 0xFF for seas, while a sea without a controlled coast keeps 0
		// in both layers. With a single controller the second layer stays 0.
		if(first)
			out.primary(p, table[first.value] | 0xFF000000u);
		if(second)
			out.secondary(p, table[second.value] | 0xFF000000u);
	}
}

void diplomatic(sys::state const& s, layers const& out) {
	auto const& c = s.container;
	auto const n = reference_nation(s);
	// Both tables are indexed by the nation id's value, so testing an owner in the province loop
	// is one read instead of a search through wars and relations.
	std::vector<uint8_t> enemy(size_t(c.nation_size()) + 1, 0);
	std::vector<uint8_t> ally(size_t(c.nation_size()) + 1, 0);
	dcon::national_identity_id union_identity;
	dcon::national_identity_id own_identity;
	if(n) {
		for(auto mine : c.war_participant_of_nation(n)) {
			// Sides are compared within each war, so nations fighting on n's own side are not
			// marked as enemies by that war.
			bool const attacker = c.war_participant.is_attacker.get(mine);
			for(auto other : c.war_participant_of_war(c.war_participant.war[mine]))
				if(c.war_participant.is_attacker.get(other) != attacker)
					enemy[c.war_participant.nation[other].value] = 1;
		}
		for(auto rel : c.diplomatic_relation_of_related_nations(n)) {
			if(!c.diplomatic_relation.are_allied.get(rel))
				continue;
			// A relation does not say which end is n, so the partner is whichever end differs from
			// it.
			auto const a = c.diplomatic_relation_get_related_nations(rel, 0);
			ally[(a == n ? c.diplomatic_relation_get_related_nations(rel, 1) : a).value] = 1;
		}
		auto const culture = c.nation.primary_culture[n];
		if(culture) {
			auto const group = c.culture_group_membership.group[culture];
			if(group)
				union_identity = c.cultural_union_of.identity[group];
		}
		own_identity = c.identity_holder_of_nation(n);
	}
	for(auto p : c.province_range()) {
		auto const o = owner_of(s, p);
		if(!o) {
			out.both(p, dark_grey);
			continue;
		}
		uint32_t primary = dark_grey;
		uint32_t secondary = dark_grey;
		bool union_core = false;
		bool own_core = false;
		for(auto core : c.core_of_province(p)) {
			auto const identity = c.core.identity[core];
			// The null test on the sought identity keeps a nation without a union or identity from
			// matching a core whose identity is null.
			union_core = union_core || (union_identity && identity == union_identity);
			own_core = own_core || (own_identity && identity == own_identity);
		}
		if(o == n) {
			primary = rgb(0x00FF00);
			secondary = white;
		} else {
			// The tests run from weakest to strongest and each overwrites the last. An ally that
			// is also in n's sphere ends as 0x55AA55, and a subject or overlord ends as 0x009900
			// whatever else holds.
			if(enemy[o.value])
				primary = rgb(0xFF0000);
			if(ally[o.value])
				primary = rgb(0x00AAFF);
			if(n && c.nation.in_sphere_of[o] == n)
				primary = rgb(0x55AA55);
			if(n && (c.overlord.ruler[o] == n || c.overlord.ruler[n] == o))
				primary = rgb(0x009900);
			if(union_core)
				secondary = rgb(0xFFFF00);
		}
		// Applied after both branches, so an own core replaces the white of n's own provinces and
		// the yellow of a union core.
		if(own_core)
			secondary = rgb(0x00FF00);
		// Dark grey doubles as the mark for a second colour that was not chosen; such a province
		// becomes uniform.
		if(secondary == dark_grey)
			secondary = primary;
		out.primary(p, primary);
		out.secondary(p, secondary);
	}
}

// Provinces without a state have the value 0 and so share the colour of id 0.
void region(sys::state const& s, layers const& out) {
	auto const& c = s.container;
	for(auto p : c.province_range())
		out.both(p, ui::id_color(uint32_t(c.abstract_state_membership.state[p].value)));
}

void sphere(sys::state const& s, layers const& out) {
	auto const& c = s.container;
	// Without a selection, great powers show their own colour and sphere members their leader's.
	// Other provinces are dark grey.
	if(!selected_province(s)) {
		for(auto p : c.province_range()) {
			auto const o = owner_of(s, p);
			uint32_t color = dark_grey;
			if(o && c.nation.is_great_power.get(o))
				color = c.nation.color[o];
			else if(o && c.nation.in_sphere_of[o])
				color = c.nation.color[c.nation.in_sphere_of[o]];
			out.both(p, color);
		}
		return;
	}
	auto const selected = selected_owner(s);
	// The branches below write only the provinces they pick out, so the grey has to be laid first.
	// It is also the whole result when the selected province has no owner.
	for(auto p : c.province_range())
		out.both(p, dark_grey);
	if(!selected)
		return;
	// A sphere member stands for its leader's sphere, and a great power outside another's sphere
	// stands for its own.
	auto leader = c.nation.in_sphere_of[selected];
	if(!leader && c.nation.is_great_power.get(selected))
		leader = selected;
	if(leader) {
		for(auto p : c.province_range()) {
			auto const o = owner_of(s, p);
			if(!o)
				continue;
			if(o == leader) {
				out.both(p, rgb(0x00FF00));
				continue;
			}
			auto const row = c.find_gp_relationship(o, leader);
			if(!row)
				continue;
			uint8_t const level = c.gp_relationship.status[row] & 0x07;
			// A nation outside the sphere counts only while the leader has influence there; a row
			// with zero influence leaves it grey.
			if(level != in_sphere_level && c.gp_relationship.influence[row] == 0.0f)
				continue;
			uint32_t const primary = level == in_sphere_level ? rgb(0xFFFF00) : rgb(0x0000FF);
			bool contested = false;
			// Contested means that some other power's influence over the same target is not zero,
			// whether or not the target is already in the leader's sphere.
			for(auto other : c.gp_relationship_of_influence_target(o))
				contested = contested || (other != row && c.gp_relationship.influence[other] != 0.0f);
			out.primary(p, primary);
			out.secondary(p, contested ? rgb(0xFF0000) : primary);
		}
		return;
	}
	// No sphere: the great powers that hold influence over the selected nation, and how many.
	auto const rows = c.gp_relationship_of_influence_target(selected);
	uint32_t count = 0;
	for(auto row : rows)
		if(c.gp_relationship.influence[row] > 0.0f)
			++count;
	for(auto p : c.province_range()) {
		auto const o = owner_of(s, p);
		if(!o)
			continue;
		if(o == selected) {
			if(count >= 1) {
				out.primary(p, rgb(0x0000FF));
				// One influencing power gives blue in both layers, and two or more turn the second
				// layer red. With none, the selected nation stays grey.
				out.secondary(p, count > 1 ? rgb(0xFF0000) : rgb(0x0000FF));
			}
			continue;
		}
		for(auto row : rows)
			if(c.gp_relationship.influence[row] > 0.0f && c.gp_relationship.great_power[row] == o)
				out.both(p, rgb(0x00FF00));
	}
}

void rank(sys::state const& s, layers const& out) {
	auto const& c = s.container;
	// The ranking list may be longer than the nations that exist (its tail null).
	int32_t const count = int32_t(std::min(s.nations_by_rank.size(), size_t(c.nation_size())));
	// Stays at count when the list holds no uncivilized nation, which makes the last group's span
	// 0 before it is raised to 1.
	int32_t first_uncivilized = count;
	for(int32_t i = 0; i < count; ++i) {
		auto const n = s.nations_by_rank[size_t(i)];
		if(n && !c.nation.is_civilized.get(n)) {
			first_uncivilized = i;
			break;
		}
	}
	// Every divisor is at least 1: a world whose colonial rank equals its great power count (or has
	// no great powers) still gives finite shades.
	int32_t const great = int32_t(nations::great_nations_count(s));
	int32_t const colonial = narrowing::to_int32(s.defines.colonial_rank);
	float const great_div = float(std::max(great, 1));
	// The subtraction is done in 64 bits so that an extreme colonial rank cannot overflow. With 8
	// great powers and a colonial rank of 16 the divisor is 8, and a rank of 12 gives 1 - 4 * 0.7
	// / 8 = 0.65 of the full colour.
	float const secondary_div = float(std::max(int64_t(colonial) - great, int64_t(1)));
	float const civilized_div = float(std::max(int64_t(first_uncivilized) - colonial, int64_t(1)));
	float const rest_div = float(std::max(count - first_uncivilized, 1));
	// Scales the three channels by one factor, so the hue marks the status and the brightness the
	// place within it.
	auto shade = [](int32_t r, int32_t g, int32_t b, float d) {
		return sys::pack_color(narrowing::to_int32(float(r) * d), narrowing::to_int32(float(g) * d),
			narrowing::to_int32(float(b) * d));
	};
	for(auto p : c.province_range()) {
		auto const o = owner_of(s, p);
		if(!o) {
			out.both(p, white);
			continue;
		}
		float const q = float(c.nation.rank[o]);
		uint32_t color = 0;
		switch(nations::get_status(s, o)) {
		case nations::status::great_power:
			color = shade(48, 242, 51, 1.0f - q * 0.7f / great_div);
			break;
		case nations::status::secondary_power:
			color = shade(36, 47, 255, 1.0f - (q - float(great)) * 0.7f / secondary_div);
			break;
		case nations::status::civilized:
			color = shade(238, 252, 38, 1.0f - (q - float(colonial)) * 0.7f / civilized_div);
			break;
		// Takes in whatever status is not named above, measured from the first uncivilized place
		// in the list.
		default:
			color = shade(250, 5, 5, 1.0f - (q - float(first_uncivilized)) * 0.7f / rest_div);
			break;
		}
		out.both(p, color);
	}
}

void civilization_level(sys::state const& s, layers const& out) {
	auto const& c = s.container;
	for(auto p : c.province_range()) {
		auto const o = owner_of(s, p);
		uint32_t primary = rgb(0xFA0505);
		if(o && c.nation.is_civilized.get(o)) {
			primary = rgb(0x35C435);
		} else if(o) {
			float const x = nations::national_modifier(s, o, sys::national_mod_offsets::civilization_progress_modifier);
			// The curve rises fast at first: a progress of 0.5 gives 0.75, which blends the grey
			// and yellow to red 203, green 203, blue 19.
			primary = lerp_packed_color(x * (2.0f - x), rgb(0xFAFA05), rgb(0x404040));
		}
		out.primary(p, primary);
		out.secondary(p, c.province.is_colonial.get(p) ? rgb(0x3535FA) : primary);
	}
}

void players(sys::state const& s, layers const& out) {
	auto const& c = s.container;
	// Walks the players' own province lists, so provinces no player owns or controls keep 0.
	// Player land held by a nation that is not a player gets the first layer alone.
	for(auto n : c.nation_range()) {
		if(!c.nation.is_player_controlled.get(n))
			continue;
		uint32_t const color = c.nation.color[n];
		for(auto p : c.province_ownership_of_nation(n))
			out.primary(p, color);
		for(auto p : c.province_control_of_nation(n))
			out.secondary(p, color);
	}
}

namespace {
// A province's crime; a crime id past the defined crimes (a damaged save) counts as none.
dcon::crime_id crime_of(sys::state const& s, dcon::province_id p) noexcept {
	auto const k = s.container.province.crime[p];
	return k && uint32_t(k.index()) < s.culture_definitions.crimes.size() ? k : dcon::crime_id{};
}
} // namespace

void crime(sys::state const& s, layers const& out) {
	auto const& c = s.container;
	auto const selected = selected_province(s);
	// Null both without a selection and when the selected province has no crime; in either case
	// all crimes are shown. Otherwise only provinces with the same crime are coloured.
	auto const only = selected ? crime_of(s, selected) : dcon::crime_id{};
	for(auto p : c.province_range()) {
		auto const k = crime_of(s, p);
		if(k && (!only || k == only))
			out.both(p, ui::id_color(k.value));
	}
}

void state_select(sys::state const& s, layers const& out) {
	auto const& c = s.container;
	if(!s.state_selection_pending)
		return;
	for(auto d : s.state_selection_states) {
		// The list is kept outside the container, so an entry may be null or past the state
		// definitions and is skipped before it is used as a key.
		if(!d || uint32_t(d.index()) >= c.state_definition_size())
			continue;
		uint32_t const h = ui::id_color(uint32_t(d.value));
		for(auto p : c.abstract_state_membership_of_state(d)) {
			out.primary(p, h);
			// Inverting all 32 bits gives a second colour that differs from the first in every
			// channel.
			out.secondary(p, ~h);
		}
	}
}

} // namespace map::rules
