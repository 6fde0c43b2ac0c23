// The windowed run: the game thread plays while the window runs on the main thread, which draws the
// interface's frame.
#pragma once

#include <cstdint>
#include <string>

#include "graphics/window_loop.hpp"

namespace sys {
struct state;
}

namespace engine {

// BRAMO_SCREENSHOT=<frames>:<path>: after that many frames the back buffer is written to the PNG
// at the path and the window is asked to close. A test hook.
struct screenshot_request {
	uint32_t frames = 0; // 0: none
	std::string path;
};
[[nodiscard]] screenshot_request parse_screenshot_request(char const* text);

// Before the interface draws each frame the window is cleared to this colour (the map pass draws
// over it once the map is loaded).
inline constexpr float frame_clear_colour[3] = { 0.10f, 0.20f, 0.30f };

// What the frame read last, for the screenshot hook's line: the date, a nation (the player's, else
// the first by rank), the installed scene and the in-game root's size in interface units.
struct frame_reads {
	uint64_t frames = 0;
	int32_t first_date = 0;
	int32_t last_date = 0;
	std::string nation;
	uint8_t scene = 0;
	int32_t root_width = 0;
	int32_t root_height = 0;
};
frame_reads const& last_frame_reads();

// Writes the window's back buffer as a PNG, top row first; false when it is empty or not written.
[[nodiscard]] bool write_back_buffer(sys::state const& s, std::string const& path);

// The handlers the start-up installs: the renderer (with the map's loader) and the sound set once
// the context exists, the interface's roots, frame and input routing, their release at teardown.
[[nodiscard]] window::handlers frame_handlers();

// Starts the game thread, which opens networking and plays, runs the window until it closes (then
// quit_requested is set) and joins the thread. 0 after a close; 1 when the window could not be
// made, or when the game thread ended the program after a fatal error (networking that could not
// start among them; the engine's frame then closes the window).
[[nodiscard]] int run_windowed(sys::state& s, window::creation_settings const& settings, window::handlers const& slots);

// The window the settings ask for: 1024 x 780, maximised, full screen when preferred.
[[nodiscard]] window::creation_settings creation_settings_from(sys::state const& s);

} // namespace engine
