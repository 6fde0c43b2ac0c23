// Roots text of the content file system: round trips, the UTF-16LE form, unsafe roots.
#include "platform/file_system.hpp"

#include <gtest/gtest.h>

namespace roots_text_test {

namespace {

// Each text is parsed and written back, then carried as UTF-16LE into a second file system. Both
// systems are checked against the same fixed lists, so a root lost on the way in cannot pass
// because the way out loses it too.
TEST(roots_text, round_trips) {
	struct text_case {
		char const* text;
		std::vector<std::string> roots;
		std::vector<std::string> prefixes;
		char const* written; // the text written back
	};
	// The text written back is a normal form: an empty text gains its "?", ";.?a;b" gains the
	// closing ";", and "./mod/b" comes back with backslashes. ";.?;" holds one empty prefix, which
	// differs from ";.?" with none.
	text_case const cases[] = {
		{ ";.;.\\mod\\a?.\\map\\;", { ".", ".\\mod\\a" }, { ".\\map\\" }, ";.;.\\mod\\a?.\\map\\;" },
		{ "?", {}, {}, "?" },
		{ "", {}, {}, "?" },
		{ ";.", { "." }, {}, ";.?" },
		{ ";.?a;b", { "." }, { "a", "b" }, ";.?a;b;" },
		{ ";.?;", { "." }, { "" }, ";.?;" },
		{ ";./mod/b?./history/pops/;", { ".\\mod\\b" }, { ".\\history\\pops\\" }, ";.\\mod\\b?.\\history\\pops\\;" },
		{ ";.;.\\mod\\\xC3\xA9t\xC3\xA9?", { ".", ".\\mod\\\xC3\xA9t\xC3\xA9" }, {}, ";.;.\\mod\\\xC3\xA9t\xC3\xA9?" },
	};
	for(auto const& c : cases) {
		fs::file_system system;
		ASSERT_TRUE(system.roots_from_text(c.text)) << c.text;
		EXPECT_EQ(system.roots(), c.roots) << c.text;
		EXPECT_EQ(system.ignored_paths(), c.prefixes) << c.text;
		EXPECT_EQ(system.roots_to_text(), c.written) << c.text;

		fs::file_system back;
		ASSERT_TRUE(back.roots_from_utf16le(system.roots_to_utf16le())) << c.text;
		EXPECT_EQ(back.roots(), c.roots) << c.text;
		EXPECT_EQ(back.ignored_paths(), c.prefixes) << c.text;
	}
}

TEST(roots_text, travels_as_utf16le) {
	fs::file_system system;
	ASSERT_TRUE(system.roots_from_text(";.;.\\\xC3\xA9\xF0\x9D\x84\x9E?"));
	// ";.;.\\", U+00E9, U+1D11E as a surrogate pair, "?": two bytes per unit, low byte first.
	std::string const expected(
		"\x3B\x00\x2E\x00\x3B\x00\x2E\x00\x5C\x00\xE9\x00\x34\xD8\x1E\xDD\x3F\x00", 18);
	// U+1D11E less 0x10000 is 0xD11E, which splits into 0xD834 and 0xDD1E. That makes nine units,
	// hence the length of 18: a plain literal would end at the first zero byte.
	EXPECT_EQ(system.roots_to_utf16le(), expected);
}

TEST(roots_text, unsafe_roots_are_refused) {
	char const* const unsafe[] = {
		"", "/etc", "\\etc", "..", ".\\..\\x", "./mod/../../x", "mod\\a\\..", "C:\\games", ".\\mod\\a\nb",
	};
	for(auto root : unsafe) {
		fs::file_system system;
		EXPECT_FALSE(system.add_root(root)) << root;
		EXPECT_TRUE(system.roots().empty()) << root;

		// Starting from valid text shows that a refusal empties what was there before, and that
		// the "." ahead of the refused root is not kept either.
		fs::file_system from_text;
		ASSERT_TRUE(from_text.roots_from_text(";.?a;"));
		EXPECT_FALSE(from_text.roots_from_text(std::string(";.;") + root + "?.\\map\\;")) << root;
		EXPECT_TRUE(from_text.roots().empty()) << root;
		EXPECT_TRUE(from_text.ignored_paths().empty()) << root;
	}
	// The roots text's separators cannot be part of a root: it would come back as other roots.
	for(auto root : { "./mod/a;b", "./mod/a?b" }) {
		fs::file_system system;
		EXPECT_FALSE(system.add_root(root)) << root;
		EXPECT_TRUE(system.roots().empty()) << root;
	}
	fs::file_system system;
	EXPECT_TRUE(system.add_root("."));
	EXPECT_TRUE(system.add_root("./mod/a"));
	// Two dots inside a name are not a step to the parent.
	EXPECT_TRUE(system.add_root("mod\\b..c"));
	EXPECT_EQ(system.roots(), (std::vector<std::string>{ ".", ".\\mod\\a", "mod\\b..c" }));
}

} // namespace

} // namespace roots_text_test
