// The crisis peace offer dialog: a crisis leader's offer or demand to the other leader out of the
// crisis's goals, chosen by index, with their total cost and the other leader's expected answer. It
// shares the war dialog's definition, side panel, cost text and send button.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "gamerules/nations/crisis.hpp"
#include "gui/windows/diplomacy/peace_offer_window.hpp"

namespace ui {

// As a query, the selection of crisis goal `index`; a toggle flips it.
struct crisis_goal_selection {
	uint32_t index = 0;
	bool selected = false;
};
struct crisis_goal_toggle {
	uint32_t index = 0;
};

class crisis_peace_goal_select_button : public button {
public:
	void on_update(sys::state& state) override;
	void button_action(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
};
// The flag of the row goal's target (or, with `holder`, of the nation that added it).
class crisis_peace_goal_flag : public flag_button {
public:
	bool holder = false;
	dcon::national_identity_id get_current_nation(sys::state& state) override;
	void on_update(sys::state& state) override;
};
class crisis_peace_goal_description : public simple_text {
public:
	void on_update(sys::state& state) override;
};
class crisis_peace_goal_cost_text : public simple_text {
public:
	void on_update(sys::state& state) override;
};
class crisis_peace_goal_row : public listbox_row<uint32_t> {
public:
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
};
// The crisis goals of the side that the mode carries (all of the current ones, new ones included).
class crisis_peace_goal_listbox : public listbox<crisis_peace_goal_row, uint32_t> {
public:
	std::string_view row_definition_name() override {
		return "peace_goal_item";
	}
	void on_update(sys::state& state) override;
};
class crisis_peace_goals_panel : public window {
public:
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
};

class crisis_peace_offer_dialog : public window {
public:
	bool is_concession = false;
	// Bit i selects crisis goal i; the goals as they were when the dialog opened, so that a goal that
	// moved to another index since counts for nothing.
	std::vector<bool> goal_selected;
	std::vector<sys::full_wargoal> goals_at_opening;

	// Sizes the selection to the crisis's goals, all clear, in demand mode.
	void reset(sys::state& state);
	// The other crisis leader.
	dcon::nation_id opposing_leader(sys::state const& state) const;
	// The side whose goals the proposal carries: true for the attacker's.
	bool carried_side(sys::state const& state) const;
	// Goal i is selected, is still the goal it was at opening, and is on the carried side.
	bool counts(sys::state const& state, uint32_t i) const;
	int32_t total_cost(sys::state& state);
	bool predicted_acceptance(sys::state& state);
	// Posts start, every counting goal and send (nothing unless the start is allowed), then hides.
	void send(sys::state& state);

	message_result on_message(sys::state& state, typed_payload& payload) override;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
};

owned_element make_crisis_peace_offer_window(sys::state& state, element_definition_id definition);

// Makes the crisis peace offer dialog on first use, as a child of the diplomacy window, then opens it
// afresh. Null without the diplomacy window or the dialog's definition.
crisis_peace_offer_dialog* open_crisis_peace_offer_window(sys::state& state);

} // namespace ui
