// Message boxes: the fatal-error box and other texts shown to the player, over the window while
// there is one, else on standard error.
#pragma once
#include <string_view>

struct SDL_Window;

namespace window {

inline constexpr char fatal_error_caption[] = "Sorvelin Engine has encountered a fatal error";
inline constexpr char error_caption[] = "Sorvelin Engine has encountered the following problems";

// Shows the text with the fatal or the plain error caption.
void emit_error_message(std::string_view text, bool fatal);
// Shows the text under its own caption. A fatal message goes to standard error, and is also a modal
// box while a window exists (or, without a parent, while boxes without a window are allowed) and the
// environment variable BRAMO_MESSAGE_BOXES is not "stderr" (a box would hang an unattended run);
// the caller ends the program after it. A message that is not fatal never waits for the player: it
// goes to the notice sink while one is set (any thread), else to standard error.
void emit_error_message(std::string_view caption, std::string_view text, bool fatal);

// Receives every message instead of the box, the sink or standard error while it is set.
using message_hook = void (*)(std::string_view caption, std::string_view text, bool fatal);
// Sets the hook (nullptr: none); returns the one set before.
message_hook set_message_hook(message_hook hook);

// Receives the messages that are not fatal, from any thread, with the context it was set with: the
// windowed run shows them in the interface's popup. Set nullptr before the context goes; the call
// waits for a message being handed over.
using notice_sink = void (*)(void* context, std::string_view caption, std::string_view text);
void set_notice_sink(notice_sink sink, void* context);

// Whether a fatal message may be a box with no parent while no window is set: a run that opens a
// window allows it, so that a fatal error before its window is seen; a headless run never does.
void set_boxes_without_window(bool allowed);

// The window the fatal box is shown over (nullptr: none), set on its thread by whoever opens and
// closes it. A fatal box asked for on another thread is shown without a parent.
void set_message_window(SDL_Window* window);

} // namespace window
