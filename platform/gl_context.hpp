// The program's OpenGL context: 4.5 core through SDL, its entry points loaded by GLEW, the swap
// interval chosen.
#pragma once

struct SDL_Window;

namespace ogl {

inline constexpr char context_failed_text[] = "Unable to create WGL context";
inline constexpr char glew_failed_text[] = "GLEW failed to initialize";
inline constexpr char no_swap_interval_text[] =
	"The OpenGL driver refuses SDL's swap intervals -1 (adaptive) and 1 (vertical sync): frames are not synchronised with the display";

// The framebuffer and context attributes: RGBA8, 24-bit depth, 8-bit stencil, double buffered,
// 4.5 core with no flags (wide lines stay legal). SDL reads them when the window is created, so
// this comes first.
void set_context_attributes();

enum class context_failure { none, context, glew };

struct context_result {
	void* context = nullptr; // an SDL_GLContext
	context_failure failure = context_failure::none;
};

// Makes the context on the window, current on the calling thread, with GLEW's entry points loaded,
// GLEW's leftover errors drained, and pixel rows packed and unpacked without padding. Nothing is
// shown on failure; what was made is deleted again.
[[nodiscard]] context_result make_context(SDL_Window* window);

// The text of a failure, for the fatal box.
char const* failure_text(context_failure f);

// Adaptive vertical sync, else plain vertical sync; false when the driver offers neither.
[[nodiscard]] bool choose_swap_interval();
// Writes no_swap_interval_text with SDL's reason to standard error, the first time only.
void report_refused_swap_interval();

void delete_context(void* context);

// The software rasteriser starts a thread per core, which then take the cores the game's workers
// need; unless the user named a count in the environment, it gets software_rasteriser_threads (a
// hardware driver reads nothing of it). The driver reads the count when the window is made: call
// this first, before other threads start (it writes the environment).
inline constexpr char software_rasteriser_threads_variable[] = "LP_NUM_THREADS";
inline constexpr char software_rasteriser_threads[] = "2";
void limit_software_rasteriser_threads();

} // namespace ogl
