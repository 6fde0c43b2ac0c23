// Shaping with HarfBuzz over ICU's bidirectional runs, measurement, and the shaped-run cache.
#include "text/shaping.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <hb.h>
#include <unicode/ubidi.h>

#include "core/settings/user_settings.hpp"
#include "core/interface/interface_members.hpp"
#include "core/state.hpp"
#include "platform/code_pages.hpp"
#include "text/bitmap_fonts.hpp"

namespace text {

// ---- UTF-8 --------------------------------------------------------------------------------------

uint32_t decode_utf8_codepoint(char const* pos, char const* end) noexcept {
	// Bytes past the end read as 0, so a cut-off sequence decodes without leaving the range: a
	// lone C3 gives 0xC0. An empty range gives 0.
	auto at = [&](size_t i) -> uint32_t { return pos + i < end ? uint8_t(pos[i]) : 0u; };
	uint32_t const b0 = at(0);
	if(b0 < 0x80)
		return b0;
	// C3 A9 gives (3 << 6) | 0x29 = 0xE9. Continuation bytes are masked but not checked.
	if((b0 & 0xE0) == 0xC0)
		return ((b0 & 0x1F) << 6) | (at(1) & 0x3F);
	if((b0 & 0xF0) == 0xE0)
		return ((b0 & 0x0F) << 12) | ((at(1) & 0x3F) << 6) | (at(2) & 0x3F);
	if((b0 & 0xF8) == 0xF0) {
		uint32_t const c = ((b0 & 0x07) << 18) | ((at(1) & 0x3F) << 12) | ((at(2) & 0x3F) << 6) | (at(3) & 0x3F);
		// Four bytes can hold values up to 0x1FFFFF. Capping them here keeps the surrogate
		// arithmetic of utf8_to_utf16_units in range.
		return c > 0x10FFFF ? 0xFFFDu : c;
	}
	// A stray continuation byte or a lead from 0xF8 up decodes to 0, and utf8_step passes it as a
	// single byte.
	return 0;
}

size_t utf8_step(char const* pos, char const* end) noexcept {
	if(pos >= end)
		return 0;
	uint8_t const b0 = uint8_t(*pos);
	// These length classes must match those of decode_utf8_codepoint, because callers decode and
	// step separately. An unknown lead counts as 1, so a loop always advances.
	size_t const announced = (b0 & 0xE0) == 0xC0 ? 2 : (b0 & 0xF0) == 0xE0 ? 3 : (b0 & 0xF8) == 0xF0 ? 4 : 1;
	// The clamp makes a cut-off last character end exactly at `end`.
	return std::min(announced, size_t(end - pos));
}

void utf8_to_utf16_units(std::string_view utf8, std::u16string& out, std::vector<uint32_t>* offsets) {
	out.clear();
	if(offsets)
		offsets->clear();
	char const* const begin = utf8.data();
	char const* const end = begin + utf8.size();
	for(char const* p = begin; p < end;) {
		uint32_t const c = decode_utf8_codepoint(p, end);
		uint32_t const offset = uint32_t(p - begin);
		if(c >= 0x10000) {
			// U+1F600 leaves 0xF600 after the subtraction: the high ten bits 0x3D give D83D, the
			// low ten 0x200 give DE00.
			out.push_back(char16_t(0xD800 + ((c - 0x10000) >> 10)));
			out.push_back(char16_t(0xDC00 + ((c - 0x10000) & 0x3FF)));
			if(offsets) {
				// Both halves of the pair get the same byte offset, so `offsets` stays as long as
				// `out` and can be indexed by UTF-16 unit.
				offsets->push_back(offset);
				offsets->push_back(offset);
			}
		} else {
			out.push_back(char16_t(c));
			if(offsets)
				offsets->push_back(offset);
		}
		p += utf8_step(p, end);
	}
}

// ---- the cache ----------------------------------------------------------------------------------

glyph_run const* shaped_run_cache::find(std::string_view k) {
	if(auto it = current.find(k); it != current.end())
		return &it->second;
	if(auto it = previous.find(k); it != previous.end()) {
		// A hit in the older table moves to the current one. Moving the node copies neither key
		// nor glyphs, and the insertion cannot meet a duplicate because `current` was searched
		// first.
		auto node = previous.extract(it);
		auto [pos, inserted, n] = current.insert(std::move(node));
		return &pos->second;
	}
	return nullptr;
}

void shaped_run_cache::store(std::string_view k, glyph_run const& run) {
	// A full table is turned over in mid-frame by the same call that begin_text_frame makes, so
	// `current` does not grow past the limit.
	if(current.size() >= frame_limit)
		next_frame();
	current.insert_or_assign(std::string(k), run);
}

void begin_text_frame(sys::state& state) {
	if(auto& m = fonts(state); m.shaped_runs)
		m.shaped_runs->next_frame();
}

namespace {

// The value goes into the cache key: the same UTF-16 text shaped whole and by bidirectional runs
// can give different glyph orders, so the two must not share an entry.
enum class shaper : uint8_t { whole = 1, bidi = 2, utf8 = 3 };

// No current locale, or one that is no longer valid, counts as left to right.
bool locale_rtl(sys::state& state) {
	auto const l = state.font_collection.current_locale;
	return l && state.container.locale_is_valid(l) && state.container.locale.native_rtl.get(l);
}

// Map text is excluded, so it goes through the shaper even when the font has a bitmap mode.
bool per_character(font const& f, font_kind kind, shaping mode) {
	return mode == shaping::as_record && f.bitmap_mode != 0 && kind != font_kind::map;
}

// Everything before the text has a fixed size, so the text can stand last without a length and
// different inputs cannot produce the same key. The returned string is the cache's shared scratch
// buffer and holds only until the next call.
std::string& make_key(sys::state& state, font const& f, font_kind kind, shaper s, void const* bytes, size_t size) {
	auto& m = fonts(state);
	auto& key = m.shaped_runs->key;
	key.clear();
	uint8_t const head[4] = { uint8_t(s), uint8_t(kind), f.bitmap_mode, 0 };
	// Script, language, features and direction come from the locale, so a run shaped under one
	// locale must not be found under another.
	uint16_t const locale = state.font_collection.current_locale.value;
	font const* const record = &f;
	key.append(reinterpret_cast<char const*>(head), sizeof(head));
	key.append(reinterpret_cast<char const*>(&locale), sizeof(locale));
	key.append(reinterpret_cast<char const*>(&record), sizeof(record));
	key.append(static_cast<char const*>(bytes), size);
	return key;
}

// Shapes what `add` puts into the font's buffer in one direction and appends the records in
// HarfBuzz's (visual) order, making every glyph's tile.
template<typename Add>
void shape_run(font& f, sys::state& state, font_kind kind, bool rtl, glyph_run& out, Add&& add) {
	auto* buf = f.hb_buffer;
	// The buffer belongs to the font and is used again for each run. Clearing it also resets
	// direction, script and language, which is why they are set anew below.
	hb_buffer_clear_contents(buf);
	add(buf);
	hb_buffer_set_direction(buf, rtl ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
	hb_feature_t features[10];
	unsigned feature_count = 0;
	auto& m = fonts(state);
	auto const l = state.font_collection.current_locale;
	if(l && state.container.locale_is_valid(l)) {
		auto& loc = state.container.locale;
		// A script of 0 is left unset for the guess further down.
		if(loc.hb_script[l] != 0)
			hb_buffer_set_script(buf, hb_script_t(loc.hb_script[l]));
		if(loc.resolved_language[l])
			hb_buffer_set_language(buf, loc.resolved_language[l]);
		auto const tags = kind == font_kind::body     ? loc.body_font_features.get(l)
		                  : kind == font_kind::header ? loc.header_font_features.get(l)
		                                              : loc.map_font_features.get(l);
		for(auto tag : tags) {
			// The array holds ten features; further tags of the locale are ignored.
			if(feature_count == 10)
				break;
			// Value 1 from position 0 to the global end switches the feature on for the whole run.
			features[feature_count++] = hb_feature_t{ hb_tag_t(tag), 1, 0, HB_FEATURE_GLOBAL_END };
		}
	}
	hb_buffer_guess_segment_properties(buf); // fills only what the locale left unset
	hb_shape(f.hb_font, buf, features, feature_count);
	++m.hb_shape_calls;
	unsigned count = 0;
	auto const* info = hb_buffer_get_glyph_infos(buf, &count);
	auto const* pos = hb_buffer_get_glyph_positions(buf, &count);
	// The output may already hold earlier visual runs; starting here makes tiles only for the
	// glyphs just added.
	size_t const first = out.size();
	for(unsigned i = 0; i < count; ++i) {
		out.push_back(shaped_glyph{ info[i].codepoint, info[i].cluster, pos[i].x_advance, pos[i].y_advance,
			pos[i].x_offset, pos[i].y_offset });
	}
	// A cache hit skips this loop, so the tiles have to be made when the run is first shaped.
	for(size_t i = first; i < out.size(); ++i)
		f.make_glyph(out[i].glyph);
}

// The visual runs of a UTF-16 paragraph, shaped each in its direction and appended in visual order.
void shape_visual_runs(font& f, sys::state& state, font_kind kind, glyph_run& out, std::u16string_view text, bool rtl_paragraph,
	bool quiet_open_failure) {
	UErrorCode status = U_ZERO_ERROR;
	UBiDi* para = ubidi_open();
	if(!para) {
		// Despite its name the flag does not let the failure pass: it only selects a line on
		// stderr and an abort instead of fatal_text_error.
		if(quiet_open_failure) {
			std::fprintf(stderr, "failure to get para\n");
			std::abort();
		}
		fatal_text_error("no ubidi parameter");
	}
	// Level 1 makes the paragraph right to left, 0 left to right. ICU keeps a pointer to the text
	// instead of copying it, so `text` must outlive `para`.
	ubidi_setPara(para, text.data(), int32_t(text.size()), UBiDiLevel(rtl_paragraph ? 1 : 0), nullptr, &status);
	if(U_FAILURE(status))
		fatal_text_error("failure to add text");
	int32_t const runs = ubidi_countRuns(para, &status);
	if(U_FAILURE(status))
		fatal_text_error("failure to get number of runs");
	for(int32_t i = 0; i < runs; ++i) {
		int32_t start = 0;
		int32_t length = 0;
		bool const rtl = ubidi_getVisualRun(para, i, &start, &length) == UBIDI_RTL;
		shape_run(f, state, kind, rtl, out, [&](hb_buffer_t* buf) {
			// The shaper gets the whole paragraph and the run as a range in it. Letters at a run's
			// edge thus see their neighbours as context, and clusters count units from the start
			// of the paragraph, not of the run.
			hb_buffer_add_utf16(buf, reinterpret_cast<uint16_t const*>(text.data()), int(text.size()), unsigned(start), length);
		});
	}
	ubidi_close(para);
}

bool from_cache(sys::state& state, font const& f, font_kind kind, shaper s, void const* bytes, size_t size, glyph_run& out) {
	auto& m = fonts(state);
	auto const& key = make_key(state, f, kind, s, bytes, size);
	if(auto const* run = m.shaped_runs->find(key)) {
		// The run is copied out, so the caller's glyphs do not depend on the entry staying in the
		// cache.
		out = *run;
		return true;
	}
	return false;
}

void to_cache(sys::state& state, font const& f, font_kind kind, shaper s, void const* bytes, size_t size, glyph_run const& out) {
	auto& m = fonts(state);
	// The key is built again because the scratch string is shared and may have been overwritten
	// since the lookup.
	auto const& key = make_key(state, f, kind, s, bytes, size);
	m.shaped_runs->store(key, out);
}

// The texts that need no shaper: an empty one, one in per-character mode (one glyph per UTF-16
// unit) and one in a font without a face (nothing). True when `output` holds the result.
bool shaped_without_a_shaper(font const& f, font_kind kind, shaping mode, glyph_run& output, std::u16string_view text) {
	output.clear();
	if(text.empty())
		return true;
	if(per_character(f, kind, mode)) {
		// A surrogate pair gives two records here, while shape_bidi_runs gives one per code point.
		// The advances stay 0 because bitmap widths are measured from the characters.
		for(size_t i = 0; i < text.size(); ++i)
			output.push_back(shaped_glyph{ uint32_t(text[i]), uint32_t(i), 0, 0, 0, 0 });
		return true;
	}
	return !f.hb_buffer || !f.hb_font;
}

} // namespace

void shape(font& f, sys::state& state, font_kind kind, glyph_run& output, std::u16string_view text, shaping mode) {
	if(shaped_without_a_shaper(f, kind, mode, output, text))
		return;
	// The key takes raw bytes, so the length is doubled from UTF-16 units.
	size_t const bytes = text.size() * sizeof(char16_t);
	if(from_cache(state, f, kind, shaper::whole, text.data(), bytes, output))
		return;
	bool const rtl = locale_rtl(state);
	shape_run(f, state, kind, rtl, output, [&](hb_buffer_t* buf) {
		hb_buffer_add_utf16(buf, reinterpret_cast<uint16_t const*>(text.data()), int(text.size()), 0, int(text.size()));
	});
	// HarfBuzz returns right-to-left glyphs leftmost first. Reversing them puts the glyph of the
	// first character first, unlike shape_bidi, whose output stays in visual order. It happens
	// before storing, so a cache hit has the same order.
	if(rtl)
		std::reverse(output.begin(), output.end());
	to_cache(state, f, kind, shaper::whole, text.data(), bytes, output);
}

void shape_bidi(font& f, sys::state& state, font_kind kind, glyph_run& output, std::u16string_view text, shaping mode) {
	if(shaped_without_a_shaper(f, kind, mode, output, text))
		return;
	size_t const bytes = text.size() * sizeof(char16_t);
	if(from_cache(state, f, kind, shaper::bidi, text.data(), bytes, output))
		return;
	// Clusters here are UTF-16 unit indices, not byte offsets as in shape_bidi_runs.
	shape_visual_runs(f, state, kind, output, text, locale_rtl(state), false);
	to_cache(state, f, kind, shaper::bidi, text.data(), bytes, output);
}

void shape_bidi_runs(font& f, sys::state& state, font_kind kind, glyph_run& output, std::string_view text, shaping mode) {
	output.clear();
	if(text.empty())
		return;
	char const* const begin = text.data();
	char const* const end = begin + text.size();
	if(per_character(f, kind, mode)) {
		// One record per code point, with its byte offset as cluster: "éa" gives clusters 0 and 2.
		for(char const* p = begin; p < end; p += utf8_step(p, end))
			output.push_back(shaped_glyph{ decode_utf8_codepoint(p, end), uint32_t(p - begin), 0, 0, 0, 0 });
		return;
	}
	if(!f.hb_buffer || !f.hb_font)
		return;
	if(from_cache(state, f, kind, shaper::utf8, text.data(), text.size(), output))
		return;
	// In a left-to-right locale the text is shaped as a single run without ICU, and HarfBuzz's
	// clusters are already byte offsets.
	if(!locale_rtl(state)) {
		shape_run(f, state, kind, false, output, [&](hb_buffer_t* buf) {
			hb_buffer_add_utf8(buf, text.data(), int(text.size()), 0, int(text.size()));
		});
	} else {
		std::u16string units;
		std::vector<uint32_t> offsets;
		utf8_to_utf16_units(text, units, &offsets);
		shape_visual_runs(f, state, kind, output, units, true, true);
		// Turns UTF-16 indices back into byte offsets, so both branches report clusters alike: in
		// "éa" unit 1 becomes byte 2. An index past the table becomes the text's length. The
		// cached copy must already hold the converted values.
		for(auto& g : output)
			g.cluster = g.cluster < offsets.size() ? offsets[g.cluster] : uint32_t(text.size());
	}
	to_cache(state, f, kind, shaper::utf8, text.data(), text.size(), output);
}

void shape_text(glyph_run& output, sys::state& state, font_kind kind, std::string_view text, shaping mode) {
	shape_bidi_runs(get_font(state, kind), state, kind, output, text, mode);
}

shaping shaping_of(sys::state& state, font_id id) {
	// A bitmap font takes as_record whatever the setting says; only with classic fonts on and no
	// bitmap font is shaping forced.
	return state.user_settings.use_classic_fonts != 0 && !uses_bitmap_font(state, id) ? shaping::shaped : shaping::as_record;
}

bool laid_out_per_character(sys::state& state, font_id id) {
	auto const kind = kind_of(id);
	// Asks the same test as the shaping functions, so a layout's view of its glyphs agrees with
	// what they produced.
	return per_character(get_font(state, kind), kind, shaping_of(state, id));
}

// ---- measuring ----------------------------------------------------------------------------------

namespace {

float glyph_width(shaped_glyph const& g, float pixel_size) noexcept {
	// An advance of 8192 at pixel size 16 gives 8192 / 256 * 16 / 64 = 8 pixels.
	return float(g.x_advance) * (1.0f / 256.0f) * pixel_size * (1.0f / 64.0f);
}

} // namespace

float glyph_run_width(std::span<shaped_glyph const> glyphs, size_t first, size_t count, float pixel_size) noexcept {
	float width = 0.0f;
	// A range reaching past the glyphs is cut short, and one starting past them measures 0.
	size_t const last = std::min(glyphs.size(), first + count);
	for(size_t i = first; i < last; ++i)
		width += glyph_width(glyphs[i], pixel_size);
	return width;
}

float measure_glyph_run(sys::state& state, std::span<shaped_glyph const> glyphs, size_t first, size_t count, font_id id) {
	if(!uses_bitmap_font(state, id))
		return glyph_run_width(glyphs, first, count, float(pixel_size(id)));
	size_t const last = std::min(glyphs.size(), first + count);
	// At most a line's worth of characters: measured from a small buffer, longer runs in pieces
	// would lose the kerning at the seams, so they take a heap copy.
	char small[256];
	std::string large;
	char* bytes = small;
	// `last` can lie below `first` when the range starts past the glyphs; the unsigned difference
	// would then wrap to a huge length.
	size_t const n = last > first ? last - first : 0;
	if(n > sizeof(small)) {
		large.resize(n);
		bytes = large.data();
	}
	for(size_t i = 0; i < n; ++i)
		bytes[i] = char(bitmap_glyph_byte(glyphs[first + i].glyph));
	return text_width(get_bitmap_font(state, id), std::string_view(bytes, n));
}

prefix_fit longest_prefix_within(sys::state& state, std::span<shaped_glyph const> glyphs, size_t first, size_t max_count, float extra,
	float room, font_id id) {
	// Clamping `first` and then the count against what remains avoids the sum first + max_count,
	// so a huge max_count cannot overflow.
	first = std::min(first, glyphs.size());
	size_t const last = first + std::min(max_count, glyphs.size() - first);
	if(uses_bitmap_font(state, id)) {
		// The bytes measure_glyph_run would measure, kept per thread so that no layout allocates.
		thread_local std::string bytes;
		bytes.resize(last - first);
		for(size_t i = first; i < last; ++i)
			bytes[i - first] = char(uint8_t(glyphs[i].glyph & 0xFF));
		return longest_prefix_within(get_bitmap_font(state, id), bytes, extra, room);
	}
	// The running sum adds the glyphs in the order glyph_run_width does, so each prefix's width is its own.
	float const pixels = float(pixel_size(id));
	prefix_fit best;
	float width = 0.0f;
	for(size_t i = first; i < last; ++i) {
		width += glyph_width(glyphs[i], pixels);
		// The loop does not stop at the first prefix that is too wide, since a negative advance
		// could bring a later one back within the room. `extra` counts towards the limit but not
		// in the returned width: with glyphs 5 wide, extra 2 and room 12, the result is 2 glyphs
		// of width 10.
		if(width + extra <= room)
			best = prefix_fit{ i + 1 - first, width };
	}
	return best;
}

float line_height(sys::state& state, font_id id) {
	if(uses_bitmap_font(state, id))
		return float(get_bitmap_font(state, id).line_height);
	// A font line height of 80 at pixel size 16 gives 16 * 80 / 64 = 20 pixels. Bitmap fonts use
	// their own height unscaled.
	return float(pixel_size(id)) * get_font(state, kind_of(id)).line_height / 64.0f;
}

} // namespace text
