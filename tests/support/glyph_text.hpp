// Reads a laid-out chunk's text back from its glyphs, for every test that reads a layout: one glyph per
// character where the font id's text is laid out per character (as the program decides it); otherwise through the face's glyphs of U+0020 to U+024F
// and the common punctuation, which covers the texts tests write, and of the Latin ligatures (a glyph
// none of them maps to shows as "?"). Icons read as "[met]", "[unmet]", "[icon N]" and "[flag]".
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>

#include "core/state.hpp"
#include "text/fonts.hpp"
#include "text/layout.hpp"
#include "text/shaping.hpp"

namespace test_support {

class glyph_text {
public:
	// The chunk's text, laid out in the font id.
	std::string of(text::text_chunk const& c, sys::state& state, text::font_id id) {
		auto& f = text::get_font(state, text::kind_of(id));
		std::string out;
		if(text::laid_out_per_character(state, id)) {
			for(auto const& g : c.glyphs)
				append_utf8(out, g.glyph);
			return out;
		}
		if(mapped != &f) {
			characters.clear();
			auto add = [&](uint32_t from, uint32_t to) {
				for(uint32_t cp = from; cp <= to; ++cp)
					if(auto const g = f.glyph_of(cp); g != 0) {
						std::string t;
						append_utf8(t, cp);
						characters.emplace(g, t);
					}
			};
			add(0x20, 0x7E);
			add(0xA0, 0x24F);
			add(0x2010, 0x2030);
			// The shaper joins "ff", "fi", "fl", "ffi" and "ffl" into the face's ligatures.
			char const* const ligatures[] = { "ff", "fi", "fl", "ffi", "ffl" };
			for(uint32_t i = 0; i < 5; ++i)
				if(auto const g = f.glyph_of(0xFB00 + i); g != 0)
					characters.emplace(g, ligatures[i]);
			mapped = &f;
		}
		for(auto const& g : c.glyphs) {
			auto const it = characters.find(g.glyph);
			out += it != characters.end() ? it->second : std::string("?");
		}
		return out;
	}

	// The chunks' texts one after another.
	std::string of(text::layout const& l, sys::state& state, text::font_id id) {
		std::string out;
		for(auto const& c : l.chunks)
			out += of(c, state, id);
		return out;
	}

	static std::string icon(text::substitution const& s) {
		if(s.tag() == text::substitution_tag::flag_icon)
			return "[flag]";
		auto const kind = std::get<text::check_icon>(s).kind;
		return kind == 0 ? "[met]" : kind == 1 ? "[unmet]" : "[icon " + std::to_string(int(kind)) + "]";
	}

private:
	std::unordered_map<uint32_t, std::string> characters; // glyph to its characters, of the face in use
	text::font const* mapped = nullptr;

	static void append_utf8(std::string& out, uint32_t c) {
		if(c < 0x80) {
			out.push_back(char(c));
		} else if(c < 0x800) {
			out.push_back(char(0xC0 | (c >> 6)));
			out.push_back(char(0x80 | (c & 0x3F)));
		} else {
			out.push_back(char(0xE0 | (c >> 12)));
			out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
			out.push_back(char(0x80 | (c & 0x3F)));
		}
	}
};

} // namespace test_support
