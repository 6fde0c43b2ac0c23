/*
 * Takes a war goal through its choices in the order type, country, state, and tells the dialog
 * after each which step to show next. A type that needs both a country and a state asks for the
 * country first. The choice that completes the goal sets ready, and an empty choice undoes the
 * type.
 */
#include "gui/windows/diplomacy/war_goal_choice.hpp"

#include "core/state.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/windows/diplomacy/declare_war_dialog.hpp"

namespace ui {

void war_goal_choice::clear_goal() noexcept {
	goal_cb_type = {};
	goal_state = {};
	goal_tag = {};
	call_allies = false;
	ready = false;
}

war_goal_choice::next_step war_goal_choice::cb_chosen(sys::state const& state, dcon::cb_type_id cb) {
	goal_cb_type = cb;
	if(!goal_cb_type) {
		ready = false;
		goal_state = {};
		goal_tag = {};
		return next_step::withdrawn;
	}
	if(is_country_goal(state, goal_cb_type))
		return next_step::countries;
	if(is_state_goal(state, goal_cb_type))
		return next_step::state_selection;
	ready = true;
	return next_step::goals;
}

war_goal_choice::next_step war_goal_choice::country_chosen(sys::state const& state, dcon::national_identity_id identity) {
	goal_tag = identity;
	if(!goal_tag) {
		ready = false;
		goal_cb_type = {};
		return next_step::goals;
	}
	if(is_state_goal(state, goal_cb_type))
		return next_step::state_selection;
	ready = true;
	return next_step::goals;
}

void war_goal_choice::state_chosen(dcon::state_definition_id d) noexcept {
	goal_state = d;
	ready = true;
}

war_goal_choice::next_step war_goal_choice::state_cancelled(sys::state const& state) {
	goal_state = {};
	// With a type that needs both, cancelling on the map goes back one step and keeps the type. A
	// type that needs only a state has no earlier step, so it is dropped.
	if(is_country_goal(state, goal_cb_type))
		return next_step::countries;
	goal_cb_type = {};
	ready = false;
	return next_step::goals;
}

bool war_goal_choice::answer_goal(typed_payload& payload) const {
	return answer(payload, war_goal_ready{ready})
		|| answer(payload, call_allies_query{call_allies})
		|| answer(payload, goal_cb_type)
		|| answer(payload, goal_state)
		|| answer(payload, goal_tag);
}

} // namespace ui
