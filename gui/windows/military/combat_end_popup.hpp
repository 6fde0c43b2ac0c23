// The popups that close a battle the player led a side of: won or lost, where, both leaders, the
// prestige and war score that changed hands, and each side's strength and losses by unit kind. Each
// popup keeps its own copy of its report; closed popups wait in their pool for the next report.
#pragma once

#include "core/state_members.hpp"
#include "gui/elements/buttons.hpp"
#include "gui/framework/container.hpp"

namespace ui {

// Whether a drained land report opens a popup: none without a player; every defeat and every
// battle between nations; a victory over rebels only when the player asked to hear of them.
bool accept_land_battle_report(sys::state const& state, military::land_battle_report const& report) noexcept;

// Opens a popup for the report in front of the root: the pool's last, else a new one. Nothing
// without the popup's definition (the report is dropped).
void show_land_combat_end_popup(sys::state& state, military::land_battle_report const& report);
void show_naval_combat_end_popup(sys::state& state, military::naval_battle_report const& report);

// Drains both report rings, land first, opening a popup for each accepted report.
void show_battle_reports(sys::state& state);
// Closes every open popup into its pool: a replaced game leaves none of the battles that went.
void close_combat_end_popups(sys::state& state);

// A unit kind's icon: a fixed frame of its sprite (land 0 infantry, 1 cavalry, 2 support; naval 3
// big ships, 4 small ships, 5 transports), in the popups and the battle windows alike.
class combat_end_unit_type_icon : public image {
public:
	int32_t fixed_frame = 0;
	explicit combat_end_unit_type_icon(int32_t f) : fixed_frame(f) { }
	void on_create(sys::state& state) override;
};

template<typename Report>
class combat_end_popup : public window {
public:
	Report report{};
	message_result on_message(sys::state& state, typed_payload& payload) override;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
};
using land_combat_end_popup = combat_end_popup<military::land_battle_report>;
using naval_combat_end_popup = combat_end_popup<military::naval_battle_report>;

} // namespace ui
