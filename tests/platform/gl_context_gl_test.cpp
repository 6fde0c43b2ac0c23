// The program's GL context made and deleted with its window a few times over, then the video ended, as
// a windowed run opens and closes its windows. Under the leak checker (a build with SANITIZE=address) the
// process then ends without a leak reported from the GL libraries that SDL unloaded.
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/gl_context.hpp"
#include "platform/window_sdl.hpp"
#include "tests/support/gl_harness.hpp"

namespace gl_context_gl_test {

namespace {

TEST(gl_context, windows_with_the_programs_context_open_and_close_a_few_times) {
	if(gltest::display_missing())
		GTEST_SKIP() << "no display";
	ASSERT_TRUE(window::start_video()) << SDL_GetError();
	for(int round = 0; round < 3; ++round) {
		SCOPED_TRACE(round);
		ogl::set_context_attributes();
		SDL_Window* w = SDL_CreateWindow("gl context test", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 64, 64,
				SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
		ASSERT_NE(w, nullptr) << SDL_GetError();
		auto const made = ogl::make_context(w);
		EXPECT_EQ(made.failure, ogl::context_failure::none) << SDL_GetError();
		EXPECT_NE(made.context, nullptr);
		ogl::delete_context(made.context);
		SDL_DestroyWindow(w);
	}
	// The video subsystem ends, and SDL unloads the GL libraries, unless another user holds it.
	SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace

} // namespace gl_context_gl_test
