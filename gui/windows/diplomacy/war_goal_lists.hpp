// The war-goal lists of the declare-war and crisis-offer dialogs: the cb types, countries, states and
// crisis targets a goal may name, and the list windows that show them. The list windows read the
// dialog they sit in (its target, its choices, the crisis offer's recipient) and send their choices up.
#pragma once

#include <vector>

#include "core/data_container_ids.hpp"
#include "gui/framework/element.hpp"

namespace sys {
struct state;
}

namespace ui {

// The cb types the player may use against the target now, in id order: to declare war when the two
// are not at war, else to add to their war.
void war_goal_choices(sys::state const& state, dcon::nation_id player, dcon::nation_id target, std::vector<dcon::cb_type_id>& out);
// The countries a goal of this type may name.
void war_goal_countries(sys::state const& state, dcon::nation_id player, dcon::nation_id target, dcon::cb_type_id cb,
	std::vector<dcon::national_identity_id>& out);
// The states a goal of this type (with the country chosen) may claim, in the target's state order.
void war_goal_states(sys::state const& state, dcon::nation_id player, dcon::nation_id target, dcon::cb_type_id cb,
	dcon::national_identity_id identity, std::vector<dcon::state_definition_id>& out);

// The crisis offer's lists: the cb types the recipient could hold against the target, the countries
// and states such a goal may name (no war yet, so nothing is redundant), and the nations on the other
// side from the player, a crisis leader, in participant order.
void crisis_goal_choices(sys::state const& state, dcon::nation_id recipient, dcon::nation_id target, std::vector<dcon::cb_type_id>& out);
void crisis_goal_countries(sys::state const& state, dcon::nation_id recipient, dcon::nation_id target, dcon::cb_type_id cb,
	std::vector<dcon::national_identity_id>& out);
void crisis_goal_states(sys::state const& state, dcon::nation_id recipient, dcon::nation_id target, dcon::cb_type_id cb,
	dcon::national_identity_id identity, std::vector<dcon::state_definition_id>& out);
void crisis_targets(sys::state const& state, dcon::nation_id player, std::vector<dcon::nation_id>& out);

// The declare-war dialog's goal list and country list.
owned_element make_war_goal_list_window(sys::state& state, element_definition_id id);
owned_element make_war_goal_country_list_window(sys::state& state, element_definition_id id);
// The crisis offer dialog's goal list, country list and target list.
owned_element make_crisis_goal_list_window(sys::state& state, element_definition_id id);
owned_element make_crisis_country_list_window(sys::state& state, element_definition_id id);
owned_element make_crisis_target_list_window(sys::state& state, element_definition_id id);

} // namespace ui
