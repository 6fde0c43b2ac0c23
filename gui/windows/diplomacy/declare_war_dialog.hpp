// The declare-war dialog: the local player builds a war goal against the diplomacy window's nation (a
// casus belli, then a country and a state where its type needs them) and declares war with it, or adds
// it to the war the two already fight.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/data_container_ids.hpp"
#include "gui/elements/buttons.hpp"
#include "gui/elements/texts.hpp"
#include "gui/framework/container.hpp"
#include "gui/templates/listbox.hpp"
#include "gui/windows/diplomacy/war_goal_choice.hpp"
#include "gui/windows/diplomacy/war_goal_lists.hpp"

namespace ui {

// Choices sent up to the dialog: a casus belli type or a country (0 withdraws it), the call-allies box.
struct cb_type_selection {
	dcon::cb_type_id cb;
};
struct war_goal_country_choice {
	dcon::national_identity_id identity;
};
struct call_allies_setting {
	bool value = false;
};
// Questions the dialog answers: whether the goal is complete, whether allies are called.
struct war_goal_ready {
	bool value = false;
};
struct call_allies_query {
	bool value = false;
};
// The crisis offer dialog's: a target row's choice, and its questions for the target and the recipient
// (the nation that would hold the goal; none in the declare-war dialog, where the player holds it).
struct war_goal_target_choice {
	dcon::nation_id nation;
};
struct war_goal_target {
	dcon::nation_id nation;
};
struct offer_recipient {
	dcon::nation_id nation;
};

// What a cb type asks the player to choose.
[[nodiscard]] bool is_country_goal(sys::state const& state, dcon::cb_type_id cb);
[[nodiscard]] bool is_state_goal(sys::state const& state, dcon::cb_type_id cb);

// The goal's peace cost as chosen so far; -1 while it cannot be priced (a state or country missing).
// The goal is the player's unless a holder is given.
[[nodiscard]] int32_t war_goal_peace_cost(sys::state const& state, dcon::nation_id target, dcon::cb_type_id cb,
	dcon::state_definition_id st, dcon::national_identity_id identity, dcon::nation_id holder = {});

// The pieces the crisis offer dialog shares with this one: each reads the dialog it sits in.
owned_element make_war_goal_shield(sys::state& state, element_definition_id id);
owned_element make_war_goal_description(sys::state& state, element_definition_id id);
owned_element make_war_goal_long_description(sys::state& state, element_definition_id id);
owned_element make_crisis_add_effect_panel(sys::state& state, element_definition_id id);
owned_element make_war_goal_decline_button(sys::state& state, element_definition_id id);

class declare_war_dialog : public window, public war_goal_choice {
public:
	element* goal_list_window = nullptr;
	element* country_list_window = nullptr;

	// Clears the choice and shows the goal list (the window's opening of the dialog).
	void reset(sys::state& state);
	// Starts the map's state selection for the chosen goal.
	void start_state_selection(sys::state& state);
	// The state selection's outcomes.
	void state_chosen(sys::state& state, dcon::state_definition_id d);
	void state_cancelled(sys::state& state);

	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
	message_result on_message(sys::state& state, typed_payload& payload) override;

	void show_lists(sys::state& state, bool goals);

private:
	// Shows the step after a choice.
	void show(sys::state& state, next_step step);
};

} // namespace ui
