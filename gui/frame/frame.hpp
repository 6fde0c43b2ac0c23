// The interface's frame: the frame rate and the held-button signal, the scene's per-frame work, the
// probes under the mouse, the pending popup, the update after game-state changes, the element and
// province tooltips with their placement, the map cursor, and the drawing of map, tree and tooltip.
// Main thread only, under the frame's shared hold of the game state.
#pragma once

#include <chrono>
#include <cstdint>

#include "core/data_container_ids.hpp"
#include "core/interface/gfx_objects.hpp"
#include "core/interface/ui_state.hpp"
#include "gui/framework/element.hpp"

namespace text {
struct layout;
}

namespace ui {

// The frame, called by the window loop once per drawn frame: prepare_frame_ui then submit_frame_ui.
void on_frame_ui(sys::state& s);
// The same at a given steady-clock time (tests give their own clock).
void on_frame_ui(sys::state& s, std::chrono::steady_clock::time_point now);
// The frame's work under the shared hold: the interface's update, probes and tooltips, the map's
// prepared pass and the interface's draw calls kept (drawn at once into a sink a test installed).
void prepare_frame_ui(sys::state& s, std::chrono::steady_clock::time_point now);
// The prepared frame's GL drawing, after the hold: the map's submission and the kept calls replayed.
// Reads nothing of the game; nothing when no frame was prepared since the last.
void submit_frame_ui(sys::state& s);
// How many interface calls the last prepared frame kept for its submission.
[[nodiscard]] size_t kept_interface_calls();

// Counts the frame; every 21st frame the rate becomes 1 / (seconds those 21 frames took). A span of
// 0 microseconds keeps the previous rate.
void measure_frame_rate(state& ui, std::chrono::steady_clock::time_point now) noexcept;
// The held-button threshold in frames: frame rate / 60 x 500.
[[nodiscard]] float held_threshold(float frame_rate) noexcept;

// Where a tooltip of size `tip` goes beside an element at `position` of size `size` on a root of
// size `root`: below, right, left or above, the first that fits, else centred.
[[nodiscard]] xy_pair place_tooltip(xy_pair position, xy_pair size, xy_pair tip, xy_pair root) noexcept;

// The tooltip's text (made on first use).
[[nodiscard]] text::layout& tooltip_layout(sys::state& s);
// Lays the element's tooltip out (height limit `bottom`) and sizes and shows or hides the window.
void build_element_tooltip(sys::state& s, element& e, int32_t x, int32_t y, int32_t bottom, int32_t column_gap);
// The province's tooltip over the map, placed under the province.
void build_province_tooltip(sys::state& s, dcon::province_id p);

// The mouse in interface units.
[[nodiscard]] xy_pair mouse_in_interface_units(sys::state const& s) noexcept;

// The click and tooltip probes of the scene root at the mouse, with the map icons' probes when no
// element was hit and the map is zoomed in far enough.
struct probe_results {
	hit_result click;
	hit_result tip;
	bool over_root = false; // an element of the root (not a map icon) is under the pointer
};
[[nodiscard]] probe_results probe_under_mouse(sys::state& s, element* root);

} // namespace ui
