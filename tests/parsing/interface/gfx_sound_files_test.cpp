// Sound files (.sfx): known happening names are accepted and skipped, anything else is reported.
#include <gtest/gtest.h>

#include "parsing/interface/sfx_files.hpp"
#include "tests/parsing/interface/gui_test_keys.hpp"
#include "core/interface/ui_definitions.hpp"

namespace interface_gfx_sound_files_test {

namespace {

// Runs one seven-line script through the sound file parser and compares the whole error text, so
// the order, wording and line number of each report are checked together. Matching ignores case,
// as LAND_COMBAT_3 and Naval_Combat_6 pass, while land_combat_7 and land_combat_0 fall outside the
// known numbers. A valid entry leaves no trace in the definitions.
TEST(gfx_sound_files, known_names_pass_and_everything_else_is_reported) {
	test_support::test_keys keys;
	ui::definitions defs;
	parsers::building_gfx_context context{keys, defs};
	parsers::error_handler err("interface.sfx");
	parsers::token_generator gen("click = { file = \"a.wav\" volume = 0.5 }\n"
								 "LAND_COMBAT_3 = { }\n"
								 "Naval_Combat_6 = { x = { } }\n"
								 "land_combat_7 = { }\n"
								 "land_combat_0 = { }\n"
								 "pong = loud\n"
								 "stray { }\n");
	parsers::parse_sfx_file(gen, err, context);
	EXPECT_EQ(err.errors(),
		"unexpected group key land_combat_7 found on line 4 of file interface.sfx\n"
		"unexpected group key land_combat_0 found on line 5 of file interface.sfx\n"
		"unexpected value key pong found on line 6 of file interface.sfx\n"
		"unexpected free value stray found on line 7 of file interface.sfx\n"
		"unhandled free set beginning with  { found on line 7 of file interface.sfx\n");
	EXPECT_TRUE(defs.gfx.empty());

	// A second handler is needed because err already holds the five reports above and would hide
	// whether empty input adds one.
	parsers::error_handler quiet("empty.sfx");
	parsers::token_generator empty("");
	parsers::parse_sfx_file(empty, quiet, context);
	EXPECT_TRUE(quiet.errors().empty());
}

} // namespace

} // namespace interface_gfx_sound_files_test
