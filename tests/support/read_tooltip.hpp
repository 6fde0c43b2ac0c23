// A tooltip's text as a person reads it: the element's tooltip laid out in the tooltip font over a
// wide box, its chunks read back from their glyphs and joined in the order written.
#pragma once
#include <string>

#include "core/state.hpp"
#include "gui/framework/element.hpp"
#include "tests/support/glyph_text.hpp"
#include "text/fonts.hpp"
#include "text/layout.hpp"

namespace test_support {

inline std::string read_tooltip(sys::state& s, ui::element& e) {
	text::layout l;
	text::layout_parameters p;
	p.right = 600;
	p.bottom = 2000;
	p.font_id = s.ui_data.tooltip_font;
	text::multi_column_layout writer(s, l, p, 10);
	e.fill_tooltip(s, 0, 0, writer);
	auto& font = text::get_font(s, text::kind_of(p.font_id));
	glyph_text glyphs;
	std::string out;
	for(auto const& chunk : l.chunks)
		out += glyphs.of(chunk, font);
	return out;
}

} // namespace test_support
