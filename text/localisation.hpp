// Loading the localisation tables of a locale into the state's locale text buffer and its index.
// Order (the last definition read wins): the game's single-byte tables of "localisation", the
// single-byte tables directly inside "assets/localisation", then the locale's own UTF-8 tables in
// "assets/localisation/<locale>" (text in column 1). A locale's fallback is loaded before it. The
// program's own tables (its assets folder's "localisation", the same two halves), then the
// single-byte tables of its own windows that stand in for a game's (its world interface's
// "localisation") come last and only fill keys that have no text yet: a game's or mod's text is
// never replaced by them.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "core/data_container_ids.hpp"
#include "parsing/text/error_handler.hpp"
#include "platform/file_system.hpp"

namespace sys {
struct state;
}

namespace text {

// The language column of the game's tables for a locale name, by its first two bytes ("en" 1,
// "fr" 2, "de" 3, "pl" 4, "es" 5, "it" 6, "sv" 7, "cs" 8, "hu" 9, "nl" 10, "pt" 11, "ru" 12,
// "fi" 13); 0 when it has none, and then no game table is read.
[[nodiscard]] int32_t localisation_column(std::string_view locale_name) noexcept;

struct localisation_folders {
	fs::folder game;    // the game's "localisation"
	fs::folder assets;  // "assets/localisation" of the roots: loose tables and one folder per locale
	fs::folder program; // the program's own "localisation" (an operating-system folder; empty for none)
	fs::folder program_windows; // the texts of the program's own windows (as `program`)
};
// The first two through the state's content roots (without the program's assets folder, which they
// would otherwise reach as their lowest root), the last two in the program's assets folder.
[[nodiscard]] localisation_folders content_localisation_folders(sys::state const& state);

// One table's bytes, line by line; single-byte text with `column`, or UTF-8 with column 1. A text
// longer than parsers::max_localisation_text_bytes is refused with a line in `errors` (under its file
// name) and its key keeps the text it had; without `errors` the line is dropped unreported. The
// loaders below write their lines on stderr.
void read_localisation_table(sys::state& state, char const* begin, char const* end, bool utf8, int32_t column);
void read_localisation_table(sys::state& state, char const* begin, char const* end, bool utf8, int32_t column,
	parsers::error_handler& errors);

// A folder's path below the content roots as reports write it ("assets/localisation/en-US").
[[nodiscard]] std::string report_path(std::string_view relative);
// The single-byte half: the game's tables, then the program's loose ones.
void load_game_localisation(sys::state& state, localisation_folders const& folders, int32_t column);
// The tables of one locale (both halves, then the program's, which fill only), added to what is
// loaded already.
void load_localisation(sys::state& state, std::string_view locale_name, localisation_folders const& folders);
void load_localisation(sys::state& state, std::string_view locale_name);

// Makes the locale's texts the current ones: empties the buffer (but for its leading 0 byte) and the
// index, then loads the fallback locale's tables, when the locale names one, and its own; then the
// program's tables of the locale and of its fallback fill the keys still without text.
void load_locale_localisation(sys::state& state, dcon::locale_id locale, localisation_folders const& folders);
void load_locale_localisation(sys::state& state, dcon::locale_id locale);

} // namespace text
