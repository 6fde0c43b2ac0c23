// The messages the diplomacy window takes from its buttons, its dialogs and its opener.
#pragma once

#include <cstdint>

#include "core/data_container_ids.hpp"
#include "gui/elements/diplomacy_selection.hpp"

namespace ui {

// diplomacy_select_nation (gui/elements): makes the nation the window's selected one.

// The middle pane a tab shows.
enum class diplomacy_pane : uint8_t { great_powers, wars, casus_belli, crisis };
// A tab's press.
struct diplomacy_tab {
	diplomacy_pane value = diplomacy_pane::great_powers;
};
// The window's current tab.
struct diplomacy_tab_query {
	diplomacy_pane value = diplomacy_pane::great_powers;
};

// The dialogs a button asks the window for.
enum class diplomacy_dialog : uint8_t {
	declare_war,        // the war-goal dialog, to declare war with the goal
	add_war_goal,       // the same dialog, its goal added to the war the two fight
	make_cb,            // the fabrication of a casus belli
	offer_peace,        // the peace offer
	crisis_peace_offer, // the crisis side's peace offer
};
// An action button's request for a dialog.
struct diplomacy_action {
	diplomacy_dialog dialog = diplomacy_dialog::declare_war;
};

// The influence actions aimed at a rival great power in the target.
enum class influence_action : uint8_t { discredit, expel_advisors, ban_embassy, decrease_opinion };
// The great-power selection dialog for the action.
struct open_gp_select_dialog {
	influence_action kind = influence_action::discredit;
};
// The dialogs the window makes from the game's definitions, and the question whether it could make
// one (a mod may define none of it); an unanswered question (no diplomacy window above) counts as made.
enum class made_dialog : uint8_t { war_goal, great_power, make_cb, crisis_offer };
struct dialog_made_query {
	made_dialog dialog = made_dialog::war_goal;
	bool made = true;
};

// The war-goal dialog against the nation.
struct open_wargoal_dialog {
	dcon::nation_id target;
};

} // namespace ui
