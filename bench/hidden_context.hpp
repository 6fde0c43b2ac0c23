// A hidden window (64 x 64 unless asked) with the program's OpenGL context, for the benchmarks that
// draw: made as the program makes its own (platform/gl_context), removed with the object.
#pragma once
#include <SDL.h>

#include "platform/gl_context.hpp"
#include "platform/window_sdl.hpp"

namespace bench {

struct hidden_context {
	SDL_Window* window = nullptr;
	void* context = nullptr;

	// False (nothing made) without a display or a 4.5 core context.
	[[nodiscard]] bool open(char const* title, int width = 64, int height = 64) {
		if(!window::start_video())
			return false;
		ogl::set_context_attributes();
		window = SDL_CreateWindow(title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
				SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
		if(!window)
			return false;
		auto const made = ogl::make_context(window);
		context = made.context;
		return made.failure == ogl::context_failure::none;
	}
	~hidden_context() {
		if(context)
			ogl::delete_context(context);
		if(window)
			SDL_DestroyWindow(window);
		SDL_Quit();
	}
};

} // namespace bench
