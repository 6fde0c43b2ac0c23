// Layouts: the writers, line ends, wrapping, over-long words, the single-line cut, right-to-left
// text, columns, stacking and hit tests. Most cases run in bitmap mode with the mini world's
// garamond_14 (advance 8, line height 16, A V kerned by -2), so positions are exact; the vector cases
// take their expectations from the face's own advances.
#include "text/layout.hpp"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "parsing/interface/font_ids.hpp"
#include "tests/text/text_world.hpp"
#include "text/layout_text.hpp"
#include "text/shaping.hpp"

namespace layout_test {

namespace {

class layouts : public text_test::world {
protected:
	void SetUp() override {
		text_test::world::SetUp();
		state->user_settings.use_classic_fonts = 1;
		garamond = text::name_to_font_id(*state, "garamond_14"); // header kind, pixel size 10
	}
	text::layout_parameters params(int16_t right, int16_t left = 0) {
		text::layout_parameters p;
		p.left = left;
		p.right = right;
		p.bottom = 1000;
		p.font_id = garamond;
		return p;
	}
	void add(text::layout_base& w, text::layout_box& b, std::string_view s,
		text::substitution const& source = {}, text::text_colour c = text::text_colour::black) {
		text::add_unparsed_text_to_box(*state, w, b, s, c, source);
	}
	static std::string chars(text::text_chunk const& c) {
		std::string s;
		for(auto const& g : c.glyphs)
			s.push_back(char(g.glyph));
		return s;
	}
public:
	struct placed {
		std::string text;
		float x;
		int y, width;
	};

protected:
	static std::vector<placed> chunks(text::layout const& l) {
		std::vector<placed> out;
		for(auto const& c : l.chunks)
			out.push_back({ chars(c), c.x, c.y, c.width });
		return out;
	}
	text::font_id garamond = 0;
	text::layout l;
};

bool operator==(layouts::placed const& a, layouts::placed const& b) {
	return a.text == b.text && a.x == b.x && a.y == b.y && a.width == b.width;
}
void PrintTo(layouts::placed const& p, std::ostream* os) {
	*os << "{\"" << p.text << "\" x " << p.x << " y " << p.y << " w " << p.width << "}";
}

using chunk_list = std::vector<layouts::placed>;

TEST_F(layouts, text_that_fits_stays_on_the_open_line) {
	make_current({});
	text::stacked_layout w(*state, l, params(200));
	auto b = text::open_layout_box(w, 0);
	add(w, b, "Arnland");
	add(w, b, "AV");
	EXPECT_EQ(b.x_position, 56.0f + 14.0f);
	EXPECT_EQ(b.y_size, 16);
	EXPECT_EQ(l.number_of_lines, 0);
	w.close_box(b);
	EXPECT_EQ(chunks(l), (chunk_list{ { "Arnland", 0, 0, 56 }, { "AV", 56, 0, 14 } }));
	EXPECT_EQ(l.chunks[0].height, 16);
	EXPECT_EQ(l.number_of_lines, 1);
	EXPECT_EQ(w.total_height, 16);
}

TEST_F(layouts, lines_break_before_the_right_bound) {
	make_current({});
	struct wrap_case {
		char const* name;
		int16_t right;
		std::vector<std::string> calls;
		chunk_list expected;
		int y_size;
	};
	wrap_case const cases[] = {
		{ "two words", 100, { "aaaaaa bbbbbbb" }, { { "aaaaaa ", 0, 0, 56 }, { "bbbbbbb", 0, 16, 56 } }, 32 },
		// Ending exactly on the bound does not fit.
		{ "exactly on the bound", 64, { "aaaaaa bb" }, { { "aaaaaa ", 0, 0, 56 }, { "bb", 0, 16, 16 } }, 32 },
		{ "many words", 40, { "ab cd ef gh" }, { { "ab cd ", 0, 0, 48 } }, 0 },
		// Wider than any line: emitted whole on its own line, which then ends.
		{ "over-long word", 40, { "aaaaaaaaaa b" }, { { "aaaaaaaaaa ", 0, 0, 88 }, { "b", 0, 16, 8 } }, 32 },
		// The same word after earlier text on the line: an empty chunk ends that line first.
		{ "over-long after text", 40, { "ab", "aaaaaaaaaa" }, { { "ab", 0, 0, 16 }, { "", 16, 0, 0 }, { "aaaaaaaaaa", 0, 16, 80 } }, 32 },
	};
	for(auto const& c : cases) {
		text::stacked_layout w(*state, l, params(c.right));
		auto b = text::open_layout_box(w, 0);
		for(auto const& s : c.calls)
			add(w, b, s);
		if(c.y_size != 0) {
			EXPECT_EQ(b.y_size, c.y_size) << c.name;
			EXPECT_EQ(chunks(l), c.expected) << c.name;
		}
	}
	// "ab cd ef gh" at 40: "ab " fits, "ab cd " (48) does not; each line holds one word.
	text::stacked_layout w(*state, l, params(40));
	auto b = text::open_layout_box(w, 0);
	add(w, b, "ab cd ef gh");
	EXPECT_EQ(chunks(l), (chunk_list{ { "ab ", 0, 0, 24 }, { "cd ", 0, 16, 24 }, { "ef ", 0, 32, 24 }, { "gh", 0, 48, 16 } }));
	EXPECT_EQ(l.number_of_lines, 3);
	EXPECT_TRUE(l.chunks[1].glyphs.size() == 3 && l.chunks[1].glyphs[0].cluster == 0) << "each chunk is shaped on its own";
}

TEST_F(layouts, an_over_long_last_word_leaves_its_line_open) {
	make_current({});
	// Closed at once: one line, as tall as one line advance.
	{
		text::stacked_layout w(*state, l, params(40));
		auto b = text::open_layout_box(w, 0);
		add(w, b, "aaaaaaaaaa");
		EXPECT_EQ(b.y_position, 0);
		w.close_box(b);
		EXPECT_EQ(l.number_of_lines, 1);
		EXPECT_EQ(w.total_height, 16);
	}
	// After earlier text: that line ends, the word fills the next, and a later call continues it.
	{
		text::stacked_layout w(*state, l, params(40));
		auto b = text::open_layout_box(w, 0);
		add(w, b, "ab");
		add(w, b, "aaaaaaaaaa");
		add(w, b, "b");
		w.close_box(b);
		EXPECT_EQ(chunks(l), (chunk_list{ { "ab", 0, 0, 16 }, { "", 16, 0, 0 }, { "aaaaaaaaaa", 0, 16, 80 }, { "", 80, 16, 0 }, { "b", 0, 32, 8 } }));
		EXPECT_EQ(l.number_of_lines, 3);
	}
}

TEST_F(layouts, a_text_past_the_laid_out_limit_is_cut_at_a_characters_start) {
	make_current({});
	struct limit_case {
		std::string text;
		size_t glyphs;
	};
	size_t const limit = text::max_laid_out_text_bytes;
	std::string two_bytes;
	for(size_t i = 0; i < (limit + 1) / 2; ++i)
		two_bytes += "\xC3\xA9";
	limit_case const cases[] = {
		{ std::string(limit, 'a'), limit },
		{ std::string(limit + 1, 'a'), limit },
		{ std::string(4 * limit, 'a'), limit },
		// 65,536 bytes of two-byte characters: the last whole one ends at 65,534.
		{ two_bytes, (limit - 1) / 2 },
	};
	for(auto const& c : cases) {
		text::stacked_layout w(*state, l, params(100));
		auto b = text::open_layout_box(w, 0);
		add(w, b, c.text);
		size_t glyphs = 0;
		for(auto const& chunk : l.chunks)
			glyphs += chunk.glyphs.size();
		EXPECT_EQ(glyphs, c.glyphs) << c.text.size();
	}
}

TEST_F(layouts, a_single_line_is_cut_with_an_ellipsis) {
	make_current({});
	// The ellipsis in bitmap mode is three full stops, 10 * 3 / 6 = 5 pixels wide. What is drawn is
	// the kept letters (8 each) and the font's three full stops (2 each): inside the box.
	struct cut_case {
		int16_t right;
		char const* text;
		std::string kept;
		int width;
		float drawn;
	};
	cut_case const cases[] = {
		{ 50, "abcdefghij", "abcde...", 80, 46 }, // 5 * 8 + 5 <= 50
		{ 50, "abc def ghij", "abc d...", 64, 46 },
		{ 4, "abcdefghij", "...", 80, 6 },        // not even the ellipsis fits
		{ 200, "abcdefghij", "abcdefghij", 80, 80 },
	};
	for(auto const& c : cases) {
		text::single_line_layout w(l, params(c.right), false);
		add(w, w.box, c.text);
		ASSERT_EQ(l.chunks.size(), 1u) << c.text;
		EXPECT_EQ(chars(l.chunks[0]), c.kept) << c.text;
		EXPECT_EQ(l.chunks[0].width, c.width) << c.text;
		EXPECT_EQ(text::measure_glyph_run(*state, l.chunks[0].glyphs, 0, l.chunks[0].glyphs.size(), garamond), c.drawn) << c.text;
		EXPECT_EQ(l.chunks[0].x, 0.0f) << c.text;
		if(c.kept != c.text) {
			EXPECT_EQ(w.box.x_position, float(c.right)) << c.text;
			// The box stays open, and further text is dropped.
			add(w, w.box, "more");
			EXPECT_EQ(l.chunks.size(), 1u) << c.text;
		}
		w.close_box(w.box);
		EXPECT_EQ(l.number_of_lines, 1);
	}
}

TEST_F(layouts, right_to_left_text_runs_from_the_right_bound) {
	make_current({ .name = "he-IL", .rtl = true, .script = "Hebr" });
	{
		text::stacked_layout w(*state, l, params(100));
		EXPECT_EQ(w.parameters.alignment, text::alignment::right);
		auto b = text::open_layout_box(w, 0);
		add(w, b, "abc");
		EXPECT_EQ(b.x_position, 76.0f);
		add(w, b, " aaaaaa bbbbbbb");
		w.close_box(b);
		EXPECT_EQ(chunks(l), (chunk_list{ { "abc", 76, 0, 24 }, { " aaaaaa ", 12, 0, 64 }, { "bbbbbbb", 44, 16, 56 } }));
		EXPECT_EQ(b.x_size, 88);
	}
	{
		// The cut keeps what fits with the ellipsis, ending at the pen; the pen goes to the left bound.
		text::single_line_layout w(l, params(50), true);
		add(w, w.box, "abcdefghij");
		EXPECT_EQ(chunks(l), (chunk_list{ { "abcde...", 5, 0, 80 } }));
		EXPECT_EQ(w.box.x_position, 0.0f);
	}
	{
		// Indented boxes start left of the right bound.
		text::stacked_layout w(*state, l, params(100));
		auto b = text::open_layout_box(w, 15);
		add(w, b, "ab");
		EXPECT_EQ(l.chunks[0].x, 100.0f - 15.0f - 16.0f);
	}
}

TEST_F(layouts, line_ends_align_and_mirror) {
	make_current({});
	struct align_case {
		text::alignment alignment;
		bool rtl;
		float pen;
		float shift;
	};
	align_case const cases[] = {
		{ text::alignment::left, false, 150, 0 },
		{ text::alignment::right, false, 150, 50 },
		{ text::alignment::centre, false, 150, 25 },
		{ text::alignment::left, true, 40, -40 },
		{ text::alignment::right, true, 40, 0 },
		{ text::alignment::centre, true, 40, -20 },
	};
	for(auto const& c : cases) {
		text::single_line_layout w(l, params(200), c.rtl);
		w.parameters.alignment = c.alignment;
		l.chunks.emplace_back().x = 100.0f;
		w.box.x_position = c.pen;
		w.end_line(w.box, 16);
		EXPECT_EQ(l.chunks[0].x, 100.0f + c.shift) << int(c.alignment) << c.rtl;
		EXPECT_EQ(w.box.x_position, c.rtl ? 200.0f : 0.0f);
		EXPECT_EQ(w.box.y_position, 16);
		EXPECT_EQ(w.box.line_start, 1u);
		EXPECT_EQ(l.number_of_lines, 1);
	}
	// A box closed without text still counts its line.
	text::stacked_layout w(*state, l, params(200));
	auto b = text::open_layout_box(w, 0);
	w.close_box(b);
	EXPECT_EQ(l.number_of_lines, 1);
	EXPECT_TRUE(l.chunks.empty());
}

TEST_F(layouts, columns_fill_to_the_bottom_then_open_beside) {
	make_current({});
	auto p = params(100);
	p.top = 5;
	p.bottom = 5 + 32 + 1; // two lines fit
	text::multi_column_layout w(*state, l, p, 10);
	for(auto s : { "aa", "bbbb", "c" }) {
		auto b = text::open_layout_box(w, 0);
		add(w, b, s);
		w.close_box(b);
	}
	EXPECT_EQ(chunks(l), (chunk_list{ { "aa", 0, 5, 16 }, { "bbbb", 0, 21, 32 }, { "c", 42, 5, 8 } }));
	EXPECT_EQ(w.x_extent, 50);
	EXPECT_EQ(w.max_y, 37);
	EXPECT_EQ(l.number_of_lines, 3);

	// A box that would end exactly on the bottom does not fit.
	p.bottom = 5 + 32;
	text::multi_column_layout exact(*state, l, p, 10);
	for(auto s : { "aa", "bbbb" }) {
		auto b = text::open_layout_box(exact, 0);
		add(exact, b, s);
		exact.close_box(b);
	}
	EXPECT_EQ(chunks(l), (chunk_list{ { "aa", 0, 5, 16 }, { "bbbb", 26, 5, 32 } }));

	// A box taller than a column opens a new one even in an empty column; a line break between
	// boxes moves the next down by a line and counts.
	text::multi_column_layout tall(*state, l, params(100), 10);
	auto b = text::open_layout_box(tall, 0);
	tall.parameters.bottom = 10;
	add(tall, b, "x");
	tall.close_box(b);
	EXPECT_EQ(l.chunks[0].x, 10.0f);
	text::add_line_break_to_layout(*state, tall);
	EXPECT_EQ(tall.column_y, 16 + 16);
	EXPECT_EQ(l.number_of_lines, 2);
}

TEST_F(layouts, right_to_left_columns_grow_to_the_left) {
	make_current({ .name = "he-IL", .rtl = true, .script = "Hebr" });
	auto p = params(200);
	p.bottom = 20;
	text::multi_column_layout w(*state, l, p, 10);
	for(int i = 0; i < 2; ++i) {
		auto b = text::open_layout_box(w, 0);
		add(w, b, "abcdefghij"); // 80 wide: x 120 to 200 in the box
		w.close_box(b);
	}
	EXPECT_EQ(chunks(l), (chunk_list{ { "abcdefghij", -80, 0, 80 }, { "abcdefghij", -170, 0, 80 } }));
	EXPECT_EQ(w.x_extent, -170);
	EXPECT_EQ(w.column_x, -90);
}

TEST_F(layouts, stacked_boxes_and_the_16_bit_y_limit) {
	make_current({});
	text::stacked_layout w(*state, l, params(200));
	auto b = text::open_layout_box(w, 0);
	add(w, b, "one");
	w.close_box(b);
	b = text::open_layout_box(w, 0);
	add(w, b, "two");
	text::add_line_break_to_box(*state, w, b);
	add(w, b, "three");
	w.close_box(b);
	EXPECT_EQ(chunks(l), (chunk_list{ { "one", 0, 0, 24 }, { "two", 0, 16, 24 }, { "three", 0, 32, 40 } }));
	EXPECT_EQ(w.total_height, 48);

	// Past 32767 pixels of stacked text the chunks are dropped, never wrapped to negative y.
	text::stacked_layout log(*state, l, params(200));
	for(int i = 0; i < 2100; ++i) {
		auto lb = text::open_layout_box(log, 0);
		add(log, lb, "line");
		log.close_box(lb);
	}
	EXPECT_EQ(l.chunks.size(), 2047u);
	EXPECT_EQ(l.chunks.back().y, 2046 * 16);
	EXPECT_EQ(log.total_height, 32767);
	EXPECT_EQ(l.number_of_lines, 2100);
}

TEST_F(layouts, hit_tests_include_the_edges_and_prefer_the_first_chunk) {
	EXPECT_EQ(l.find_chunk_at(0, 0), nullptr);
	auto& a = l.chunks.emplace_back();
	a.x = 10.7f;
	a.y = 5;
	a.width = 20;
	a.height = 16;
	auto& second = l.chunks.emplace_back();
	second.x = 20.0f;
	second.y = 5;
	second.width = 20;
	second.height = 16;
	struct hit_case {
		int x, y;
		int chunk; // -1 none
	};
	hit_case const cases[] = { { 10, 5, 0 }, { 30, 21, 0 }, { 31, 21, 1 }, { 9, 10, -1 }, { 25, 22, -1 }, { 40, 5, 1 },
		{ 41, 5, -1 }, { 25, 4, -1 } };
	for(auto const& c : cases) {
		auto const* hit = l.find_chunk_at(c.x, c.y);
		EXPECT_EQ(hit == nullptr ? -1 : int(hit - l.chunks.data()), c.chunk) << c.x << "," << c.y;
	}
}

TEST_F(layouts, icons_and_spaces_come_from_the_vector_face) {
	make_current({});
	auto& f = text::get_font(*state, text::font_kind::header);
	float const s = 10.0f * f.ascender / 64.0f;
	float const space = f.glyph_advance(f.glyph_of(' ')) * 10.0f / 64.0f;
	text::stacked_layout w(*state, l, params(20)); // icons never wrap, even past the bound
	auto b = text::open_layout_box(w, 0);
	text::add_check_icon_to_box(*state, w, b, 1);
	EXPECT_EQ(text::add_space_to_box(*state, w, b), space);
	text::add_flag_icon_to_box(*state, w, b, dcon::national_identity_id{ 3 });
	EXPECT_FLOAT_EQ(b.x_position, s + space + 1.5f * s);
	EXPECT_EQ(b.x_size, 0);
	EXPECT_EQ(b.y_size, 0);
	ASSERT_EQ(l.chunks.size(), 2u);
	EXPECT_EQ(l.chunks[0].source.tag(), text::substitution_tag::check_icon);
	EXPECT_EQ(std::get<text::check_icon>(l.chunks[0].source).kind, 1);
	EXPECT_EQ(l.chunks[0].width, int(s));
	EXPECT_EQ(l.chunks[0].height, int(s));
	EXPECT_EQ(l.chunks[1].x, s + space);
	EXPECT_EQ(l.chunks[1].width, int(1.5f * s));
	EXPECT_EQ(l.chunks[1].colour, text::text_colour::white);
	EXPECT_TRUE(l.chunks[1].glyphs.empty());
}

TEST_F(layouts, link_sources_take_link_colours) {
	make_current({});
	struct link_case {
		text::substitution source;
		text::text_colour given;
		uint8_t suppress;
		text::text_colour shown;
		bool keeps_source;
	};
	link_case const cases[] = {
		{ text::substitution{ dcon::province_id{ 2 } }, text::text_colour::black, 0, text::text_colour::dark_blue, true },
		{ text::substitution{ dcon::province_id{ 2 } }, text::text_colour::white, 0, text::text_colour::blue, true },
		{ text::substitution{ dcon::nation_id{ 1 } }, text::text_colour::black, 1, text::text_colour::orange, false },
		{ text::substitution{ dcon::state_definition_id{ 1 } }, text::text_colour::white, 1, text::text_colour::yellow, false },
		{ text::substitution{ dcon::national_identity_id{ 1 } }, text::text_colour::black, 0, text::text_colour::black, true },
		{ text::substitution{}, text::text_colour::red, 0, text::text_colour::red, true },
	};
	for(auto const& c : cases) {
		auto p = params(200);
		p.suppress_links = c.suppress;
		text::stacked_layout w(*state, l, p);
		auto b = text::open_layout_box(w, 0);
		add(w, b, "Arnland", c.source, c.given);
		ASSERT_EQ(l.chunks.size(), 1u);
		EXPECT_EQ(l.chunks[0].colour, c.shown) << int(c.source.tag());
		EXPECT_EQ(l.chunks[0].source.tag(), c.keeps_source ? c.source.tag() : text::substitution_tag::none);
	}
}

TEST_F(layouts, vector_text_wraps_and_cuts_by_the_faces_advances) {
	state->user_settings.use_classic_fonts = 0;
	make_current({});
	auto const body = text::name_to_font_id(*state, "arial_14"); // body, 11 pixels
	auto& f = text::get_font(*state, text::font_kind::body);
	auto width = [&](std::u16string_view s) {
		text::glyph_run run;
		text::shape(f, *state, text::font_kind::body, run, s);
		return text::glyph_run_width(run, 0, run.size(), 11.0f);
	};
	float const first = width(u"Arnland ");
	float const both = width(u"Arnland Velm\u00F4ra");
	auto p = params(int16_t(std::floor(first + (both - first) / 2)));
	p.font_id = body;
	text::stacked_layout w(*state, l, p);
	auto b = text::open_layout_box(w, 0);
	add(w, b, "Arnland Velm\xC3\xB4ra");
	ASSERT_EQ(l.chunks.size(), 2u);
	EXPECT_EQ(l.chunks[0].width, int(first));
	EXPECT_EQ(l.chunks[1].y, int(std::ceil(11.0f * f.line_height / 64.0f)));
	EXPECT_EQ(l.chunks[1].x, 0.0f);

	// The single-line cut ends in U+2026 and, with it, stays inside the bound.
	p.single_line = 1;
	text::single_line_layout s(l, p, false);
	add(s, s.box, "Arnland Velm\xC3\xB4ra");
	ASSERT_EQ(l.chunks.size(), 1u);
	auto const& cut = l.chunks[0].glyphs;
	ASSERT_FALSE(cut.empty());
	EXPECT_EQ(cut.back().glyph, f.glyph_of(0x2026));
	EXPECT_LE(text::glyph_run_width(cut, 0, cut.size(), 11.0f), float(p.right));
	EXPECT_EQ(l.chunks[0].width, int(both));
}

// With the bitmap fonts on, a font that the game does not define is laid out in the locale's face, as
// it is with them off (else its text has no width, no height and draws nothing), while a font that
// the game defines keeps its bitmap font beside it.
TEST_F(layouts, a_font_the_game_lacks_is_laid_out_in_the_face_while_the_bitmap_fonts_are_on) {
	make_current({});
	auto const missing = text::name_to_font_id(*state, "vic_18_missing");
	auto lay_out = [&](bool bitmap, text::font_id font, bool single_line) {
		text::set_bitmap_mode(*state, bitmap);
		auto p = params(60);
		p.font_id = font;
		p.single_line = single_line ? 1 : 0;
		text::layout out;
		if(single_line) {
			text::single_line_layout w(out, p, false);
			text::add_unparsed_text_to_box(*state, w, w.box, "Arnland VelmÃ´ra", text::text_colour::black, {});
			w.close_box(w.box);
		} else {
			text::stacked_layout w(*state, out, p);
			auto b = text::open_layout_box(w, 0);
			text::add_unparsed_text_to_box(*state, w, b, "Arnland VelmÃ´ra", text::text_colour::black, {});
			w.close_box(b);
		}
		return out;
	};
	for(bool const single_line : { false, true }) {
		auto const face = lay_out(false, missing, single_line);
		auto const on = lay_out(true, missing, single_line);
		if(single_line)
			ASSERT_EQ(face.chunks.size(), 1u);
		else
			ASSERT_GE(face.chunks.size(), 2u) << "the face's text wraps in the box";
		ASSERT_EQ(on.chunks.size(), face.chunks.size()) << single_line;
		for(size_t i = 0; i < face.chunks.size(); ++i) {
			auto const& a = face.chunks[i];
			auto const& b = on.chunks[i];
			EXPECT_GT(b.width, 0) << i;
			EXPECT_GT(b.height, 0) << i;
			EXPECT_EQ(b.width, a.width) << i;
			EXPECT_EQ(b.height, a.height) << i;
			EXPECT_EQ(b.y, a.y) << i;
			ASSERT_EQ(b.glyphs.size(), a.glyphs.size()) << i;
			for(size_t g = 0; g < a.glyphs.size(); ++g)
				EXPECT_EQ(b.glyphs[g].glyph, a.glyphs[g].glyph) << i << " " << g;
		}
	}
	// The game's own garamond_14 keeps its bitmap font: one glyph a character.
	auto const defined = lay_out(true, garamond, false);
	ASSERT_FALSE(defined.chunks.empty());
	EXPECT_EQ(chars(defined.chunks[0]).substr(0, 7), "Arnland");
}

TEST_F(layouts, text_before_any_locale_is_laid_out_with_the_root_rules) {
	text::stacked_layout w(*state, l, params(200));
	auto b = text::open_layout_box(w, 0);
	add(w, b, "early message");
	EXPECT_EQ(l.chunks.size(), 1u);
	EXPECT_TRUE(text::fonts(*state).line_break_rules.empty());
}

} // namespace

namespace {

using layouts_death = layouts;

TEST_F(layouts_death, line_break_rules_that_icu_refuses_end_the_program_with_their_caption) {
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	make_current({});
	text::fonts(*state).line_break_rules = { 1, 2, 3, 4, 5, 6, 7, 8 };
	text::stacked_layout w(*state, l, params(200));
	auto b = text::open_layout_box(w, 0);
	EXPECT_DEATH(add(w, b, "text"), "ubidi iterator cant be made: Fatal assert");
}

} // namespace

} // namespace layout_test
