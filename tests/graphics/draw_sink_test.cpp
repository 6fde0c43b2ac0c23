// The recording form of the drawing seam: every primitive arrives with what it was given, in call
// order, and the state draws with GL again once the recording is gone.
#include "graphics/draw_sink.hpp"

#include <gtest/gtest.h>

#include "core/interface/interface_records.hpp"
#include "core/make_state.hpp"
#include "core/state.hpp"

namespace draw_sink_test {

namespace {

// Draws through the ogl functions on a state with a recording sink installed, then compares the
// stored records with the arguments given. Both tests share one state, made before the first and
// freed after the last. A recording must be installed before the draws it is to catch, and its
// destruction hands the state back to GL drawing, which the second test checks on entry and at its
// end.
class draw_sink_test : public ::testing::Test {
protected:
	// release() gives up the owning pointer, so the suite owns the state and TearDownTestSuite
	// must delete it.
	static void SetUpTestSuite() { shared = sys::make_state().release(); }
	static void TearDownTestSuite() {
		delete shared;
		shared = nullptr;
	}
	static sys::state* shared;
};
sys::state* draw_sink_test::shared = nullptr;

TEST_F(draw_sink_test, every_primitive_is_recorded_with_its_arguments_in_order) {
	auto& state = *shared;
	ogl::recording_sink rec;
	rec.install(state);

	ogl::draw_textured_quad(state, 2, 1, 2, 30, 40, 7, 8, true, false);
	ogl::draw_progress_quad(state, 1, 0.25f, 3, 4, 50, 10, 9, 22, 0, false, true);
	ogl::draw_masked_quad(state, 3, 5, 6, 10, 11, 12, 13, 16, false, false);
	ogl::draw_tinted_quad(state, 7, 8, 9, 10, 0.5f, 0.25f, 1.0f, 14, 0, false, false);
	ogl::draw_sprite_frame(state, 2, 1, 3, 11, 12, 13, 14, 15, 0, false, false);
	// Frame 5 of 2 is out of range, yet the record must hold 5 and 2 unchanged: clamping may not
	// happen before the sink.
	ogl::draw_tinted_sprite_frame(state, 5, 2, 1, 1, 1, 1, 0.1f, 0.2f, 0.3f, 16, 0, false, false);
	ogl::render_piechart(state, 20, 21, 60, 17);
	ogl::draw_bordered_rect(state, 0, 16, 1, 2, 300, 200, 18, 0, false, false);
	ogl::render_text_icon(state, 2, 30, 31, 14, 48, 1);
	ogl::render_text_flag(state, 19, 32, 33, 14, 48, 0);
	std::array<ogl::glyph_quad, 2> const glyphs = { { { 20, 3, 1, 0, 0 }, { 20, 4, 1, 8, 0 } } };
	ogl::render_new_text(state, ogl::glyph_run_view{ glyphs, 18.0f, "Hi" }, 40, 41, ogl::color3{ 1, 0, 0 });
	std::array<uint8_t, 3> const chars = { 'A', 'r', 'n' };
	ogl::bitmap_sheet const sheet{ 21, 256, 128, {} };
	ogl::render_classic_text(state, chars, 42, 43, 2, ogl::color3{ 0, 1, 0 }, sheet);
	ogl::lines strip(5);
	ogl::draw_line_strip(state, strip, 0, 0, 100, 50, ogl::routine::coloured_line, ogl::color3{ 1, 1, 0 }, 2.0f);

	using ogl::primitive;
	auto const& r = rec.records();
	// Must stop the test on a mismatch: the loop below runs to r.size() and would read past the 13
	// expected rows if there were more records.
	ASSERT_EQ(r.size(), 13u);
	// Some columns are derived: the pie chart's single size 60 fills both w and h, shaped text
	// puts its font size 18 in h and its glyphs' texture 20 in texture, and a text icon's last
	// argument lands in modification.
	struct {
		primitive kind;
		float x, y, w, h;
		uint32_t texture;
		uint8_t modification;
	} const expected[] = {
		{ primitive::textured_quad, 1, 2, 30, 40, 7, 2 },
		{ primitive::progress_quad, 3, 4, 50, 10, 9, 1 },
		{ primitive::masked_quad, 5, 6, 10, 11, 12, 3 },
		{ primitive::tinted_quad, 7, 8, 9, 10, 14, 0 },
		{ primitive::sprite_frame, 11, 12, 13, 14, 15, 2 },
		{ primitive::tinted_sprite_frame, 1, 1, 1, 1, 16, 0 },
		{ primitive::piechart, 20, 21, 60, 60, 17, 0 },
		{ primitive::bordered_rect, 1, 2, 300, 200, 18, 0 },
		{ primitive::text_icon, 30, 31, 14, 14, 0, 1 },
		{ primitive::text_flag, 32, 33, 14, 14, 19, 0 },
		{ primitive::shaped_text, 40, 41, 0, 18, 20, 0 },
		{ primitive::bitmap_text, 42, 43, 0, 0, 21, 2 },
		{ primitive::line_strip, 0, 0, 100, 50, 0, 0 },
	};
	for(size_t i = 0; i < r.size(); ++i) {
		SCOPED_TRACE(i);
		EXPECT_EQ(r[i].kind, expected[i].kind);
		EXPECT_EQ(r[i].x, expected[i].x);
		EXPECT_EQ(r[i].y, expected[i].y);
		EXPECT_EQ(r[i].width, expected[i].w);
		EXPECT_EQ(r[i].height, expected[i].h);
		EXPECT_EQ(r[i].texture, expected[i].texture);
		EXPECT_EQ(r[i].modification, expected[i].modification);
	}
	// What only some primitives take.
	EXPECT_EQ(r[0].rotation, 8);
	EXPECT_TRUE(r[0].flipped);
	EXPECT_TRUE(r[1].right_to_left);
	EXPECT_FLOAT_EQ(r[1].value, 0.25f);
	EXPECT_EQ(r[1].second_texture, 22u);
	EXPECT_EQ(r[2].second_texture, 13u);
	EXPECT_EQ(r[2].rotation, 16);
	EXPECT_FLOAT_EQ(r[3].colour.g, 0.25f);
	EXPECT_EQ(r[4].frame, 1);
	EXPECT_EQ(r[4].frame_count, 3);
	EXPECT_EQ(r[5].frame, 5);
	EXPECT_EQ(r[5].frame_count, 2);
	EXPECT_FLOAT_EQ(r[5].colour.b, 0.3f);
	// The border of 16 travels in value, the field that holds the progress in r[1] and the line
	// width in r[12].
	EXPECT_FLOAT_EQ(r[7].value, 16.0f);
	EXPECT_EQ(r[8].icon, 2);
	EXPECT_EQ(r[10].text, "Hi");
	EXPECT_EQ(r[10].glyphs, 2u);
	EXPECT_FLOAT_EQ(r[10].colour.r, 1.0f);
	EXPECT_EQ(r[11].text, "Arn");
	EXPECT_EQ(r[12].routine, ogl::routine::coloured_line);
	// For a line strip, glyphs holds the number of points.
	EXPECT_EQ(r[12].glyphs, 5u);
	EXPECT_FLOAT_EQ(r[12].value, 2.0f);

	EXPECT_EQ(rec.count(primitive::textured_quad), 1u);
	EXPECT_EQ(rec.find(primitive::bitmap_text)->text, "Arn");
	// The second argument counts matches from zero, so 1 asks for a second bitmap text and gets
	// null.
	EXPECT_EQ(rec.find(primitive::bitmap_text, 1), nullptr);
	EXPECT_EQ(rec.of_kind(primitive::piechart).size(), 1u);
}

TEST_F(draw_sink_test, the_state_draws_with_gl_once_the_recording_is_gone) {
	auto& state = *shared;
	EXPECT_EQ(&ogl::current_draw_sink(state), &ogl::gl_draw_sink());
	{
		ogl::recording_sink first;
		first.install(state);
		EXPECT_EQ(&ogl::current_draw_sink(state), &first.table());
		ogl::recording_sink second;
		second.install(state);
		ogl::draw_textured_quad(state, 0, 0, 0, 1, 1, 0, 0, false, false);
		// Installing replaces the earlier sink without chaining to it, so the quad reaches second
		// alone.
		EXPECT_TRUE(first.records().empty());
		EXPECT_EQ(second.records().size(), 1u);
		// The first leaving does not take the second's place away.
		first.uninstall();
		EXPECT_EQ(&ogl::current_draw_sink(state), &second.table());
	}
	// Locals die in reverse order: second goes while installed, then first, already uninstalled,
	// must change nothing.
	EXPECT_EQ(&ogl::current_draw_sink(state), &ogl::gl_draw_sink());
}

} // namespace

} // namespace draw_sink_test
