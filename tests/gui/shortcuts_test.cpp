// The names of shortcut keys and the line they add to a button's tooltip.
#include <gtest/gtest.h>

#include "gui/frame/frame.hpp"
#include "tests/gui/gui_text_world.hpp"
#include "tests/support/glyph_text.hpp"
#include "text/layout_text.hpp"

namespace shortcuts_test {

namespace {

// Checks how a shortcut's key code becomes a name, and how that name becomes the last line of a
// button's tooltip. The code is taken from the button's definition, turned into a name, and put in
// place of $x$ in the localised line. This is tried first by calling the helper on an open box,
// then through the full tooltip build for a hovered button. Laid-out text is turned back into
// strings by grouping chunks that share a height.
TEST(shortcut_names, table_entries_and_codes_without_names) {
	struct row {
		uint32_t code;
		std::string_view name;
	};
	// The last line of rows holds codes without a name: gaps between named keys, the codes next to
	// the ends of the named ranges, and one far beyond any key. Each must give an empty name. Two
	// codes may share a name, as 108 and 110 do.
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
		// The key's line goes into the box that is still open, after the element's own text; the
		// box may be closed only once both are written.
		ui::add_shortcut_tooltip(w.s(), e, writer, box);
		writer.close_box(box);
		return l;
	};
	auto const id = w.definition(ui::element_kind::button, 40, 20);
	w.s().ui_definitions.gui[id.index()].data.button.shortcut = 65;
	auto b = ui::make_element<ui::button>(w.s(), id);
	auto const with = lay_out(*b);
	EXPECT_EQ(with.number_of_lines, 2);
	// Guards the front and back calls below, which need chunks to exist.
	ASSERT_GE(with.chunks.size(), 2u);
	EXPECT_GT(with.chunks.back().y, with.chunks.front().y);
	std::string last_line;
	test_support::glyph_text glyphs;
	// A line can be split into several chunks, so those at the height of the last one are joined
	// before comparing.
	for(auto const& c : with.chunks)
		if(c.y == with.chunks.back().y)
			last_line += glyphs.of(c, w.s(), w.garamond);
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

// A button with a text of its own in its tooltip.
class tipped_button : public ui::button {
public:
	ui::tooltip_behavior tooltip_kind(sys::state&) override {
		return ui::tooltip_behavior::built_on_arrival;
	}
	// Closes its own box before returning, so the key's line has to come from a box opened later
	// by the tooltip build.
	void fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) override {
		auto box = text::open_layout_box(contents, 0);
		text::add_unparsed_text_to_box(state, contents, box, "Own", text::text_colour::white, {});
		contents.close_box(box);
	}
};

// The lines of a laid-out tooltip, top to bottom, each its chunks' text.
std::vector<std::string> lines_of(sys::state& s, text::layout const& l) {
	std::vector<std::pair<int32_t, std::string>> lines;
	test_support::glyph_text glyphs;
	for(auto const& c : l.chunks) {
		// A new line starts when the height differs from the previous chunk's, so this relies on
		// the chunks of one line standing next to each other.
		if(lines.empty() || lines.back().first != c.y)
			lines.emplace_back(c.y, std::string());
		lines.back().second += glyphs.of(c, s, s.ui_data.tooltip_font);
	}
	std::vector<std::string> out;
	for(auto& [y, line] : lines)
		out.push_back(std::move(line));
	return out;
}

// The tooltip the interface builds for a hovered button: its own text, then its key's line.
TEST(shortcut_tooltip, the_hovered_buttons_tooltip_ends_with_its_key) {
	gui_test::gui_text_world w;
	auto& s = w.s();
	s.set_localised_text(s.add_key_win1252("shortcut_tooltip"), s.add_locale_data_utf8("Key: $x$"));
	// lines_of decodes the glyphs with this font, so it must be the one the tooltip was laid out
	// in.
	s.ui_data.tooltip_font = uint16_t(w.garamond);
	auto const id = w.definition(ui::element_kind::button, 40, 20);
	s.ui_definitions.gui[id.index()].data.button.shortcut = 112;
	auto b = ui::make_element<tipped_button>(s, id);
	ui::build_element_tooltip(s, *b, 20, 10, 700, 10);
	// The pointer is dereferenced on the next line, so a missing tooltip has to end the test here.
	ASSERT_TRUE(s.ui_data.tooltip_text);
	EXPECT_EQ(lines_of(s, *s.ui_data.tooltip_text), (std::vector<std::string>{"Own", "Key: F1"}));

	s.ui_definitions.gui[id.index()].data.button.shortcut = 0;
	// The second build must replace the first text: a leftover would still show the F1 line.
	auto plain = ui::make_element<tipped_button>(s, id);
	ui::build_element_tooltip(s, *plain, 20, 10, 700, 10);
	EXPECT_EQ(lines_of(s, *s.ui_data.tooltip_text), (std::vector<std::string>{"Own"}));
}

} // namespace

} // namespace shortcuts_test
