// The crisis war-goal offer: a crisis leader offers a fence sitter a goal against a nation of the
// other side (a target, a cb type, then a country and a state where the type needs them), which the
// fence sitter would hold if it took the leader's side.
#pragma once

#include <string_view>

#include "core/data_container_ids.hpp"
#include "gui/framework/container.hpp"
#include "gui/windows/diplomacy/war_goal_choice.hpp"

namespace ui {

class offer_war_goal_dialog : public window, public war_goal_choice {
public:
	element* goal_list_window = nullptr;
	element* country_list_window = nullptr;
	element* target_list_window = nullptr;
	dcon::nation_id recipient;
	dcon::nation_id target;

	// Starts an offer to the nation: nothing chosen, the target list shown.
	void open_for(sys::state& state, dcon::nation_id to);
	// Starts the map's state selection for the chosen goal.
	void select_mode(sys::state& state);
	void state_chosen(sys::state& state, dcon::state_definition_id d);
	void state_cancelled(sys::state& state);

	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
	message_result on_message(sys::state& state, typed_payload& payload) override;

private:
	// Shows exactly one of the three lists (none while the map selects a state).
	enum class list : uint8_t { none, targets, goals, countries };
	void show_list(sys::state& state, list l);
	// Shows the step after a choice of the goal.
	void show(sys::state& state, next_step step);
};

} // namespace ui
