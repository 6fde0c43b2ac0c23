// A tooltip's text as a person reads it: the element's tooltip laid out in the tooltip font over a
// box of the given width, its chunks read back from their glyphs and joined in the order written.
#pragma once
#include <cstdint>
#include <string>

#include "core/state.hpp"
#include "gui/framework/element.hpp"
#include "tests/support/glyph_text.hpp"
#include "text/fonts.hpp"
#include "text/layout.hpp"

namespace test_support {

// The element's tooltip laid out in the tooltip font over a box `width` pixels wide, tall enough
// that the texts tests write stay in one column.
inline text::layout laid_out_tooltip(sys::state& s, ui::element& e, int32_t width) {
	text::layout l;
	text::layout_parameters p;
	p.right = width;
	p.bottom = 10000;
	p.font_id = s.ui_data.tooltip_font;
	text::multi_column_layout writer(s, l, p, 10);
	e.fill_tooltip(s, 0, 0, writer);
	return l;
}

// Read through the font's glyphs, over 600 pixels.
inline std::string read_tooltip(sys::state& s, ui::element& e) {
	glyph_text glyphs;
	return glyphs.of(laid_out_tooltip(s, e, 600), s, s.ui_data.tooltip_font);
}

// Read through the font's glyphs over 2000 pixels, the condition marks as "[met]" and "[unmet]",
// one space between words.
inline std::string marked_tooltip(sys::state& s, ui::element& e) {
	auto const l = laid_out_tooltip(s, e, 2000);
	glyph_text glyphs;
	std::string t;
	for(auto const& c : l.chunks) {
		t += c.glyphs.empty() && c.source.is_icon() ? glyph_text::icon(c.source) : glyphs.of(c, s, s.ui_data.tooltip_font);
		t += ' ';
	}
	std::string out;
	for(char ch : t)
		if(ch != ' ' || (!out.empty() && out.back() != ' '))
			out.push_back(ch);
	if(!out.empty() && out.back() == ' ')
		out.pop_back();
	return out;
}

// Read through the font's glyphs, over 1000 pixels, the chunks joined as they are.
inline std::string tooltip_of(sys::state& s, ui::element& e) {
	glyph_text glyphs;
	return glyphs.of(laid_out_tooltip(s, e, 1000), s, s.ui_data.tooltip_font);
}

} // namespace test_support
