// The diplomacy window's details of its selected nation: name, status, government, ranks and
// cultures, then by tab what a great power holds, how every great power stands in a lesser nation,
// or the nation's wars, allies, truces, casus belli, forces and the button to add a war goal.
#pragma once

#include <cstdint>
#include <vector>

#include "core/container_types.hpp"
#include "gui/elements/buttons.hpp"
#include "gui/elements/flags.hpp"
#include "gui/elements/texts.hpp"
#include "gui/templates/listbox.hpp"
#include "gui/values/shared.hpp"

namespace ui {

// The great-power slot a lesser-nation row shows.
struct great_power_slot {
	uint8_t value = 0;
};

// The rows of lesser nations and how many stand in one column: at most eight rows, at least one a
// column, from the great-power count define (0 when it is no positive number).
struct non_gp_row_layout {
	uint32_t rows = 0;
	uint32_t per_column = 1;
};
[[nodiscard]] non_gp_row_layout non_gp_rows_for(float great_nations_count) noexcept;

// The nation's status, with the overlord it is a substate or satellite of.
class nation_status_line : public simple_text {
public:
	void on_update(sys::state& state) override;
};
class primary_culture_text : public simple_text {
public:
	void on_update(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
class accepted_cultures_text : public simple_text {
public:
	void on_update(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
class infamy_text : public simple_text {
public:
	void on_update(sys::state& state) override;
};
class war_exhaustion_text : public simple_text {
public:
	void on_update(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
// Active regiments (army) or ships (navy), with the technologies researched of that category.
class forces_text : public simple_text {
public:
	bool ships = false;
	void on_update(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};

// ---- casus belli and war goals held against the nation ----

class available_cb_icon : public image {
public:
	void on_update(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
class available_cb_window : public window {
public:
	military::available_cb item;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
	message_result on_message(sys::state& state, typed_payload& payload) override;
};
// The local player's casus belli against the nation: those held, then the types always usable.
class available_cb_icons : public overlapping_box<military::available_cb, available_cb_window> {
public:
	std::string_view subelement_name(sys::state&) override {
		return "wargoal";
	}
	void update_subelement(sys::state& state, available_cb_window& sub, military::available_cb const& item) override;
	void on_update(sys::state& state) override;
};
class current_wargoal_window : public window {
public:
	wargoal_info item;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
	message_result on_message(sys::state& state, typed_payload& payload) override;
};
// The goals the local player holds against the nation in their war.
class current_wargoal_icons : public overlapping_box<wargoal_info, current_wargoal_window> {
public:
	std::string_view subelement_name(sys::state&) override {
		return "wargoal";
	}
	void update_subelement(sys::state& state, current_wargoal_window& sub, wargoal_info const& item) override;
	void on_update(sys::state& state) override;
};
// Opens the war-goal dialog against the nation; on while the local player could add a goal there.
class add_wargoal_button : public button {
public:
	void on_update(sys::state& state) override;
	void button_action(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
// Whether the local player could add a war goal against the nation now.
[[nodiscard]] bool can_add_wargoal_against(sys::state const& state, dcon::nation_id n);

// ---- a great power's standing in a lesser nation ----

class non_gp_flag_button : public flag_button {
public:
	dcon::national_identity_id get_current_nation(sys::state& state) override;
	void on_update(sys::state& state) override;
};
// What a lesser-nation row tells of its great power's standing in the nation.
enum class great_power_standing : uint8_t { opinion, influence, investment };
// The standing of the row's great power in the nation.
class non_gp_value_text : public simple_text {
public:
	great_power_standing kind = great_power_standing::opinion;
	void on_update(sys::state& state) override;
};
// Shown while the row's great power is discredited (bit 6) or banned (bit 7) in the nation.
class non_gp_penalty_icon : public image {
public:
	uint8_t bit = 0x40;
	void on_update(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
class non_gp_influence_row : public window {
public:
	uint8_t slot = 0;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
	message_result on_message(sys::state& state, typed_payload& payload) override;
};

class diplomacy_country_facts : public window {
public:
	std::vector<element*> relation_group;
	std::vector<element*> great_power_group;
	std::vector<element*> lesser_group;
	std::vector<element*> situation_group;
	std::vector<non_gp_influence_row*> lesser_rows;

	void on_create(sys::state& state) override;
	void on_update(sys::state& state) override;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
};

} // namespace ui
