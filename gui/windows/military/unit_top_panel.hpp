// The unit details window's top panel (army and navy forms).
#pragma once

#include <cstdint>
#include <string_view>

#include "core/data_container_ids.hpp"
#include "gui/elements/buttons.hpp"
#include "gui/framework/container.hpp"
#include "gui/windows/military/unit_details_window.hpp"

namespace ui {

template<typename T>
class unit_details_top_panel : public window {
public:
	uint16_t disband_sprite = 0;                  // the disband button's sprite
	element* disband_undermanned = nullptr;       // null in the navy form

	message_result on_message(sys::state& state, typed_payload& payload) override;
	void on_create(sys::state& state) override;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
};

// The men shown: each regiment's strength times the regiment size, truncated, summed (a navy: its
// ship count); 0 for a unit that no longer exists.
int64_t unit_men_shown(sys::state const& state, dcon::army_id army);
int64_t unit_men_shown(sys::state const& state, dcon::navy_id navy);

} // namespace ui
