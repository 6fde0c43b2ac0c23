// The politics window's movements tab: the nation's movements with their sort buttons and suppression,
// and the rebel factions rising in it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "gui/elements/buttons.hpp"
#include "gui/elements/texts.hpp"
#include "gui/framework/container.hpp"
#include "gui/templates/listbox.hpp"

namespace ui {

// The movements list's orders.
enum class movement_order : uint32_t { by_support = 0, by_radicalism = 1, by_name = 2 };
// The movements list's order.
struct movements_sort_order {
	movement_order value = movement_order::by_support;
};
// The nation's movements with a support of at least 1, in the order asked (largest first, a value
// that is no number last; names in byte order); ties by id. Another order keeps the list's.
void visible_movements(sys::state const& state, dcon::nation_id n, movement_order order, std::vector<dcon::movement_id>& out);
// The localised name a movement is sorted by: its identity's, or its issue option's movement name.
std::string movement_sort_name(sys::state const& state, dcon::movement_id m);
// Whether the nation may pay to suppress the movement now.
bool can_pay_suppression(sys::state const& state, dcon::nation_id n, dcon::movement_id m);

class movement_sort_button : public button {
public:
	movement_order order = movement_order::by_support;
	void button_action(sys::state& state) override;
};
class movement_entry : public listbox_row<dcon::movement_id> {
public:
	element* flag = nullptr;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
	message_result on_message(sys::state& state, typed_payload& payload) override;
	void on_update(sys::state& state) override;
};
class movements_listbox : public listbox<movement_entry, dcon::movement_id> {
public:
	movement_order order = movement_order::by_support;
	std::string_view row_definition_name() override {
		return "movement_entry";
	}
	void on_update(sys::state& state) override;
};
class rebel_faction_name_text : public simple_text {
public:
	void on_update(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
class rebel_faction_type_icon : public image {
public:
	void on_update(sys::state& state) override;
};
// The figures of a faction's row.
enum class faction_figure : uint8_t { people = 0, regiments_ready = 1, regiments_raised = 2, organisation = 3, revolt_chance = 4 };
// A faction's figure, by kind.
class rebel_faction_value_text : public simple_text {
public:
	faction_figure kind = faction_figure::people;
	void on_update(sys::state& state) override;
};
class rebel_faction_entry : public listbox_row<dcon::rebel_faction_id> {
public:
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
};
class rebel_factions_listbox : public listbox<rebel_faction_entry, dcon::rebel_faction_id> {
public:
	std::string_view row_definition_name() override {
		return "rebel_window";
	}
	void on_update(sys::state& state) override;
};
class movements_window : public window {
public:
	movements_listbox* list = nullptr;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
	message_result on_message(sys::state& state, typed_payload& payload) override;
};

} // namespace ui
