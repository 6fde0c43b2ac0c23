// Message boxes through SDL while a window exists (or will), else on standard error; a hook for
// tests. Only a fatal message is a modal box: the program ends after it anyway. Every other message goes
// to the sink the window's owner sets (the interface's popup, drawn with the frames), else to
// standard error, so that nothing a player may ignore holds the window's thread.
#include "platform/message_box.hpp"

#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

namespace window {

namespace {

std::atomic<message_hook> current_hook = nullptr;
std::atomic<SDL_Window*> message_window = nullptr;
std::atomic<std::thread::id> window_thread;
std::atomic<bool> unparented_boxes = false;

// The sink and its context change together, and a message in flight finishes before a change.
std::mutex sink_guard;
notice_sink current_sink = nullptr;
void* sink_context = nullptr;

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

// Standard error always has the text (a box may not show, and a log keeps it); the box follows over
// the window, or without a parent where a run that opens a window has none yet (SDL shows one before
// its video starts). Without a display SDL shows none and returns at once.
void show_fatal(SDL_Window* parent, std::string_view caption, std::string_view text) {
	to_standard_error(caption, text);
	if(!boxes_wanted() || (parent == nullptr && !unparented_boxes.load()))
		return;
	// SDL takes zero-terminated texts; a NUL inside the text ends it there.
	std::string const c(caption);
	std::string const t(text);
	SDL_Window* const owner = parent != nullptr && std::this_thread::get_id() == window_thread.load() ? parent : nullptr;
	(void)SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, c.c_str(), t.c_str(), owner);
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
	if(fatal) {
		show_fatal(message_window.load(), caption, text);
		return;
	}
	{
		std::lock_guard const hold(sink_guard);
		if(current_sink != nullptr) {
			current_sink(sink_context, caption, text);
			return;
		}
	}
	to_standard_error(caption, text);
}

message_hook set_message_hook(message_hook hook) {
	return current_hook.exchange(hook);
}

void set_notice_sink(notice_sink sink, void* context) {
	std::lock_guard const hold(sink_guard);
	current_sink = sink;
	sink_context = sink != nullptr ? context : nullptr;
}

void set_boxes_without_window(bool allowed) {
	unparented_boxes.store(allowed);
}

void set_message_window(SDL_Window* window) {
	window_thread.store(std::this_thread::get_id());
	message_window.store(window);
}

} // namespace window
