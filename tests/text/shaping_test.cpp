// Shaping: UTF-8 decoding, clusters, visual order of mixed and right-to-left text, per-character
// mode, measurement in both font modes, and the cache of shaped runs.
#include "text/shaping.hpp"

#include <string>

#include <gtest/gtest.h>

#include "parsing/interface/font_ids.hpp"
#include "tests/text/text_world.hpp"
#include "text/bitmap_fonts.hpp"

namespace shaping_test {

namespace {

TEST(utf8, decoding_and_stepping_stay_inside_the_text) {
	struct decode_case {
		std::string bytes;
		uint32_t code_point;
		size_t step;
	};
	decode_case const cases[] = {
		{ "A", 0x41, 1 },
		{ "\xC3\xA9", 0xE9, 2 },
		{ "\xE2\x82\xAC", 0x20AC, 3 },
		{ "\xF0\x9F\x98\x80", 0x1F600, 4 },
		{ "\xF4\x90\x80\x80", 0xFFFD, 4 }, // above U+10FFFF
		{ "\xF7\xBF\xBF\xBF", 0xFFFD, 4 },
		{ "\x80", 0, 1 },                  // a continuation byte first
		{ "\xF8\x88\x80\x80\x80", 0, 1 },  // 11111xxx
		{ "\xE2\x82", 0x2080, 2 },         // cut short: the missing byte reads as 0, the step stops at the end
		{ "\xF0", 0, 1 },
	};
	for(auto const& c : cases) {
		auto const* p = c.bytes.data();
		EXPECT_EQ(text::decode_utf8_codepoint(p, p + c.bytes.size()), c.code_point) << c.bytes;
		EXPECT_EQ(text::utf8_step(p, p + c.bytes.size()), c.step) << c.bytes;
	}

	std::u16string units;
	std::vector<uint32_t> offsets;
	text::utf8_to_utf16_units("a\xF0\x9F\x98\x80\x80" "b", units, &offsets);
	EXPECT_EQ(units, (std::u16string{ u'a', char16_t(0xD83D), char16_t(0xDE00), char16_t(0), u'b' }));
	EXPECT_EQ(offsets, (std::vector<uint32_t>{ 0, 1, 1, 5, 6 }));
}

class shaping : public text_test::world {
protected:
	std::vector<uint32_t> clusters(text::glyph_run const& run) {
		std::vector<uint32_t> c;
		for(auto const& g : run)
			c.push_back(g.cluster);
		return c;
	}
};

TEST_F(shaping, utf8_clusters_are_byte_offsets) {
	make_current({});
	text::glyph_run run;
	text::shape_text(run, *state, text::font_kind::body, "\xC3\xA9" "a");
	EXPECT_EQ(clusters(run), (std::vector<uint32_t>{ 0, 2 }));
	for(auto const& g : run)
		EXPECT_GT(g.x_advance, 0);
	text::shape_text(run, *state, text::font_kind::body, "");
	EXPECT_TRUE(run.empty());
}

TEST_F(shaping, mixed_text_in_a_left_to_right_locale) {
	make_current({});
	auto& f = text::get_font(*state, text::font_kind::body);
	std::u16string const text = u"ab \u05E9\u05DC\u05D5\u05DD";
	text::glyph_run run;
	// Measuring: one left-to-right run in logical order.
	text::shape(f, *state, text::font_kind::body, run, text);
	EXPECT_EQ(clusters(run), (std::vector<uint32_t>{ 0, 1, 2, 3, 4, 5, 6 }));
	// Drawing: the Hebrew run comes reversed.
	text::shape_bidi(f, *state, text::font_kind::body, run, text);
	EXPECT_EQ(clusters(run), (std::vector<uint32_t>{ 0, 1, 2, 6, 5, 4, 3 }));
	for(auto const& g : run)
		EXPECT_TRUE(f.glyph_positions.count(g.glyph)) << "every glyph shaped has its atlas entry";
}

TEST_F(shaping, right_to_left_locale) {
	make_current({ .name = "he-IL", .rtl = true, .script = "Hebr" });
	auto& f = text::get_font(*state, text::font_kind::body);
	text::glyph_run run;
	text::shape(f, *state, text::font_kind::body, run, u"\u05E9\u05DC\u05D5\u05DD");
	EXPECT_EQ(clusters(run), (std::vector<uint32_t>{ 0, 1, 2, 3 }));
	// A code point above U+FFFF between two Hebrew letters: visual order right to left, and the
	// emoji's cluster is the byte offset of its four-byte sequence.
	text::shape_text(run, *state, text::font_kind::body, "\xD7\x90\xF0\x9F\x98\x80\xD7\x91");
	ASSERT_EQ(run.size(), 3u);
	EXPECT_EQ(clusters(run), (std::vector<uint32_t>{ 6, 2, 0 }));
	EXPECT_EQ(run[1].glyph, f.glyph_of(0x1F600));
	EXPECT_NE(run[1].glyph, 0u);
}

TEST_F(shaping, per_character_mode_skips_harfbuzz_except_for_map_text) {
	state->user_settings.use_classic_fonts = 1;
	make_current({ .map = "DejaVuSans.ttf" });
	auto& body = text::get_font(*state, text::font_kind::body);
	ASSERT_EQ(body.bitmap_mode, 1);
	auto const calls = manager().hb_shape_calls;
	text::glyph_run run;
	text::shape(body, *state, text::font_kind::body, run, u"ab");
	ASSERT_EQ(run.size(), 2u);
	EXPECT_EQ(run[0].glyph, uint32_t('a'));
	EXPECT_EQ(run[1].cluster, 1u);
	EXPECT_EQ(run[0].x_advance, 0);
	text::shape_bidi_runs(body, *state, text::font_kind::body, run, "\xC3\xA9z");
	ASSERT_EQ(run.size(), 2u);
	EXPECT_EQ(run[0].glyph, 0xE9u);
	EXPECT_EQ(run[1].cluster, 2u);
	EXPECT_EQ(manager().hb_shape_calls, calls);
	// The map kind shares the body's record here, and is shaped all the same.
	text::shape_text(run, *state, text::font_kind::map, "ab");
	ASSERT_EQ(run.size(), 2u);
	EXPECT_EQ(run[0].glyph, body.glyph_of('a'));
	EXPECT_GT(run[0].x_advance, 0);
	EXPECT_EQ(manager().hb_shape_calls, calls + 1);
}

TEST_F(shaping, widths_and_line_heights_in_both_font_modes) {
	make_current({});
	auto& f = text::get_font(*state, text::font_kind::body);
	text::glyph_run run;
	text::shape(f, *state, text::font_kind::body, run, u"AV");
	EXPECT_EQ(text::glyph_run_width(run, 0, 0, 11.0f), 0.0f);
	// HarfBuzz kerns the pair: A's shaped advance is below its own.
	EXPECT_LT(text::glyph_run_width(run, 0, 1, 64.0f), f.glyph_advance(run[0].glyph) - 1.0f);
	// At 64 pixels an unkerned width is the advance in atlas units.
	text::glyph_run h;
	text::shape(f, *state, text::font_kind::body, h, u"H");
	EXPECT_NEAR(text::glyph_run_width(h, 0, 1, 64.0f), f.glyph_advance(h[0].glyph), 0.5f);
	auto const body14 = text::name_to_font_id(*state, "arial_14"); // body, pixel size 11
	EXPECT_EQ(text::pixel_size(body14), 11);
	EXPECT_FLOAT_EQ(text::measure_glyph_run(*state, run, 0, 2, body14), text::glyph_run_width(run, 0, 2, 11.0f));
	EXPECT_FLOAT_EQ(text::line_height(*state, body14), 11.0f * f.line_height / 64.0f);

	// Bitmap mode: the fixture's garamond_14 (advance 8, A V kerned by -2, line height 16); a
	// character above U+00FF is measured by its low byte.
	state->user_settings.use_classic_fonts = 1;
	auto const garamond = text::name_to_font_id(*state, "garamond_14");
	text::glyph_run chars{ { 'A', 0 }, { 'V', 1 }, { 0x141, 2 } };
	EXPECT_EQ(text::measure_glyph_run(*state, chars, 0, 2, garamond), 14.0f);
	EXPECT_EQ(text::measure_glyph_run(*state, chars, 2, 1, garamond), 8.0f);
	EXPECT_EQ(text::line_height(*state, garamond), 16.0f);
}

TEST_F(shaping, a_text_shaped_twice_in_a_frame_is_shaped_once) {
	make_current({});
	auto& f = text::get_font(*state, text::font_kind::body);
	text::glyph_run first, again;
	auto const calls = manager().hb_shape_calls;
	text::shape(f, *state, text::font_kind::body, first, u"Arnland");
	text::shape(f, *state, text::font_kind::body, again, u"Arnland");
	EXPECT_EQ(manager().hb_shape_calls, calls + 1);
	EXPECT_EQ(clusters(first), clusters(again));
	// The drawing shaper is its own entry.
	text::shape_bidi(f, *state, text::font_kind::body, again, u"Arnland");
	EXPECT_EQ(manager().hb_shape_calls, calls + 2);

	// Used in the next frame it is kept; a frame without it drops it.
	text::begin_text_frame(*state);
	text::shape(f, *state, text::font_kind::body, again, u"Arnland");
	EXPECT_EQ(manager().hb_shape_calls, calls + 2);
	text::begin_text_frame(*state);
	text::begin_text_frame(*state);
	text::shape(f, *state, text::font_kind::body, again, u"Arnland");
	EXPECT_EQ(manager().hb_shape_calls, calls + 3);

	// A locale change reshapes.
	make_current({ .name = "fr-FR" });
	text::shape(text::get_font(*state, text::font_kind::body), *state, text::font_kind::body, again, u"Arnland");
	EXPECT_EQ(manager().hb_shape_calls, calls + 4);
}

} // namespace

} // namespace shaping_test
