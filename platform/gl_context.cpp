// The OpenGL context on an SDL window, and GLEW.
#include "platform/gl_context.hpp"
#include "platform/parallel.hpp"

#include <GL/glew.h>
#include <SDL.h>
#include <dlfcn.h>
#include <link.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

// GCC names the address sanitizer by a macro, clang by a feature test.
#if defined(__SANITIZE_ADDRESS__)
#define OGL_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OGL_LEAK_CHECKED 1
#endif
#endif

namespace ogl {

namespace {

// With the leak checker: the libraries the context loaded (the GL dispatch, the driver) stay loaded
// until the process ends. SDL unloads them when it quits, and the blocks that the driver's globals
// still hold then look leaked from a module the checker can no longer name.
void keep_loaded_libraries() {
#if defined(OGL_LEAK_CHECKED)
	dl_iterate_phdr(
			[](dl_phdr_info* info, size_t, void*) {
				if(info->dlpi_name && *info->dlpi_name)
					(void)dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
				return 0;
			},
			nullptr);
#endif
}

} // namespace

void set_context_attributes() {
	SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 4);
	SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 5);
	SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
	SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, 0);
	SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
	SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
	SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
	SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
	SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
	SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
	SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

context_result make_context(SDL_Window* window) {
	context_result r;
	SDL_GLContext const context = SDL_GL_CreateContext(window);
	if(!context) {
		r.failure = context_failure::context;
		return r;
	}
	glewExperimental = GL_TRUE;
	if(glewInit() != GLEW_OK) {
		SDL_GL_DeleteContext(context);
		r.failure = context_failure::glew;
		return r;
	}
	// GLEW's probe of a core context leaves GL_INVALID_ENUM behind.
	while(glGetError() != GL_NO_ERROR) { }
	// Rows of any width (24-bit textures, one-channel bytes, read-back) are tightly packed, for the
	// whole run.
	glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
	glPixelStorei(GL_PACK_ALIGNMENT, 1);
	keep_loaded_libraries();
	r.context = context;
	return r;
}

char const* failure_text(context_failure f) {
	switch(f) {
	case context_failure::context:
		return context_failed_text;
	case context_failure::glew:
		return glew_failed_text;
	case context_failure::none:
		break;
	}
	return "";
}

bool choose_swap_interval() {
	return SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
}

void report_refused_swap_interval() {
	static std::atomic<bool> reported{ false };
	if(!reported.exchange(true))
		std::fprintf(stderr, "%s (%s)\n", no_swap_interval_text, SDL_GetError());
}

uint32_t software_rasteriser_thread_count(uint32_t cores, uint32_t workers) {
	uint32_t const shared = workers > cores ? workers - cores : 0;
	uint32_t const kept = 1 + shared;
	return cores > kept + min_software_rasteriser_threads ? cores - kept : min_software_rasteriser_threads;
}

uint32_t process_core_count() {
	return parallel::usable_cpu_count();
}

void limit_software_rasteriser_threads(uint32_t cores, uint32_t workers) {
	auto const text = std::to_string(software_rasteriser_thread_count(cores, workers));
	// 0: a count the user set stays.
	(void)setenv(software_rasteriser_threads_variable, text.c_str(), 0);
}

void delete_context(void* context) {
	if(context)
		SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
}

} // namespace ogl
