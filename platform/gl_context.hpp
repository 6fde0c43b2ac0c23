// The program's OpenGL context: 4.5 core through SDL, its entry points loaded by GLEW, the swap
// interval chosen.
#pragma once
#include <cstdint>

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

// The software rasteriser starts a thread per core unless told a count; its threads work only while
// a frame's drawing is rasterised. software_rasteriser_thread_count gives it every core of the
// process but the game thread's, which runs the day's steps that no worker shares; workers beyond
// the cores (a count set above them) each take one more. Never fewer than
// min_software_rasteriser_threads. The game reads nothing of it, so no result depends on it.
inline constexpr char software_rasteriser_threads_variable[] = "LP_NUM_THREADS";
inline constexpr uint32_t min_software_rasteriser_threads = 2;
[[nodiscard]] uint32_t software_rasteriser_thread_count(uint32_t cores, uint32_t workers);
// The cores this process may run on (its affinity), at least 1.
[[nodiscard]] uint32_t process_core_count();
// Unless the user named a count in the environment, sets it to software_rasteriser_thread_count
// (a hardware driver reads nothing of it). The driver reads the count when the window is made:
// call this first, before other threads start (it writes the environment).
void limit_software_rasteriser_threads(uint32_t cores, uint32_t workers);

} // namespace ogl
