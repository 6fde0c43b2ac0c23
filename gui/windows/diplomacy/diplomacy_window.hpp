// The diplomacy window: the nation list with its sort and filter buttons, the selected nation that
// every child asks for, and the tabs that switch the middle pane.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "gui/elements/buttons.hpp"
#include "gui/elements/texts.hpp"
#include "gui/frame/nation_lists.hpp"
#include "gui/framework/container.hpp"
#include "gui/values/nation_icons.hpp"
#include "gui/templates/listbox.hpp"
#include "gui/windows/diplomacy/action_buttons.hpp"
#include "gui/windows/diplomacy/action_dialogs.hpp"
#include "gui/windows/diplomacy/diplomacy_messages.hpp"
#include "gui/windows/diplomacy/nation_list_messages.hpp"

namespace ui {

// ---- the nation list ----

// The nations that own land, pass the filter for the local player and (with a continent) have
// their capital on it, in id order, then sorted by the key.
void diplomacy_list_nations(sys::state& state, nation_list_filter filter, nation_sort_state sort, std::vector<dcon::nation_id>& out);
// The same, the names the name sort compares kept in `names` between calls.
void diplomacy_list_nations(sys::state& state, nation_list_filter filter, nation_sort_state sort, std::vector<dcon::nation_id>& out,
	nation_name_places& names);

// Sends its key up; the list's window sorts by it (again: the other way).
class nation_sort_button : public button {
public:
	uint8_t key = 0;
	std::string_view tooltip_key;
	void button_action(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
// The flag of the great power of its slot; a press sorts by that great power's influence.
class great_power_flag_sort_button : public great_power_flag_button {
public:
	void button_action(sys::state& state) override;
};
// Sends its filter up (the "all" button also clears the continent); drawn greyed while the list
// shows another filter, yet always clickable.
class nation_filter_button : public button {
public:
	nation_filter filter = nation_filter::all;
	std::string_view tooltip_key;
	void button_action(sys::state& state) override;
	void render(sys::state& state, int32_t x, int32_t y) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
// The continent (a province's continent modifier) whose name key is the name; none when no
// province lies on one of that name.
dcon::modifier_id continent_named(sys::state const& state, std::string_view name);
// Sends its continent up (the same one again clears it); drawn greyed unless it is the list's continent.
class continent_filter_button : public button {
public:
	dcon::modifier_id continent;
	void button_action(sys::state& state) override;
	void render(sys::state& state, int32_t x, int32_t y) override;
};
// Frame 1 while its row's nation is the window's selected one; a press selects it.
class diplomacy_select_button : public button {
public:
	void on_update(sys::state& state) override;
	void button_action(sys::state& state) override;
};
// The player's influence priority in its row's nation (0 to 3); a left press raises it, a right
// press lowers it, each around the ring. Off unless the player is a great power and the nation is not.
class influence_priority_button : public button {
public:
	void on_update(sys::state& state) override;
	void button_action(sys::state& state) override;
	void button_right_action(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
class diplomacy_country_row : public listbox_row<dcon::nation_id> {
public:
	void on_create(sys::state& state) override;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
};
class diplomacy_country_listbox : public listbox<diplomacy_country_row, dcon::nation_id> {
public:
	std::string_view row_definition_name() override {
		return "diplomacy_country_info";
	}
	void on_update(sys::state& state) override;
	message_result on_message(sys::state& state, typed_payload& payload) override;

private:
	nation_name_places names;
};

// ---- tabs ----

// A tab's label is its key's text, taken again whenever the texts are reset.
class diplomacy_tab_button : public checkbox {
public:
	diplomacy_pane tab = diplomacy_pane::great_powers;
	std::string_view label_key;
	void on_reset_text(sys::state& state) override;
	bool is_active(sys::state& state) override;
	void button_action(sys::state& state) override;
	ui::click_sound click_sound(sys::state& state, int32_t x, int32_t y) override;
};
// The crisis tab: chosen only while a crisis runs (disabled otherwise, and its tooltip says so).
class diplomacy_crisis_tab_button : public checkbox {
public:
	std::string_view label_key;
	void on_reset_text(sys::state& state) override;
	bool is_active(sys::state& state) override;
	void on_update(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
	void button_action(sys::state& state) override;
	ui::click_sound click_sound(sys::state& state, int32_t x, int32_t y) override;
};

// ---- great-power panels ----

// The number of great-power panels: the define, 0 when it is no positive number, modulo 256.
uint32_t great_power_panel_count(float define) noexcept;

// Shows the great power of its slot (none when there are fewer).
class diplomacy_gp_panel : public window {
public:
	uint8_t slot = 0;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
	message_result on_message(sys::state& state, typed_payload& payload) override;
};

// ---- the window ----

class diplomacy_window : public window {
public:
	dcon::nation_id selected;
	diplomacy_pane current_tab = diplomacy_pane::great_powers;
	uint16_t tab_font = 0; // the tab buttons' font, "pem_22_black"
	nation_list_filter filter;
	nation_sort_state sort;
	diplomacy_country_listbox* country_list = nullptr;
	element* war_list = nullptr;
	element* country_facts = nullptr;
	element* cb_window = nullptr;
	element* crisis_window = nullptr;
	std::vector<diplomacy_gp_panel*> gp_panels;
	std::vector<element*> action_options;
	// The action dialogs, hidden until an action opens one (action_dialogs.hpp).
	action_dialog_set dialogs;

	// Makes one slot of the action area at the position (x in the low 16 bits, y in the high ones).
	template<diplomacy_command Action>
	void add_action_option(sys::state& state, uint32_t position);

	message_result test_mouse(sys::state& state, int32_t x, int32_t y, mouse_probe probe) override;
	message_result on_message(sys::state& state, typed_payload& payload) override;
	// A replaced game hides the action dialogs, which hold the wars, goals and targets of the game
	// that went, and drops the selected nation.
	message_result on_broadcast(sys::state& state, typed_payload& payload) override;
	void on_update(sys::state& state) override;
	void on_create(sys::state& state) override;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;

	void show_tab(sys::state& state, diplomacy_pane tab);
};

owned_element make_diplomacy_window(sys::state& state, element_definition_id definition);

} // namespace ui
