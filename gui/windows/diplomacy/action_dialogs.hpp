// The diplomacy window's small dialogs: the confirmation of one action kind, and the choice of the
// rival great power that an influence action is aimed at.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/data_container_ids.hpp"
#include "gui/elements/buttons.hpp"
#include "gui/framework/container.hpp"

namespace ui {

// ---- confirmation

// Confirms one diplomacy action kind against the nation its ancestors answer.
class diplomacy_confirm_dialog : public window {
public:
	uint8_t kind = 0;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
	message_result on_message(sys::state& state, typed_payload& payload) override;
};
// The dialog's kind, asked by its children.
struct diplomacy_confirm_kind {
	uint8_t kind = 0;
};
// Whether the local player may take the kind's action against the target now; the kinds without a
// command of their own (11 to 13, 17 and above) never.
[[nodiscard]] bool confirm_allowed(sys::state const& state, uint8_t kind, dcon::nation_id target);
// Posts the kind's command(s) for the local player.
void confirm_post(sys::state& state, uint8_t kind, dcon::nation_id target);

// ---- the rival great power of an influence action

// Messages and questions of the dialog and its options.
struct select_great_power {
	int32_t index = 0;
};
struct gp_option_index {
	uint8_t index = 0;
};
struct selected_great_power {
	int32_t index = 0;
};
struct current_influence_action {
	int32_t action = 0;
};

// Shows every great power with its standing in the target; agree posts the action (0 discredit, 1
// expel advisors, 2 ban embassy, 3 decrease opinion) against the picked one.
class gp_select_dialog : public window {
public:
	int32_t selected = 0;
	dcon::nation_id target{};
	int32_t action = 0;
	std::vector<element*> options;

	void on_create(sys::state& state) override;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
	message_result on_message(sys::state& state, typed_payload& payload) override;
};

// Whether the local player may aim the action at the great power in the target now.
[[nodiscard]] bool influence_action_allowed(sys::state const& state, int32_t action, dcon::nation_id target,
	dcon::nation_id rival);

// ---- the window's dialogs

class declare_war_dialog;
class make_cb_dialog;
class offer_war_goal_dialog;
class diplomacy_window;
struct action_dialog_set {
	diplomacy_confirm_dialog* confirm = nullptr;
	gp_select_dialog* great_power = nullptr;
	declare_war_dialog* war = nullptr;
	make_cb_dialog* make_cb = nullptr;
	offer_war_goal_dialog* crisis_offer = nullptr;
	// Hides every one of them.
	void hide_all(sys::state& state);
};
// Makes the dialogs, hidden, as the window's children; a missing definition makes none of its kind.
void make_action_dialogs(diplomacy_window& window, sys::state& state);
// The action buttons' requests: the dialog that completes an action, or the command of a plain one.
message_result route_action_message(diplomacy_window& window, sys::state& state, typed_payload& payload);

} // namespace ui
