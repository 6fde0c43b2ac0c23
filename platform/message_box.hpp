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
// Shows the text under its own caption. A box appears only while a window exists and the
// environment variable BRAMO_MESSAGE_BOXES is not "stderr" (a modal box would hang an unattended
// run); otherwise the caption and the text go to standard error. The caller decides whether the
// program ends. While a window exists, a message that is not fatal raised on another thread waits
// for show_waiting_messages on the window's thread instead of stopping its caller.
void emit_error_message(std::string_view caption, std::string_view text, bool fatal);
// On the window's thread, outside the game-state hold: shows the messages other threads raised, in
// the order they came (elsewhere it does nothing).
void show_waiting_messages();

// Receives every message instead of the box or standard error while it is set.
using message_hook = void (*)(std::string_view caption, std::string_view text, bool fatal);
// Sets the hook (nullptr: none); returns the one set before.
message_hook set_message_hook(message_hook hook);

// The window the boxes are shown over (nullptr: none), set on its thread by whoever opens and
// closes it. At the close the messages still waiting go to standard error. A fatal box asked for
// on another thread is shown without a parent.
void set_message_window(SDL_Window* window);

} // namespace window
