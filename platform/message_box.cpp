// Message boxes through SDL while a window exists, else on standard error; a hook for tests. A
// message of another thread waits for the window's thread, which shows it outside the game hold.
#include "platform/message_box.hpp"

#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace window {

namespace {

std::atomic<message_hook> current_hook = nullptr;
std::atomic<SDL_Window*> message_window = nullptr;
std::atomic<std::thread::id> window_thread;

bool boxes_wanted() {
	char const* mode = std::getenv("BRAMO_MESSAGE_BOXES");
	return mode == nullptr || std::strcmp(mode, "stderr") != 0;
}

void to_standard_error(std::string_view caption, std::string_view text) {
	// By length: a text quoting a damaged file may hold NUL bytes.
	std::fwrite(caption.data(), 1, caption.size(), stderr);
	std::fputc('\n', stderr);
	std::fwrite(text.data(), 1, text.size(), stderr);
	if(text.empty() || text.back() != '\n')
		std::fputc('\n', stderr);
	std::fflush(stderr);
}

void show_now(SDL_Window* parent, std::string_view caption, std::string_view text, bool fatal) {
	if(parent == nullptr || !boxes_wanted()) {
		to_standard_error(caption, text);
		return;
	}
	// SDL takes zero-terminated texts; a NUL inside the text ends it there.
	std::string const c(caption);
	std::string const t(text);
	Uint32 const flags = fatal ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_WARNING;
	SDL_Window* const owner = std::this_thread::get_id() == window_thread.load() ? parent : nullptr;
	if(SDL_ShowSimpleMessageBox(flags, c.c_str(), t.c_str(), owner) != 0)
		to_standard_error(caption, text);
}

struct waiting_message {
	std::string caption;
	std::string text;
};
std::mutex waiting_guard;
std::vector<waiting_message> waiting; // under the guard, oldest first

std::vector<waiting_message> take_waiting() {
	std::lock_guard const hold(waiting_guard);
	return std::exchange(waiting, {});
}

} // namespace

void emit_error_message(std::string_view text, bool fatal) {
	emit_error_message(fatal ? fatal_error_caption : error_caption, text, fatal);
}

void emit_error_message(std::string_view caption, std::string_view text, bool fatal) {
	if(auto hook = current_hook.load()) {
		hook(caption, text, fatal);
		return;
	}
	SDL_Window* const parent = message_window.load();
	// The game thread may hold the game exclusively: a modal box there would stop every frame until
	// it is closed. A fatal message is shown at once, since the program may end right after it.
	if(parent != nullptr && !fatal && std::this_thread::get_id() != window_thread.load()) {
		std::lock_guard const hold(waiting_guard);
		// Read again under the guard: a window closed meanwhile has already written out its queue.
		if(message_window.load() != nullptr) {
			waiting.push_back(waiting_message{ std::string(caption), std::string(text) });
			return;
		}
	}
	show_now(message_window.load(), caption, text, fatal);
}

void show_waiting_messages() {
	if(std::this_thread::get_id() != window_thread.load())
		return;
	for(auto const& m : take_waiting())
		show_now(message_window.load(), m.caption, m.text, false);
}

message_hook set_message_hook(message_hook hook) {
	return current_hook.exchange(hook);
}

void set_message_window(SDL_Window* window) {
	std::vector<waiting_message> left;
	{
		std::lock_guard const hold(waiting_guard);
		window_thread.store(std::this_thread::get_id());
		message_window.store(window);
		if(window == nullptr)
			left = std::exchange(waiting, {});
	}
	// The window went: what still waited is not lost, and no box holds up the close.
	for(auto const& m : left)
		to_standard_error(m.caption, m.text);
}

} // namespace window
