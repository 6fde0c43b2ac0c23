// The four scenes (nation picking, in game, state selection, game over), the switch between them, and
// the handlers through which the window's mouse and keys reach the element tree and the map.
//
// Main thread only, under the frame's or the handler's shared hold of the game state. The scene id
// in sys::state::current_scene is shared with the game thread and always accessed atomically; the
// handlers and flags are the interface's and are installed for an id by switch_scene.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/data_container_ids.hpp"
#include "core/state_members.hpp"
#include "gui/framework/element.hpp"

namespace ui {

// The record of each scene: built once, on first use.
scene_handlers const& nation_picking_scene();
scene_handlers const& in_game_scene();
scene_handlers const& state_selection_scene();
scene_handlers const& game_over_scene();

// The scene id both threads see.
[[nodiscard]] scene_id current_scene_id(sys::state const& s) noexcept;

// Makes the scene of `id` current (ids 0 to 3); 4 does nothing and 5 or above only asks for an
// interface refresh. Leaving state selection drops the pending request and restores the map mode
// it replaced; entering it stores the map mode and shows the selection mode.
void switch_scene(sys::state& s, scene_id id);
// At the start of each frame: installs the scene of the current id when it is not the installed one
// (the game thread changes the id when play starts, ends or a game is loaded).
void sync_scene(sys::state& s);

// ---- the window's mouse, in window pixels

// The pointer is at (x, y): the element under it (the click probe of the scene's root and its map
// icons) and the place relative to it are found again, for a press or a release. The frame finds
// them once a frame, and a press can come after a move in the same frame.
void probe_pointer(sys::state& s, int32_t x, int32_t y);
void on_lbutton_up(sys::state& s, int32_t x, int32_t y, uint8_t modifiers);
void finish_map_click(sys::state& s, int32_t x, int32_t y, uint8_t modifiers);
void on_rbutton_down_map(sys::state& s, int32_t x, int32_t y, uint8_t modifiers);
// The left press on the map: the map's press flag and position, then the scene's handler.
void on_lbutton_down_map(sys::state& s, int32_t x, int32_t y, uint8_t modifiers);

// Whether the province's mid point is on screen inside the drag box from the drag start to (right, bottom).
[[nodiscard]] bool unit_icon_in_drag_box(sys::state& s, int32_t right, int32_t bottom, dcon::province_id p);

// ---- the handlers of the scenes

void ingame_on_rbutton_map(sys::state& s, dcon::nation_id n, dcon::province_id p, uint8_t modifiers);
void ingame_open_owner_diplomacy(sys::state& s, dcon::nation_id n, dcon::province_id p, uint8_t modifiers);
void on_map_drag_box(sys::state& s, int32_t x, int32_t y, uint8_t modifiers);
void ingame_on_drag_select(sys::state& s, int32_t right, int32_t bottom, uint8_t modifiers);
void nation_picker_on_map_click(sys::state& s);
void state_selector_on_map_click(sys::state& s);
[[nodiscard]] uint32_t ingame_translate_key(sys::state& s, uint32_t key);
[[nodiscard]] uint32_t keep_key(sys::state& s, uint32_t key);
// The nation-picking scene's menu, made on first use in front of the scene's root (nothing without
// its definition), shown and brought to the front.
void show_main_menu(sys::state& s);
void nation_picker_on_key_down(sys::state& s, uint32_t key, uint8_t modifiers);
void state_selector_on_key_down(sys::state& s, uint32_t key, uint8_t modifiers);
void ingame_on_key_down(sys::state& s, uint32_t key, uint8_t modifiers);
void nation_picker_console_print(sys::state& s, std::string_view text);
void ingame_console_print(sys::state& s, std::string_view text);
void ingame_toggle_chat(sys::state& s);
void nation_picker_toggle_chat(sys::state& s);
void render_map(sys::state& s);
void ingame_render_map_icons(sys::state& s);
[[nodiscard]] hit_result ingame_probe_unit_icons(sys::state& s, hit_result const& click, hit_result const& tip);
[[nodiscard]] hit_result ingame_probe_unit_icon_tooltips(sys::state& s, hit_result const& click, hit_result const& tip);
void ingame_per_frame_update(sys::state& s);
void ingame_on_selection_update(sys::state& s);
void ingame_on_game_update(sys::state& s);
void nation_picker_highlight(sys::state& s, std::vector<uint32_t>& colors, dcon::province_id selected);
void highlight_selected_province(sys::state& s, std::vector<uint32_t>& colors, dcon::province_id selected);

// The value that marks a highlighted province in the map's highlight colours.
inline constexpr uint32_t highlight_value = 0x2B2B2B2Bu;

// Control group n (1 to 9) of the keys 1 to 9: with exactly ctrl held each selected unit leaves the
// group when it is in it, else joins it; otherwise the group's units join the selection.
void use_control_group(sys::state& s, uint32_t group, uint8_t modifiers);

// The root of the current scene (null when the scene has none).
[[nodiscard]] element* scene_root(sys::state& s);

} // namespace ui
