// The map view's frame update and input: the camera (scrolling, zoom modes, the globe's rotation),
// the held keys, wheel, middle-button panning, the selection box, clicks, hover and centring.
//
// Everything here runs on the main thread. The window's handlers call the input functions; the
// frame calls update once before the map is drawn. Positions and sizes are window pixels.
#pragma once
#include <cstdint>

#include <glm/vec2.hpp>

#include "core/data_container_ids.hpp"
#include "core/map_state.hpp"
#include "platform/virtual_keys.hpp"

namespace sys {
struct state;
}

namespace map {

// The virtual-key names, among them the keys the camera listens to.
namespace keys = ::window::vk;

// Once per frame, before the map is drawn: arrows and markers, railroads when flagged, then the camera
// for the time since the last update, and the colours and highlight after a selection change. The
// mouse is read from the state's mouse record and the window's size (0 while minimised) from its
// window record. now_ns is a steady clock in nanoseconds, above 0.
void update(sys::state& s, int64_t now_ns);
// The same at the steady clock's time.
void update(sys::state& s);
// update without its GL uploads, for the frame's reading of the game under the hold: they, and the
// railroad strips and label quads made from the lines read here, wait for map::upload_pending, which
// submit_render calls after the hold.
void update_before_drawing(sys::state& s, int64_t now_ns);
void update_before_drawing(sys::state& s);

// Held keys: a press raises the key's flag, a release lowers it; other keys are ignored. With
// wasd_for_map_movement on, releasing W, A, S, D counts as releasing up, left, down, right.
void on_key_down(map_state& m, uint8_t key) noexcept;
void on_key_up(map_state& m, uint8_t key, bool wasd_for_map_movement) noexcept;

// A wheel step over the map, in notches (positive zooms in).
void on_mouse_wheel(map_state& m, float notches) noexcept;
// The left button went down on the map (not on an element).
void on_lbutton_down(map_state& m, int32_t x, int32_t y) noexcept;
// The middle button: held, it drags the map under the mouse.
void on_mbutton_down(sys::state& s, int32_t x, int32_t y, int32_t width, int32_t height) noexcept;
void on_mbutton_up(map_state& m) noexcept;
// The mouse moved: pans while the middle button is held; shows the selection box while a left-button
// drag on the map has moved further than a click may.
void on_mouse_move(sys::state& s, int32_t x, int32_t y, int32_t width, int32_t height);

// What a left-button release over the map did.
struct click_result {
	bool play_click_sound = false; // a province was clicked: one of the province click sounds plays ...
	float volume = 0.0f;           // ... at the interface volume times the master volume (with a sound set)
};
// The left button was released over the map: selects the land province there when it was a click
// (no further from the press than ceil(0.25 %) of the window), clears the selection on sea.
click_result on_lbutton_up(sys::state& s, int32_t x, int32_t y, int32_t width, int32_t height);

// What a window position picks on the map.
struct screen_pick {
	dcon::province_id province; // sea provinces included; 0 where nothing is picked
	bool on_map = false;        // the projection found a map position (not off the globe or the flat map)
};
// The pick at a window position (pixels, y down) in a window of the size, in the projection of the
// settings (projection_of): the map position there, then its province.
[[nodiscard]] screen_pick province_at_screen(sys::state const& s, glm::vec2 screen, glm::vec2 size) noexcept;
// The province at a map position: x wraps around the map, as the flat map is drawn; the row is
// trunc(H - H y), so 0 where that falls outside the map (the top edge y = 0 and above, more than a
// pixel below the bottom edge) and on a map of no pixels.
dcon::province_id province_at_map_position(world_map const& d, glm::vec2 map_pos) noexcept;

// Moves the camera onto the province's mid point; zoom and velocities stay. Province 0 does nothing.
void center_map_on_province(sys::state& s, dcon::province_id p) noexcept;

// The view a game starts with: centred on the nation's capital, at the largest zoom at which the
// nation's provinces and the provinces bordering them fit in the window (a window of no size
// counts as 1280 x 800); the camera stands still. A nation without a capital keeps the view.
void show_nation_first_view(sys::state& s, dcon::nation_id n) noexcept;

// Rebuilds province_highlight_colors (0x2B2B2B2B marks a highlighted entry) through the current
// scene's highlight handler; without one, the selected province is marked.
void update_province_highlight(display_data& d, sys::state& s, dcon::province_id selected);

// Rebuilds drag_box_vertices: a two-pixel outline of the box between the corners a and b, all in
// window fractions; pixel = (1 / width, 1 / height). Inactive: no box.
void set_drag_box(display_data& d, bool active, glm::vec2 a, glm::vec2 b, glm::vec2 pixel);

} // namespace map
