// The steps of a test that plays the running program frame by frame: the step it is at, since when,
// and why it stopped early (which also asks the window to close).
#pragma once
#include <SDL.h>

#include <cstdint>
#include <string>

#include "graphics/window_loop.hpp"

namespace test_support {

template<typename Step, Step Done>
struct step_run {
	Step at{};
	uint64_t step_ms = 0;
	std::string failed_at; // empty while every step so far completed

	static uint64_t now() {
		return SDL_GetTicks64();
	}
	void next(Step s) {
		at = s;
		step_ms = now();
	}
	[[nodiscard]] bool waited(uint64_t ms) const {
		return now() >= step_ms + ms;
	}
	void fail(char const* what) {
		failed_at = what;
		at = Done;
		::window::request_close();
	}
};

} // namespace test_support
