// The build-new-factory window: every factory type, the buildable and recommended ones first, the
// details of the chosen one, and the button that orders its construction in the selected state.
#pragma once

#include <string_view>
#include <vector>

#include "gui/elements/buttons.hpp"
#include "gui/framework/container.hpp"
#include "gui/templates/listbox.hpp"

namespace ui {

struct factory_type_selection {
	dcon::factory_type_id type;
};

// The list's order for the player and the state: the recommended buildable types in their order,
// the other buildable types by id, then every type that cannot be built, by id.
// A factory type's workforce, inputs with their prices, and the bonuses whose conditions the state
// and its owner are tested with ("recommended" first when the computer would build it).
void factory_type_tooltip(sys::state& state, text::layout_base& contents, dcon::factory_type_id t, dcon::state_instance_id s,
	bool recommended);
void factory_type_order(sys::state const& state, dcon::nation_id player, dcon::state_instance_id s,
	std::vector<dcon::factory_type_id> const& recommended, std::vector<dcon::factory_type_id>& out);
// The type's cost at current prices with the player's factory cost and administration factors.
float factory_type_build_cost(sys::state const& state, dcon::nation_id player, dcon::factory_type_id t) noexcept;

class factory_type_row : public listbox_row<dcon::factory_type_id> {
public:
	std::vector<dcon::factory_type_id> recommended;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
	void on_update(sys::state& state) override;
	message_result on_message(sys::state& state, typed_payload& payload) override;
};
class factory_type_listbox : public listbox<factory_type_row, dcon::factory_type_id> {
public:
	std::vector<dcon::factory_type_id> recommended;
	std::string_view row_definition_name() override {
		return "new_factory_option";
	}
	void on_update(sys::state& state) override;
};

class build_factory_window : public window {
public:
	dcon::factory_type_id selected;
	factory_type_listbox* list = nullptr;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
	void on_create(sys::state& state) override;
	message_result on_message(sys::state& state, typed_payload& payload) override;
};

// Posts the construction of the chosen type in the state (shift right: in every state of the
// nation where it may be built).
class build_factory_button : public button {
public:
	void on_update(sys::state& state) override;
	void button_action(sys::state& state) override;
	void button_shift_action(sys::state& state) override;
	void button_shift_right_action(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};

} // namespace ui
