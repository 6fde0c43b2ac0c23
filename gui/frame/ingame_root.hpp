// The in-game interface: built once, on the first refresh after a game has been chosen. Its windows
// are made through the window registry (their classes live with the windows), the map icons
// through the map icon list; both are tables, so the build is a walk over them.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "core/interface/ui_definitions.hpp"
#include "core/data_container_ids.hpp"
#include "gui/framework/element.hpp"
#include "gui/framework/window_registry.hpp"

namespace sys {
struct state;
}

namespace ui {

class container;

// The definition of that name read last from the GUI files, among all definitions (children
// included); none when no definition has the name.
[[nodiscard]] element_definition_id find_last_definition_named(sys::state const& s, std::string_view name) noexcept;

// A window of the in-game root, in the order of attaching (each in front of those before it).
enum root_window_flags : uint8_t {
	root_plain = 0,
	root_hidden = 1,           // hidden once attached
	root_updated = 2,          // one update before it is attached
	root_chat_offset = 4,      // moved by (156, 24) from its definition's place
	root_network_only = 8,     // shown only in a network game
	root_last_definition = 16, // its definition is the last of its name, not the indexed one
};
struct root_window {
	window_id id;
	std::string_view gui_name; // the definition the root makes it from (its row's when empty)
	uint8_t flags;
};
// The in-game root's windows, back to front.
std::span<root_window const> ingame_root_windows() noexcept;

// Makes the window of `id` from `definition` with its row's maker, records it and attaches it at
// the front of `parent`; null when its class is not written yet or the definition is missing. A
// window made before is only answered.
element* make_root_window(sys::state& s, window_id id, element_definition_id definition, element& parent);

// Makes and attaches the windows of the table to the in-game root in order, as the flags say.
void attach_root_windows(sys::state& s, std::span<root_window const> rows);

// The map icons: one element per province and kind, made by its kind's maker from the kind's GUI
// definition and bound to the province. The kinds are the rows of map_icon_list.inc.
enum class icon_provinces : uint8_t { every, with_port, land };
enum class icon_root : uint8_t { units, rgo_icons, province_values };
using map_icon_maker = owned_element (*)(sys::state& s, element_definition_id definition, dcon::province_id p);
struct map_icon_row {
	std::string_view gui_name;
	icon_provinces provinces;
	icon_root root;
	map_icon_maker make;
};
std::span<map_icon_row const> map_icon_rows() noexcept;
// The maker of a kind whose class is not written yet: it makes nothing.
owned_element make_no_map_icon(sys::state& s, element_definition_id definition, dcon::province_id p);

// The provinces a row makes icons for, in increasing id order.
[[nodiscard]] std::vector<dcon::province_id> icon_provinces_of(sys::state const& s, icon_provinces which);
// Makes the icons of the rows, each row's icons in increasing province id, and puts them at the
// front of their roots as many single insertions at the front would (the last made in front), in
// one move per root.
void create_map_icons(sys::state& s, std::span<map_icon_row const> rows);

// Puts the elements at the front of the container, the last of them front-most: the order that
// adding each to the front in turn gives.
void add_children_to_front(container& c, std::vector<owned_element>&& made);

// Builds the in-game interface once: the state-selection root, the game-over root, the map icons,
// the in-game root's windows; then updates the icon roots. Sets ingame_ui_built first.
void build_ingame_ui(sys::state& s);

} // namespace ui
