// Locales: one folder of the program's "assets/localisation" each, described by its "locale.txt"
// (display name, script and direction, fonts and their OpenType features, fallback locale), and
// the choice of the current one.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

#include "core/data_container.hpp"
#include "parsing/text/error_handler.hpp"
#include "platform/file_system.hpp"
#include "text/text_stamp.hpp"

namespace sys {
struct state;
}

namespace text {

inline constexpr uint32_t max_locales = 2000;

// A locale's string property (display_name, locale_name, fallback, body_font, ...) as text.
template<typename Column>
[[nodiscard]] std::string_view locale_string(sys::state const& state, Column const& column, dcon::locale_id locale) noexcept;

// Reads one locale.txt and creates its locale, named after its folder; unknown keys are dropped.
// Null when the container holds max_locales already. A value the locale cannot hold (longer than
// parsers::max_locale_value_bytes, a feature past parsers::max_locale_features) is not read, with a
// line in `refused` (under its file name); the rest of the file is.
dcon::locale_id read_locale_definition(sys::state& state, std::string_view folder_name, char const* begin, char const* end);
dcon::locale_id read_locale_definition(sys::state& state, std::string_view folder_name, char const* begin, char const* end,
	parsers::error_handler& refused);

// Creates a locale from every sub-folder of `localisation` (the program's "assets/localisation"
// unless given) that holds a locale.txt, in folder order. Past max_locales the rest are skipped
// with a line on stderr; the lines of refused values go there too. With none at all, one locale "en-US" (Latin, no fonts) is made, so that
// the game's tables still load.
void read_locales(sys::state& state, fs::folder const& localisation);
void read_locales(sys::state& state);

// The locale the settings name (compared byte for byte, up to its first 0 byte and never past the
// 16 bytes), else the first "en-US" or "en_US", else the first locale; null when there is none.
[[nodiscard]] dcon::locale_id choose_locale(sys::state const& state);

// Makes the locale current and loads its localisation (fallback first); what the locale's fonts
// need is done beside it by the font manager.
void make_locale_current(sys::state& state, dcon::locale_id locale, fs::folder const& localisation);
void make_locale_current(sys::state& state, dcon::locale_id locale);

// At start-up and after a scenario was loaded (which replaces the keys): the locales, read once,
// and the fonts, line-break rules and texts of the current locale, or of the one the settings
// choose when none is current.
void start_locale(sys::state& state);

// The locale the font manager holds as current; null before one is made current.
[[nodiscard]] dcon::locale_id current_locale(sys::state const& state) noexcept;
[[nodiscard]] text_stamp current_text_stamp(sys::state const& state) noexcept;

// ---------------------------------------------------------------------------------------------

template<typename Column>
std::string_view locale_string(sys::state const& state, Column const& column, dcon::locale_id locale) noexcept {
	(void)state;
	auto const bytes = column.get(locale);
	return std::string_view(reinterpret_cast<char const*>(bytes.data()), bytes.size());
}

} // namespace text
