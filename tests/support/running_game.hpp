// The running program's tests on the fixture world: the state as the program makes it before it opens
// its window, and the pointer's events pushed into that window.
#pragma once

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "commands/commands.hpp"
#include "core/state.hpp"
#include "engine/startup.hpp"
#include "engine/windowed_start.hpp"
#include "graphics/window_loop.hpp"
#include "gui/elements/default_factory.hpp"
#include "gui/framework/element.hpp"
#include "gui/framework/factory.hpp"
#include "tests/support/loaded_world.hpp"
#include "tests/support/temp_dir.hpp"

namespace test_support {

// The game folder's world (the fixture world unless another is given) built and loaded as the
// program's start loads it (load_world). Null when it cannot be loaded or the assets are not found.
inline std::unique_ptr<sys::state> running_fixture_state(std::filesystem::path const& folder = data_path("mini_world")) {
	return load_world(folder).state;
}

// The pointer moves there (the test holds a gltest::pointer_lock): the display's own pointer too, so
// that the motion events a capture or a grab sends agree with the pushed one.
inline void push_motion(sys::state& s, int x, int y) {
	if(s.window_data && s.window_data->window)
		SDL_WarpMouseInWindow(s.window_data->window, x, y);
	SDL_Event e{};
	e.type = SDL_MOUSEMOTION;
	e.motion.x = x;
	e.motion.y = y;
	SDL_PushEvent(&e);
}

// A press and release of the button (the left one unless named) there. The press goes to what the
// frame found under the pointer, so a test moves the pointer first and clicks frames later.
inline void push_click(sys::state& s, int x, int y, uint8_t button = SDL_BUTTON_LEFT) {
	for(auto const type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
		SDL_Event e{};
		e.type = type;
		e.button.button = button;
		e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
		if(s.window_data && s.window_data->window)
			e.button.windowID = SDL_GetWindowID(s.window_data->window);
		e.button.clicks = 1;
		e.button.x = x;
		e.button.y = y;
		SDL_PushEvent(&e);
	}
}

// A press and release of the key.
inline void push_key(SDL_Keycode key, SDL_Scancode code) {
	for(auto const type : { SDL_KEYDOWN, SDL_KEYUP }) {
		SDL_Event e{};
		e.type = type;
		e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
		e.key.keysym.sym = key;
		e.key.keysym.scancode = code;
		SDL_PushEvent(&e);
	}
}

// Days a test runs one at a time while the game's clock stays held (speed 0): each is posted as the
// host's tick is, as a command the game thread runs between two frames, and the next only once the
// one before has run. A frame sees the state after every day, so that nothing a day brings (a battle
// begun, a claim held) can come and go unseen, however slowly the frames come.
struct stepped_days {
	sys::date from{};
	bool posted = false;

	// Whether the day posted last has run (true before any was posted).
	[[nodiscard]] bool ran(sys::state const& s) const {
		return !posted || s.current_date != from;
	}
	// Posts the next day, unless the one posted before has not run yet.
	void next(sys::state& s) {
		if(!ran(s))
			return;
		from = s.current_date;
		posted = true;
		command::add_to_command_queue(s, command::make_record(command::command_type::advance_tick, s.local_player_nation));
	}
};

// The window's picture, when the environment variable names a file (to look at what the player sees).
inline void write_shot(sys::state& s, char const* variable) {
	if(auto const* out = std::getenv(variable))
		(void)engine::write_back_buffer(s, out);
}

// The first shown element under e (e included) that is a T and that `accept` takes; null for none.
template<typename T, typename Accept>
T* find_shown(ui::element& e, Accept const& accept) {
	if(!e.is_visible())
		return nullptr;
	if(auto* t = dynamic_cast<T*>(&e); t && accept(*t))
		return t;
	for(int32_t i = 0; auto* child = e.child_at(i); ++i)
		if(auto* t = find_shown<T>(*child, accept))
			return t;
	return nullptr;
}
template<typename T>
T* find_shown(ui::element& e) {
	return find_shown<T>(e, [](T const&) { return true; });
}

// The middle of an element in the window's pixels, where a pushed pointer event points at it.
inline SDL_Point middle_in_window(sys::state& s, ui::element const& e) {
	float const scale = ::window::interface_scale(s);
	auto const at = ui::absolute_position(s, e);
	return SDL_Point{ int(float(at.x + e.base_data.size_x / 2) * scale), int(float(at.y + e.base_data.size_y / 2) * scale) };
}

// Whether the frame found the target (or an element inside it) under the pointer: a press goes to what
// the frame found. When it did not, the motion is pushed to (x, y) again, for a click frames later: the
// display's own pointer events (a window of another program opening or closing over this one sends them)
// may have moved the program's idea of the pointer since the test's motion.
inline bool pointer_rests_on(sys::state& s, ui::element const* target, int x, int y) {
	for(auto const* e = s.ui_data.under_mouse; e; e = e->parent)
		if(e == target)
			return true;
	push_motion(s, x, y);
	return false;
}

} // namespace test_support
