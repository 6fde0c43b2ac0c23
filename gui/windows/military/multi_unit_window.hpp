// The multi-unit selection window and its list of the selected units.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/data_container_ids.hpp"
#include "gui/framework/container.hpp"
#include "gui/templates/listbox.hpp"

namespace ui {

// One selected unit: nothing, an army or a navy.
struct selected_unit {
	static constexpr uint8_t nothing = 0;
	static constexpr uint8_t army_kind = 1;
	static constexpr uint8_t navy_kind = 2;
	uint16_t id = 0;
	uint8_t kind = nothing;
	friend bool operator==(selected_unit const& a, selected_unit const& b) noexcept {
		return a.kind == b.kind && (a.kind == nothing || a.id == b.id);
	}
};

// A compact unit panel for one selected unit, 20 units shorter than its definition.
class multi_unit_row : public listbox_row<selected_unit> {
public:
	message_result on_message(sys::state& state, typed_payload& payload) override;
	void on_create(sys::state& state) override;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
};

class multi_unit_listbox : public listbox<multi_unit_row, selected_unit> {
public:
	std::string_view row_definition_name() override {
		return "unitpanel";
	}
	void on_update(sys::state& state) override;
};

class multi_unit_window : public window {
public:
	void on_create(sys::state& state) override;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
};

owned_element make_multi_unit_window(sys::state& state, element_definition_id definition);

} // namespace ui
