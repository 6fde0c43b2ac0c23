// Reads a laid-out chunk's text back from its glyphs, for the tests' recording layouts: one glyph per
// character in per-character (bitmap) mode; otherwise through the face's glyphs of U+0020 to U+024F
// and the common punctuation, which covers the texts tests write (a glyph no such character maps to
// shows as "?"). Icons read as "[met]", "[unmet]", "[icon N]" and "[flag]".
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>

#include "text/fonts.hpp"
#include "text/layout.hpp"

namespace test_support {

class glyph_text {
public:
	std::string of(text::text_chunk const& c, text::font& f) {
		std::string out;
		if(f.bitmap_mode != 0) {
			for(auto const& g : c.glyphs)
				append_utf8(out, g.glyph);
			return out;
		}
		if(mapped != &f) {
			characters.clear();
			auto add = [&](uint32_t from, uint32_t to) {
				for(uint32_t cp = from; cp <= to; ++cp)
					if(auto const g = f.glyph_of(cp); g != 0)
						characters.emplace(g, cp);
			};
			add(0x20, 0x7E);
			add(0xA0, 0x24F);
			add(0x2010, 0x2030);
			mapped = &f;
		}
		for(auto const& g : c.glyphs) {
			auto const it = characters.find(g.glyph);
			append_utf8(out, it != characters.end() ? it->second : uint32_t('?'));
		}
		return out;
	}

	static std::string icon(text::substitution const& s) {
		if(s.tag() == text::substitution_tag::flag_icon)
			return "[flag]";
		auto const kind = std::get<text::check_icon>(s).kind;
		return kind == 0 ? "[met]" : kind == 1 ? "[unmet]" : "[icon " + std::to_string(int(kind)) + "]";
	}

private:
	std::unordered_map<uint32_t, uint32_t> characters; // glyph to character, of the face in use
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
