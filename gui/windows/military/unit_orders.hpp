// The unit details window's strip of orders (load, unload, rebel hunting, computer control; a
// navy's unload all, its carried armies and capacity) and its three counters of regiments or ships.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/data_container_ids.hpp"
#include "gui/elements/texts.hpp"
#include "gui/framework/container.hpp"

namespace ui {

template<typename T>
class unit_details_buttons : public window {
public:
	void on_create(sys::state& state) override;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
};

enum class unit_counter_kind : uint8_t { infantry, cavalry, support, big_ships, light_ships, transports };

class unit_type_summary_item : public window {
public:
	unit_counter_kind kind = unit_counter_kind::infantry;
	simple_text* amount = nullptr;
	simple_text* strength = nullptr;
	explicit unit_type_summary_item(unit_counter_kind k) : kind(k) { }
	void on_update(sys::state& state) override;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
};

// The best free transport room among the player's fleets in the province that fight no battle (0 at least).
int32_t best_free_transport(sys::state const& state, dcon::province_id p);
// "free (total)", or the total alone when nothing is aboard.
std::string transport_capacity_value(int32_t free, int32_t total);

} // namespace ui
