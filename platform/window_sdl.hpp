// The program window on SDL: video start, the window itself, full screen, cursors, closing, and the
// end after a lost display.
#pragma once

#include <cstdint>

struct SDL_Window;
struct SDL_Cursor;

namespace window {

struct cursor_image;

inline constexpr char window_title[] = "Sorvelin Engine";
inline constexpr char class_failed_text[] = "Unable to register window class";
inline constexpr char window_failed_text[] = "Unable to create window";
inline constexpr int32_t min_window_width = 640;
inline constexpr int32_t min_window_height = 400;

// How the start-up wants the window.
struct creation_settings {
	int32_t width = 1024;
	int32_t height = 780;
	uint8_t show_state = 1; // 1 maximised, 2 minimised, else normal
	bool full_screen = false;
};

// Starts SDL's video and events. SDL's X11 driver is used unless SDL_VIDEODRIVER names another
// (the GL loader speaks GLX). False when there is no display.
[[nodiscard]] bool start_video();
void stop_video();

// The centred, resizable OpenGL window, full screen on the desktop when asked; null on failure
// (SDL_GetError says why). The context attributes must be set before.
[[nodiscard]] SDL_Window* create_program_window(creation_settings const& settings);

// Full screen on the desktop, or back to the normal window, shown maximised.
void set_full_screen(SDL_Window* window, bool full_screen);

// A colour cursor of the picture; null when SDL refuses it.
[[nodiscard]] SDL_Cursor* make_cursor(cursor_image const& image);
// The system arrow.
[[nodiscard]] SDL_Cursor* make_system_arrow();
void free_cursor(SDL_Cursor* cursor);

// Asks the event loop to close the window, from any thread.
void request_close();

// The lost display: when the connection to the X display breaks, the X library's default is to end
// the process at once from inside the call that found it (exit() runs the static destructors while
// the program's other threads still run). start_video puts a handler of ours in its place: it prints
// lost_display_text, runs the action set here (on the thread of that call, the window's, which the
// action never returns to), flushes the standard streams and ends the process with
// lost_display_exit_code. Without an action it ends as the X library would.
using lost_display_action = void (*)(void* user);
void set_lost_display_action(lost_display_action action, void* user);
inline constexpr int lost_display_exit_code = 1;
inline constexpr char lost_display_text[] = "The connection to the display was lost: the program ends.";

} // namespace window
