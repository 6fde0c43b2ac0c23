// Mod descriptors: keys, dependencies, refused folders, and the roots a mod adds.
#include "parsing/mods/mod_file.hpp"

#include <gtest/gtest.h>


#include "platform/file_system.hpp"
#include "tests/support/temp_dir.hpp"

namespace mods_mod_file_test {

namespace {

std::string read_fixture(char const* name) {
	return test_support::read_file(test_support::data_path(std::string("parsing/") + name));
}

// The collector belongs to the caller, which reads the reports after the parse.
sys::mod_descriptor parse(std::string_view text, parsers::error_handler& err) {
	parsers::token_generator gen(text);
	return parsers::parse_mod_file(gen, err);
}

TEST(mod_file, reads_descriptor_fixture) {
	std::string const text = read_fixture("northern.mod");
	parsers::error_handler err;
	auto const m = parse(text, err);
	EXPECT_EQ(m.name, "Northern Lights");
	EXPECT_EQ(m.path, "mod/northern");
	// Separators are kept as the file writes them, including the trailing backslash. They are made
	// uniform when the roots are appended.
	EXPECT_EQ(m.replace_paths, (std::vector<std::string>{"history/pops", "common\\"}));
	EXPECT_EQ(m.dependencies, (std::vector<std::string>{"Base Fixes", "extras"}));
	// Only the unknown key is reported, to a collector without a file name.
	EXPECT_EQ(err.errors(), "unexpected value key picture found on line 7 of file \n");
}

TEST(mod_file, keys_repeat_and_override) {
	parsers::error_handler err;
	// Keys with one value keep the last one, while lists grow: replace and replace_path feed the
	// same list, and the second dependencies group adds to the first. Both extend keys pass
	// without a report.
	auto const m = parse("PATH = mod/a path = mod\\b name = x name = y extend = e extend = f replace = a replace_path = b "
						 "dependencies = { c } dependencies = { d x = y g = { } }",
		err);
	EXPECT_EQ(m.path, "mod\\b");
	EXPECT_EQ(m.name, "y");
	EXPECT_EQ(m.replace_paths, (std::vector<std::string>{"a", "b"}));
	EXPECT_EQ(m.dependencies, (std::vector<std::string>{"c", "d"}));
	EXPECT_EQ(err.errors(),
		"unexpected value key x found on line 1 of file \n"
		"unexpected group key g found on line 1 of file \n");
}

TEST(mod_file, folders_outside_the_game_folder_are_refused) {
	// Both kinds of slash separate folders. "mod/../../x" goes down one folder and up two, so it
	// ends above the start even though it begins harmlessly.
	for(char const* bad : {"/etc", "\\share", "../up", "mod/../../x", "mod\\..\\..", "C:\\games", "a;b", "a?b", "a\tb"})
		EXPECT_FALSE(parsers::is_safe_mod_folder(bad)) << bad;
	// The two dots in "a..b/c" are part of a name and not a step to the parent. An empty folder
	// passes as well.
	for(char const* good : {"mod/a", "mod\\a\\", "common\\", "a..b/c", "./mod/a", ""})
		EXPECT_TRUE(parsers::is_safe_mod_folder(good)) << good;

	parsers::error_handler err("evil.mod");
	auto const m = parse("path = mod/good path = \"../../home\"\nreplace_path = /etc replace_path = map", err);
	// A refused path clears the good one read before it, so the mod does not fall back to
	// mod/good.
	EXPECT_TRUE(m.path.empty());
	EXPECT_EQ(m.replace_paths, (std::vector<std::string>{"map"}));
	// Refused folders are kept in a list of their own, apart from the ones that will be applied.
	EXPECT_EQ(m.refused_replace_paths, (std::vector<std::string>{"/etc"}));
	EXPECT_EQ(err.errors(),
		"mod folder ../../home leaves the game folder and is ignored, found on line 1 of file evil.mod\n"
		"mod folder /etc leaves the game folder and is ignored, found on line 2 of file evil.mod\n");
}

TEST(mod_file, append_roots) {
	fs::file_system files;
	// The game's root has to be there first, because a mod's folder is joined to it: "mod/a"
	// becomes ".\mod\a".
	ASSERT_TRUE(files.add_root("."));

	sys::mod_descriptor a;
	a.path = "mod/a";
	a.add_replace_path("history/pops");
	a.add_replace_path("common\\");
	EXPECT_TRUE(a.append_roots(files));

	sys::mod_descriptor b;
	b.path = "mod\\b";
	EXPECT_TRUE(b.append_roots(files));

	// No path: nothing at all, whatever it replaces.
	sys::mod_descriptor c;
	c.add_replace_path("map");
	// A mod without a path is not a failure, so the result is true although nothing was added.
	EXPECT_TRUE(c.append_roots(files));

	// A folder the file system refuses as a root adds none of the mod's prefixes either.
	sys::mod_descriptor d;
	d.path = "mod/a;b";
	d.add_replace_path("events");
	EXPECT_FALSE(d.append_roots(files));

	// The order of the calls is the order of the roots, and both kinds of slash come out as
	// backslashes. Neither c nor d appears.
	EXPECT_EQ(files.roots(), (std::vector<std::string>{".", ".\\mod\\a", ".\\mod\\b"}));
	// Prefixes end in one backslash whether or not the descriptor wrote it. They lie under the
	// game's root alone: no entry hides the same folders inside mod a, which replaces them.
	EXPECT_EQ(files.ignored_paths(), (std::vector<std::string>{".\\history\\pops\\", ".\\common\\"}));
}

TEST(mod_file, dependencies_group_alone) {
	parsers::error_handler err;
	// The text starts inside the group, as the parser expects to be called after the opening
	// brace.
	parsers::token_generator gen(std::string_view("\"a\" b } after"));
	EXPECT_EQ(parsers::parse_mod_dependencies(gen, err), (std::vector<std::string>{"a", "b"}));
	// The closing brace was consumed and nothing beyond it, so the caller can go on from here.
	EXPECT_EQ(gen.get().content, "after");
}

} // namespace

} // namespace mods_mod_file_test
