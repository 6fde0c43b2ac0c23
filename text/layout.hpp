// The text layout model: positioned chunks of shaped glyphs and icons, the boxes (paragraphs) text is
// written into, and the three writers that place finished boxes: stacked (window texts, no height
// limit), multi-column (tooltips: a column fills to a height, then a new one opens beside it) and
// single-line (labels and buttons: one box that stays open). Main thread only.
//
// Calling order: construct the writer (it clears its layout); for each paragraph open a box, add
// text and icons to it (text/layout_text.hpp, the markup reader, the line functions) and close it
// with the writer's close_box. Chunks of an open box carry box-relative y; closing moves them.
#pragma once
#include <cstdint>
#include <vector>

#include "parsing/interface/font_ids.hpp"
#include "text/colours.hpp"
#include "text/glyph_run.hpp"
#include "text/substitutions.hpp"

namespace sys {
struct state;
}

namespace text {

// One positioned run: a shaped glyph run (visual order, as text::shape_bidi gives it) or, with no
// glyphs, an icon (source check_icon or flag_icon, colour white). Coordinates are layout pixels.
struct text_chunk {
	glyph_run glyphs;
	float x = 0.0f;
	substitution source;
	int16_t y = 0;
	int16_t width = 0;
	int16_t height = 0;
	text_colour colour = text_colour::black;
};

struct layout {
	std::vector<text_chunk> chunks; // in the order written
	int32_t number_of_lines = 0;    // every ended line, the last line of each box included

	// The first chunk whose box (right and bottom edges included) holds the point; null when none.
	text_chunk const* find_chunk_at(int32_t x, int32_t y) const noexcept;
};

enum class alignment : uint8_t { left = 0, right = 1, centre = 2 };

struct layout_parameters {
	int16_t left = 0;
	int16_t top = 0;    // top of the first column (multi-column writer)
	int16_t right = 0;  // lines break before passing it
	int16_t bottom = 0; // a column's height limit (multi-column writer)
	text::font_id font_id = 0;
	int16_t leading = 0; // pixels added to the font's line height between lines
	text::alignment alignment = text::alignment::left;
	text_colour default_colour = text_colour::black;
	uint8_t suppress_links = 0; // chunks record no source; links take the tooltip colours
	uint8_t single_line = 0;    // never wrapped: cut with an ellipsis
};

// One open paragraph.
struct layout_box {
	uint64_t first_chunk = 0;
	uint64_t line_start = 0; // first chunk of the current line
	int32_t indent = 0;      // from the left bound, or from the right bound when right to left
	int32_t x_size = 0;      // widest pen position reached (right to left: distance from `right`)
	int32_t y_size = 0;      // bottom of the lowest line that received text
	float x_position = 0.0f; // the pen: where the next run starts (right to left: ends)
	int32_t y_position = 0;  // top of the current line, relative to the box
	text_colour colour = text_colour::black;
};

class layout_base {
public:
	layout& target;
	layout_parameters parameters;
	uint8_t right_to_left = 0;

	layout_base(layout& target, layout_parameters const& parameters, bool right_to_left);
	virtual ~layout_base() = default;
	layout_base(layout_base const&) = delete;
	layout_base& operator=(layout_base const&) = delete;

	// Places the finished box: ends its last line and moves its chunks to their place.
	virtual void close_box(layout_box& box) = 0;
	// Ends the current line: aligns (and mirrors) its chunks, returns the pen to the line start,
	// moves down by `line_height` and counts the line.
	void end_line(layout_box& box, int32_t line_height);
};

class multi_column_layout : public layout_base {
public:
	int32_t max_y = 0;    // lowest column bottom reached
	int32_t x_extent = 0; // largest right edge placed (right to left: smallest left edge, <= 0)
	int32_t column_y = 0; // where the next box goes
	int32_t column_x = 0; // x of the current column
	int32_t column_gap = 0;

	// Boxes are laid out from x 0 (the parameters' `right` is the column width) and shifted into
	// their column when placed. Tooltips pass a gap of 10.
	multi_column_layout(sys::state& state, layout& target, layout_parameters const& parameters, int32_t column_gap);
	void close_box(layout_box& box) override {
		place_box(box);
	}
	void place_box(layout_box& box);
};

class stacked_layout : public layout_base {
public:
	int32_t total_height = 0; // heights of the boxes placed, at most 32767

	stacked_layout(sys::state& state, layout& target, layout_parameters const& parameters);
	void close_box(layout_box& box) override {
		place_box(box);
	}
	void place_box(layout_box& box);
};

class single_line_layout : public layout_base {
public:
	layout_box box; // open from construction

	// `right_to_left` is the current locale's flag.
	single_line_layout(layout& target, layout_parameters const& parameters, bool right_to_left);
	void close_box(layout_box& b) override {
		end_line(b, 0);
	}
};

// Whether the current locale writes right to left.
bool current_locale_rtl(sys::state& state);

layout_box open_layout_box(layout_base& writer, int32_t indent);
// The layout's line height rounded up, and that plus the leading (the line advance).
int32_t layout_line_height(sys::state& state, layout_parameters const& parameters);
int32_t layout_line_advance(sys::state& state, layout_parameters const& parameters);
// Ends the current line with the layout's line advance.
void add_line_break_to_box(sys::state& state, layout_base& writer, layout_box& box);
// One line of space between the boxes of a multi-column layout.
void add_line_break_to_layout(sys::state& state, multi_column_layout& writer);

} // namespace text
