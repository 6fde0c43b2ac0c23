// The names of shortcut keys and the line they add to a button's tooltip.
#include <gtest/gtest.h>

#include "tests/gui/gui_text_world.hpp"
#include "text/layout_text.hpp"

namespace shortcuts_test {

namespace {

TEST(shortcut_names, table_entries_and_codes_without_names) {
	struct row {
		uint32_t code;
		std::string_view name;
	};
	row const rows[] = {
		{65, "A"}, {90, "Z"}, {48, "0"}, {57, "9"}, {219, "["}, {222, "\""}, {191, "/"}, {220, "\\"},
		{108, "Numpad ."}, {110, "Numpad ."}, {96, "Numpad 0"}, {105, "Numpad 9"}, {112, "F1"}, {135, "F24"},
		{9, "TAB"}, {32, "Spacebar"}, {146, "="}, {165, "Right Menu"},
		{0, ""}, {7, ""}, {94, ""}, {147, ""}, {223, ""}, {255, ""}, {100000, ""},
	};
	for(auto const& r : rows)
		EXPECT_EQ(ui::shortcut_key_name(r.code), r.name) << r.code;
}

TEST(shortcut_tooltip, a_button_with_a_shortcut_ends_with_the_key_line) {
	gui_test::gui_text_world w;
	w.s().set_localised_text(w.s().add_key_win1252("shortcut_tooltip"), w.s().add_locale_data_utf8("Key: $x$"));
	auto lay_out = [&](ui::element const& e) {
		text::layout l;
		text::layout_parameters p;
		p.right = 400;
		p.bottom = 1000;
		p.font_id = w.garamond;
		text::multi_column_layout writer(w.s(), l, p, 10);
		auto box = text::open_layout_box(writer, 0);
		text::add_unparsed_text_to_box(w.s(), writer, box, "Own", text::text_colour::white, {});
		ui::add_shortcut_tooltip(w.s(), e, writer, box);
		writer.close_box(box);
		return l;
	};
	auto const id = w.definition(ui::element_kind::button, 40, 20);
	w.s().ui_definitions.gui[id.index()].data.button.shortcut = 65;
	auto b = ui::make_element<ui::button>(w.s(), id);
	auto const with = lay_out(*b);
	EXPECT_EQ(with.number_of_lines, 2);
	ASSERT_GE(with.chunks.size(), 2u);
	EXPECT_GT(with.chunks.back().y, with.chunks.front().y);
	std::string last_line;
	for(auto const& c : with.chunks)
		if(c.y == with.chunks.back().y)
			for(auto const& g : c.glyphs)
				last_line.push_back(char(g.glyph));
	EXPECT_EQ(last_line, "Key: A");

	// No shortcut, or not a button: the tooltip keeps its own line only.
	w.s().ui_definitions.gui[id.index()].data.button.shortcut = 0;
	auto plain = ui::make_element<ui::button>(w.s(), id);
	EXPECT_EQ(lay_out(*plain).number_of_lines, 1);
	auto icon_definition = ui::make_element_definition(ui::element_kind::image);
	icon_definition.data.button.shortcut = 65; // the same byte of an icon's record is not a shortcut
	auto icon = ui::make_element<ui::image>(w.s(), w.add_definition(icon_definition));
	EXPECT_EQ(lay_out(*icon).number_of_lines, 1);
}

} // namespace

} // namespace shortcuts_test
