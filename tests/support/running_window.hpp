// The running program's windowed tests on the fixture world: how a test starts (the display's
// pointer, a home of its own, the state as the program makes it before it opens its window) and the
// program's window run on that state with the test's frame.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "core/state.hpp"
#include "engine/windowed_start.hpp"
#include "graphics/window_loop.hpp"
#include "network/notices.hpp"
#include "tests/support/gl_harness.hpp"
#include "tests/support/running_game.hpp"
#include "tests/support/temp_dir.hpp"

namespace test_support {

// What a test of the running program holds from its start to its end: the display's pointer (unless
// the test moves none), a temporary home, and the game folder's world (the fixture world unless
// another is given) as running_fixture_state makes it (with the program's assets), with the notices'
// command rows installed. False when the world cannot be loaded or the assets are not found.
struct running_fixture {
	std::optional<gltest::pointer_lock> pointer;
	temp_home home;
	std::unique_ptr<sys::state> state;

	enum class pointer_use : bool { none, moves };

	explicit running_fixture(pointer_use use = pointer_use::moves,
		std::filesystem::path const& folder = data_path("mini_world")) {
		if(use == pointer_use::moves)
			pointer.emplace();
		state = running_fixture_state(folder);
		if(state)
			command::install_notice_rows();
	}
	explicit operator bool() const noexcept {
		return state != nullptr;
	}
	// The player plays the first nation by rank (none when no nation is ranked).
	void play_first_by_rank() {
		state->local_player_nation = state->nations_by_rank.empty() ? dcon::nation_id{} : state->nations_by_rank.front();
	}
};

// Runs the program's window on the state from inside the game folder (the fixture world's unless
// another is given), `frame` in place of the program's frame and `submit` (none unless given) in
// place of its submit: the program's frame and its submit are handed back through `program_frame`
// and `program_submit` for `frame` to call first. The window's exit code.
inline int run_in_fixture_window(sys::state& s, void (*frame)(sys::state&), void (*&program_frame)(sys::state&),
	void (*&program_submit)(sys::state&), int width, int height,
	std::filesystem::path const& folder = data_path("mini_world"), void (*submit)(sys::state&) = nullptr) {
	auto h = engine::frame_handlers();
	program_frame = h.on_frame;
	program_submit = h.on_frame_submit;
	h.on_frame = frame;
	h.on_frame_submit = submit;
	in_folder const here(folder);
	return engine::run_windowed(s, gltest::normal_window(width, height), h);
}

} // namespace test_support
