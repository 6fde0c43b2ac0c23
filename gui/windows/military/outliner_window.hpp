// The outliner: what concerns the player now, in fifteen groups the player switches on and off, each
// row a header or an entry that selects its unit or goes to its place; and the top bar's button that
// shows and hides it.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "gui/elements/buttons.hpp"
#include "gui/framework/container.hpp"
#include "gui/templates/outliner_list.hpp"

namespace ui {

// The groups, in list order.
enum class outliner_view : uint8_t {
	rebel_occupations, sieges, hostile_sieges, combat, navalcombat, armies, navies, factories, buildings,
	army_construction, navy_construction, gp_influence, natfocus, rallypoints, stockpile,
};
inline constexpr uint8_t outliner_view_total = 15;

// The kinds of an outliner entry (outliner_item::kind); a header carries its view in the id.
enum class outliner_kind : uint8_t {
	header, army, navy, gp_relationship, factory_construction, building_construction, land_construction,
	naval_construction, focus_state, rebel_occupation, hostile_siege, my_siege, land_battle, naval_battle,
	rally_point, commodity,
};

// Asks the outliner window whether a view is on; answered in place.
struct outliner_view_query {
	uint8_t view = 0;
	bool on = false;
};
// Broadcast into the outliner window: flips the view.
struct outliner_view_flip {
	uint8_t view = 0;
};

// The entries of the views that are on, for the local player: each group's header, then its members;
// a group without members shows no header.
void outliner_entries(sys::state& state, std::array<bool, outliner_view_total> const& on, std::vector<outliner_item>& out);

class outliner_listbox : public outliner_list {
public:
	owned_element make_row(sys::state& state) override;
	void fill_entries(sys::state& state) override;
};

class outliner_window : public window {
public:
	outliner_listbox* list = nullptr;
	// The stockpile group has no byte in the settings: on for the program's run.
	bool stockpile_on = true;

	bool view_on(sys::state const& state, uint8_t view) const noexcept;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
	message_result on_message(sys::state& state, typed_payload& payload) override;
	message_result on_broadcast(sys::state& state, typed_payload& payload) override;
};

// The entry's text and colour, as its row shows them; the text is unchanged (empty) for a ship or
// regiment without a unit type.
struct outliner_text {
	std::string text;
	text::text_colour colour = text::text_colour::white;
	bool changed = true;
};
outliner_text outliner_entry_text_of(sys::state& state, outliner_item const& e);

owned_element make_outliner_window(sys::state& state, element_definition_id definition);
owned_element make_topbar_outliner_button(sys::state& state, element_definition_id definition);

} // namespace ui
