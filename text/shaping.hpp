// Shaping: UTF-8 decoding, HarfBuzz runs in the current locale's script, language, direction and
// features, ICU bidirectional runs, measurement of shaped runs and line heights, and the cache of
// shaped runs that lets a text laid out again in the same or the next frame skip HarfBuzz.
//
// Every shaper empties its output first, gives nothing for an empty text, and makes the atlas tile
// of every glyph HarfBuzz returns. In per-character mode (a record's `bitmap_mode`, body and header
// text only: map text is always shaped) there is no HarfBuzz: one record per UTF-16 code unit (or per
// code point for UTF-8) with the character as `glyph` and all positions 0. Main thread only.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "parsing/interface/font_ids.hpp"
#include "text/bitmap_fonts.hpp"
#include "text/fonts.hpp"
#include "text/glyph_run.hpp"

namespace sys {
struct state;
}

namespace text {

// The code point of the UTF-8 sequence at `pos`; bytes at or past `end` read as 0. A continuation
// byte or 11111xxx as first byte gives 0, continuation bytes are not checked, and a four-byte form
// above U+10FFFF gives U+FFFD.
uint32_t decode_utf8_codepoint(char const* pos, char const* end) noexcept;
// How far the sequence at `pos` reaches: the length its first byte announces (1 to 4), never past `end`.
size_t utf8_step(char const* pos, char const* end) noexcept;
// UTF-8 to UTF-16 code point by code point as decode_utf8_codepoint reads it (a code point above
// U+FFFF becomes a surrogate pair); with `offsets`, the byte offset each code unit came from.
void utf8_to_utf16_units(std::string_view utf8, std::u16string& out, std::vector<uint32_t>* offsets = nullptr);

// How a text is shaped: as the record's flag says (per character in bitmap mode), or always by the
// shaper, for text whose font id has no bitmap font and so draws in the record's face.
enum class shaping : uint8_t { as_record, shaped };
// The shaping of the font id's text: `shaped` while the bitmap-font setting is on and the game does
// not define the font (uses_bitmap_font), else `as_record`.
shaping shaping_of(sys::state& state, font_id id);
// Whether the font id's body or header text is laid out per character (one glyph a character, as the
// shapers below give it for the font id's shaping_of): its kind's record is in bitmap mode and the
// font id draws from its bitmap font. Otherwise its glyphs are the face's.
bool laid_out_per_character(sys::state& state, font_id id);

// The whole text as one run in the locale's direction, for measuring: logical order, clusters are
// UTF-16 indices.
void shape(font& f, sys::state& state, font_kind kind, glyph_run& output, std::u16string_view text,
	shaping mode = shaping::as_record);
// By bidirectional run (paragraph level of the locale), for drawing: visual order.
void shape_bidi(font& f, sys::state& state, font_kind kind, glyph_run& output, std::u16string_view text,
	shaping mode = shaping::as_record);
// A UTF-8 string for drawing: one left-to-right run, or bidirectional runs when the locale is right
// to left; clusters are byte offsets.
void shape_bidi_runs(font& f, sys::state& state, font_kind kind, glyph_run& output, std::string_view text,
	shaping mode = shaping::as_record);
// shape_bidi_runs with the current locale's font of the kind.
void shape_text(glyph_run& output, sys::state& state, font_kind kind, std::string_view text, shaping mode = shaping::as_record);

// Width in pixels of glyphs first .. first + count - 1 at the pixel size.
float glyph_run_width(std::span<shaped_glyph const> glyphs, size_t first, size_t count, float pixel_size) noexcept;
// The same at the font id's pixel size, or in its bitmap font while uses_bitmap_font holds.
float measure_glyph_run(sys::state& state, std::span<shaped_glyph const> glyphs, size_t first, size_t count, font_id id);
// The longest prefix of glyphs first .. first + max_count - 1, at least one glyph long, whose
// measure_glyph_run width plus `extra` is at most `room` (count 0 when none): one pass over the
// glyphs, each prefix measured to the same value as measure_glyph_run gives it.
prefix_fit longest_prefix_within(sys::state& state, std::span<shaped_glyph const> glyphs, size_t first, size_t max_count, float extra,
	float room, font_id id);
// A font id's line height in pixels: its bitmap font's while uses_bitmap_font holds, else its face's.
float line_height(sys::state& state, font_id id);

// Shaped runs of the current and the previous frame, keyed by the shaper, the font record, the kind,
// the locale, the per-character flag and the text's bytes. A run found is copied out; one not used
// for a frame is dropped; everything goes when the locale, the fonts or the bitmap mode change.
struct shaped_run_cache {
	struct key_hash {
		using is_transparent = void;
		size_t operator()(std::string_view s) const noexcept {
			return std::hash<std::string_view>{}(s);
		}
	};
	using run_map = std::unordered_map<std::string, glyph_run, key_hash, std::equal_to<>>;
	run_map current;
	run_map previous;
	std::string key; // scratch for the key being looked up
	// Beyond this many runs in one frame the older half is dropped, so that a program that never
	// starts frames keeps a bounded cache.
	static constexpr size_t frame_limit = 8192;

	void clear() noexcept {
		current.clear();
		previous.clear();
	}
	void next_frame() {
		previous.swap(current);
		current.clear();
	}
	// The run of `key`, kept for this frame; null when not cached.
	glyph_run const* find(std::string_view k);
	void store(std::string_view k, glyph_run const& run);
};

// Starts a frame of the shaped-run cache: runs not used in the last frame are dropped.
void begin_text_frame(sys::state& state);

} // namespace text
