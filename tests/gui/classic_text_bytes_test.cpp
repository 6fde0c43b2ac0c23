// A game text drawn with the bitmap fonts: each character goes to the sheet as the byte it came
// from in the game's file, including the characters past U+00FF.
#include <gtest/gtest.h>

#include <string>

#include "tests/gui/gui_text_world.hpp"
#include "text/names.hpp"

namespace classic_text_bytes_test {

namespace {

using gui_test::gui_text_world;
using ogl::primitive;

TEST(classic_text_bytes, a_party_name_reaches_the_sheet_as_the_bytes_of_its_file) {
	gui_text_world w;
	// "Partia N" r-caron "rsk" o-diaeresis ", S" s-caron, euro sign, as a mod's file holds them.
	std::string const bytes = "Partia N\xF8rsk\xF6, S\x9A \x80";
	auto const key = w.s().add_key_win1252(bytes);
	auto t = ui::make_element<ui::simple_text_element>(w.s(), w.definition(ui::element_kind::text, 400, 30));
	t->set_text(w.s(), text::key_to_plain_string(w.s(), key));
	w.sink.clear();
	t->render(w.s(), 0, 0);
	auto const runs = w.sink.of_kind(primitive::bitmap_text);
	ASSERT_EQ(runs.size(), 1u);
	EXPECT_EQ(runs[0].text, bytes); // not "Partia NYrsk..." with r-caron's low byte
}

} // namespace

} // namespace classic_text_bytes_test
