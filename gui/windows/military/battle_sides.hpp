// The two side panels of a battle window (flag, leader, mean organisation and strength, troops by
// class, the day's combat modifiers) and the land battle's grid of its four lines.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/data_container_ids.hpp"
#include "gui/elements/buttons.hpp"
#include "gui/elements/flags.hpp"
#include "gui/framework/container.hpp"

namespace ui {

// The regiments (ships) of one side of the battle, in list order.
std::vector<dcon::regiment_id> side_regiments(sys::state const& state, dcon::land_battle_id b, bool attacker);
std::vector<dcon::ship_id> side_ships(sys::state const& state, dcon::naval_battle_id b, bool attacker);

// One term of a side's combat roll.
enum class combat_modifier_kind : int32_t { terrain = 0, crossing = 1, dice = 2, dig_in = 3, leader = 4, gas = 5 };
struct combat_modifier {
	int32_t kind = 0;
	int32_t value = 0;
	friend bool operator==(combat_modifier const&, combat_modifier const&) = default;
};
// The terms of the side's roll today, in the order they are shown.
std::vector<combat_modifier> land_combat_modifiers(sys::state const& state, dcon::land_battle_id b, bool attacker);
std::vector<combat_modifier> naval_combat_modifiers(sys::state const& state, dcon::naval_battle_id b, bool attacker);

class combat_modifier_window : public window {
public:
	combat_modifier modifier;
	message_result on_message(sys::state& state, typed_payload& payload) override;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
};

template<typename Battle, bool Attacker>
class combat_modifier_box : public overlapping_box<combat_modifier, combat_modifier_window> {
public:
	std::string_view subelement_name(sys::state&) override {
		return "bramo_combat_modifier";
	}
	void update_subelement(sys::state& state, combat_modifier_window& sub, combat_modifier const& item) override;
	void on_update(sys::state& state) override;
};

template<typename Battle, bool Attacker>
class combat_side_window : public window {
public:
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
};

// One position of a land battle's lines: line 0 attackers' front, 1 their back, 2 defenders' front,
// 3 their back; slot 0 to 29.
class combat_line_slot_icon : public tinted_image {
public:
	int32_t line = 0;
	int32_t slot = 0;
	bool has_regiment = false;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
	void render(sys::state& state, int32_t x, int32_t y) override;
	void on_update(sys::state& state) override;
};

// The 120 position icons from "counter", added to the window's front; nothing without the definition.
void make_combat_line_grid(sys::state& state, window& battle_window);
// The tint of a regiment of the colour at the strength: each channel scaled by it, saturated.
uint32_t combat_line_tint(uint32_t colour, float strength) noexcept;

} // namespace ui
