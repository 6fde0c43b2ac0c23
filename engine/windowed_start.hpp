// The windowed run: the game thread plays while the window runs on the main thread.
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

// The frame that stands in until the interface draws: under the shared hold, as every interface
// frame does, it reads the date and a nation (the player's, else the first by rank), clears to
// this colour and draws the nation's flag in this rectangle with its name and the date to the right
// (in interface pixels).
inline constexpr float standin_clear_colour[3] = { 0.10f, 0.20f, 0.30f };
inline constexpr float standin_flag_rect[4] = { 24.0f, 24.0f, 96.0f, 64.0f };
inline constexpr float standin_text_x = 136.0f;
// Below the name and the date, the localised text of this key laid out with its markup.
inline constexpr char standin_markup_key[] = "markup_sample";
inline constexpr float standin_markup_top = 104.0f;

// What the stand-in frame read last, for the screenshot hook's line.
struct standin_reads {
	uint64_t frames = 0;
	int32_t first_date = 0;
	int32_t last_date = 0;
	std::string nation; // the player's, else the first by rank
};
standin_reads const& last_standin_reads();

// The handlers the start-up installs: the renderer and the sound set once the context exists, the
// stand-in frame, their release at teardown, and no-op input until the interface's.
[[nodiscard]] window::handlers standin_handlers();

// Starts the game thread, runs the window until it closes (then quit_requested is set) and joins
// the thread. 0 after a close; 1 when the window could not be made.
[[nodiscard]] int run_windowed(sys::state& s, window::creation_settings const& settings, window::handlers const& slots);

// The window the settings ask for: 1024 x 780, maximised, full screen when preferred.
[[nodiscard]] window::creation_settings creation_settings_from(sys::state const& s);

} // namespace engine
