// The crisis war-goal offer dialog: the declare-war dialog's lists, descriptions and decline button,
// with a target list in front and the recipient as the goal's holder.
#include "gui/windows/diplomacy/crisis_offer_dialog.hpp"

#include <utility>
#include <vector>

#include "commands/peace.hpp"
#include "core/state.hpp"
#include "gui/elements/script_buttons.hpp"
#include "gui/elements/texts.hpp"
#include "gui/frame/selection.hpp"
#include "gui/framework/child_table.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/framework/window_registry.hpp"
#include "gui/values/nation_icons.hpp"
#include "gui/windows/diplomacy/declare_war_dialog.hpp"
#include "gui/windows/diplomacy/diplomacy_window.hpp"
#include "gui/windows/diplomacy/war_goal_lists.hpp"
#include "text/lines.hpp"
#include "text/names.hpp"

namespace ui {

namespace {

// The holder relation is read under the tag's own value, so no search is needed. An empty tag
// returns an empty nation before the lookup, which is what goals without a country carry.
dcon::nation_id secondary_nation(sys::state const& s, dcon::national_identity_id i) {
	return i ? s.container.identity_holder.nation[dcon::identity_holder_id(i.value)] : dcon::nation_id{};
}

// Both the check and the posted command take their fields from here, so what was checked is what
// is sent. The secondary nation is looked up from the tag on each call, so it follows a change of
// the tag's holder while the dialog is open.
command::invite_to_crisis_data offer_of(sys::state const& s, offer_war_goal_dialog const& d) {
	command::invite_to_crisis_data o;
	o.invited = d.recipient;
	o.target = d.target;
	o.state = d.goal_state;
	o.tag = d.goal_tag;
	o.secondary = secondary_nation(s, d.goal_tag);
	o.cb = d.goal_cb_type;
	return o;
}

// The game thread's own check of the offer: it needs a heating-up crisis, the player leading a side, a
// fence-sitting recipient and a target on the other side (participants both), the points and the goal's
// conditions.
bool offer_allowed(sys::state const& s, offer_war_goal_dialog const& d) {
	// The cheap tests come first: an unfinished goal or a missing player nation never reaches the
	// command's check.
	return d.ready && s.local_player_nation && command::can_invite_to_crisis(s, s.local_player_nation, offer_of(s, d));
}

// Sends the offer from the fields of the dialog it sits in. It stores nothing itself, so its state
// is right only after an update has followed the last choice.
class crisis_offer_agree_button : public button {
public:
	// The cast gives null under any other parent; callers test for that before using the dialog.
	offer_war_goal_dialog* dialog(sys::state&) {
		return dynamic_cast<offer_war_goal_dialog*>(parent);
	}
	void on_update(sys::state& state) override {
		auto* d = dialog(state);
		disabled = !d || !offer_allowed(state, *d);
	}
	void button_action(sys::state& state) override {
		auto* d = dialog(state);
		if(!d)
			return;
		// Checked again at the click, because the crisis may have moved on since the last update
		// set the disabled flag.
		if(offer_allowed(state, *d)) {
			auto const o = offer_of(state, *d);
			command::post::invite_to_crisis(state, state.local_player_nation, o.invited, o.target, o.state, o.tag, o.secondary, o.cb);
		}
		// The dialog closes whether or not the offer was posted.
		d->set_visible(state, false);
	}
	tooltip_behavior tooltip_kind(sys::state&) override {
		return tooltip_behavior::rebuilt_after_updates;
	}
	void fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& out) override {
		// The line appears only while the goal is incomplete; the readiness is asked of the
		// parents, not read from the dialog directly.
		if(!query_up<war_goal_ready>(state, parent).value)
			text::add_condition_line(state, out, "wg_not_ready", false);
	}
};

// The dialog that the state selection's outcomes go to: the diplomacy window's, when it still has one.
offer_war_goal_dialog* current_dialog(sys::state& s) {
	// Looked up at each call instead of being kept, since the window may be gone by the time the
	// map selection ends. A missing window passes through the cast as null and gives no dialog.
	auto* w = dynamic_cast<diplomacy_window*>(window_of(s, window_id::diplomacy));
	return w ? w->dialogs.crisis_offer : nullptr;
}

} // namespace

// Each list compares itself with the wanted one, so showing one hides the others, and none matches
// no list and hides all three. The pointers stay null until make_child has built the lists, hence
// the tests.
void offer_war_goal_dialog::show_list(sys::state& state, list l) {
	if(target_list_window)
		target_list_window->set_visible(state, l == list::targets);
	if(goal_list_window)
		goal_list_window->set_visible(state, l == list::goals);
	if(country_list_window)
		country_list_window->set_visible(state, l == list::countries);
}

void offer_war_goal_dialog::open_for(sys::state& state, dcon::nation_id to) {
	// Hiding first takes a dialog that is already open through a full hide and show. The
	// recipient, target and goal are set in between, so the children find the new values when they
	// ask for them.
	set_visible(state, false);
	recipient = to;
	target = {};
	clear_goal();
	show_list(state, list::targets);
	set_visible(state, true);
}

// Collects the states that fit the current target, cb type and tag, so these must be chosen before
// this runs. The callbacks capture nothing and find the dialog again when the outcome arrives; if
// it no longer exists, the outcome is dropped.
void offer_war_goal_dialog::select_mode(sys::state& state) {
	std::vector<dcon::state_definition_id> states;
	crisis_goal_states(state, recipient, target, goal_cb_type, goal_tag, states);
	ui::start_state_selection(
		state, std::move(states),
		[](sys::state& s, dcon::state_definition_id d) {
			if(auto* self = current_dialog(s))
				self->state_chosen(s, d);
		},
		[](sys::state& s) {
			if(auto* self = current_dialog(s))
				self->state_cancelled(s);
		});
}

// Turns the step that the shared goal choice returns into what is on screen. The choice decides
// what is still needed; this function only picks the list or starts the map selection.
void offer_war_goal_dialog::show(sys::state& state, next_step step) {
	switch(step) {
	case next_step::withdrawn:
		// Without a goal the offer starts again from its target.
		target = {};
		show_list(state, list::targets);
		break;
	case next_step::goals:
		show_list(state, list::goals);
		break;
	case next_step::countries:
		show_list(state, list::countries);
		break;
	case next_step::state_selection:
		// The lists go away before the map selection starts; state_chosen or state_cancelled
		// brings one back.
		show_list(state, list::none);
		select_mode(state);
		break;
	}
}

void offer_war_goal_dialog::state_chosen(sys::state& state, dcon::state_definition_id d) {
	// The base call is qualified because this class's own state_chosen hides it. The state is
	// stored first, so the update at the end shows the completed goal.
	war_goal_choice::state_chosen(d);
	show(state, next_step::goals);
	dispatch_update(state);
}

void offer_war_goal_dialog::state_cancelled(sys::state& state) {
	// The base decides where a cancelled selection leads. If it answers withdrawn, show also
	// clears the target and the player picks one anew.
	show(state, war_goal_choice::state_cancelled(state));
	dispatch_update(state);
}

namespace {

using offer_dialog = offer_war_goal_dialog;
// Maps element names to their makers. The child_of rows create a plain element type, while the
// made_by rows call functions that build a piece for this dialog type. Names that need extra
// arguments or a kept pointer are handled in make_child before this table is read.
constexpr child_row<offer_dialog> offer_dialog_children[] = {
	{"leftshield", &child_of<offer_dialog, player_flag_button>},
	{"rightshield", &made_by<offer_war_goal_dialog, &make_war_goal_shield>},
	{"description", &made_by<offer_war_goal_dialog, &make_war_goal_description>},
	{"description2", &made_by<offer_war_goal_dialog, &make_war_goal_long_description>},
	{"wargoal_add_effect", &made_by<offer_war_goal_dialog, &make_crisis_add_effect_panel>},
	{"acceptance", &child_of<offer_dialog, simple_text_element>},
	{"agreebutton", &child_of<offer_dialog, crisis_offer_agree_button>},
	{"declinebutton", &made_by<offer_war_goal_dialog, &make_war_goal_decline_button>},
};
// A name listed twice stops the build here.
static_assert(child_names_unique(offer_dialog_children));

} // namespace

owned_element offer_war_goal_dialog::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	if(name == "background")
		return make_dialog_background(*this, state, id);
	if(name == "title") {
		auto made = make_element<simple_text_element>(state, id);
		made->set_text(state, text::key_name_to_plain_string(state, "crisis_offertitle"));
		return made;
	}
	// These parts of the layout have no use in a crisis offer. They are still created, but as
	// hidden elements.
	if(name == "wargoal_success_effect" || name == "wargoal_failure_effect" || name == "call_allies_checkbox" ||
		name == "call_allies_text" || name == "wargoal_state_select") {
		auto made = make_element<invisible_element>(state, id);
		made->set_visible(state, false);
		return made;
	}
	if(name == "wargoal_setup") {
		auto made = make_crisis_target_list_window(state, id);
		// The pointer only observes: ownership passes to the caller with the returned element. The
		// list needs no hiding here, since open_for shows the targets first.
		target_list_window = made.get();
		return made;
	}
	if(name == "wargoal_country_select") {
		// One definition gives both lists: the goal list is added here, the country list returned.
		if(auto goals = make_crisis_goal_list_window(state, id)) {
			goal_list_window = goals.get();
			goals->set_visible(state, false);
			// The parent is set by hand because this list is added directly and not returned to
			// the caller as the other children are.
			goals->parent = this;
			add_child_to_front(std::move(goals));
		}
		auto made = make_crisis_country_list_window(state, id);
		country_list_window = made.get();
		if(made)
			made->set_visible(state, false);
		return made;
	}
	return make_child_from<offer_dialog>(offer_dialog_children, *this, state, name, id);
}

message_result offer_war_goal_dialog::on_message(sys::state& state, typed_payload& payload) {
	// The shared pieces ask for "the nation" meaning the goal's target; no war is fought yet.
	if(answer(payload, target)
			|| answer(payload, offer_recipient{recipient})
			|| answer(payload, war_goal_target{target})
			|| answer(payload, dcon::war_id{})
			|| answer_goal(payload))
		return message_result::consumed;
	// A new target invalidates the goal picked against the former one, so the ready flag and cb
	// type are dropped before the goal list is shown and refreshed for it.
	if(auto* pick = payload.get<war_goal_target_choice>()) {
		target = pick->nation;
		if(target) {
			ready = false;
			goal_cb_type = {};
			show_list(state, list::goals);
			if(goal_list_window)
				goal_list_window->dispatch_update(state);
		}
		return message_result::consumed;
	}
	// The cb type decides the next step: one that needs a country leads to the country list, one
	// that needs a state to the map. The update goes to the whole dialog because the descriptions
	// and the agree button depend on the choice too.
	if(auto* pick = payload.get<cb_type_selection>()) {
		show(state, cb_chosen(state, pick->cb));
		dispatch_update(state);
		return message_result::consumed;
	}
	if(auto* pick = payload.get<war_goal_country_choice>()) {
		show(state, country_chosen(state, pick->identity));
		dispatch_update(state);
		return message_result::consumed;
	}
	return message_result::unseen;
}

} // namespace ui
