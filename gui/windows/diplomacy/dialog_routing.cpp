// The diplomacy window's action dialogs: made once, hidden, as the window's children; opened by the
// action buttons' messages.
#include "core/state.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/framework/window_registry.hpp"
#include "gui/windows/diplomacy/action_dialogs.hpp"
#include "gui/windows/diplomacy/crisis_offer_dialog.hpp"
#include "gui/windows/diplomacy/crisis_window.hpp"
#include "gui/windows/diplomacy/declare_war_dialog.hpp"
#include "gui/windows/diplomacy/diplomacy_messages.hpp"
#include "gui/windows/diplomacy/diplomacy_window.hpp"
#include "gui/windows/diplomacy/crisis_peace_offer_window.hpp"
#include "gui/windows/diplomacy/make_cb_dialog.hpp"
#include "gui/windows/diplomacy/peace_offer_window.hpp"
#include "text/layout.hpp"
#include "text/lines.hpp"

namespace ui {

namespace {

// Builds the diplomacy window's action dialogs in advance and routes messages to them, so that
// opening one means hiding the others, filling it in and showing it. make_action_dialogs must run
// before messages are routed, as it sets the pointers that route_action_message tests. Those
// pointers do not own: make_hidden gives each dialog to the window as a child and returns a raw
// pointer, or null when the element could not be made.
template<typename T>
T* make_hidden(diplomacy_window& window, sys::state& state, std::string_view name) {
	auto made = make_element_by_name<T>(state, name);
	if(!made)
		return nullptr;
	T* kept = made.get();
	made->set_visible(state, false);
	made->parent = &window;
	window.add_child_to_front(std::move(made));
	return kept;
}

void show(sys::state& state, element* e) {
	if(e)
		e->set_visible(state, true);
}

} // namespace

void action_dialog_set::hide_all(sys::state& state) {
	// The casts give the list one element type. The two peace windows are not in the set and are
	// looked up in the registry; missing entries are skipped.
	for(element* e : {static_cast<element*>(great_power), static_cast<element*>(war), static_cast<element*>(make_cb), static_cast<element*>(crisis_offer),
			window_of(state, window_id::peace_offer), window_of(state, window_id::crisis_peace_offer)})
		if(e)
			e->set_visible(state, false);
}

void make_action_dialogs(diplomacy_window& window, sys::state& state) {
	auto& d = window.dialogs;
	d.war = make_hidden<declare_war_dialog>(window, state, "declarewardialog");
	d.great_power = make_hidden<gp_select_dialog>(window, state, "gpselectdiplomacydialog");
	d.make_cb = make_hidden<make_cb_dialog>(window, state, "makecbdialog");
	// The offer is made from the declare-war dialog's definition.
	d.crisis_offer = make_hidden<offer_war_goal_dialog>(window, state, "declarewardialog");
}

message_result route_action_message(diplomacy_window& window, sys::state& state, typed_payload& payload) {
	auto& d = window.dialogs;
	// Answered before any dialog is touched, so asking whether one exists does not close the one
	// on screen.
	if(auto* q = payload.get<dialog_made_query>()) {
		switch(q->dialog) {
		case made_dialog::war_goal:
			q->made = d.war != nullptr;
			break;
		case made_dialog::great_power:
			q->made = d.great_power != nullptr;
			break;
		case made_dialog::make_cb:
			q->made = d.make_cb != nullptr;
			break;
		case made_dialog::crisis_offer:
			q->made = d.crisis_offer != nullptr;
			break;
		}
		return message_result::consumed;
	}
	if(auto* m = payload.get<open_gp_select_dialog>()) {
		// Hiding comes before the null test, so the request closes the open dialog even if the new
		// one was never made.
		d.hide_all(state);
		if(d.great_power) {
			// The target and action are set before the dialog is shown, so it does not appear with
			// those of an earlier opening.
			d.great_power->target = window.selected;
			d.great_power->action = m->kind;
			show(state, d.great_power);
		}
		return message_result::consumed;
	}
	if(auto* m = payload.get<crisis_offer_target>()) {
		d.hide_all(state);
		// An empty nation opens nothing, but the other dialogs have been hidden by then.
		if(d.crisis_offer && m->nation)
			d.crisis_offer->open_for(state, m->nation);
		return message_result::consumed;
	}
	auto* m = payload.get<diplomacy_action>();
	if(!m)
		return message_result::unseen;
	d.hide_all(state);
	switch(m->dialog) {
	case diplomacy_dialog::declare_war:
	case diplomacy_dialog::add_war_goal:
		if(d.war) {
			// Both actions share one dialog, which finds out for itself whether a war exists. The
			// reset drops the goal left from the last opening.
			d.war->reset(state);
			show(state, d.war);
		}
		break;
	case diplomacy_dialog::make_cb:
		if(d.make_cb) {
			show(state, d.make_cb);
			d.make_cb->dispatch_update(state);
		}
		break;
	case diplomacy_dialog::offer_peace:
		(void)open_peace_offer_window(state);
		break;
	case diplomacy_dialog::crisis_peace_offer:
		(void)open_crisis_peace_offer_window(state);
		break;
	}
	return message_result::consumed;
}

// Asks upward from the given element and reads the result out of the same payload, which the
// window fills in place. If the payload yields no answer, the dialog is taken as made.
bool dialog_was_made(sys::state& state, element* from, made_dialog dialog) {
	typed_payload query(dialog_made_query{dialog});
	(void)send_up(from, state, query);
	auto const* answer = query.get<dialog_made_query>();
	return !answer || answer->made;
}

void add_no_dialog_line(sys::state& state, text::multi_column_layout& contents) {
	text::add_key_name_line(state, contents, "bramo_no_such_dialog", 0);
}

} // namespace ui
