// Code-page conversions: the single-byte game-text table, UTF-8 and UTF-16, and path slash helpers.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/native_string.hpp"

namespace text {

// The game-text table: Windows-1250 with the control bytes (but 0x01-0x04, tab and line feed)
// and the undefined bytes turned into spaces, and five bytes of its own.
char16_t win1250_code_unit(uint8_t byte);
// The byte that the bitmap fonts draw a character with, their glyph sheets being laid out by the
// game text's bytes: a character above U+00FF that the game-text table gives is drawn with that
// byte (U+0159 with 0xF8, U+20AC with 0x80); any other character with its low byte (U+00F6 with
// 0xF6; U+0141, which no byte gives, with 0x41).
[[nodiscard]] uint8_t bitmap_glyph_byte(char32_t c) noexcept;

// Game-file bytes to native (UTF-8) text through the game-text table, one character per byte.
native_string win1250_to_wide(std::string_view bytes);
// The game's text (keys, localised texts, unit names) as the text store keeps it: the game-text
// table, then the section sign U+00A7 as "?", so that the game's colour codes arrive as "?X".
std::string game_text_to_utf8(std::string_view bytes);
// Whether that UTF-8 text is the bytes themselves: each is below 0x80 and one the table keeps (no
// control byte it turns into a space). Most keys are, and need no conversion.
[[nodiscard]] bool game_text_is_utf8_as_is(std::string_view bytes) noexcept;
// The same as UTF-16 code units, one per byte.
std::u16string win1250_to_utf16(std::string_view bytes);

// The narrow code page is UTF-8 here, as is native text: both directions only replace
// malformed sequences with U+FFFD, as the system conversions do.
native_string narrow_to_wide(std::string_view narrow);
std::string wide_to_narrow(native_string_view wide);

// UTF-8 <-> UTF-16. Malformed input (bad UTF-8, unpaired surrogates) becomes U+FFFD.
std::u16string utf8_to_utf16(std::string_view utf8);
std::string utf16_to_utf8(std::u16string_view utf16);

// UTF-16LE as bytes (two per code unit, low byte first), independent of the host's wchar_t.
std::string utf8_to_utf16le(std::string_view utf8);
// An odd trailing byte is malformed and gives U+FFFD.
std::string utf16le_to_utf8(std::string_view bytes);

} // namespace text

namespace platform {

// The longest start of the text of at most max_bytes bytes that does not end inside a UTF-8
// sequence: a cut backs off over the continuation bytes of the character it would split (at most
// three, the most a sequence has, so that bytes that are no UTF-8 are still cut near the bound).
// Kept here, below the file readers that quote cut texts in their reports.
[[nodiscard]] std::string_view cut_at_code_point(std::string_view text, size_t max_bytes) noexcept;

} // namespace platform

namespace fs {

// Each pair of backslashes becomes one ("a\\\b" keeps two of its three).
std::string collapse_double_backslashes(std::string_view path);
// Every `/` becomes `\`.
native_string to_backslashes(native_string_view path);

} // namespace fs
