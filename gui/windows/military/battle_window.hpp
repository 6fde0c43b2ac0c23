// The battle windows, land and naval: the battle's title, its sides, retreat and close, and the
// battle sounds while they are open; opened from a battle's icon on the map.
#pragma once

#include <string_view>

#include "core/data_container_ids.hpp"
#include "gui/framework/container.hpp"

namespace ui {

// Opens the window of the battle's kind on it (open_window_with): the selection emptied, the province
// and unit windows and the other kind's window hidden; a shown window switches to it.
template<typename Battle>
struct battle_opening {
	Battle battle;
};

template<typename Battle>
class combat_window : public window {
public:
	Battle battle{};
	message_result on_message(sys::state& state, typed_payload& payload) override;
	// A replaced game closes the window and forgets its battle.
	message_result on_broadcast(sys::state& state, typed_payload& payload) override;
	void on_update(sys::state& state) override;
	// The children, then (land) the grid of the battle's lines.
	void on_create(sys::state& state) override;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;

private:
	// Opened on the battle (a battle_opening), before it is shown.
	void open_on(sys::state& state, Battle b);
};
using land_combat_window = combat_window<dcon::land_battle_id>;
using naval_combat_window = combat_window<dcon::naval_battle_id>;

owned_element make_land_combat_window(sys::state& state, element_definition_id definition);
owned_element make_naval_combat_window(sys::state& state, element_definition_id definition);

} // namespace ui
