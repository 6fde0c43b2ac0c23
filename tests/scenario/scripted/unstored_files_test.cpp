// News, tutorial and battle plan files: which keys are skipped silently and which are reported.
#include <gtest/gtest.h>

#include <string>

#include "scenario/scripted/events.hpp"
#include "tests/scenario/common_file_support.hpp"

namespace scripted_unstored_files_test {

namespace {

using scenario_test::build_fixture;
using file_parser = void (*)(parsers::token_generator&, parsers::error_handler&, parsers::scenario_building_context&);

// The errors field holds the complete expected output, so an empty string demands silence.
struct unstored_case {
	char const* name;
	file_parser parse;
	char const* text;
	char const* errors;
};

TEST(unstored_files, silent_and_reported_keys) {
	// Three rules are covered. News skips a group of any name but reports plain values. The
	// tutorial file accepts only its own group, in any letter case. The battle plan file accepts
	// four exact tool names, so tool_arrows is reported, and so is a known name such as tool_color
	// when it holds a plain value.
	unstored_case const cases[] = {
		{"news: any group", &parsers::parse_news_file, "pattern = { a = { b = c } }\nStyle = { }\n", ""},
		{"news: value key", &parsers::parse_news_file, "pattern = { }\ntitle = x\n",
			"unexpected value key title found on line 2 of file test.txt\n"},
		{"tutorial: its group in any case", &parsers::parse_tutorial_file, "tutorial = { x = 1 }\nTUTORIAL = { }\n", ""},
		{"tutorial: other keys", &parsers::parse_tutorial_file, "tutorial = { }\nlesson = { x = 1 }\nstep = 2\n",
			"unexpected group key lesson found on line 2 of file test.txt\n"
			"unexpected value key step found on line 3 of file test.txt\n"},
		{"battleplan: the four tools", &parsers::parse_battleplan_file,
			"tool_borders = { } tool_arrow = { x = 1 } tool_color = { } tool_icons = { }\n", ""},
		{"battleplan: other keys", &parsers::parse_battleplan_file, "tool_arrows = { }\ntool_color = 1\n",
			"unexpected group key tool_arrows found on line 1 of file test.txt\n"
			"unexpected value key tool_color found on line 2 of file test.txt\n"},
	};
	for(auto const& c : cases) {
		// Each case gets its own fixture, since reports pile up in the error handler and would
		// spill into the next comparison.
		build_fixture f;
		f.run(c.parse, c.text);
		EXPECT_EQ(f.err.errors(), c.errors) << c.name;
	}
}

} // namespace

} // namespace scripted_unstored_files_test
