// The layout model: writers, boxes, line ends with alignment and mirroring, placement, hit tests.
#include "text/layout.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/interface/interface_members.hpp"
#include "core/state.hpp"
#include "text/fonts.hpp"
#include "text/shaping.hpp"

namespace text {

namespace {

// Writes finished text chunks into a layout and moves them to their place. A box is a tail of the
// layout's chunk list: opening it notes the current chunk count, text appends behind that,
// end_line aligns the chunks of the current line, and placing the box moves its whole tail. So one
// box must be closed before the next is opened on the same layout. Pen, line ends and columns are
// mirrored when the writer is right to left.
constexpr int32_t y_limit = std::numeric_limits<int16_t>::max();

// Moves the chunks of a box from `first` on by (dx, dy). Chunk y is 16 bits: a chunk that would
// reach below 32767 is dropped rather than wrapped to the top.
void move_chunks(layout& l, uint64_t first, float dx, int32_t dy) {
	// Compacts in place: `out` trails `i` once a chunk has been dropped, and the order of the kept
	// chunks stays.
	auto& chunks = l.chunks;
	size_t out = size_t(first);
	for(size_t i = size_t(first); i < chunks.size(); ++i) {
		int32_t const y = int32_t(chunks[i].y) + dy;
		if(y + int32_t(chunks[i].height) > y_limit)
			continue;
		// Skips moving a chunk onto itself, which could empty its glyph vector.
		if(out != i)
			chunks[out] = std::move(chunks[i]);
		chunks[out].x += dx;
		chunks[out].y = int16_t(y);
		++out;
	}
	chunks.resize(out);
}

void clear_layout(layout& l) {
	l.chunks.clear();
	l.number_of_lines = 0;
}

} // namespace

text_chunk const* layout::find_chunk_at(int32_t x, int32_t y) const noexcept {
	for(auto const& c : chunks) {
		int32_t const left = int32_t(c.x);
		if(left <= x && x <= left + c.width && c.y <= y && y <= int32_t(c.y) + c.height)
			return &c;
	}
	return nullptr;
}

bool current_locale_rtl(sys::state& state) {
	auto const l = state.font_collection.current_locale;
	return l && state.container.locale_is_valid(l) && state.container.locale.native_rtl.get(l);
}

// Constructing a writer empties the target at once. The parameters are a copy; right to left turns
// left alignment into right, so default text gets shift 0 in end_line and starts at the right
// bound.
layout_base::layout_base(layout& target, layout_parameters const& parameters, bool right_to_left)
	: target(target), parameters(parameters), right_to_left(right_to_left ? 1 : 0) {
	clear_layout(target);
	if(right_to_left && this->parameters.alignment == alignment::left)
		this->parameters.alignment = alignment::right;
}

// The shift comes from the space between pen and far bound. With left 0, right 200 and the pen at
// 150, right alignment shifts by 50 and centre by 25; right to left with the pen at 50, centre
// shifts by -25.
void layout_base::end_line(layout_box& box, int32_t line_height) {
	float const pen = box.x_position;
	float const left = float(parameters.left);
	float const right = float(parameters.right);
	float shift = 0.0f;
	switch(parameters.alignment) {
	case alignment::left:
		shift = right_to_left ? -(pen - left) : 0.0f;
		break;
	case alignment::right:
		shift = right_to_left ? 0.0f : right - pen;
		break;
	case alignment::centre:
		shift = right_to_left ? -(pen - left) / 2.0f : (right - pen) / 2.0f;
		break;
	}
	if(shift != 0.0f) {
		for(size_t i = size_t(box.line_start); i < target.chunks.size(); ++i)
			target.chunks[i].x += shift;
	}
	// Reset only now, since the shift above needs the pen's old place.
	box.x_position = right_to_left ? float(parameters.right - box.indent) : float(parameters.left + box.indent);
	box.y_position += line_height;
	++target.number_of_lines;
	box.line_start = target.chunks.size();
}

multi_column_layout::multi_column_layout(sys::state& state, layout& target, layout_parameters const& p, int32_t gap)
	: layout_base(target, p, current_locale_rtl(state)) {
	column_x = parameters.left;
	parameters.left = 0;
	column_gap = gap;
	column_y = parameters.top;
}

// Example with top 0, bottom 100 and gap 10: at column_y 80 a box of height 30 would end at 110,
// so it opens a column at x_extent + 10 and column_y becomes 30. Ending exactly at the bottom
// counts as not fitting.
void multi_column_layout::place_box(layout_box& box) {
	end_line(box, 0);
	bool const fits = box.y_size + column_y < parameters.bottom;
	int32_t dy = column_y;
	if(!fits) {
		column_x = right_to_left ? x_extent - column_gap : x_extent + column_gap;
		dy = parameters.top;
	}
	// Right-to-left boxes are laid out leftward from `right`, so the column width is taken off:
	// with width 200 and column_x 0, chunks land between -200 and 0.
	float const dx = right_to_left ? float(column_x - (parameters.right - parameters.left)) : float(column_x);
	move_chunks(target, box.first_chunk, dx, dy);
	for(size_t i = size_t(box.first_chunk); i < target.chunks.size(); ++i) {
		auto const& c = target.chunks[i];
		if(right_to_left)
			x_extent = std::min(x_extent, int32_t(c.x));
		else
			x_extent = std::max(x_extent, int32_t(c.x + float(c.width)));
	}
	column_y = fits ? column_y + box.y_size : parameters.top + box.y_size;
	max_y = std::max(max_y, column_y);
}

stacked_layout::stacked_layout(sys::state& state, layout& target, layout_parameters const& p)
	: layout_base(target, p, current_locale_rtl(state)) { }

// Chunks move by the height stacked before this box, then its own height is added. The sum is
// taken in 64 bits and held at 32767, where move_chunks drops any further chunk that has height.
void stacked_layout::place_box(layout_box& box) {
	end_line(box, 0);
	move_chunks(target, box.first_chunk, 0.0f, total_height);
	total_height = int32_t(std::min<int64_t>(int64_t(total_height) + box.y_size, y_limit));
}

single_line_layout::single_line_layout(layout& target, layout_parameters const& p, bool rtl) : layout_base(target, p, rtl) {
	parameters.single_line = 1;
	box = open_layout_box(*this, 0);
}

layout_box open_layout_box(layout_base& writer, int32_t indent) {
	layout_box b;
	b.first_chunk = writer.target.chunks.size();
	b.line_start = b.first_chunk;
	b.indent = indent;
	b.x_position = writer.right_to_left ? float(writer.parameters.right - indent) : float(writer.parameters.left + indent);
	b.colour = writer.parameters.default_colour;
	return b;
}

int32_t layout_line_height(sys::state& state, layout_parameters const& parameters) {
	return int32_t(std::ceil(line_height(state, parameters.font_id)));
}

int32_t layout_line_advance(sys::state& state, layout_parameters const& parameters) {
	return int32_t(parameters.leading) + layout_line_height(state, parameters);
}

void add_line_break_to_box(sys::state& state, layout_base& writer, layout_box& box) {
	writer.end_line(box, layout_line_advance(state, writer.parameters));
}

// Moves column_y without testing the column's bottom; the next place_box does that.
void add_line_break_to_layout(sys::state& state, multi_column_layout& writer) {
	++writer.target.number_of_lines;
	writer.column_y += layout_line_advance(state, writer.parameters);
}

} // namespace text
