// The recording layout of the tests' support: boxes as "indent|text" lines, with gaps, line breaks,
// icons, links and colours, read back in both the vector and the per-character mode.
#include "tests/support/layout_lines.hpp"

#include <gtest/gtest.h>

#include "parsing/interface/font_ids.hpp"
#include "tests/text/text_world.hpp"
#include "text/layout_text.hpp"

namespace layout_lines_test {

namespace {

class layout_lines : public text_test::world {
protected:
	text::layout_parameters params(int16_t right) {
		text::layout_parameters p;
		p.right = right;
		p.bottom = 1000;
		p.font_id = text::name_to_font_id(*state, "garamond_14");
		return p;
	}
	void add(text::layout_base& w, text::layout_box& b, std::string_view s, text::text_colour c = text::text_colour::black,
		text::substitution const& source = {}) {
		text::add_unparsed_text_to_box(*state, w, b, s, c, source);
	}
	text::layout l;
};

TEST_F(layout_lines, boxes_become_indented_lines_in_both_modes) {
	make_current({});
	for(uint8_t classic : {uint8_t(0), uint8_t(1)}) {
		state->user_settings.use_classic_fonts = classic;
		test_support::layout_lines w(*state, l, params(400));
		auto b = text::open_layout_box(w, 0);
		add(w, b, "Arnland");
		text::add_space_to_box(*state, w, b);
		add(w, b, "rules");
		add(w, b, "!"); // no gap: joined
		w.close_box(b);
		b = text::open_layout_box(w, 12);
		text::add_check_icon_to_box(*state, w, b, 0);
		text::add_check_icon_to_box(*state, w, b, 1);
		text::add_space_to_box(*state, w, b);
		add(w, b, "Arnholt", text::text_colour::black, text::substitution{dcon::province_id{1}});
		add(w, b, ", ");
		add(w, b, "caf\xC3\xA9");
		w.close_box(b);
		EXPECT_EQ(w.text(), "0|Arnland rules!\n12|[met][unmet] <Arnholt>, caf\xC3\xA9\n") << int(classic);
		EXPECT_EQ(l.number_of_lines, 2) << int(classic);
	}
}

TEST_F(layout_lines, wrapped_lines_and_links_join_with_one_space_and_colours_show_when_asked) {
	make_current({});
	state->user_settings.use_classic_fonts = 1; // 8 pixels a character
	for(bool colours : {false, true}) {
		test_support::layout_lines w(*state, l, params(60), colours);
		auto b = text::open_layout_box(w, 0);
		// Wrapped after "one two ": the break reads as the space the first line ends with.
		add(w, b, "one two three");
		w.close_box(b);
		b = text::open_layout_box(w, 0);
		// A link wrapped over two lines stays one link; "Westmark" fills its line, so "ok" starts the next.
		add(w, b, "New Westmark", text::text_colour::white, text::substitution{dcon::nation_id{2}});
		add(w, b, "ok", text::text_colour::red);
		add(w, b, "back");
		w.close_box(b);
		EXPECT_EQ(w.lines[0], "0|one two three") << colours;
		EXPECT_EQ(w.lines[1], colours ? "0|{blue}<New Westmark> {red}ok{black}back" : "0|<New Westmark> okback");
	}
}

} // namespace

} // namespace layout_lines_test
