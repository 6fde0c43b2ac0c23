// Localised text with markup laid into boxes, and the line functions of tooltips and descriptions,
// in bitmap mode with the mini world's garamond_14 (advance 8, line height 16) so positions are exact;
// icons and spaces come from the vector face.
#include "text/lines.hpp"

#include <cmath>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "parsing/interface/font_ids.hpp"
#include "tests/text/text_world.hpp"
#include "text/layout_text.hpp"
#include "text/shaping.hpp"

namespace lines_test {

namespace {

// Fixture for layout tests. SetUp prepares bitmap fonts and two national identities, start makes a
// locale current and loads the texts, and a test then builds a layout over the shared member l,
// runs the line functions and reads the chunks back from l. Every test calls start before it lays
// anything out, because the texts and the icon and space measures are set there. Expected
// positions are worked out from the glyph advance of 8 and line height of 16, or from the vector
// face's own metrics, and several tests repeat them for a right-to-left locale.
class lines : public text_test::world {
protected:
	void SetUp() override {
		text_test::world::SetUp();
		state->user_settings.use_classic_fonts = 1;
		garamond = text::name_to_font_id(*state, "garamond_14");
		auto& c = state->container;
		arnland = c.create_national_identity();
		// The three letters are packed with the first in the highest byte, so "ARN" is 0x41524E.
		// The lowercase @arn in tooltip_line is expected to find this identity.
		c.national_identity.identifying_int[arnland] = uint32_t('A') << 16 | uint32_t('R') << 8 | uint32_t('N');
		c.national_identity.name[arnland] = localised("ARN", "Arnland");
		rebels = c.create_national_identity();
		// The rebels get no name; they serve as the flag shown for a nation that has no identity.
		state->national_definitions.rebel_id = rebels;
	}
	// Registers the key and binds it to the text in the locale data. The binding lasts until a
	// locale is made current again, so texts needed during layout are added in start.
	dcon::text_key localised(std::string_view key, std::string_view text) {
		auto const k = state->add_key_utf8(key);
		state->set_localised_text(k, state->add_locale_data_utf8(text));
		return k;
	}
	// A right edge of 200 holds 25 bitmap glyphs of 8, enough for the test texts to stay on the
	// lines they ask for. The bottom of 1000 is far below any line laid out here.
	text::layout_parameters params(int16_t right = 200) {
		text::layout_parameters p;
		p.right = right;
		p.bottom = 1000;
		p.font_id = garamond;
		p.default_colour = text::text_colour::white;
		return p;
	}
	// May be called again within one test, as the loops over both directions do; each call sets
	// the texts anew and measures icon and space again.
	void start(text_test::locale_spec spec = {}) {
		make_current(spec);
		// Localised texts come after the locale is current: making it current reloads the tables.
		localised("ARN", "Arnland");
		// The bytes C2 A7 are the UTF-8 form of the section sign: followed by R it turns the text
		// red, followed by ! it goes back to the default colour. The doubled backslash leaves a
		// backslash and an n in the text, which the layout reads as a line break. @(T) gives the
		// check icon and @arn the flag.
		localised("tooltip_line", "\xC2\xA7RRed\xC2\xA7! $country$ \\n@(T)@arn");
		localised("cost_line", "$value$ of $value$");
		localised("plain_key", "Plain words");
		// Icons are sized from the header face even in bitmap mode: its ascender at size 10, where
		// metrics are in 64ths of a pixel. A flag is 1.5 times as wide.
		icon = 10.0f * text::get_font(*state, text::font_kind::header).ascender / 64.0f;
		space = [&] {
			auto& f = text::get_font(*state, text::font_kind::header);
			return f.glyph_advance(f.glyph_of(' ')) * 10.0f / 64.0f;
		}();
	}
	// Narrows each glyph to one char, which gives readable text only in bitmap mode, where glyphs
	// are character codes. A letter such as U+00F4 comes back as the single byte F4, not as UTF-8.
	static std::string chars(text::text_chunk const& c) {
		std::string s;
		for(auto const& g : c.glyphs)
			s.push_back(char(g.glyph));
		return s;
	}

	text::font_id garamond = 0;
	dcon::national_identity_id arnland;
	dcon::national_identity_id rebels;
	float icon = 0.0f;
	float space = 0.0f;
	// Shared by all layouts of a test. Building a new layout over it starts it afresh, so chunks
	// must be checked before the next layout is made.
	text::layout l;
};

TEST_F(lines, a_tooltip_line_with_colours_a_variable_a_break_an_icon_and_a_flag) {
	for(bool rtl : { false, true }) {
		start(rtl ? text_test::locale_spec{ .name = "he-IL", .rtl = true, .script = "Hebr" } : text_test::locale_spec{});
		auto p = params();
		// With links not suppressed, a chunk made from a substituted value records that value as
		// its source, which the string_view tag below relies on.
		p.suppress_links = 0;
		text::stacked_layout w(*state, l, p);
		auto b = text::open_layout_box(w, 0);
		text::substitution_map map;
		map.add(text::variable::country, text::substitution{ std::string_view("Velm\xC3\xB4ra") });
		text::add_key_name_text_to_box(*state, w, b, "tooltip_line", map);
		w.close_box(b);

		// Stops here on a wrong count, since the loop below indexes six chunks. The line break
		// itself leaves no chunk.
		ASSERT_EQ(l.chunks.size(), 6u) << rtl;
		struct expected_chunk {
			std::string text;
			text::text_colour colour;
			text::substitution_tag source;
			float x;
			int y;
		};
		// Left to right the pen runs from 0; right to left from 200 down, and the line is right-aligned.
		auto at = [&](float ltr_x, float width) { return rtl ? 200.0f - ltr_x - width : ltr_x; };
		// "Red" is 3 * 8 = 24 wide, so it starts at 0 or, from the right, at 200 - 0 - 24 = 176.
		// The country starts after "Red" and a space at 32 and is 56 wide, which mirrors to 200 -
		// 32 - 56 = 112. The flag starts where the check icon ends, with no space between.
		expected_chunk const expected[] = {
			{ "Red", text::text_colour::red, text::substitution_tag::none, at(0, 24), 0 },
			{ " ", text::text_colour::white, text::substitution_tag::none, at(24, 8), 0 },
			// The value's bytes are one glyph per UTF-16 unit: "Velmôra" is 7 wide.
			{ "Velm\xF4ra", text::text_colour::white, text::substitution_tag::string_view, at(32, 56), 0 },
			{ " ", text::text_colour::white, text::substitution_tag::none, at(88, 8), 0 },
			{ "", text::text_colour::white, text::substitution_tag::check_icon, at(0, icon), 16 },
			{ "", text::text_colour::white, text::substitution_tag::flag_icon, at(icon, 1.5f * icon), 16 },
		};
		for(size_t i = 0; i < 6; ++i) {
			auto const& c = l.chunks[i];
			EXPECT_EQ(chars(c), expected[i].text) << i << rtl;
			EXPECT_EQ(c.colour, expected[i].colour) << i << rtl;
			EXPECT_EQ(c.source.tag(), expected[i].source) << i << rtl;
			EXPECT_FLOAT_EQ(c.x, expected[i].x) << i << rtl;
			EXPECT_EQ(c.y, expected[i].y) << i << rtl;
		}
		EXPECT_EQ(std::get<text::flag_icon>(l.chunks[5].source).identity, arnland);
		EXPECT_EQ(l.number_of_lines, 2);
		// Two lines are counted, but the second holds only icons, so the height stays that of the
		// one text line.
		EXPECT_EQ(w.total_height, 16);
	}
}

TEST_F(lines, the_tooltip_line_in_vector_fonts_follows_the_faces_advances) {
	for(bool rtl : { false, true }) {
		// Overrides the bitmap choice from SetUp and has to come before the font id is looked up
		// and the text laid out.
		state->user_settings.use_classic_fonts = 0;
		start(rtl ? text_test::locale_spec{ .name = "he-IL", .rtl = true, .script = "Hebr" } : text_test::locale_spec{});
		auto p = params();
		p.font_id = text::name_to_font_id(*state, "ToolTip_Font"); // body, 13 pixels
		p.suppress_links = 1;
		text::multi_column_layout w(*state, l, p, 10);
		auto b = text::open_layout_box(w, 0);
		text::substitution_map map;
		map.add(text::variable::country, text::substitution{ std::string_view("Velm\xC3\xB4ra") });
		text::add_key_name_text_to_box(*state, w, b, "tooltip_line", map);
		auto& f = text::get_font(*state, text::font_kind::body);
		// Shapes the string by itself at 13 pixels to get a width that does not depend on the
		// layout under test.
		auto width = [&](std::u16string_view s) {
			text::glyph_run run;
			text::shape(f, *state, text::font_kind::body, run, s);
			return text::glyph_run_width(run, 0, run.size(), 13.0f);
		};
		ASSERT_EQ(l.chunks.size(), 6u) << rtl;
		float pen = 0.0f;
		// A chunk stores its width cut to a whole number, while the pen moves on by the full
		// fraction. Adding up the stored widths would drift from the real positions, so the loop
		// sums the shaped widths. The small tolerance absorbs float rounding.
		for(auto [i, s] : { std::pair{ 0, std::u16string_view(u"Red") }, { 1, u" " }, { 2, u"Velm\u00F4ra" }, { 3, u" " } }) {
			float const wd = width(s);
			EXPECT_EQ(l.chunks[size_t(i)].width, int(wd)) << i << rtl;
			float const x = rtl ? 200.0f - pen - wd : pen;
			EXPECT_NEAR(l.chunks[size_t(i)].x, x, 0.001f) << i << rtl;
			pen += wd;
		}
		int const line = int(std::ceil(13.0f * f.line_height / 64.0f));
		EXPECT_EQ(l.chunks[4].y, line);
		EXPECT_EQ(l.chunks[2].source.tag(), text::substitution_tag::none) << "tooltips record no sources";
		EXPECT_EQ(l.chunks[0].colour, text::text_colour::red);
		// The box is closed before max_y is read, as closing is what passes its height to the
		// layout.
		w.close_box(b);
		// Icons never grow a box: its height is that of the line that received text.
		EXPECT_EQ(w.max_y, line);
	}
}

TEST_F(lines, variables_take_the_last_value_and_unregistered_names_show_as_written) {
	start();
	text::stacked_layout w(*state, l, params());
	// The same variable is added twice, so the second value replaces the first and both places in
	// the text show "2". The three chunks are "2", " of " and "2".
	text::add_line_with_two_variables(*state, w, "cost_line", text::variable::value, text::substitution{ std::string_view("1") },
		text::variable::value, text::substitution{ std::string_view("2") });
	ASSERT_EQ(l.chunks.size(), 3u);
	EXPECT_EQ(chars(l.chunks[0]), "2");
	EXPECT_EQ(chars(l.chunks[2]), "2");

	// A name no table knows: its characters, markup and all, in white even where text is black.
	auto p = params();
	p.default_colour = text::text_colour::black;
	text::stacked_layout raw(*state, l, p);
	// The key is not registered, so the name itself is laid out. Its section sign, two bytes in
	// UTF-8, becomes the one glyph A7, and neither the colour code nor $x$ is interpreted. The 20
	// is the indent.
	text::add_key_name_line(*state, raw, "no_such_key_\xC2\xA7R$x$", 20);
	ASSERT_EQ(l.chunks.size(), 1u);
	EXPECT_EQ(chars(l.chunks[0]), "no_such_key_\xA7R$x$");
	EXPECT_EQ(l.chunks[0].colour, text::text_colour::white);
	EXPECT_EQ(l.chunks[0].x, 20.0f);

	// Key 0 still makes a line, with no chunk.
	text::stacked_layout empty(*state, l, params());
	text::add_line(*state, empty, dcon::text_key{});
	EXPECT_EQ(l.number_of_lines, 1);
	EXPECT_TRUE(l.chunks.empty());
}

TEST_F(lines, condition_lines_put_the_icon_and_a_space_before_the_text) {
	start();
	text::stacked_layout w(*state, l, params());
	text::add_condition_line(*state, w, "plain_key", false, 12);
	text::add_condition_line_with_x_and_n(*state, w, "plain_key", true, text::substitution{ int64_t(1) },
		text::substitution{ int64_t(2) }, text::substitution{ int64_t(3) });
	ASSERT_EQ(l.chunks.size(), 4u);
	// Kind 1 is the icon of an unmet condition and kind 0 that of a met one.
	EXPECT_EQ(std::get<text::check_icon>(l.chunks[0].source).kind, 1);
	EXPECT_EQ(l.chunks[0].x, 12.0f);
	EXPECT_EQ(chars(l.chunks[1]), "Plain words");
	// The text follows the indent of 12, the icon and one space, where the space is the vector
	// face's and not the bitmap advance of 8.
	EXPECT_FLOAT_EQ(l.chunks[1].x, 12.0f + icon + space);
	EXPECT_EQ(l.chunks[1].y, 0);
	EXPECT_EQ(std::get<text::check_icon>(l.chunks[2].source).kind, 0);
	EXPECT_EQ(l.chunks[2].x, 0.0f);
	EXPECT_EQ(l.chunks[2].y, 16);
}

TEST_F(lines, nation_flag_and_name_from_the_right_in_a_right_to_left_layout) {
	start({ .name = "he-IL", .rtl = true, .script = "Hebr" });
	auto& c = state->container;
	auto const nation = c.create_nation();
	// Links the nation to its identity; the flag and the name are both found through this link.
	c.identity_holder_set_nation(arnland, nation);
	text::stacked_layout w(*state, l, params());
	text::add_nation_flag_and_name_line(*state, nation, w);
	// A nation without an identity shows the rebels' flag.
	text::add_nation_flag_and_name_line(*state, dcon::nation_id{}, w);
	ASSERT_GE(l.chunks.size(), 3u);
	EXPECT_EQ(std::get<text::flag_icon>(l.chunks[0].source).identity, arnland);
	// The chunk's x is its left edge: 15 of indent in from the right edge at 200, then the width
	// of the flag.
	EXPECT_FLOAT_EQ(l.chunks[0].x, 200.0f - 15.0f - 1.5f * icon);
	EXPECT_EQ(chars(l.chunks[1]), "Arnland");
	// The name lies to the left of the flag, so its right edge, x plus width, is one space short
	// of the flag's left edge.
	EXPECT_FLOAT_EQ(l.chunks[1].x + float(l.chunks[1].width), l.chunks[0].x - space);
	EXPECT_EQ(std::get<text::flag_icon>(l.chunks[2].source).identity, rebels);
}

TEST_F(lines, blank_lines_and_single_line_labels) {
	start();
	text::stacked_layout w(*state, l, params());
	auto b = text::open_layout_box(w, 0);
	text::add_key_name_text_to_box(*state, w, b, "plain_key");
	// Ends the text's line and puts a single space on a line of its own at y 16, then breaks
	// again, which leaves the box at y 32 and x 0.
	text::add_blank_line(*state, w, b);
	EXPECT_EQ(b.y_position, 32);
	EXPECT_EQ(b.x_position, 0.0f);
	ASSERT_EQ(l.chunks.size(), 2u);
	EXPECT_EQ(chars(l.chunks[1]), " ");
	EXPECT_EQ(l.chunks[1].y, 16);
	EXPECT_EQ(l.number_of_lines, 2);

	// The text is 15 glyphs, 120 wide, against a limit of 60, so it is cut and ends in dots. The
	// colour code takes no room and still applies.
	text::single_line_layout label(l, params(60), false);
	text::add_parsed_text_to_single_line(label, *state, "\xC2\xA7RArnland Velmora");
	ASSERT_EQ(l.chunks.size(), 1u);
	EXPECT_EQ(chars(l.chunks[0]), "Arnlan...");
	EXPECT_EQ(l.chunks[0].colour, text::text_colour::red);
	// The two lines counted before are gone, and a single-line layout adds none of its own.
	EXPECT_EQ(l.number_of_lines, 0);
	EXPECT_EQ(label.box.x_position, 60.0f);
}

} // namespace

} // namespace lines_test
