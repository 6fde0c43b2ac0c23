// The program window's event handling and its loop: sizes, focus, mouse, wheel, keys and typed text
// go to the interface, the map and the sound through handler slots that the start-up installs, so
// this layer never links what lies above it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <SDL_events.h>

#include "platform/window_sdl.hpp"

namespace sys {
struct state;
}
namespace ui {
class element;
struct xy_pair;
}

namespace window {

// What a key or mouse handler is given beside its key or position: bit 0 shift, 1 control, 2 alt.
using key_modifiers = uint8_t;

// The handler slots. An empty slot does nothing (a probe finds nothing, a key translates to itself).
// Positions are window pixels unless named relative (then relative to the element, in interface units).
struct handlers {
	// The context is current: the renderer starts, then the sound and music.
	void (*on_context_ready)(sys::state&) = nullptr;
	// The first interface roots, made once before the loop.
	void (*create_ui_roots)(sys::state&) = nullptr;
	// The shared hold was taken, before the handlers of the events that waited: the interface answers
	// a game state replaced since the last hold.
	void (*on_hold_taken)(sys::state&) = nullptr;
	// One frame of interface and map: runs under the shared hold, after the handlers of the events
	// that waited. It reads the game and keeps what it will draw (or draws it, without the next slot).
	void (*on_frame)(sys::state&) = nullptr;
	// The frame's drawing into the back buffer, after the hold is let go: it draws what on_frame kept
	// and reads nothing of the game, so the game thread plays on while the GL calls run.
	void (*on_frame_submit)(sys::state&) = nullptr;
	// The window closes: every GL object goes while the context is still current.
	void (*on_teardown)(sys::state&) = nullptr;

	// The window's drawable size changed (0 x 0 when minimised), after the multisampled target has
	// followed it.
	void (*on_resize)(sys::state&, int32_t width, int32_t height) = nullptr;
	// The in-game root's size in interface units (not called while minimised).
	void (*set_root_size)(sys::state&, int32_t width, int32_t height) = nullptr;
	// Effects, interface sounds and music pause (true) or go on (false).
	void (*set_sound_muted)(sys::state&, bool muted) = nullptr;

	// The current scene's key translation and key handler.
	uint32_t (*translate_key)(sys::state&, uint32_t key) = nullptr;
	void (*on_key_down)(sys::state&, uint32_t key, key_modifiers) = nullptr;
	// A key, or a typed code point, for the edit box that has the keyboard.
	void (*edit_key_down)(sys::state&, ui::element&, uint32_t key, key_modifiers) = nullptr;
	void (*on_text)(sys::state&, ui::element&, char32_t code_point) = nullptr;
	// The held map keys (shift, page up and down, the arrows) are let go.
	void (*on_map_key_up)(sys::state&, uint32_t key) = nullptr;

	// A press on an element, relative to it.
	void (*lbutton_down_element)(sys::state&, ui::element&, int32_t x, int32_t y, key_modifiers) = nullptr;
	void (*rbutton_down_element)(sys::state&, ui::element&, int32_t x, int32_t y, key_modifiers) = nullptr;
	// A press on the map: its press flag and position, the drag box's points, the scene's handler.
	void (*on_lbutton_down_map)(sys::state&, int32_t x, int32_t y, key_modifiers) = nullptr;
	void (*on_rbutton_down_map)(sys::state&, int32_t x, int32_t y, key_modifiers) = nullptr;
	void (*on_lbutton_up)(sys::state&, int32_t x, int32_t y, key_modifiers) = nullptr;
	void (*on_mouse_move)(sys::state&, int32_t x, int32_t y, key_modifiers) = nullptr;
	// A button goes down or up at a window position: the element under it is found there (the
	// frame's finding may be older than the pointer's last move).
	void (*probe_pointer)(sys::state&, int32_t x, int32_t y) = nullptr;
	// The dragged element, old and new position in interface units.
	void (*on_drag)(sys::state&, ui::element&, int32_t old_x, int32_t old_y, int32_t x, int32_t y, key_modifiers) = nullptr;
	// The middle button pans the map: pressed at a window position, let go.
	void (*on_middle_down)(sys::state&, int32_t x, int32_t y) = nullptr;
	void (*on_middle_up)(sys::state&) = nullptr;

	// The element under an interface position that takes the wheel (the scroll probe of the current
	// scene's root), with the position relative to it; null for none.
	ui::element* (*scroll_probe)(sys::state&, int32_t x, int32_t y, ui::xy_pair& relative) = nullptr;
	void (*on_scroll)(sys::state&, ui::element&, int32_t x, int32_t y, float amount, key_modifiers) = nullptr;
	// The element or one of its parents is the units' icon root.
	bool (*in_units_root)(sys::state&, ui::element const&) = nullptr;
	// The wheel over the map: the map zooms by `amount` notches.
	void (*on_map_wheel)(sys::state&, float amount) = nullptr;
	// Hides the element (its hidden flag, and on_hide when it was visible).
	void (*hide_element)(sys::state&, ui::element&) = nullptr;

	// Any event this layer does not handle (the sound's end of a music track among them).
	void (*on_other_event)(sys::state&, SDL_Event const&) = nullptr;

	// The connection to the display broke under a call of the window's thread, which never returns
	// to the loop: what runs beside the window ends here (the window's hold of the game is let go
	// first), then the process ends with window::lost_display_exit_code.
	void (*on_display_lost)(sys::state&) = nullptr;
};

enum class cursor_type : uint8_t { normal = 0, busy = 1, drag_select = 2, attack_move = 3, friendly_move = 4, no_move = 5 };
inline constexpr size_t cursor_count = 6;
// The files of the cursors, in gfx/cursors of the content roots.
inline constexpr std::array<char const*, cursor_count> cursor_files = { "normal.cur", "busy.ani", "dragselect.ani",
	"attack_move.ani", "friendly_move.ani", "no_move.ani" };

// The window's own record (sys::state::window_data while the window exists).
struct window_data {
	handlers slots;
	SDL_Window* window = nullptr;
	void* context = nullptr;
	std::array<SDL_Cursor*, cursor_count> cursors = {};
	std::array<bool, cursor_count> cursor_is_arrow = {};
	int32_t windowed_width = 600;
	int32_t windowed_height = 400;
	bool full_screen = false;
	bool minimised = false;
	bool text_input_on = false;
};

// What the loop measured of its frames, for the screenshot hook's line: the waits for the shared
// hold, the main thread's CPU time under it and the wall time of the drawing after it, per frame
// (kept for the first frames only, so that a long run allocates nothing).
struct frame_timings {
	static constexpr size_t kept = 4096;
	uint64_t frames = 0;
	int64_t longest_hold_wait_ns = 0;
	std::vector<int64_t> held_cpu_ns;  // under the hold: the waiting events' handlers and on_frame
	std::vector<int64_t> held_wall_ns; // the same, wall time: how long the game thread is kept out
	std::vector<int64_t> submit_ns;    // on_frame_submit, wall time
	int64_t first_frame_ns = 0;        // steady clock at the end of the first and the last frame
	int64_t last_frame_ns = 0;
};
frame_timings const& last_frame_timings();

// Frames come no faster than the display shows them: a frame that began at frame_start_ns and is
// done at now_ns waits for the rest of the period (0 for a period of 0 or less, a frame that took
// the period or longer, or a clock read before the start). A driver that synchronises its swaps
// with the display has waited already.
[[nodiscard]] int64_t frame_pacing_wait_ns(int64_t frame_start_ns, int64_t now_ns, int64_t period_ns);
// The period of the window's display's refresh rate; of 60 Hz when the display gives none (a
// virtual display) or one outside 24 to 1000 Hz.
inline constexpr int32_t default_refresh_rate = 60;
[[nodiscard]] int64_t display_frame_period_ns(SDL_Window* window);

enum class loop_action : uint8_t { go_on, close };

// One event through the window's table. The loop calls it under the shared hold it takes for the
// frame, so the handlers may read the game.
[[nodiscard]] loop_action handle_event(sys::state& s, SDL_Event const& e);

// Creates the window and its context, runs the loop until the window closes, tears down. 0 when
// the window closed, 1 when it could not be made (the fatal message has been shown).
[[nodiscard]] int run_window(sys::state& s, creation_settings const& settings, handlers const& slots);

// Switches between full screen on the desktop and the normal window; nothing without a window.
void set_full_screen(sys::state& s, bool full_screen);
// Loads the cursor on first use (the system arrow when its file is missing or unreadable) and shows it.
void set_cursor(sys::state& s, cursor_type type);

// The interface scale of the settings; a value that is not finite or not above 0 counts as 1.
[[nodiscard]] float interface_scale(sys::state const& s);
// The map's zoom change after a wheel turn of `amount` notches.
[[nodiscard]] float zoom_change_after(float zoom_change, float amount);

// Starts and stops text input as an edit box takes or loses the keyboard.
void sync_text_input(sys::state& s);

} // namespace window
