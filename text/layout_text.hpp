// Adding text and icons to an open box: plain UTF-8 text broken by the locale's line-break rules,
// measured in the layout's font, wrapped at the right bound (mirrored for right-to-left layouts) or,
// in a single-line layout, cut with an ellipsis; spaces, check icons and flags. Nothing here ends the
// last line: text added later continues it, and closing the box ends it. Main thread only.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "text/colours.hpp"
#include "text/layout.hpp"
#include "text/substitutions.hpp"

namespace sys {
struct state;
}

namespace text {

// The most bytes of one text a call lays out: the longest a localised text may be. The rest of a
// longer text (a value built from many parts) is dropped at a character's start: it would be shaped
// and measured whole, and a layout's 16-bit extent could not show it anyway.
inline constexpr size_t max_laid_out_text_bytes = 65535;

// Plain text (no markup is read) in a colour, every chunk made standing for `source`. Link sources
// (province, state, nation, state definition) take the link colours; a layout that suppresses links
// records no sources.
void add_unparsed_text_to_box(sys::state& state, layout_base& writer, layout_box& box, std::string_view text,
	text_colour colour, substitution const& source);
void add_string_to_box(sys::state& state, layout_base& writer, layout_box& box, std::string const& text, text_colour colour);
// A value's text (substitution_to_string) in a colour, the value being the chunks' source. The text is
// not read for markup: section signs, dollar signs and backslashes in it are shown.
void add_substitution_to_box(sys::state& state, layout_base& writer, layout_box& box, substitution const& value, text_colour colour);
// A localised text with its markup (text/markup.hpp): runs in their colours (starting from the
// layout's default colour), variables from the map, icons and line breaks.
void add_parsed_text_to_box(sys::state& state, layout_base& writer, layout_box& box, std::string_view text,
	substitution_map const& map);
// Moves the pen by a space of the layout's vector font; its width in pixels. No chunk.
float add_space_to_box(sys::state& state, layout_base& writer, layout_box& box);
// Icon chunks: a flag 1.5 icon sizes wide, a check icon (kind 0 to 3) one icon size square. The
// icon size is the pixel size times the font's ascender / 64. Icons never wrap.
void add_flag_icon_to_box(sys::state& state, layout_base& writer, layout_box& box, dcon::national_identity_id identity);
void add_check_icon_to_box(sys::state& state, layout_base& writer, layout_box& box, uint8_t kind);

} // namespace text
