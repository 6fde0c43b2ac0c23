// The diplomacy window's small dialog: the choice of the rival great power that an influence action is
// aimed at, and the set of the window's dialogs.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/data_container_ids.hpp"
#include "gui/elements/buttons.hpp"
#include "gui/framework/container.hpp"
#include "gui/windows/diplomacy/diplomacy_messages.hpp"

namespace ui {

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
	influence_action action = influence_action::discredit;
};

// Shows every great power with its standing in the target; agree posts the action against the picked one.
class gp_select_dialog : public window {
public:
	int32_t selected = 0;
	dcon::nation_id target{};
	influence_action action = influence_action::discredit;
	std::vector<element*> options;

	void on_create(sys::state& state) override;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
	message_result on_message(sys::state& state, typed_payload& payload) override;
};

// Whether the local player may aim the action at the great power in the target now.
[[nodiscard]] bool influence_action_allowed(sys::state const& state, influence_action action, dcon::nation_id target,
	dcon::nation_id rival);

// ---- the window's dialogs

class declare_war_dialog;
class make_cb_dialog;
class offer_war_goal_dialog;
class diplomacy_window;
struct action_dialog_set {
	gp_select_dialog* great_power = nullptr;
	declare_war_dialog* war = nullptr;
	make_cb_dialog* make_cb = nullptr;
	offer_war_goal_dialog* crisis_offer = nullptr;
	// Hides every one of them.
	void hide_all(sys::state& state);
};
// Makes the dialogs, hidden, as the window's children; a missing definition makes none of its kind.
void make_action_dialogs(diplomacy_window& window, sys::state& state);
// The action buttons' requests for the dialog that completes an action, and their questions whether
// the window made it.
message_result route_action_message(diplomacy_window& window, sys::state& state, typed_payload& payload);

// Whether the diplomacy window above the element made the dialog (true with no such window above).
[[nodiscard]] bool dialog_was_made(sys::state& state, element* from, made_dialog dialog);
// The tooltip line of a button whose dialog was not made: the game's interface files define no such window.
void add_no_dialog_line(sys::state& state, text::multi_column_layout& contents);

} // namespace ui
