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

// The in-game root's windows, the registry's rows of that root marked window_in_root, back to front.
std::vector<window_row> ingame_root_windows();

// Makes and attaches a root's own windows (window_in_root) in their rows' order, each in front of
// those before it, as their flags say; a window made before is left as it is. The rows of other roots
// are passed over.
void attach_root_windows(sys::state& s, window_root which);
// The same over the given rows, each into its row's root (passed over while that root is not made);
// the rows that are not a root's own are passed over.
void attach_root_windows(sys::state& s, std::span<window_row const> rows);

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
