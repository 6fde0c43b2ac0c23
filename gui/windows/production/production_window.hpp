// The production window: the player's states with their factories and constructions (the messages
// between the window, its state lists and their rows are in production_messages.hpp).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/data_container_ids.hpp"
#include "gui/elements/bool_setting.hpp"
#include "gui/elements/buttons.hpp"
#include "gui/elements/texts.hpp"
#include "gui/framework/container.hpp"
#include "gui/templates/listbox.hpp"
#include "gui/windows/production/production_messages.hpp"
#include "gui/windows/production/production_tooltips.hpp"

namespace ui {

class national_focus_window;
class factory_input_icon;

// ---- the state list ----

// The goods filter: bit n - 1 shows commodity n; a null filter shows every good.
using goods_filter_bits = std::vector<bool>;
bool good_passes(goods_filter_bits const* filter, dcon::commodity_id good) noexcept;

// The states of the nation the list shows, filtered, then sorted by the order (a stable sort:
// equal keys keep the nation's order).
void production_state_list(sys::state const& state, std::vector<dcon::state_instance_id>& out, dcon::nation_id n,
	bool show_empty, production_order order, goods_filter_bits const* filter);
bool state_name_less(sys::state const& state, dcon::state_instance_id a, dcon::state_instance_id b);
bool state_average_railroad_greater(sys::state const& state, dcon::state_instance_id a, dcon::state_instance_id b);
// The average infrastructure of the state's owned provinces, and its text as the row shows it.
float state_average_infrastructure(sys::state const& state, dcon::state_instance_id s) noexcept;
std::string average_infrastructure_text(float value);

// What a factory slot of a state row holds: a factory, an upgrade under way or a new factory in the
// making.
enum class production_slot_kind : uint8_t { factory = 0, upgrade = 1, construction = 2 };
struct production_slot {
	dcon::factory_id factory;
	float progress = 0.0f;
	dcon::factory_type_id type;
	production_slot_kind kind = production_slot_kind::factory;
};
struct production_slot_query {
	uint8_t index = 0;
	production_slot slot;
};
// Fills the slots of state s for its owner: new constructions, then upgrades, then factories, each
// type once and each good passing the filter. Answers how many it filled.
size_t fill_production_slots(sys::state const& state, dcon::state_instance_id s, std::vector<production_slot>& slots,
	goods_filter_bits const* filter);

class factory_info : public window {
public:
	static constexpr uint32_t input_slots = 8;
	uint8_t slot_index = 0;
	dcon::commodity_id output;
	factory_input_icon* inputs[input_slots] = {};
	image* lacks[input_slots] = {};
	std::vector<element*> factory_group, upgrade_group, construction_group, closed_group;
	element* close_button = nullptr; // the front one of "open_close"

	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
	void on_create(sys::state& state) override;
	void on_update(sys::state& state) override;
	message_result on_message(sys::state& state, typed_payload& payload) override;
	production_slot slot(sys::state& state);
};

class factory_info_bounds : public window {
public:
	std::vector<production_slot> slots;
	std::vector<factory_info*> infos;
	void on_create(sys::state& state) override;
	void on_update(sys::state& state) override;
	message_result on_message(sys::state& state, typed_payload& payload) override;
};

class production_state_row : public listbox_row<dcon::state_instance_id> {
public:
	element_definition count_box{};
	bool has_count_box = false;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
	void on_create(sys::state& state) override;
};

class production_state_listbox : public listbox<production_state_row, dcon::state_instance_id> {
public:
	production_order sort_order = production_order::name;
	bool for_investment = false;
	std::string_view row_definition_name() override {
		return "state_info";
	}
	void on_update(sys::state& state) override;
	message_result on_message(sys::state& state, typed_payload& payload) override;
};

// ---- the window ----

// Pressed while its page is shown; a click sends its page up.
class production_tab_button : public checkbox {
public:
	production_tab tab = production_tab::factories;
	bool is_active(sys::state& state) override;
	void button_action(sys::state& state) override;
	ui::click_sound click_sound(sys::state& state, int32_t x, int32_t y) override;
};

class production_window : public window {
public:
	production_tab current_tab = production_tab::factories;
	bool show_empty_states = true;
	dcon::state_instance_id selected_state;
	goods_filter_bits goods_filter;
	dcon::nation_id investment_nation;
	production_state_listbox* state_list = nullptr;
	production_state_listbox* invest_state_list = nullptr;
	national_focus_window* focus_window = nullptr;
	element* build_window = nullptr;
	std::vector<element*> factories_group, browser_group, projects_group, goods_group, investment_group;

	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
	void on_create(sys::state& state) override;
	message_result on_message(sys::state& state, typed_payload& payload) override;
	// A replaced game drops the selected state and the nation invested in, and hides the dialogs
	// and the investment page that act on them.
	message_result on_broadcast(sys::state& state, typed_payload& payload) override;

	void show_tab(sys::state& state, production_tab tab);
};

production_window* production_window_of(sys::state& state) noexcept;
owned_element make_production_window(sys::state& state, element_definition_id definition);

} // namespace ui
