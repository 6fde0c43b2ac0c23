// Exact texts of the parse problem reports.
#include "parsing/text/error_handler.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace text_error_handler_test {

namespace {

// The token only views its text, so the characters must live until the report call has returned.
// Literals and named strings in the tests meet this.
parsers::token_and_type token(std::string_view text, int32_t line) {
	return parsers::token_and_type{text, line, parsers::token_type::identifier};
}

TEST(error_handler, report_texts_are_exact) {
	parsers::error_handler err("goods.txt");
	err.unhandled_free_value(token("word", 1));
	err.unhandled_association_key(token("foo", 12));
	err.unhandled_group_key(token("grp", 7));
	err.unhandled_free_group(parsers::token_and_type{"{", 3, parsers::token_type::open_brace});
	err.bad_association_token("=>", 4);
	err.bad_unsigned_int("-1", 5);
	// A negative line number is printed as it is, with no clamping: the expected text has "line
	// -2".
	err.bad_int("abc", -2);
	err.bad_tag(9);
	EXPECT_EQ(err.errors(),
		"unexpected free value word found on line 1 of file goods.txt\n"
		"unexpected value key foo found on line 12 of file goods.txt\n"
		"unexpected group key grp found on line 7 of file goods.txt\n"
		"unhandled free set beginning with  { found on line 3 of file goods.txt\n"
		"tried to parse  => as equality or comparison on line 4 of file goods.txt\n"
		"tried to parse  -1 as an unsigned integer on line 5 of file goods.txt\n"
		"tried to parse  abc as an integer on line -2 of file goods.txt\n"
		"goods.txt line 9: encountered a tag that was not three characters\n");
	EXPECT_TRUE(err.warnings().empty());
	// Reporting a problem only adds text; none of the calls above raises the fatal flag.
	EXPECT_FALSE(err.fatal);
}

// With no file name and empty token text the wording stays the same and the gaps stay in it: two
// spaces after "key", and one space before the line break.
TEST(error_handler, unnamed_file_and_end_of_file_token) {
	parsers::error_handler err;
	err.unhandled_association_key(token("", 2));
	err.unhandled_association_key(token("", 2)); // never de-duplicated
	EXPECT_EQ(err.errors(), "unexpected value key  found on line 2 of file \nunexpected value key  found on line 2 of file \n");
}

// The two reports go to different lists: a skipped group is an error, a stray closing brace only a
// warning.
TEST(error_handler, mended_reports) {
	parsers::error_handler err("deep.txt");
	err.nesting_too_deep(40, 256);
	err.stray_close_brace(8);
	EXPECT_EQ(err.errors(), "too deeply nested group (more than 256 levels) skipped, found on line 40 of file deep.txt\n");
	EXPECT_EQ(err.warnings(), "unmatched closing brace found on line 8 of file deep.txt; the rest of the file was not read\n");
}

TEST(error_handler, reports_keep_the_wording_of_their_call_site) {
	parsers::error_handler err("units.txt");
	using namespace parsers::report;
	// The form is a compile-time constant that fixes the order of text and slots; name, file and
	// line are filled in when the report is made.
	static constexpr auto invalid = parsers::make_report("Invalid cb type ", name, " (", file, " line ", line, ")\n");
	static constexpr auto no_name = parsers::make_report("Event with an option with no name (", file, " line ", line, ")\n");
	static constexpr auto bare = parsers::make_report("No infantry (or equivalent unit type) found\n");
	err.error(invalid, "peace", 4);
	// This form has no name slot, so an empty name is passed and nothing of it shows in the text.
	err.warning(no_name, {}, 9);
	// The pieces are joined as given, then the line number and " of file ..." follow with no space
	// added in between. The two spaces before 21 come from the piece itself.
	err.error_at_line({ "multiple effects for a button defined on line  " }, 21);
	err.warning_at_line({ "odd ", "thing", " on line " }, -1);
	// A form without slots prints its plain text; both the name and the line passed here are
	// dropped.
	err.error(bare, "ignored", 0);
	err.file_not_opened("common/goods.txt");
	EXPECT_EQ(err.errors(),
		"Invalid cb type peace (units.txt line 4)\n"
		"multiple effects for a button defined on line  21 of file units.txt\n"
		"No infantry (or equivalent unit type) found\n"
		"File common/goods.txt could not be opened\n");
	EXPECT_EQ(err.warnings(),
		"Event with an option with no name (units.txt line 9)\n"
		"odd thing on line -1 of file units.txt\n");
	EXPECT_FALSE(err.fatal);
}

// Reports end in one line break each, so counting breaks counts reports, closing lines included.
size_t count_lines(std::string const& text) {
	return size_t(std::count(text.begin(), text.end(), '\n'));
}

TEST(error_handler, each_file_keeps_at_most_its_line_limit_then_one_closing_line) {
	parsers::error_handler err("a.txt");
	for(int i = 0; i < 1009; ++i)
		err.bad_int("x", i);
	err.file_name = "b.txt";
	// The count belongs to the file name, so b.txt starts from zero: 1000 lines are kept and three
	// left out.
	for(int i = 0; i < 1003; ++i)
		err.bad_tag(i);
	err.warning_at_line({"odd"}, 1); // the warnings count apart
	err.file_name = "a.txt";
	err.bad_int("x", 5000); // a's tenth line left out: its closing line grows a digit
	err.file_name = "b.txt";
	err.bad_tag(9999); // b's closing line, moved along by a's, still counts

	std::string const& e = err.errors();
	// Two files with 1000 kept lines and one closing line each: 2 * 1001 = 2002.
	EXPECT_EQ(count_lines(e), 2002u);
	std::string const a_note = "... and 10 more problems in file a.txt that are not listed\n";
	std::string const b_note = "... and 4 more problems in file b.txt that are not listed\n";
	std::string const last_a = "tried to parse  x as an integer on line 999 of file a.txt\n";
	// Searching for both texts joined proves that a's closing line directly follows its last kept
	// line, even though b's reports came before the final update.
	ASSERT_NE(e.find(last_a + a_note), std::string::npos);
	EXPECT_EQ(e.substr(e.size() - b_note.size()), b_note);
	// The trailing space matters: it makes the search match the whole number in the integer
	// report's wording.
	EXPECT_EQ(e.find("line 1000 "), std::string::npos);
	EXPECT_EQ(e.find("line 5000 "), std::string::npos);
	EXPECT_EQ(err.warnings(), "odd1 of file b.txt\n");
}

TEST(error_handler, quoted_texts_are_cut) {
	parsers::error_handler err("f");
	std::string const long_token(200'000'000 / 1000, 'k');
	err.unhandled_free_value(token(long_token, 1));
	EXPECT_EQ(err.errors(), "unexpected free value " + std::string(256, 'k') + "... found on line 1 of file f\n");

	// A cut never splits a UTF-8 sequence: two-byte letters from byte 255 on.
	std::string const letters = std::string(255, 'a') + "\xC3\xA9\xC3\xA9";
	static constexpr auto form = parsers::make_report("unknown ", parsers::report::name, "\n");
	parsers::error_handler named("f");
	// The limit of 256 bytes would fall between the two bytes of the first accented letter, so the
	// cut moves back to 255 and the letter is left out whole.
	named.error(form, letters, 1);
	EXPECT_EQ(named.errors(), "unknown " + std::string(255, 'a') + "...\n");
	// Exactly at the limit: kept whole.
	parsers::error_handler exact("f");
	exact.error(form, std::string(256, 'b'), 1);
	EXPECT_EQ(exact.errors(), "unknown " + std::string(256, 'b') + "\n");
}

} // namespace

} // namespace text_error_handler_test
