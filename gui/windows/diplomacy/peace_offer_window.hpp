// The peace offer dialog: the local player's offer or demand to the diplomacy window's nation in
// their war, with the side panel (who leads, offer or demand), the goal list and its total cost, the
// war score, the computer player's expected answer, and the send that posts start, goals and send.
// The crisis peace offer dialog reuses its side panel, cost text and send button.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/data_container_ids.hpp"
#include "gui/elements/bool_setting.hpp"
#include "gui/elements/buttons.hpp"
#include "gui/elements/flags.hpp"
#include "gui/elements/texts.hpp"
#include "gui/framework/container.hpp"
#include "gui/templates/listbox.hpp"

namespace ui {

// ---- messages between the dialogs and their children ----

// A goal of the dialog with its selected flag; as a query, the flag of that goal.
struct peace_goal_selection {
	dcon::wargoal_id wargoal;
	bool selected = false;
};
// Flips the selected flag of the goal.
struct peace_goal_toggle {
	dcon::wargoal_id wargoal;
};
// Query: the summed peace cost of the goals the proposal would carry.
struct peace_offer_cost {
	int32_t value = 0;
};
// Posts the proposal.
struct peace_offer_send { };
// Opens a dialog afresh (reset, then updated): the payload its opener opens it with.
struct peace_dialog_opening { };
// Query: whether a computer-run receiver would accept the proposal.
struct peace_offer_acceptance {
	bool value = false;
};

// ---- the side panel (shared with the crisis dialog) ----

// Who leads the war between the player and the dialog's nation, as one paragraph.
class peace_war_description : public multiline_text {
public:
	void on_update(sys::state& state) override;
};
// Frame 1 while the dialog is in offer mode (is_offer) or in demand mode; a press sets that mode.
class peace_mode_button : public button {
public:
	bool is_offer = false;
	void on_update(sys::state& state) override;
	void button_action(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
};
class peace_side_panel : public window {
public:
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
};

// The dialog's title: "Offer peace" while it offers, "Demand peace" while it demands.
class peace_dialog_title_text : public simple_text {
public:
	void on_update(sys::state& state) override;
};

// The "Acceptance" label with the answer the receiver is expected to give: the computer player's
// (it accepts or refuses), or that the person playing it decides.
class peace_acceptance_text : public simple_text {
public:
	void on_update(sys::state& state) override;
};

// The dialog's total cost in the "calculated_warscore" text.
class peace_offer_cost_text : public simple_text {
public:
	void on_update(sys::state& state) override;
};

// The send button, an action button of both dialogs: off unless the validator of the offer's start
// allows it (the war offer's, or the crisis offer's); pressed, it asks its dialog to send; its tooltip
// warns when the war ends for the player and tells the computer player's expected answer.
[[nodiscard]] bool can_send_peace_offer(sys::state& state, element& self);
[[nodiscard]] bool can_send_crisis_peace_offer(sys::state& state, element& self);
void send_peace_offer(sys::state& state, element& self);
void peace_offer_send_tooltip(sys::state& state, element& self, text::multi_column_layout& contents);

// ---- the war dialog's goal panel ----

// The war score between the player and the dialog's nation, from the player's side, truncated.
class peace_warscore_text : public simple_text {
public:
	void on_update(sys::state& state) override;
};
class peace_goal_select_button : public button {
public:
	void on_update(sys::state& state) override;
	void button_action(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
};
// The flag of the row goal's target (or, with `holder`, of the nation that added it).
class peace_goal_flag : public flag_button {
public:
	bool holder = false;
	dcon::national_identity_id get_current_nation(sys::state& state) override;
	void on_update(sys::state& state) override;
};
class peace_goal_description : public simple_text {
public:
	void on_update(sys::state& state) override;
};
class peace_goal_cost_text : public simple_text {
public:
	void on_update(sys::state& state) override;
};
class peace_goal_row : public listbox_row<dcon::wargoal_id> {
public:
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
};
// The war's goals that fit the mode and the two nations' places in the war.
class peace_goal_listbox : public listbox<peace_goal_row, dcon::wargoal_id> {
public:
	std::string_view row_definition_name() override {
		return "peace_goal_item";
	}
	void on_update(sys::state& state) override;
};
class peace_goals_panel : public window {
public:
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
};

// A goal's shortest description: its cb type's text with the target, the adder, the third party
// (the secondary nation, else the identity, else none) and the state.
std::string wargoal_short_text(sys::state const& state, dcon::cb_type_id cb, dcon::nation_id target,
	dcon::nation_id from, dcon::nation_id secondary, dcon::national_identity_id tag, dcon::state_definition_id st);

// The goals of the war between `player` and `target` that the list shows in that mode.
void list_peace_goals(sys::state const& state, dcon::nation_id player, dcon::nation_id target, bool offer,
	std::vector<dcon::wargoal_id>& out);

// ---- the war dialog ----

class peace_offer_dialog : public window {
public:
	bool is_concession = false;
	std::vector<peace_goal_selection> goal_selection; // the war's goals when it opened

	// Takes the war's goals afresh (all selected) and starts in demand mode.
	void reset(sys::state& state);
	// The goal counts for the proposal: selected, still attached to the war, and on the side that pays.
	bool counts(sys::state const& state, dcon::war_id war, peace_goal_selection const& entry) const;
	int32_t total_cost(sys::state& state);
	bool predicted_acceptance(sys::state& state);
	// Posts start, every counting goal and send, then hides the dialog.
	void send(sys::state& state);

	message_result on_message(sys::state& state, typed_payload& payload) override;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
};

// What both peace dialogs share, made for each of them: the title by mode, and the messages they
// answer alike (the opening, the offer or demand switch and its query, the total cost, the send and
// the predicted answer; unseen for any other).
template<typename Dialog>
owned_element peace_dialog_title(Dialog& dialog, sys::state& state, element_definition_id id);
template<typename Dialog>
message_result answer_peace_dialog_message(Dialog& dialog, sys::state& state, typed_payload& payload);


owned_element make_peace_offer_window(sys::state& state, element_definition_id definition);

// Makes peace offer dialog on first use, as a child of the diplomacy window, then opens it afresh for
// the diplomacy window's selected nation. Null without the diplomacy window or the dialog's definition.
peace_offer_dialog* open_peace_offer_window(sys::state& state);

} // namespace ui
