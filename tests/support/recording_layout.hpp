// A text layout for tests that keeps every closed box with its chunks: each chunk's text read back from
// its glyphs, its source tag, colour and position, check icons as "[met]" / "[unmet]" (the other two
// kinds "[icon 2]", "[icon 3]") and flags as "[flag]". Each box also gets its line: the chunks joined
// in the order written, a pen gap of at least half a space (text::add_space_to_box makes no chunk) or a
// line break inside the box written as one space.
//
// Chunk text is read back as layout_lines does: one glyph per character in per-character (bitmap)
// mode, otherwise through the face's glyphs of U+0020 to U+024F and the common punctuation ("?" for a
// glyph none of them maps to).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/state.hpp"
#include "tests/support/glyph_text.hpp"
#include "text/fonts.hpp"
#include "text/layout.hpp"
#include "text/layout_text.hpp"

namespace test_support {

struct recorded_chunk {
	std::string text;
	text::substitution_tag tag = text::substitution_tag::none;
	text::text_colour colour = text::text_colour::black;
	float x = 0.0f;
	int16_t y = 0;
	bool icon = false;
};

struct recorded_box {
	int32_t indent = 0;
	std::vector<recorded_chunk> chunks;
	std::string line;
};

class recording_layout final : public text::layout_base {
public:
	std::vector<recorded_box> boxes;

	recording_layout(sys::state& state, text::layout& target, text::layout_parameters const& parameters)
		: text::layout_base(target, parameters, false), state(state) { }

	void close_box(text::layout_box& box) override {
		end_line(box, 0);
		boxes.push_back(record(box));
	}

	// Each box as "indent|line".
	[[nodiscard]] std::vector<std::string> lines() const {
		std::vector<std::string> out;
		out.reserve(boxes.size());
		for(auto const& b : boxes)
			out.push_back(std::to_string(b.indent) + "|" + b.line);
		return out;
	}
	// Every line, each ended by a line feed.
	[[nodiscard]] std::string text() const {
		std::string out;
		for(auto const& b : boxes)
			out += std::to_string(b.indent) + "|" + b.line + "\n";
		return out;
	}
	// Forgets the boxes and the layout's chunks, to write again with the same writer.
	void clear() {
		boxes.clear();
		target.chunks.clear();
		target.number_of_lines = 0;
	}

private:
	sys::state& state;
	glyph_text glyphs;

	text::font& writer_font() {
		return text::get_font(state, text::kind_of(parameters.font_id));
	}

	std::string chunk_text(text::text_chunk const& c) {
		return glyphs.of(c, state, parameters.font_id);
	}

	static std::string icon_text(text::substitution const& s) {
		return glyph_text::icon(s);
	}

	recorded_box record(text::layout_box const& box) {
		auto& f = writer_font();
		float const space = f.glyph_advance(f.glyph_of(' ')) * float(text::pixel_size(parameters.font_id)) / 64.0f;
		recorded_box out;
		out.indent = box.indent;
		text::text_chunk const* previous = nullptr;
		auto const& chunks = target.chunks;
		for(size_t i = size_t(box.first_chunk); i < chunks.size(); ++i) {
			auto const& c = chunks[i];
			bool const icon = c.glyphs.empty() && c.source.is_icon();
			if(c.glyphs.empty() && !icon)
				continue; // an empty run: it ends a line and shows nothing
			recorded_chunk r{icon ? icon_text(c.source) : chunk_text(c), c.source.tag(), c.colour, c.x, c.y, icon};
			if(previous) {
				bool const other_line = c.y != previous->y;
				float const gap = c.x - (previous->x + float(previous->width));
				if((other_line || gap >= 0.5f * space) && !out.line.empty() && out.line.back() != ' ')
					out.line.push_back(' ');
			}
			out.line += r.text;
			out.chunks.push_back(std::move(r));
			previous = &c;
		}
		return out;
	}
};

} // namespace test_support
