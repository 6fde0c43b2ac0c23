// The SDL window.
#include "platform/window_sdl.hpp"

#include <SDL.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/cursor_file.hpp"
#include "platform/message_box.hpp"

// Last: its macros (None, Bool, Status) would meet the names of the headers above.
#include <X11/Xlib.h>

namespace window {

namespace {

// Set and read on the window's thread, the one thread that calls the display.
lost_display_action lost_action = nullptr;
void* lost_action_user = nullptr;
std::atomic<int> display_lost{ 0 };

// Called by the X library on the thread whose call found the connection broken; it must not return
// (the library would end the process itself). A second loss found while the action runs (another
// call to the display) ends the process at once.
int end_after_lost_display(Display*) {
	if(display_lost.exchange(1) != 0)
		_exit(lost_display_exit_code);
	std::fputs(lost_display_text, stderr);
	std::fputc('\n', stderr);
	std::fflush(stderr);
	// Messages of other threads no longer wait for the window: those waiting and those to come go to
	// standard error.
	set_message_window(nullptr);
	if(!lost_action)
		std::exit(lost_display_exit_code);
	lost_action(lost_action_user);
	// The action has ended what runs beside this thread; the static destructors are not run: the
	// threads of the sound and of the GL driver may still read what they would destroy.
	std::fflush(nullptr);
	_exit(lost_display_exit_code);
}

} // namespace

bool start_video() {
	if(std::getenv("SDL_VIDEODRIVER") == nullptr)
		SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
	if(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
		return false;
	// After SDL's X11 driver has opened the display (SDL loads the same X library).
	if(char const* driver = SDL_GetCurrentVideoDriver(); driver && std::strcmp(driver, "x11") == 0)
		(void)XSetIOErrorHandler(&end_after_lost_display);
	return true;
}

void set_lost_display_action(lost_display_action action, void* user) {
	lost_action = action;
	lost_action_user = user;
}

void stop_video() {
	SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

SDL_Window* create_program_window(creation_settings const& settings) {
	// No high-DPI flag: window units are pixels, and the interface scale does the rest.
	Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
	if(settings.full_screen)
		flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
	else if(settings.show_state == 1)
		flags |= SDL_WINDOW_MAXIMIZED;
	else if(settings.show_state == 2)
		flags |= SDL_WINDOW_MINIMIZED;
	int const w = settings.width > 0 ? settings.width : min_window_width;
	int const h = settings.height > 0 ? settings.height : min_window_height;
	SDL_Window* window = SDL_CreateWindow(window_title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
	if(window)
		SDL_SetWindowMinimumSize(window, min_window_width, min_window_height);
	return window;
}

void set_full_screen(SDL_Window* window, bool full_screen) {
	if(!window)
		return;
	bool const now_full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
	if(now_full == full_screen)
		return;
	SDL_SetWindowFullscreen(window, full_screen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
	if(!full_screen)
		SDL_MaximizeWindow(window);
}

SDL_Cursor* make_cursor(cursor_image const& image) {
	if(image.width == 0 || image.height == 0 || image.rgba.size() != size_t(image.width) * image.height * 4)
		return nullptr;
	SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()), int(image.width),
		int(image.height), 32, int(image.width * 4), SDL_PIXELFORMAT_RGBA32);
	if(!surface)
		return nullptr;
	SDL_Cursor* cursor = SDL_CreateColorCursor(surface, int(image.hot_x), int(image.hot_y));
	SDL_FreeSurface(surface);
	return cursor;
}

SDL_Cursor* make_system_arrow() {
	return SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
}

void free_cursor(SDL_Cursor* cursor) {
	if(cursor)
		SDL_FreeCursor(cursor);
}

void request_close() {
	SDL_Event e{};
	e.type = SDL_QUIT;
	SDL_PushEvent(&e);
}

} // namespace window
