// A war declared in the running program through the diplomacy window's dialog, by pushed clicks: the
// fixture's player, a subject, readied to declare a conquest on its overlord, and the steps that open
// the dialog from the open diplomacy window, choose the goal and agree.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "core/definitions/cb_flags.hpp"
#include "core/state.hpp"
#include "gui/frame/selection.hpp"
#include "gui/framework/window_registry.hpp"
#include "gui/windows/diplomacy/action_buttons.hpp"
#include "gui/windows/diplomacy/declare_war_dialog.hpp"
#include "gui/windows/diplomacy/diplomacy_window.hpp"
#include "gui/windows/diplomacy/war_goal_lists.hpp"
#include "queries/military_queries.hpp"
#include "tests/support/all_of.hpp"
#include "tests/support/click_play.hpp"

namespace test_support::play {

struct war_to_declare {
	dcon::nation_id player;
	dcon::nation_id target;
	dcon::cb_type_id conquest;
	std::vector<dcon::state_definition_id> goal_states;
};

// The player's overlord is the one nation it may declare war on, with the fixture's conquest held
// against it as a goal of one state; the player has the diplomatic points. Check with ASSERTs after.
inline war_to_declare ready_a_conquest(sys::state& s) {
	auto& c = s.container;
	war_to_declare w;
	w.player = s.local_player_nation;
	w.target = c.nation_get_ruler(w.player);
	for(auto const cb : c.cb_type_range())
		if(!w.conquest && (c.cb_type.type_bits[cb] & military::cb_flag::po_demand_state) != 0)
			w.conquest = cb;
	if(!w.target || !w.conquest)
		return w;
	c.cb_type.type_bits[w.conquest] = military::cb_flag::po_demand_state;
	(void)c.nation.available_cbs.push_back(w.player, military::available_cb{sys::date{}, w.target.value, w.conquest.value});
	c.nation.diplomatic_points[w.player] = 100.0f;
	ui::war_goal_states(s, w.player, w.target, w.conquest, {}, w.goal_states);
	return w;
}

inline ui::diplomacy_window* diplomacy_window_of(sys::state& s) {
	return dynamic_cast<ui::diplomacy_window*>(ui::window_of(s, ui::window_id::diplomacy));
}
inline ui::declare_war_dialog* war_dialog_of(sys::state& s) {
	auto* w = diplomacy_window_of(s);
	return w ? w->dialogs.war : nullptr;
}

// From the open diplomacy window aimed at the target: its war button opens the dialog, the goal row
// chooses the conquest (the map's state pick answered as a click on the state answers it), agree
// declares the war. The pictures' names, or null for none.
inline std::vector<play_step> declare_war_steps(war_to_declare const& war, char const* dialog_png, char const* goal_png,
	char const* war_png) {
	return {
		{"the war button opens the declare-war dialog",
			[](sys::state& st) -> ui::element* {
				auto* w = diplomacy_window_of(st);
				if(!w)
					return nullptr;
				for(auto* b : test_support::all_of<ui::diplomacy_command_button>(*w))
					if(b->action == ui::diplomacy_command::war_or_peace && !b->disabled)
						return b;
				return nullptr;
			},
			[](sys::state& st) { return shown(war_dialog_of(st)); }, dialog_png},
		{"the goal row chooses the casus belli",
			[](sys::state& st) -> ui::element* {
				auto* d = war_dialog_of(st);
				if(!d || !d->goal_list_window)
					return nullptr;
				for(auto* b : test_support::all_of<ui::button>(*d->goal_list_window))
					if(shown(b) && !b->text.empty() && b->text != "Back")
						return b;
				return nullptr;
			},
			[war](sys::state& st) {
				auto* d = war_dialog_of(st);
				if(!d || d->goal_cb_type != war.conquest)
					return false;
				if(!d->ready)
					(void)ui::state_selected(st, war.goal_states.front());
				return d->ready;
			},
			goal_png},
		{"agree declares the war",
			[](sys::state& st) -> ui::element* {
				auto* d = war_dialog_of(st);
				if(!d)
					return nullptr;
				for(auto* b : test_support::all_of<ui::button>(*d))
					if(b->base_data.position_y == 480 && b->base_data.position_x == 60 && !b->disabled)
						return b;
				return nullptr;
			},
			[war](sys::state& st) { return military::are_at_war(st, war.player, war.target) && !shown(war_dialog_of(st)); },
			war_png},
	};
}

} // namespace test_support::play
