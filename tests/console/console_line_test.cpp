// The console's line parser, its string distances and the help line.
#include <gtest/gtest.h>

#include "console/command_table.hpp"
#include "console/execute.hpp"
#include "console/fuzzy_match.hpp"

namespace console_line_test {

namespace {

using console::argument_value;
using console::command_id;

argument_value none() {
	return std::monostate{};
}
argument_value text(std::string t) {
	return t;
}
argument_value number(int32_t n) {
	return n;
}

struct parse_case {
	std::string line;
	command_id id;
	std::array<argument_value, 4> values;
};

TEST(console_parse, reads_the_command_and_its_typed_arguments) {
	parse_case const cases[] = {
		{"", command_id::none, {}},
		{" help", command_id::none, {}},
		{"xyz", command_id::none, {}},
		{"none", command_id::none, {}},
		{"none 5", command_id::none, {}},
		{"HELP", command_id::help, {}},
		{"Help", command_id::help, {}},
		{"help   dp", command_id::help, {text("dp"), none(), none(), none()}},
		{"dp 10 abc", command_id::dp, {number(10), text("ABC"), none(), none()}},
		{"dp x", command_id::dp, {number(0), none(), none(), none()}},
		{"dp -5", command_id::dp, {number(-5), none(), none(), none()}},
		{"dp +5", command_id::dp, {number(0), none(), none(), none()}},
		{"dp 12abc", command_id::dp, {number(12), none(), none(), none()}},
		{"dp -", command_id::dp, {number(0), none(), none(), none()}},
		{"dp 99999999999", command_id::dp, {number(2147483647), none(), none(), none()}},
		{"dp -2147483648", command_id::dp, {number(-2147483647 - 1), none(), none(), none()}},
		{"dp -99999999999999999999999", command_id::dp, {number(-2147483647 - 1), none(), none(), none()}},
		{"dp 10 abc extra more words", command_id::dp, {number(10), text("ABC"), none(), none()}},
		{"innovate Steam_Engine", command_id::innovate, {text("steam_engine"), none(), none(), none()}},
		{"tag", command_id::tag, {}},
		{"dp\t7\r\nbel", command_id::dp, {number(7), text("BEL"), none(), none()}},
		{"conquer all", command_id::conquer, {text("ALL"), none(), none(), none()}},
		// Bytes past ASCII stay as they are; a NUL is an ordinary byte of a token.
		{std::string("tag \xC3\xA9z\0q", 9), command_id::tag, {text(std::string("\xC3\xA9Z\0Q", 5)), none(), none(), none()}},
		{std::string("dp\0 5", 5), command_id::none, {}},
	};
	for(auto const& c : cases) {
		auto const p = console::parse_command_line(c.line);
		EXPECT_EQ(p.command.id, c.id) << c.line;
		EXPECT_EQ(p.values, c.values) << c.line;
		if(c.id == command_id::none) {
			EXPECT_TRUE(p.command.name.empty() && p.command.description.empty()) << c.line;
		}
	}
	// A very long line is read once and costs nothing beyond its four tokens.
	std::string const huge = "money 5 " + std::string(64 * 1024, 'x');
	auto const p = console::parse_command_line(huge);
	EXPECT_EQ(p.command.id, command_id::money);
	EXPECT_EQ(p.values[1], text(std::string(64 * 1024, 'X')));
}

TEST(console_parse, the_table_holds_sixty_commands_in_order_and_checks_required_slots) {
	auto const table = console::command_table();
	ASSERT_EQ(table.size(), 60u);
	EXPECT_EQ(table[0].name, "none");
	EXPECT_EQ(table[8].name, "cheat");
	EXPECT_EQ(table[8].id, command_id::cheat);
	EXPECT_EQ(table[59].name, "ecodump");
	EXPECT_EQ(uint8_t(table[59].id), 60);

	struct missing_case {
		std::string line;
		int32_t missing;
	};
	missing_case const cases[] = {
		{"tag", 0}, {"tag abc", -1}, {"dp", 0}, {"dp 5", -1}, {"help", -1}, {"innovate", 0}, {"chow 3", -1},
		{"fa", 0}, {"clr extra", -1},
	};
	for(auto const& c : cases)
		EXPECT_EQ(console::first_missing_argument(console::parse_command_line(c.line)), c.missing) << c.line;

	EXPECT_EQ(console::help_line(*console::find_command("dp")),
		"\xE2\x80\xA2 ?Ydp?! ?G(amount)?! ?Y[(optional)?!country] - Adds the specified number of diplo points");
	EXPECT_EQ(console::help_line(*console::find_command("clr")), "\xE2\x80\xA2 ?Yclr?! - Clears console logs");
	EXPECT_EQ(console::find_command("Help"), nullptr);
}

TEST(console_fuzzy, distances_count_single_byte_edits) {
	struct distance_case {
		std::string_view a, b;
		uint32_t distance;
	};
	distance_case const cases[] = {
		{"", "abc", 3}, {"abc", "", 3}, {"abc", "abc", 0}, {"a", "b", 1}, {"a", "A", 1}, {"flaw", "lawn", 2},
		{"xbc", "abc", 1}, {"ab", "abcd", 2}, {"kitten", "sitting", 3},
	};
	for(auto const& c : cases) {
		EXPECT_EQ(console::levenshtein_distance(c.a, c.b), c.distance) << c.a << " / " << c.b;
		EXPECT_EQ(console::levenshtein_distance(c.b, c.a), c.distance) << c.b << " / " << c.a;
	}
	EXPECT_EQ(console::word_distance("ALPHA", "NORTH ALPHA UNION"), 0u);
	EXPECT_EQ(console::word_distance("X", "A  B"), 1u);   // the empty middle word scores the text's length
	EXPECT_EQ(console::word_distance("XY", "ABCD "), 2u); // so does an empty last word
	EXPECT_EQ(console::word_distance("AB", "ABCD"), 2u);
}

int64_t year_days(int32_t y) {
	return console::years_to_days(y);
}

TEST(console_parse, years_become_saturated_days) {
	EXPECT_EQ(year_days(2), 730);
	EXPECT_EQ(year_days(-1), -365);
	EXPECT_EQ(year_days(2147483647), 2147483647);
	EXPECT_EQ(year_days(-2147483647 - 1), -2147483647 - 1);
}

} // namespace

} // namespace console_line_test
