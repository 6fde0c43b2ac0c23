// Text elements: the palette, the label's layout (the border counts in set_text only) and its
// cut, what labels, multi-line texts and the tooltip window draw, and link clicks.
#include <gtest/gtest.h>

#include "gui/frame/frame.hpp"
#include "tests/gui/gui_text_world.hpp"
#include "tests/support/answering.hpp"
#include "text/layout_text.hpp"

namespace text_elements_test {

namespace {

using gui_test::gui_text_world;
using ogl::primitive;
using text::text_colour;

TEST(text_palette, follows_the_colour_blind_mode) {
	gui_test::gui_world w;
	struct row {
		int32_t mode;
		text_colour colour;
		ogl::color3 expected;
	};
	row const rows[] = {
		{0, text_colour::red, {0.9f, 0.2f, 0.1f}},
		{1, text_colour::red, {0.66f, 0.66f, 1.0f}},
		{4, text_colour::red, {0.5f, 0.5f, 0.5f}},
		{0, text_colour::blue, {0.5f, 0.5f, 1.0f}},
		{3, text_colour::blue, {0.5f, 1.0f, 0.5f}},
		{3, text_colour::dark_blue, {0.2f, 0.8f, 0.2f}},
		{2, text_colour::dark_green, {0.25f, 0.25f, 0.0f}},
		{0, text_colour::brown, {150.0f / 255.0f, 75.0f / 255.0f, 0.0f}},
		{4, text_colour::brown, {0.25f, 0.25f, 0.25f}},
		{0, text_colour::tan, {232.0f / 255.0f, 210.0f / 255.0f, 124.0f / 255.0f}},
		{4, text_colour::white, {1.0f, 1.0f, 1.0f}},
		{0, text_colour::unspecified, {0.0f, 0.0f, 0.0f}},
		{0, text_colour::reset, {0.0f, 0.0f, 0.0f}},
		{0, text_colour(16), {0.0f, 0.0f, 0.0f}},
	};
	for(auto const& r : rows) {
		w.s().user_settings.color_blind_mode = sys::colour_blind_mode(r.mode);
		auto const c = ui::get_text_color(w.s(), r.colour);
		EXPECT_FLOAT_EQ(c.r, r.expected.r) << r.mode << " " << int(r.colour);
		EXPECT_FLOAT_EQ(c.g, r.expected.g) << r.mode << " " << int(r.colour);
		EXPECT_FLOAT_EQ(c.b, r.expected.b) << r.mode << " " << int(r.colour);
	}
}

std::string nation_number(sys::state& state, ui::element& self) {
	return "nation " + std::to_string(ui::query_up<dcon::nation_id>(state, self.parent).index());
}

TEST(value_text, its_text_is_the_value_for_what_its_window_answers_at_each_update) {
	gui_text_world w;
	test_support::answering<dcon::nation_id> window;
	window.add_child_to_back(ui::make_element<ui::value_text<nation_number>>(w.s(), w.definition(ui::element_kind::text, 100, 20)));
	auto* t = static_cast<ui::simple_text*>(window.child_at(0));
	window.set(dcon::nation_id{3});
	window.dispatch_update(w.s());
	EXPECT_EQ(t->text, "nation 2");
	window.set(dcon::nation_id{});
	window.dispatch_update(w.s());
	EXPECT_EQ(t->text, "nation -1");
}

TEST(simple_text, the_border_narrows_set_text_but_not_a_reset) {
	gui_text_world w;
	std::string const long_text = "Arnland Arnland Arnland";
	auto const id = w.definition(ui::element_kind::text, 100, 20);
	auto& d = w.s().ui_definitions.gui[id.index()];
	d.data.text.border_x = 5;
	d.data.text.text = w.s().add_key_win1252(long_text).value;
	auto t = ui::make_element<ui::simple_text_element>(w.s(), id);
	auto const glyphs = [&] {
		size_t n = 0;
		for(auto const& c : t->text_layout.chunks)
			n += c.glyphs.size();
		return n;
	};
	// Made: laid out over the whole 100 pixels (8 a character, the ellipsis after the cut).
	ASSERT_FALSE(t->text_layout.chunks.empty());
	auto const reset_glyphs = glyphs();
	EXPECT_LT(reset_glyphs, long_text.size());

	t->set_text(w.s(), long_text + " ");
	auto const set_glyphs = glyphs();
	EXPECT_LT(set_glyphs, reset_glyphs); // over 90 pixels

	// The same text again leaves the chunks as they are.
	auto const first_x = t->text_layout.chunks.front().x;
	t->text_layout.chunks.front().x = first_x + 1.0f;
	t->set_text(w.s(), long_text + " ");
	EXPECT_EQ(t->text_layout.chunks.front().x, first_x + 1.0f);

	// A reset lays the text out over the whole width again.
	t->on_reset_text(w.s());
	EXPECT_EQ(glyphs(), reset_glyphs);
}

// A multi-line text lays out inside its border in its definition's alignment; a left-aligned one
// turns right under a right-to-left locale, the others keep theirs.
TEST(multiline_text, bordered_parameters_keep_the_border_and_turn_only_left_alignment) {
	gui_text_world w;
	auto const id = w.definition(ui::element_kind::text, 200, 80);
	auto& d = w.s().ui_definitions.gui[id.index()];
	d.data.text.border_x = 6;
	d.data.text.border_y = 4;
	struct row {
		uint16_t flags;
		bool rtl;
		text::alignment expected;
	};
	row const rows[] = {
		{0, false, text::alignment::left},
		{0, true, text::alignment::right},
		{1, false, text::alignment::right},
		{2, false, text::alignment::centre},
		{2, true, text::alignment::centre},
		{3, true, text::alignment::right}, // justified counts as left
	};
	for(auto const& r : rows) {
		d.data.text.text_flags = uint16_t((d.data.text.text_flags & ~ui::text_alignment_mask) | r.flags);
		w.s().ui_data.rtl = r.rtl;
		auto const p = ui::bordered_layout_parameters(w.s(), d, false);
		EXPECT_EQ(p.alignment, r.expected) << r.flags << " " << r.rtl;
		EXPECT_EQ(p.left, 6);
		EXPECT_EQ(p.top, 4);
		EXPECT_EQ(p.right, 188);
		EXPECT_EQ(p.bottom, 72);
		EXPECT_EQ(p.default_colour, text_colour::white);
	}
	w.s().ui_data.rtl = false;
	EXPECT_EQ(ui::bordered_layout_parameters(w.s(), d, true).default_colour, text_colour::black);
}

TEST(simple_text, chunks_starting_at_the_limit_and_after_are_dropped) {
	gui_text_world w;
	auto const id = w.definition(ui::element_kind::text, 100, 20);
	w.s().ui_definitions.gui[id.index()].data.text.border_x = 5;
	auto t = ui::make_element<ui::simple_text_element>(w.s(), id);
	for(float x : {0.0f, 94.0f, 95.0f, 40.0f}) {
		text::text_chunk c;
		c.x = x;
		t->text_layout.chunks.push_back(c);
	}
	t->drop_overflowing_chunks(w.s());
	ASSERT_EQ(t->text_layout.chunks.size(), 2u);
	EXPECT_EQ(t->text_layout.chunks[1].x, 94.0f);
}

TEST(simple_text, draws_at_the_border_or_the_middle_line_in_palette_colours) {
	gui_text_world w;
	auto const text_id = w.definition(ui::element_kind::text, 200, 30);
	auto& d = w.s().ui_definitions.gui[text_id.index()];
	d.data.text.border_x = 4;
	d.data.text.border_y = 3;
	auto t = ui::make_element<ui::simple_text_element>(w.s(), text_id);
	t->set_text(w.s(), "\xC2\xA7RArn\xC2\xA7!land");
	ASSERT_EQ(t->text_layout.chunks.size(), 2u);
	w.sink.clear();
	t->render(w.s(), 10, 20);
	auto const runs = w.sink.of_kind(primitive::bitmap_text);
	ASSERT_EQ(runs.size(), 2u);
	EXPECT_EQ(runs[0].text, "Arn");
	EXPECT_EQ(runs[0].x, 14.0f);
	EXPECT_EQ(runs[0].y, 23.0f);
	EXPECT_FLOAT_EQ(runs[0].colour.r, 0.9f);
	EXPECT_EQ(runs[1].x, 14.0f + 24.0f);

	// A button definition used as a label: centred on the line, (30 - 16) / 2 below the top.
	auto b = ui::make_element<ui::simple_text_element>(w.s(), w.definition(ui::element_kind::button, 200, 30));
	b->set_text(w.s(), "Arnland");
	w.sink.clear();
	b->render(w.s(), 10, 20);
	ASSERT_EQ(w.sink.count(primitive::bitmap_text), 1u);
	EXPECT_EQ(w.sink.records()[0].y, 27.0f);

	// The one-colour label draws every chunk in its colour.
	auto one = ui::make_element<ui::single_color_text>(w.s(), text_id);
	one->color = text_colour::green;
	one->set_text(w.s(), "\xC2\xA7RArn\xC2\xA7!land");
	w.sink.clear();
	one->render(w.s(), 0, 0);
	for(auto const& r : w.sink.of_kind(primitive::bitmap_text))
		EXPECT_FLOAT_EQ(r.colour.g, 0.95f);
}

// A text definition's label is light unless its font is a dark one ("garamond_14" and
// "garamond_14_black"), as a button's is, whether it keeps its key's text or is given one.
TEST(simple_text, a_text_definition_is_light_or_dark_by_its_font) {
	gui_text_world w;
	auto const dark_font = text::name_to_font_id(w.s(), "garamond_14_black");
	for(auto const font : {w.garamond, dark_font}) {
		auto const id = w.definition(ui::element_kind::text, 200, 30);
		auto& d = w.s().ui_definitions.gui[id.index()];
		d.data.text.font = font;
		d.data.text.text = w.s().add_key_win1252("Arnland").value;
		auto t = ui::make_element<ui::simple_text_element>(w.s(), id);
		float const expected = font == dark_font ? 0.0f : 1.0f;
		for(bool const given : {false, true}) {
			if(given)
				t->set_text(w.s(), "Velmora");
			w.sink.clear();
			t->render(w.s(), 0, 0);
			auto const runs = w.sink.of_kind(primitive::bitmap_text);
			ASSERT_EQ(runs.size(), 1u);
			EXPECT_EQ(runs[0].text, given ? "Velmora" : "Arnland");
			EXPECT_FLOAT_EQ(runs[0].colour.r, expected) << font;
			EXPECT_FLOAT_EQ(runs[0].colour.g, expected) << font;
		}
	}
}

TEST(simple_text, small_text_uses_the_body_font_two_sizes_smaller) {
	EXPECT_EQ(ui::smaller_body_font(uint16_t(0x80 | 14)), 12);
	EXPECT_EQ(ui::smaller_body_font(uint16_t(0x40 | 16)), uint16_t(0x40 | 14));
	// Sizes below 3 become 1 rather than wrapping into other bits.
	EXPECT_EQ(ui::smaller_body_font(uint16_t(2)), 1);
	EXPECT_EQ(ui::smaller_body_font(uint16_t(0x80)), 1);
}

TEST(tooltip_window, draws_its_background_then_its_chunks) {
	gui_text_world w;
	w.s().ui_data.tooltip_font = w.garamond;
	auto& tip = *w.s().ui_data.tooltip_window;
	tip.base_data.size_x = 120;
	tip.base_data.size_y = 50;
	text::layout_parameters p;
	p.right = 100;
	p.bottom = 100;
	p.font_id = w.garamond;
	p.default_colour = text_colour::white;
	auto& layout = ui::tooltip_layout(w.s());
	text::multi_column_layout writer(w.s(), layout, p, 10);
	auto box = text::open_layout_box(writer, 0);
	text::add_unparsed_text_to_box(w.s(), writer, box, "Arnland", text_colour::yellow, {});
	writer.close_box(box);
	w.sink.clear();
	tip.render(w.s(), 30, 40);
	ASSERT_EQ(w.sink.records().size(), 2u);
	auto const& bg = w.sink.records()[0];
	EXPECT_EQ(bg.kind, primitive::bordered_rect);
	EXPECT_EQ(bg.texture, 1002u); // the tiles dialog texture, id 2
	EXPECT_EQ(bg.value, 16.0f);
	EXPECT_EQ(bg.modification, 0);
	EXPECT_EQ(bg.x, 30.0f);
	EXPECT_EQ(bg.width, 120.0f);
	auto const& run = w.sink.records()[1];
	EXPECT_EQ(run.kind, primitive::bitmap_text);
	EXPECT_EQ(run.text, "Arnland");
	EXPECT_EQ(run.x, 30.0f + layout.chunks[0].x);
	EXPECT_FLOAT_EQ(run.colour.b, 0.1f);
}

TEST(multiline_text, links_select_and_plain_text_passes_clicks_on) {
	gui_text_world w;
	auto t = ui::make_element<ui::multiline_text>(w.s(), w.definition(ui::element_kind::text, 300, 64));
	EXPECT_EQ(t->line_height, 16.0f);
	EXPECT_EQ(t->visible_lines, 4);
	ASSERT_TRUE(w.s().container.province_resize(3));
	int32_t const provinces = int32_t(w.s().container.province_size());
	auto const last = dcon::province_id(uint16_t(provinces)); // the last province: id = count
	text::layout_parameters p;
	p.right = 300;
	p.bottom = 1000;
	p.font_id = w.garamond;
	text::stacked_layout writer(w.s(), t->text_layout, p);
	auto box = text::open_layout_box(writer, 0);
	text::add_unparsed_text_to_box(w.s(), writer, box, "plain", text_colour::white, {});
	text::add_line_break_to_box(w.s(), writer, box);
	text::add_unparsed_text_to_box(w.s(), writer, box, "Place", text_colour::white, text::substitution{last});
	writer.close_box(box);
	ASSERT_EQ(t->text_layout.chunks.size(), 2u);

	// Away from any chunk: unseen; over the plain chunk: a click without action.
	EXPECT_EQ(t->test_mouse(w.s(), 250, 5, ui::mouse_probe::click), ui::message_result::unseen);
	EXPECT_EQ(t->on_lbutton_down(w.s(), 250, 5, sys::key_modifiers::none), ui::message_result::unseen);
	EXPECT_EQ(t->test_mouse(w.s(), 5, 5, ui::mouse_probe::click), ui::message_result::unseen);
	EXPECT_EQ(t->on_lbutton_down(w.s(), 5, 5, sys::key_modifiers::none), ui::message_result::consumed);
	EXPECT_FALSE(w.s().map_view.selected_province);

	// The link on the second line is the last province: selected, zoom raised to 8.
	EXPECT_EQ(t->test_mouse(w.s(), 5, 20, ui::mouse_probe::click), ui::message_result::consumed);
	EXPECT_EQ(t->on_lbutton_down(w.s(), 5, 20, sys::key_modifiers::none), ui::message_result::consumed);
	EXPECT_EQ(w.s().map_view.selected_province, last);
	EXPECT_EQ(w.s().map_view.zoom, 8.0f);

	// Scrolled by one line the link is at the top, and the first line is not drawn.
	t->current_line = 1;
	EXPECT_EQ(t->test_mouse(w.s(), 5, 4, ui::mouse_probe::click), ui::message_result::consumed);
	w.sink.clear();
	t->render(w.s(), 0, 100);
	ASSERT_EQ(w.sink.count(primitive::bitmap_text), 1u);
	EXPECT_EQ(w.sink.records()[0].text, "Place");
	EXPECT_EQ(w.sink.records()[0].y, 100.0f);
}

} // namespace

} // namespace text_elements_test
