// Message boxes: the fatal-error box and other texts shown to the player before or outside the window.
#pragma once
#include <string_view>

namespace window {

inline constexpr char fatal_error_caption[] = "Sorvelin Engine has encountered a fatal error";
inline constexpr char error_caption[] = "Sorvelin Engine has encountered the following problems";

// Shows the text with the fatal or the plain error caption. There is no window layer yet, so the
// caption and the text go to standard error, as a headless run shows them.
void emit_error_message(std::string_view text, bool fatal);

} // namespace window
