// Bitmap fonts: the game's glyph sheets with their descriptions, found by the GUI font name of a font
// id, loaded on first use into the font manager's cache, and measured with their kerning.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

#include "parsing/interface/bitmap_font_record.hpp"
#include "parsing/interface/font_ids.hpp"
#include "text/atlas.hpp"

namespace sys {
struct state;
}

namespace text {

// The record of the font id, loaded on first use from "gfx/fonts" of the content roots. It never
// fails: a font whose two files are not both there is an empty record (widths and height 0). The
// reference stays good for the life of the state.
bitmap_font& get_bitmap_font(sys::state& state, font_id id);

// Whether text of the font id draws from its bitmap font: the bitmap-font setting is on and the game
// defines the font (both its files found, the description giving its lines a height). A font the
// game does not define is shaped, measured and drawn in the current locale's face of its kind
// instead, so that its text still shows.
bool uses_bitmap_font(sys::state& state, font_id id);

// GUI font name -> base name of the font's ".fnt" and ".tga" files (exact, case-sensitive); a name
// not in the table is its own base name.
std::string_view bitmap_font_file_name(std::string_view gui_name) noexcept;

// Builds a record from a description and a sheet (any format the image decoder reads). The sheet
// goes to the sink when it uploads, else its pixels stay in the record. A sheet that does not decode
// leaves texture_width and texture_height 0; the description still loads. Errors in the description
// are dropped: a faulty file never stops the program.
void load_bitmap_font(bitmap_font& font, std::span<uint8_t const> description, std::span<uint8_t const> sheet,
	texture_sink const& sink, std::string_view label);

// Width in pixels of character bytes, one glyph per byte, with the kerning of each adjacent pair.
// C2 A3 past the first position is the one glyph 0xA3 (the pound sign as UTF-8); a lone 0xA4 is 0xA3.
float text_width(bitmap_font const& font, std::string_view bytes) noexcept;

// A prefix of a run and its width.
struct prefix_fit {
	size_t count = 0;
	float width = 0.0f;
};
// The longest prefix of the bytes, 1 to bytes.size() long, whose text_width plus `extra` is at most
// `room` (count 0 when none), in one pass: each prefix's width is the one text_width gives it.
prefix_fit longest_prefix_within(bitmap_font const& font, std::string_view bytes, float extra, float room) noexcept;

} // namespace text
