// Records of the interface held beside the game state: the interface's own state, chat lines, the
// renderer, fonts, the mouse and the game loop's clock. No rule reads them.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "core/data_container_ids.hpp"
#include "core/owned.hpp"
#include "core/interface/renderer_data.hpp"
#include "core/interface/ui_state.hpp"

namespace text {

// Faces, glyph atlas, line-break rules and the bitmap font cache: text/fonts.hpp.
struct font_manager;

struct font_collection {
	// Font id -> text key of its base name: saved with the scenario.
	std::unordered_map<uint32_t, uint32_t> font_names;
	// The locale whose texts and fonts are in use; null before the first is made current.
	dcon::locale_id current_locale;
	// Made by the text library on first use (text::fonts), never saved.
	sys::owned<font_manager> manager;
};

} // namespace text

namespace sys {

struct mouse_state {
	int32_t mouse_x = 0;
	int32_t mouse_y = 0;
	int32_t drag_start_x = 0;
	int32_t drag_start_y = 0;
	uint8_t is_dragging = 0;         // a drag box is armed
	uint8_t is_left_mouse_down = 0;
	uint8_t left_mouse_dragged = 0;  // the mouse moved while the left button was held
	// The position above is the pointer's: set by its first motion or press in the window, cleared
	// when it leaves. Until then the position is only the starting (0, 0), and the map does not
	// scroll toward it.
	uint8_t pointer_inside = 0;
	// The frame found a shown interface element under the pointer (not the map nor its icons): the
	// map does not scroll at the window's edge then.
	uint8_t pointer_over_interface = 0;
};

// The window's client area in pixels; 0 x 0 while it is minimised.
struct window_size {
	int32_t x_size = 0;
	int32_t y_size = 0;
};

// The game loop's clock: when the last day ran and when the last frame was drawn.
struct loop_times {
	std::chrono::steady_clock::time_point last_update = std::chrono::steady_clock::now();
	std::chrono::steady_clock::time_point last_render_time = std::chrono::steady_clock::now();
};

} // namespace sys
