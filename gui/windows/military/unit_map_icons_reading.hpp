// What the unit icons read from the game: the units in a province that an icon shows and the
// relation frame of their nation. The unit icons and the units root's update share it, the root's
// update inlining the read for every icon it looks at.
#pragma once

#include <type_traits>

#include "core/state.hpp"
#include "gamerules/culture/research.hpp"
#include "gamerules/military/attrition_check.hpp"
#include "gamerules/military/units.hpp"
#include "gui/elements/flags.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/windows/military/unit_map_icons.hpp"
#include "queries/military_queries.hpp"
#include "queries/province_kinds.hpp"

namespace ui::unit_reading {

// The relation frame of a nation other than the player's, given whether the two are in a war
// together: in their first common war they are either enemies or allies; most nations share none.
inline int32_t frame_of_other_nation(sys::state const& state, dcon::nation_id n, bool in_a_war_together) noexcept {
	if(!in_a_war_together)
		return 2;
	return military::are_at_war(state, n, state.local_player_nation) ? 1 : 3;
}

inline bool transported(sys::state const& state, dcon::army_id a) {
	return bool(state.container.army_get_navy(a));
}

// The player's first army (navy) of the list, else the last one.
template<typename Range, typename Id, typename Skip>
Id pick(sys::state const& state, Range const& range, Skip&& skip) {
	Id chosen{};
	for(auto l : range) {
		auto const u = Id(l);
		if(skip(u))
			continue;
		chosen = u;
		dcon::nation_id controller;
		if constexpr(std::is_same_v<Id, dcon::army_id>)
			controller = state.container.army_control.controller[u];
		else
			controller = state.container.navy_control.controller[u];
		if(controller == state.local_player_nation)
			break;
	}
	return chosen;
}

// What the update of a province's unit icon (a port's when `port`) finds. The root, when given,
// answers for the nations; `self` is the icon, asked only what its context says (never its own
// units). Inlined where it is called: the root's update calls it for every shown icon.
[[gnu::always_inline]] inline unit_map_icon::reading read_units(sys::state& state, dcon::province_id p, bool port,
		unit_icons_root* root, element* self) {
	using reading = unit_map_icon::reading;
	auto const& c = state.container;
	reading r;
	double s = 0.0;
	float sum = 0.0f;
	int32_t n = 0;
	// The strength of the armies there that count for attrition, summed as the attrition check does.
	float counted = 0.0f;
	if(port) {
		// The navies in port; armies count for nothing there.
		r.navy = pick<decltype(c.navy_location_of_location(p)), dcon::navy_id>(
			state, c.navy_location_of_location(p), [](dcon::navy_id) { return false; });
		r.shown = bool(r.navy);
		if(!r.shown)
			return r;
	} else {
		if(provinces::is_sea(state, p))
			r.navy = pick<decltype(c.navy_location_of_location(p)), dcon::navy_id>(
				state, c.navy_location_of_location(p), [](dcon::navy_id) { return false; });
		// One walk over the armies picks the army and sums them: the player's first army not aboard,
		// else the last one; the regiments count three for the strength unless a navy is shown.
		bool mine = false;
		bool const army_strength = !r.navy;
		for(auto l : c.army_location_of_location(p)) {
			auto const a = dcon::army_id(l);
			if(transported(state, a))
				continue;
			if(!mine) {
				r.army = a;
				mine = c.army_control.controller[a] == state.local_player_nation;
			}
			bool const counts = military::counts_for_attrition(state, a, true);
			for(auto m : c.army_membership_of_army(a)) {
				auto const reg = dcon::regiment_id(m);
				if(army_strength)
					s += double(c.regiment.strength[reg]) * 3.0;
				if(counts)
					counted += c.regiment.strength[reg];
				sum += c.regiment.org[reg];
				++n;
			}
		}
		r.shown = r.army || r.navy;
		if(!r.shown)
			return r;
	}
	if(r.navy && (p || !port)) {
		for(auto l : c.navy_location_of_location(p))
			for(auto m : c.navy_membership_of_navy(dcon::navy_id(l))) {
				s += c.ship.strength[dcon::ship_id(m)];
				sum += c.ship.org[dcon::ship_id(m)];
				++n;
			}
	}
	auto& f = r.shows;
	f.strength = s;
	f.organisation = n > 0 ? sum / float(n) : 0.0f;
	f.background = r.navy ? 1 : 0;
	// The nation whose flag and relation the icon shows: its navy's controller, else its army's.
	auto const controller = r.navy ? c.navy_control.controller[r.navy] : (r.army ? c.army_control.controller[r.army] : dcon::nation_id{});
	// A units root's update answers for the nation once; the rebels' relation needs no nation.
	auto const* facts = root ? root->facts_of(state, controller) : nullptr;
	bool const rebels = !r.navy && r.army && bool(c.army_rebel_control.controller[r.army]);
	f.relation = facts && !rebels ? facts->relation : unit_relation_frame(state, controller, rebels);
	if(facts)
		f.flag = facts->flag;
	else if(controller)
		f.flag = unit_flag_texture(state, dcon::national_identity_id(c.identity_holder_of_nation(controller).value),
			culture::get_flag_type_of_nation(state, controller));
	else if(auto const i = query_up<dcon::national_identity_id>(state, self)) // what the icon's context says
		f.flag = unit_flag_texture(state, i, culture::get_flag_type_of_identity(state, i));
	else
		f.flag = unit_flag_texture(state, dcon::national_identity_id{}, 0);
	if(r.army) {
		// The army's controller's attrition inputs, from the root's answers when it gives them.
		auto const n = c.army_control.controller[r.army];
		auto const* of = n == controller ? facts : (root ? root->facts_of(state, n) : nullptr);
		f.attrition = military::will_receive_attrition(state, n, p, counted,
			of ? of->attrition : military::attrition_inputs_of(state, n));
	}
	return r;
}

} // namespace ui::unit_reading
