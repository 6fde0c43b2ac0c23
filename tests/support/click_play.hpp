// The running program played by pushed clicks, step after step: each step names the element it
// clicks (found again each frame until it is shown; a hovering step only rests the pointer on it), or
// a point of the map, or nothing for a step that only waits, and what must hold once the program has
// answered; a step may write the frame as
// a PNG once reached. A test fills `play::run.steps` and runs its window with `play::frame`.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "commands/commands.hpp"
#include "core/state.hpp"
#include "engine/windowed_start.hpp"
#include "graphics/window_loop.hpp"
#include "gui/framework/element.hpp"
#include "gui/framework/window_registry.hpp"
#include "tests/support/running_game.hpp"

namespace test_support::play {

// One step: the element a pushed click aims at (none for a step that only waits, the map for a step
// that clicks a point of the map), and what must hold once the program has answered.
struct play_step {
	char const* name;
	std::function<ui::element*(sys::state&)> target;
	std::function<bool(sys::state&)> reached;
	char const* png = nullptr;
	std::function<bool(sys::state&, int&, int&)> map_point = nullptr;
	bool hover_only = false; // the pointer rests on the target and presses nothing
};

enum class phase { start, in_game, find, pointed, clicked, finished };

struct run_t {
	phase at = phase::start;
	std::vector<play_step> steps;
	size_t step = 0;
	uint64_t since = 0;
	int x = 0;
	int y = 0;
	std::vector<std::string> reached;
	std::string failed;
	std::filesystem::path png_folder;
	std::string png_prefix;
};
inline run_t run;

// A fresh run whose pictures go to the folder BRAMO_TEST_PNG_FOLDER names (the temporary folder when
// unset), each file name after the prefix.
inline void start_run(std::string prefix) {
	run = run_t{};
	auto const* png = std::getenv("BRAMO_TEST_PNG_FOLDER");
	run.png_folder = png ? std::filesystem::path(png) : std::filesystem::temp_directory_path();
	run.png_prefix = std::move(prefix);
}

inline void (*program_frame)(sys::state&) = nullptr;
inline void (*program_submit)(sys::state&) = nullptr;

inline constexpr uint64_t limit_ms = 30000;

inline bool shown(ui::element const* e) {
	for(; e; e = e->parent)
		if(!e->is_visible())
			return false;
	return true;
}

// The menu bar's button of that name; null while the bar is not made.
inline ui::element* menubar_button(sys::state& s, char const* name) {
	auto* bar = ui::window_of(s, ui::window_id::menubar);
	return bar ? bar->find_child_by_name(s, name) : nullptr;
}

// The step that presses the menu bar's open button and sees the message log shown.
inline play_step open_the_message_log(char const* png = nullptr) {
	return {"the open button shows the message log", [](sys::state& s) { return menubar_button(s, "openbutton"); },
		[](sys::state& s) { return shown(ui::window_of(s, ui::window_id::message_log)); }, png};
}

inline void fail(std::string why) {
	run.failed = std::move(why);
	run.at = phase::finished;
	::window::request_close();
}

inline void next_step(uint64_t now) {
	++run.step;
	run.since = now;
	if(run.step == run.steps.size()) {
		run.at = phase::finished;
		::window::request_close();
	} else {
		run.at = phase::find;
	}
}

inline void frame(sys::state& s) {
	program_frame(s);
	uint64_t const now = SDL_GetTicks64();
	switch(run.at) {
	case phase::start:
		command::add_to_command_queue(s, command::make_record(command::command_type::notify_start_game, s.local_player_nation));
		run.at = phase::in_game;
		run.since = now;
		break;
	case phase::in_game:
		if(s.current_scene.installed_id == ui::scene_id::in_game && s.ui_data.root) {
			s.game_speed.exchange(0);
			run.at = phase::find;
			run.since = now;
		} else if(now - run.since > limit_ms) {
			fail("the game never started");
		}
		break;
	case phase::find: {
		auto& st = run.steps[run.step];
		if(!st.target && !st.map_point) {
			run.at = phase::clicked;
			break;
		}
		bool found = false;
		if(st.map_point) {
			found = st.map_point(s, run.x, run.y);
		} else if(auto* e = st.target(s); e && shown(e)) {
			auto const at = test_support::middle_in_window(s, *e);
			run.x = at.x;
			run.y = at.y;
			found = true;
		}
		if(found) {
			push_motion(s, run.x, run.y);
			run.at = phase::pointed;
			run.since = now;
		} else if(now - run.since > limit_ms) {
			fail(std::string(st.name) + ": its place was never shown");
		}
		break;
	}
	case phase::pointed: {
		// A press goes to what the frame found under the pointer: the element, or nothing of the
		// interface for a click on the map.
		auto& st = run.steps[run.step];
		bool rests = false;
		if(st.map_point) {
			rests = s.ui_data.under_mouse == nullptr && s.mouse_state.mouse_x == run.x && s.mouse_state.mouse_y == run.y;
			if(!rests)
				push_motion(s, run.x, run.y);
		} else {
			rests = test_support::pointer_rests_on(s, st.target(s), run.x, run.y);
		}
		if(now - run.since > 200 && rests) {
			if(!st.hover_only)
				push_click(s, run.x, run.y);
			run.at = phase::clicked;
			run.since = now;
		} else if(now - run.since > limit_ms) {
			auto const* u = s.ui_data.under_mouse;
			fail(std::string(st.name) + ": pointed at " + std::to_string(run.x) + "," + std::to_string(run.y) + ", under it " +
				(u ? typeid(*u).name() : "nothing"));
		}
		break;
	}
	case phase::clicked: {
		auto& st = run.steps[run.step];
		if(st.reached(s)) {
			run.reached.push_back(st.name);
			if(st.png) {
				// Read back after the frame's draw calls and before the swap.
				program_submit(s);
				(void)engine::write_back_buffer(s, (run.png_folder / (run.png_prefix + st.png)).string());
				next_step(now);
				return;
			}
			next_step(now);
		} else if(now - run.since > limit_ms) {
			fail(std::string(st.name) + ": never answered (day " + std::to_string(s.current_date.value) + ", speed " +
				std::to_string(s.game_speed.load()) + ", held by a popup " + std::to_string(int(s.paused_by_popup.load())) + ", the player's fabrication at " +
				std::to_string(s.container.nation.constructing_cb_progress[s.local_player_nation]) + ")");
		}
		break;
	}
	case phase::finished:
		break;
	}
	program_submit(s);
}

} // namespace test_support::play
