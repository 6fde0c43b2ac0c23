// Word-to-code tables of the GUI keys.
#include <gtest/gtest.h>

#include <string_view>

#include "parsing/interface/gui_keyword_values.hpp"

namespace interface_gui_keyword_values_test {

namespace {

// One row of a table test: the word given to a lookup and the code it must return. The code is
// signed because -1 is the expected answer for a word the lookup does not know.
struct word_case {
	std::string_view word;
	int32_t code;
};

TEST(gui_keyword_values, orientation_words_ignore_case_and_match_whole_words) {
	// The -1 rows guard the whole-word rule: "centerup" lacks the underscore, "center_" is the
	// start of two known words, and the blank after "upper_left " is not trimmed away.
	word_case const cases[] = {
		{"upper_left", 0}, {"UPPERL_LEFT", 0}, {"upper_right", 1}, {"Lower_Left", 2}, {"lower_right", 3},
		{"center_up", 4}, {"center_down", 5}, {"center", 6}, {"CENTRE", 6},
		{"centerup", -1}, {"center_", -1}, {"", -1}, {"upper_left ", -1},
	};
	for(auto const& c : cases)
		EXPECT_EQ(parsers::gui_orientation_code(c.word), c.code) << c.word;
}

TEST(gui_keyword_values, quarter_turns_only_in_their_written_forms) {
	// The match is made on the text, not on the number. "1.57080" has the same value as "1.5708"
	// and still gives -1, so reading the word as a float first would break these rows.
	word_case const cases[] = {
		{"1.5708", 1}, {"1.570796", 1}, {"-1.5708", 2}, {"-1.570796", 2},
		{"-1.57", -1}, {"1.57080", -1}, {"0", -1}, {"+1.5708", -1},
	};
	for(auto const& c : cases)
		EXPECT_EQ(parsers::gui_quarter_turn_code(c.word), c.code) << c.word;
}

TEST(gui_keyword_values, alignment_click_sound_background_and_step_size) {
	EXPECT_EQ(parsers::gui_alignment_code("LEFT"), 0);
	EXPECT_EQ(parsers::gui_alignment_code("right"), 1);
	EXPECT_EQ(parsers::gui_alignment_code("Centre"), 2);
	EXPECT_EQ(parsers::gui_alignment_code("center"), 2);
	EXPECT_EQ(parsers::gui_alignment_code("justified"), 3);
	EXPECT_EQ(parsers::gui_alignment_code("middle"), -1);

	// click sounds keep their letter case
	EXPECT_EQ(parsers::gui_click_sound_code("click"), 1);
	EXPECT_EQ(parsers::gui_click_sound_code("close_window"), 2);
	EXPECT_EQ(parsers::gui_click_sound_code("start_game"), 3);
	// Click sounds do not fold case as the alignment words above do; with folding this word would
	// give 1.
	EXPECT_EQ(parsers::gui_click_sound_code("Click"), -1);
	EXPECT_EQ(parsers::gui_click_sound_code(""), -1);

	// Four backslashes in a C++ literal are two in the text, so the known paths hold doubled
	// separators. The path with single ones, three lines down, is unknown.
	EXPECT_EQ(parsers::gui_text_background_code("gfx\\\\interface\\\\tiles_dialog.tga"), 1);
	EXPECT_EQ(parsers::gui_text_background_code("GFX\\\\Interface\\\\Transparency.TGA"), 2);
	EXPECT_EQ(parsers::gui_text_background_code("gfx\\\\interface\\\\small_tiles_dialog.dds"), 3);
	EXPECT_EQ(parsers::gui_text_background_code("gfx\\interface\\tiles_dialog.tga"), -1);
	// The extension takes part in the match: this name is known with .dds but not with .tga.
	EXPECT_EQ(parsers::gui_text_background_code("gfx\\\\interface\\\\small_tiles_dialog.tga"), -1);

	// The word "1" has the code 0x00, so zero is a real result here and a caller has to test for
	// -1 to find an unknown word. Equal numbers in another spelling, such as "1.0", are unknown.
	word_case const steps[] = {
		{"1", 0x00}, {"2", 0x01}, {"0.1", 0x02}, {"0.01", 0x03}, {"0.001", 0x04}, {"25", 0x40},
		{"5", -1}, {"1.0", -1}, {".1", -1},
	};
	for(auto const& c : steps)
		EXPECT_EQ(parsers::gui_step_size_bits(c.word), c.code) << c.word;
}

TEST(gui_keyword_values, shortcut_characters_and_key_names) {
	// The codes are Windows virtual-key codes, which name a key and not a character, so ";" and
	// ":" share 186. An empty word means no key and gives 0, as "NONE" does. Function keys count
	// up from 112, so f24 is 112 + 23 = 135, and a leading zero as in "f01" is refused.
	word_case const cases[] = {
		{"", 0}, {"a", 65}, {"A", 65}, {"z", 90}, {"0", 48}, {"9", 57},
		{";", 186}, {":", 186}, {"=", 187}, {"+", 187}, {",", 188}, {"<", 188}, {"-", 189}, {"_", 189},
		{".", 190}, {">", 190}, {"/", 191}, {"?", 191}, {"`", 192}, {"~", 192}, {"[", 219}, {"{", 219},
		{"\\", 220}, {"|", 220}, {"]", 221}, {"}", 221}, {"'", 222}, {"\"", 222},
		{"!", -1}, {" ", -1}, {"\xE9", -1},
		{"NONE", 0}, {"backspace", 8}, {"BACK", 8}, {"tab", 9}, {"return", 13}, {"Enter", 13}, {"esc", 27},
		{"escape", 27}, {"space", 32}, {"page_up", 33}, {"page_down", 34}, {"end", 35}, {"home", 36},
		{"left", 37}, {"up", 38}, {"right", 39}, {"down", 40}, {"select", 41}, {"insert", 45},
		{"delete", 46}, {"del", 46}, {"numpad0", 96}, {"NUMPAD9", 105}, {"multiply", 106}, {"add", 107},
		{"separator", 108}, {"subtract", 109}, {"decimal", 110}, {"divide", 111},
		{"f1", 112}, {"F12", 123}, {"f24", 135},
		{"pageup", -1}, {"f0", -1}, {"f25", -1}, {"f01", -1}, {"numpad10", -1}, {"numpad", -1}, {"ff1", -1},
	};
	for(auto const& c : cases)
		EXPECT_EQ(parsers::gui_shortcut_code(c.word), c.code) << c.word;
}

} // namespace

} // namespace interface_gui_keyword_values_test
