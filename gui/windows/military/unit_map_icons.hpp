// The icon panels over the map's provinces: the frame they share (what they show, where they stand,
// when they take the mouse) and the unit icons of the armies and navies in a province and in its port.
#pragma once

#include <cstdint>
#include <string_view>

#include <glm/vec2.hpp>

#include "core/data_container_ids.hpp"
#include "gui/framework/container.hpp"

namespace ui {

class province_map_icon : public window {
public:
	bool drawn = true;  // drawn by the latest render
	bool shown = false; // the province has something for it
	dcon::province_id province;

	explicit province_map_icon(dcon::province_id p) : province(p) { }

	hit_result hit_test(sys::state& state, int32_t x, int32_t y, mouse_probe probe) override;
	void dispatch_update(sys::state& state) override;
	void dispatch_render(sys::state& state, int32_t x, int32_t y) override;

	// Where the panel stands on the map, in map pixels, and how far above it the panel is lifted.
	virtual glm::vec2 anchor(sys::state const& state) const;
	virtual int16_t lift() const noexcept = 0;
	// Whether the panel keeps its definition's orientation when placed.
	virtual bool keeps_orientation() const noexcept {
		return false;
	}
};

// The panel's place on the screen for an anchor at `screen` (interface units): centred, 7 to the
// right, lifted.
xy_pair map_icon_position(glm::vec2 screen, int16_t width, int16_t lift) noexcept;

class unit_map_icon : public province_map_icon {
public:
	dcon::army_id army;
	dcon::navy_id navy;
	using province_map_icon::province_map_icon;
	message_result on_message(sys::state& state, typed_payload& payload) override;
	void on_update(sys::state& state) override;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
	int16_t lift() const noexcept override {
		return 22;
	}
};

// The navies lying in a coastal province's port, at the port.
class port_unit_map_icon : public unit_map_icon {
public:
	using unit_map_icon::unit_map_icon;
	void on_update(sys::state& state) override;
	glm::vec2 anchor(sys::state const& state) const override;
};

// The combat icon of a battle in the province: the defending side on the left, the attacking side
// on the right; a click opens the battle window.
class combat_map_icon : public province_map_icon {
public:
	dcon::land_battle_id land_battle;
	dcon::naval_battle_id naval_battle;
	using province_map_icon::province_map_icon;
	message_result on_message(sys::state& state, typed_payload& payload) override;
	void on_update(sys::state& state) override;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
	int16_t lift() const noexcept override {
		return 24;
	}
};

// A siege under way in a land province, with its progress.
class siege_map_icon : public province_map_icon {
public:
	using province_map_icon::province_map_icon;
	message_result on_message(sys::state& state, typed_payload& payload) override;
	void on_update(sys::state& state) override;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
	int16_t lift() const noexcept override {
		return 4;
	}
	bool keeps_orientation() const noexcept override {
		return true;
	}
};

// A province of the player's still waiting for its turn in a running mobilisation.
class mobilization_map_icon : public province_map_icon {
public:
	using province_map_icon::province_map_icon;
	message_result on_message(sys::state& state, typed_payload& payload) override;
	void on_update(sys::state& state) override;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
	int16_t lift() const noexcept override {
		return 72;
	}
};

// The player's pending mobilisation entries for the province.
int32_t pending_mobilization(sys::state const& state, dcon::province_id p) noexcept;

// Which side of a battle a unit of the controller fights on. In a war: attacking exactly when its
// role is the war's attacker and the war's attacker attacks (or the defender's role and it does not);
// a nation without a role counts on neither side, or on the defending one when `no_role_defends`. In
// a land battle without a war, the rebels (controller 0) attack exactly when the attacker flag is set.
enum class battle_side : uint8_t { none, attacking, defending };
battle_side side_in_battle(sys::state const& state, dcon::war_id war, bool war_attacker_is_attacker,
	dcon::nation_id controller, bool no_role_defends) noexcept;

// The relation of a unit's controller to the player: 0 own, 1 enemy (at war, or rebels), 2 other, 3 ally.
int32_t unit_relation_frame(sys::state const& state, dcon::nation_id controller, bool rebels) noexcept;

// Makes the mobilisation, unit, port, siege and combat icons of every province in the units root from the
// in-game root's icon rows, once (nothing when the root holds icons already; no icons of a kind whose
// definition is missing), and updates them. The in-game root's build makes them with the other icons.
void make_unit_map_icons(sys::state& state);

} // namespace ui
