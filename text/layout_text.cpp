// Plain text into a box: the line-break walk, emitted runs, the single-line ellipsis, spaces, icons.
#include "text/layout_text.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <unicode/ubrk.h>
#include <unicode/utypes.h>

#include "core/state.hpp"
#include "platform/code_pages.hpp"
#include "text/fonts.hpp"
#include "text/line_breaks.hpp"
#include "text/shaping.hpp"

namespace text {

namespace {

// Lays UTF-8 text, spaces and icons into an open box, all moving the same pen. Text becomes UTF-16
// and is shaped once as a whole for measuring; text_walk then steps through ICU's break positions,
// gathers what fits on the line and shapes each emitted piece again in visual order. The UTF-16
// units and measured glyphs are per-thread scratch that the walk and the break iterator refer to,
// so they must not change until the walk ends. A single-line writer cuts with an ellipsis instead
// of wrapping.
int16_t saturate16(float v) {
	// Negated so that NaN also lands here; converting it to an integer would be undefined.
	if(!(v > float(std::numeric_limits<int16_t>::min())))
		return std::numeric_limits<int16_t>::min();
	if(v >= float(std::numeric_limits<int16_t>::max()))
		return std::numeric_limits<int16_t>::max();
	return int16_t(v);
}

bool is_link(substitution const& s) {
	switch(s.tag()) {
	case substitution_tag::province_id:
	case substitution_tag::state_instance_id:
	case substitution_tag::nation_id:
	case substitution_tag::state_definition_id:
		return true;
	default:
		return false;
	}
}

text_colour link_colour(text_colour c, bool suppress_links) {
	if(suppress_links)
		return c == text_colour::black ? text_colour::orange : text_colour::yellow;
	return c == text_colour::black ? text_colour::dark_blue : text_colour::blue;
}

// Appends one chunk at the box's current line, unless the line lies past what 16-bit y can hold.
void append_chunk(layout_base& writer, layout_box& box, glyph_run&& glyphs, float x, float width, int32_t height,
	text_colour colour, substitution const& source) {
	// Summed in 64 bits so that a huge y_position cannot overflow. Only the chunk is skipped: the
	// callers still advance the pen.
	if(int64_t(box.y_position) + height > std::numeric_limits<int16_t>::max())
		return;
	auto& c = writer.target.chunks.emplace_back();
	c.glyphs = std::move(glyphs);
	c.x = x;
	c.source = source;
	c.y = int16_t(box.y_position);
	c.width = saturate16(width);
	c.height = int16_t(std::min(height, int32_t(std::numeric_limits<int16_t>::max())));
	c.colour = colour;
}

// What one call of add_unparsed_text_to_box works with.
struct text_walk {
	sys::state& state;
	layout_base& writer;
	layout_box& box;
	font& f;
	font_kind kind;
	shaping mode; // per character only where the font id draws from its bitmap font
	std::u16string const& units;
	// Glyphs of the whole text. run() finds segment ends by walking forward through `cluster`, so
	// it needs cluster values that never decrease.
	glyph_run const& measured;
	text_colour colour;
	substitution const& source;
	int32_t line_height;  // chunk height
	int32_t line_advance; // leading + line height
	bool rtl;

	// `first` and `count` are glyph indices into `measured`, not text positions.
	float width_of(size_t first, size_t count) {
		return measure_glyph_run(state, measured, first, count, writer.parameters.font_id);
	}

	// `width` is taken from the measuring pass, not from the glyphs shaped here. Right to left the
	// pen is the run's right edge, so it moves before the chunk is placed; left to right it moves
	// after.
	void emit_units(std::u16string_view text, float width) {
		glyph_run glyphs;
		shape_bidi(f, state, kind, glyphs, text, mode);
		if(rtl)
			box.x_position -= width;
		float const x = box.x_position;
		append_chunk(writer, box, std::move(glyphs), x, width, line_height, colour, source);
		if(!rtl)
			box.x_position += width;
		// The box height includes the leading, while the chunk is only line_height tall.
		box.y_size = std::max(box.y_size, box.y_position + line_advance);
		box.x_size = std::max(box.x_size, rtl ? int32_t(float(writer.parameters.right) - box.x_position) : int32_t(box.x_position));
	}
	void emit(size_t from, size_t to, float width) {
		emit_units(std::u16string_view(units).substr(from, to - from), width);
	}

	// The cut of a single-line layout: the run keeps what fits with the ellipsis after it.
	void ellipsis(size_t pending_start, size_t pending_glyph, size_t n, float whole_width) {
		float const px = float(pixel_size(writer.parameters.font_id));
		std::u16string mark;
		float e = 0.0f;
		if(uses_bitmap_font(state, writer.parameters.font_id)) {
			mark = u"...";
			// Half the pixel size for all three dots: 6 at pixel size 12.
			e = px * 3.0f / 6.0f;
		} else if(auto g = f.glyph_of(0x2026); g != 0 && f.glyph_advance(g) > 0.0f) {
			mark = u"\u2026";
			e = f.glyph_advance(g) * px / 64.0f;
		} else {
			mark = u"...";
			e = 3.0f * f.glyph_advance(f.glyph_of('.')) * px / 64.0f;
		}
		float const room = rtl ? box.x_position - float(writer.parameters.left) : float(writer.parameters.right) - box.x_position;
		// The most glyphs short of the whole segment that fit with the mark: one pass over the widths.
		size_t const m = n - pending_glyph;
		// The whole segment is already known not to fit, so at most m - 1 glyphs are tried; the
		// test on m keeps the unsigned count from wrapping at 0.
		auto const fit = longest_prefix_within(state, measured, pending_glyph, m > 0 ? m - 1 : 0, e, room, writer.parameters.font_id);
		size_t const k = fit.count;
		float const kept = fit.width;
		// The text ends where the first dropped glyph's cluster starts, so no cluster is split.
		// The lower bound keeps cut - pending_start from going below zero and wrapping.
		size_t const cut = k < measured.size() - pending_glyph ? std::max<size_t>(measured[pending_glyph + k].cluster, pending_start)
		                                                       : units.size();
		std::u16string text = units.substr(pending_start, cut - pending_start);
		text += mark;
		glyph_run glyphs;
		// The mark is shaped together with the kept text, so its side follows from the text's
		// direction.
		shape_bidi(f, state, kind, glyphs, text, mode);
		float const x = rtl ? box.x_position - (kept + e) : box.x_position;
		append_chunk(writer, box, std::move(glyphs), x, whole_width, line_height, colour, source);
		box.y_size = std::max(box.y_size, box.y_position + line_advance);
		// Putting the pen on the bound makes at_bound() true, so text added to this line later
		// writes nothing after the ellipsis.
		if(rtl) {
			box.x_position = float(writer.parameters.left);
			box.x_size = std::max(box.x_size, int32_t(writer.parameters.right - writer.parameters.left));
		} else {
			box.x_position = float(writer.parameters.right);
			box.x_size = std::max(box.x_size, int32_t(writer.parameters.right));
		}
	}

	// Touching the bound counts as not fitting: pen 150 plus width 50 fails at right 200. The
	// negated comparison lets a NaN width count as fitting, so the walk still moves on.
	bool fits(float a) const {
		return rtl ? !(float(writer.parameters.left) >= box.x_position - a) : !(box.x_position + a >= float(writer.parameters.right));
	}
	bool at_bound() const {
		return rtl ? float(writer.parameters.left) >= box.x_position : box.x_position >= float(writer.parameters.right);
	}

	// Example with right 100 and three segments 40 wide: 40 and 80 fit, 120 does not, so the first
	// two are emitted with width 80, the line ends and the third starts the next one. Every ICU
	// boundary is only a chance to break; the walk does not ask whether a break is mandatory.
	void run(UBreakIterator* it) {
		size_t const length = units.size();
		size_t const glyph_count = measured.size();
		// Pending marks the start of what is not emitted yet, last_break the furthest boundary
		// known to fit on this line. Each is kept both as a text position and as a glyph index,
		// and the two must move together.
		size_t pending_start = 0, pending_glyph = 0;
		size_t last_break = 0, last_break_glyph = 0;
		bool line_empty = true;
		bool const single = writer.parameters.single_line != 0;
		// The same expression that open_layout_box and end_line give the pen, so the exact float
		// comparison below holds at a fresh line start.
		float const line_start = rtl ? float(writer.parameters.right - box.indent) : float(writer.parameters.left + box.indent);
		while(true) {
			if(single && at_bound())
				return;
			int32_t const next = ubrk_next(it);
			size_t w = length;
			size_t n = glyph_count;
			if(next != UBRK_DONE) {
				w = std::min(size_t(next), length);
				n = last_break_glyph;
				while(n < glyph_count && measured[n].cluster < w)
					++n;
			}
			// Measures everything pending up to this boundary, not just the newest segment.
			float const a = width_of(pending_glyph, n - pending_glyph);
			if(!fits(a)) {
				if(single) {
					ellipsis(pending_start, pending_glyph, n, a);
					return;
				}
				if(line_empty && box.x_position == line_start) {
					// Wider than any line: emitted whole, and the line ends behind it, unless it is the
					// text's last segment: then the line stays open as after any last run, so that
					// closing the box does not add an empty line.
					emit(pending_start, w, a);
					if(w >= length)
						return;
					writer.end_line(box, line_advance);
					pending_start = last_break = w;
					pending_glyph = last_break_glyph = n;
					continue;
				}
				// If nothing of this text fitted behind earlier content on the line, the range is
				// empty with width 0, and the segment gets another try on a fresh line.
				emit(pending_start, last_break, width_of(pending_glyph, last_break_glyph - pending_glyph));
				writer.end_line(box, line_advance);
				pending_start = last_break;
				pending_glyph = last_break_glyph;
				// Steps back so that the next round meets the same boundary again, now measured
				// from the new line's start. Without it the segment would be joined to the one
				// after it before being tested.
				if(next != UBRK_DONE)
					ubrk_previous(it);
				line_empty = true;
				continue;
			}
			if(w >= length) {
				emit(pending_start, length, a);
				return;
			}
			last_break = w;
			last_break_glyph = n;
			line_empty = false;
		}
	}
};

} // namespace

namespace {

// A line-break iterator of the current rules for this thread, made again when the rules change (a
// new locale) or are another state's; closed when the thread ends.
struct line_iterator_cache {
	UBreakIterator* iterator = nullptr;
	uint64_t generation = 0;
	// Address of the rules the iterator was made from, kept for comparison only; the cache does
	// not own them.
	uint8_t const* rules = nullptr;
	~line_iterator_cache() {
		if(iterator)
			ubrk_close(iterator);
	}
};

UBreakIterator* cached_line_iterator(std::vector<uint8_t> const& rules) {
	thread_local line_iterator_cache cache;
	uint64_t const now = line_break_rules_generation();
	// Both tests are needed: new rules can reuse the old address, and another state has rules at a
	// different address.
	if(cache.iterator && cache.generation == now && cache.rules == rules.data())
		return cache.iterator;
	if(cache.iterator)
		ubrk_close(cache.iterator);
	UErrorCode status = U_ZERO_ERROR;
	// Opened over an empty text, so the caller must set the real one before walking. ICU keeps
	// using the caller's rule bytes, which must stay unchanged while the iterator is in use.
	static constexpr UChar none[1] = {0};
	cache.iterator = ubrk_openBinaryRules(rules.data(), int32_t(rules.size()), none, 0, &status);
	// The failed iterator is stored as null, so a later call tries to open one again instead of
	// returning it.
	if(U_FAILURE(status)) {
		if(cache.iterator)
			ubrk_close(cache.iterator);
		cache.iterator = nullptr;
	}
	cache.generation = now;
	cache.rules = rules.data();
	return cache.iterator;
}

} // namespace

void add_unparsed_text_to_box(sys::state& state, layout_base& writer, layout_box& box, std::string_view text,
	text_colour colour, substitution const& source) {
	if(text.empty())
		return;
	text = platform::cut_at_code_point(text, max_laid_out_text_bytes);
	bool const suppress = writer.parameters.suppress_links != 0;
	if(is_link(source))
		colour = link_colour(colour, suppress);
	// Cleared only after the link colour was chosen from `source`, so a suppressed link still
	// shows a link colour.
	substitution const chunk_source = suppress ? substitution{} : source;

	thread_local std::u16string units;
	thread_local glyph_run measured;
	utf8_to_utf16_units(text, units);
	if(units.empty())
		return;

	auto& m = fonts(state);
	UErrorCode status = U_ZERO_ERROR;
	UBreakIterator* it = nullptr;
	bool const kept = !m.line_break_rules.empty();
	if(kept) {
		// The current rules' iterator, made once per thread and given each run's text: opening one from
		// the rules costs far more than laying out a short run.
		it = cached_line_iterator(m.line_break_rules);
		// ICU keeps a pointer to the units instead of copying them.
		if(it)
			ubrk_setText(it, units.data(), int32_t(units.size()), &status);
	} else {
		// No locale made current yet: the root locale's rules.
		it = ubrk_open(UBRK_LINE, "", units.data(), int32_t(units.size()), &status);
	}
	if(!it || U_FAILURE(status))
		fatal_text_error("ubidi iterator cant be made");
	ubrk_first(it);

	auto const kind = kind_of(writer.parameters.font_id);
	auto& f = get_font(state, kind);
	auto const mode = shaping_of(state, writer.parameters.font_id);
	shape(f, state, kind, measured, units, mode);
	int32_t const h = layout_line_height(state, writer.parameters);
	// Filled by position: the order here must match the order of text_walk's fields.
	text_walk walk{ state, writer, box, f, kind, mode, units, measured, colour, chunk_source, h, int32_t(writer.parameters.leading) + h,
		writer.right_to_left != 0 };
	walk.run(it);
	// Only the iterator opened for this call is closed; the cached one stays for the next.
	if(!kept)
		ubrk_close(it);
}

void add_string_to_box(sys::state& state, layout_base& writer, layout_box& box, std::string const& text, text_colour colour) {
	add_unparsed_text_to_box(state, writer, box, text, colour, substitution{});
}

// Moves the pen without writing a chunk, testing for a line end or widening x_size. An advance of
// 16 atlas units at pixel size 12 gives 3 pixels; the returned width is not negated right to left.
float add_space_to_box(sys::state& state, layout_base& writer, layout_box& box) {
	auto& f = get_font(state, kind_of(writer.parameters.font_id));
	float const width = f.glyph_advance(f.glyph_of(' ')) * float(pixel_size(writer.parameters.font_id)) / 64.0f;
	box.x_position += writer.right_to_left ? -width : width;
	return width;
}

namespace {

// The font's ascender in pixels: 48 atlas units at pixel size 16 give 12.
float icon_size(sys::state& state, layout_base& writer) {
	auto& f = get_font(state, kind_of(writer.parameters.font_id));
	return float(pixel_size(writer.parameters.font_id)) * f.ascender / 64.0f;
}

// An icon never wraps, and it leaves x_size and y_size as they were; only the pen moves, in the
// same order as for text.
void add_icon(layout_base& writer, layout_box& box, float width, float height, substitution const& source) {
	if(writer.right_to_left)
		box.x_position -= width;
	append_chunk(writer, box, glyph_run{}, box.x_position, width, int32_t(height), text_colour::white, source);
	if(!writer.right_to_left)
		box.x_position += width;
}

} // namespace

// Flags are half again as wide as tall: 18 by 12 for an icon size of 12.
void add_flag_icon_to_box(sys::state& state, layout_base& writer, layout_box& box, dcon::national_identity_id identity) {
	float const s = icon_size(state, writer);
	add_icon(writer, box, 1.5f * s, s, substitution{ flag_icon{ identity } });
}

void add_check_icon_to_box(sys::state& state, layout_base& writer, layout_box& box, uint8_t kind) {
	float const s = icon_size(state, writer);
	add_icon(writer, box, s, s, substitution{ check_icon{ kind } });
}

} // namespace text
