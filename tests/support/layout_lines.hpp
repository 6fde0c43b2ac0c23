// A text layout for tests that records each closed box as one line "indent|text": its chunks joined
// in the order written, a gap of at least half a space (or a line break inside the box) as one space,
// check icons as "[met]" and "[unmet]" (the other two kinds "[icon 2]", "[icon 3]"), flags as "[flag]",
// link chunks (province, state, nation, state definition) as "<name>", and, only when asked, a colour
// change as "{colour}" before the chunk that makes it (the first chunk against the default colour).
//
// Chunk text is read back from the glyphs (glyph_text.hpp).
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

class layout_lines final : public text::layout_base {
public:
	std::vector<std::string> lines;

	layout_lines(sys::state& state, text::layout& target, text::layout_parameters const& parameters, bool colours = false)
		: text::layout_base(target, parameters, false), state(state), colours(colours) { }

	void close_box(text::layout_box& box) override {
		end_line(box, 0);
		lines.push_back(std::to_string(box.indent) + "|" + render(box));
	}

	// Every line, each ended by a line feed.
	[[nodiscard]] std::string text() const {
		std::string out;
		for(auto const& l : lines)
			out += l + "\n";
		return out;
	}

	[[nodiscard]] static std::string_view colour_name(text::text_colour c) noexcept {
		static constexpr std::string_view names[] = {"black", "white", "red", "green", "yellow", "unspecified", "blue",
			"dark_blue", "orange", "lilac", "grey", "dark_red", "dark_green", "tan", "reset", "brown"};
		return size_t(c) < std::size(names) ? names[size_t(c)] : "?";
	}

private:
	sys::state& state;
	bool colours;
	glyph_text glyphs;

	static bool is_link(text::substitution const& s) noexcept {
		auto const t = s.tag();
		return t == text::substitution_tag::province_id || t == text::substitution_tag::state_instance_id
			|| t == text::substitution_tag::nation_id || t == text::substitution_tag::state_definition_id;
	}

	// Two link sources naming the same thing.
	static bool same_link_source(text::substitution const& a, text::substitution const& b) noexcept {
		if(a.tag() != b.tag())
			return false;
		switch(a.tag()) {
		case text::substitution_tag::province_id:
			return std::get<dcon::province_id>(a) == std::get<dcon::province_id>(b);
		case text::substitution_tag::state_instance_id:
			return std::get<dcon::state_instance_id>(a) == std::get<dcon::state_instance_id>(b);
		case text::substitution_tag::nation_id:
			return std::get<dcon::nation_id>(a) == std::get<dcon::nation_id>(b);
		case text::substitution_tag::state_definition_id:
			return std::get<dcon::state_definition_id>(a) == std::get<dcon::state_definition_id>(b);
		default:
			return false;
		}
	}

	text::font& writer_font() {
		return text::get_font(state, text::kind_of(parameters.font_id));
	}

	std::string chunk_text(text::text_chunk const& c) {
		return glyphs.of(c, state, parameters.font_id);
	}

	static std::string icon_text(text::substitution const& s) {
		return glyph_text::icon(s);
	}

	static void add_space(std::string& out) {
		if(!out.empty() && out.back() != ' ' && out.back() != '<')
			out.push_back(' ');
	}

	std::string render(text::layout_box const& box) {
		auto& f = writer_font();
		float const space = f.glyph_advance(f.glyph_of(' ')) * float(text::pixel_size(parameters.font_id)) / 64.0f;
		std::string out;
		text::text_colour colour = parameters.default_colour;
		text::text_chunk const* previous = nullptr;
		bool in_link = false;
		auto const& chunks = target.chunks;
		for(size_t i = size_t(box.first_chunk); i < chunks.size(); ++i) {
			auto const& c = chunks[i];
			bool const icon = c.glyphs.empty() && c.source.is_icon();
			if(c.glyphs.empty() && !icon)
				continue; // an empty run: it ends a line and shows nothing
			bool const link = is_link(c.source);
			bool const same_link = link && in_link && previous && same_link_source(previous->source, c.source);
			if(in_link && !same_link) {
				out.push_back('>');
				in_link = false;
			}
			if(previous) {
				bool const other_line = c.y != previous->y;
				float const gap = c.x - (previous->x + float(previous->width));
				if(other_line || gap >= 0.5f * space)
					add_space(out);
			}
			if(colours && !icon && c.colour != colour) {
				out += "{" + std::string(colour_name(c.colour)) + "}";
				colour = c.colour;
			}
			if(link && !same_link) {
				out.push_back('<');
				in_link = true;
			}
			out += icon ? icon_text(c.source) : chunk_text(c);
			previous = &c;
		}
		if(in_link)
			out.push_back('>');
		return out;
	}
};

} // namespace test_support
