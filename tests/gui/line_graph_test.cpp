// The line graph: heights normalised by the values' range, the degenerate series, and the strips
// it draws by colour-blind mode.
#include <gtest/gtest.h>

#include "tests/gui/gui_text_world.hpp"
#include "tests/gui/line_graph_heights.hpp"

namespace line_graph_test {

namespace {

using ogl::primitive;

using test_support::line_heights;
// Gives series to a line graph and reads the result back from two places: the strip's vertices for
// the positions, and the recording sink for what render draws. A point takes four floats, of which
// this helper reads the first and line_heights the last; the bound i + 3 keeps both inside the
// data. The first test needs no world, as setting points only fills the strip.
std::vector<float> xs_of(ui::line_graph const& g) {
	std::vector<float> out;
	auto const v = g.lines.vertices();
	for(size_t i = 0; i + 3 < v.size(); i += 4)
		out.push_back(v[i]);
	return out;
}

TEST(line_graph, heights_follow_the_values_range) {
	struct row {
		char const* name;
		uint32_t points;
		std::vector<float> values;
		std::vector<float> heights;
	};
	float const nan = std::numeric_limits<float>::quiet_NaN();
	// A height is (value - lowest) / (highest - lowest): 20 in the range 10 to 50 gives 10 / 40 =
	// 0.25. Equal or absent values leave no range to divide by and lie at 0.5. Infinity does not
	// widen the range, so 4 still reaches 1 beside it.
	row const rows[] = {
		{"rising", 5, {10, 20, 30, 40, 50}, {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}},
		{"flat", 3, {7, 7, 7}, {0.5f, 0.5f, 0.5f}},
		{"fewer values repeat the last", 4, {0, 10}, {0.0f, 1.0f, 1.0f, 1.0f}},
		{"no values", 2, {}, {0.5f, 0.5f}},
		{"NaN at half height, the range of the others", 3, {0, nan, 4}, {0.0f, 0.5f, 1.0f}},
		{"infinity is held at the top", 3, {0, std::numeric_limits<float>::infinity(), 4}, {0.0f, 1.0f, 1.0f}},
	};
	for(auto const& r : rows) {
		ui::line_graph g(r.points);
		g.set_data_points(r.values);
		// The floats can be compared exactly because the expected heights are quarters and halves,
		// which binary holds without rounding.
		EXPECT_EQ(line_heights(g), r.heights) << r.name;
		EXPECT_TRUE(g.lines.upload_pending());
	}
	// A given range: values outside it are held at the edges.
	ui::line_graph g(3);
	// Here 5 gives 5 / 10 = 0.5, while -5 and 20 would fall at -0.5 and 2 if they were not held.
	g.set_data_points_in_range(std::vector<float>{-5, 5, 20}, 0, 10);
	EXPECT_EQ(line_heights(g), (std::vector<float>{0.0f, 0.5f, 1.0f}));
	EXPECT_EQ(xs_of(g), (std::vector<float>{0.0f, 0.5f, 1.0f}));
	// One point sits at x 0.
	ui::line_graph one(1);
	// Spacing by index / (points - 1), as the three points above show, would be 0 / 0 here.
	one.set_data_points(std::vector<float>{3});
	EXPECT_EQ(xs_of(one), (std::vector<float>{0.0f}));
}

TEST(line_graph, draws_an_outline_in_modes_one_to_three_and_its_colour) {
	gui_test::gui_text_world w;
	ui::line_graph g(5);
	g.base_data.size_x = 100;
	g.base_data.size_y = 40;
	struct row {
		int32_t mode;
		bool own_colour;
		size_t strips;
		ogl::color3 colour;
	};
	// Without its own colour the line is yellow in modes 0 and 3, white in 1 and 2, and black in
	// 4. Its own colour replaces that but leaves the number of strips to the mode.
	row const rows[] = {
		{0, false, 1, {1, 1, 0}}, {3, false, 2, {1, 1, 0}}, {1, false, 2, {1, 1, 1}}, {2, false, 2, {1, 1, 1}},
		{4, false, 1, {0, 0, 0}}, {0, true, 1, {0.2f, 0.4f, 0.6f}}, {1, true, 2, {0.2f, 0.4f, 0.6f}},
	};
	for(auto const& r : rows) {
		w.s().user_settings.color_blind_mode = sys::colour_blind_mode(r.mode);
		g.has_color = r.own_colour;
		// Set for every row, so the rows without has_color also show that the colour is ignored
		// until the flag is on.
		g.color = {0.2f, 0.4f, 0.6f};
		w.sink.clear();
		g.render(w.s(), 10, 20);
		auto const strips = w.sink.of_kind(primitive::line_strip);
		ASSERT_EQ(strips.size(), r.strips) << r.mode;
		// The outline has to come first, or it would cover the line. Its channels sum to 0, which
		// makes it black.
		if(r.strips == 2) {
			EXPECT_EQ(strips[0].value, 4.0f);
			EXPECT_EQ(strips[0].colour.r + strips[0].colour.g + strips[0].colour.b, 0.0f);
		}
		// The last strip is the line itself, whether or not an outline precedes it.
		auto const& line = strips.back();
		EXPECT_EQ(line.value, 2.0f);
		EXPECT_EQ(line.routine, r.own_colour ? ogl::routine::coloured_line : ogl::routine::line);
		EXPECT_FLOAT_EQ(line.colour.r, r.colour.r) << r.mode;
		EXPECT_FLOAT_EQ(line.colour.g, r.colour.g) << r.mode;
		EXPECT_FLOAT_EQ(line.colour.b, r.colour.b) << r.mode;
		EXPECT_EQ(line.x, 10.0f);
		EXPECT_EQ(line.width, 100.0f);
	}
}

} // namespace

} // namespace line_graph_test
