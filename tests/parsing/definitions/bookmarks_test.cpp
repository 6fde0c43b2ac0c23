// The bookmarks file: records in file order, defaults, and what is reported.
#include "parsing/definitions/bookmarks.hpp"

#include <gtest/gtest.h>


#include "tests/support/temp_dir.hpp"

namespace definitions_bookmarks_test {

namespace {

// The reader fills a list that the caller owns, so each call here starts from a new empty one. The
// error handler comes from the test, which can then check the messages as well as the records.
std::vector<parsers::bookmark_definition> parse(std::string_view text, parsers::error_handler& err) {
	std::vector<parsers::bookmark_definition> list;
	parsers::token_generator gen(text);
	parsers::parse_bookmarks_file(gen, err, list);
	return list;
}

TEST(bookmarks, reads_fixture_in_file_order) {
	std::string const text = test_support::read_file(test_support::data_path("parsing/bookmarks.txt"));

	parsers::error_handler err("bookmarks.txt");
	auto const list = parse(text, err);
	// ASSERT ends the test on a wrong size, so the indexing below cannot run past the list.
	ASSERT_EQ(list.size(), 2u);
	EXPECT_EQ(list[0].name, "BM_DAWN");
	EXPECT_EQ(list[0].date, (sys::year_month_day{1836, 1, 1}));
	EXPECT_EQ(list[1].name, "BM_HOUSE_DIVIDED");
	EXPECT_EQ(list[1].date, (sys::year_month_day{1861, 4, 12}));
	// A report does not stop the reading: the unknown group is skipped and both records are there.
	EXPECT_EQ(err.errors(), "unexpected group key country found on line 13 of file bookmarks.txt\n");
}

TEST(bookmarks, list_is_never_empty) {
	struct c {
		char const* text;
		char const* errors;
	};
	// Texts that yield no record still give one default entry, so list[0] exists. In the third
	// case bookmark has a plain value where a group belongs, so it is reported and makes no record
	// of its own.
	for(auto [text, errors] : {c{"", ""}, c{"# nothing but a comment\n", ""},
			c{"bookmark = x", "unexpected value key bookmark found on line 1 of file b.txt\n"}}) {
		parsers::error_handler err("b.txt");
		auto const list = parse(text, err);
		ASSERT_EQ(list.size(), 1u) << text;
		EXPECT_EQ(list[0].name, "fe_new_game");
		EXPECT_EQ(list[0].date, (sys::year_month_day{1836, 1, 1}));
		EXPECT_EQ(err.errors(), errors);
	}
}

TEST(bookmarks, defaults_overrides_and_partial_dates) {
	parsers::error_handler err("b.txt");
	// The empty group still counts as a record and keeps the defaults. The second one repeats both
	// keys, and the later date and name win.
	auto const list = parse("bookmark = { }\nbookmark = { date = 1900.1.1 date = 1880.2 name = a name = b }", err);
	ASSERT_EQ(list.size(), 2u);
	EXPECT_EQ(list[0].name, "fe_new_game");
	EXPECT_EQ(list[0].date, (sys::year_month_day{1836, 1, 1}));
	EXPECT_EQ(list[1].name, "b");
	// 1880.2 replaces 1900.1.1 as a whole: the day is 0, not the 1 of the earlier date or of the
	// default.
	EXPECT_EQ(list[1].date, (sys::year_month_day{1880, 2, 0}));
	// The absent day is read as an empty number, which is why the message names no text.
	EXPECT_EQ(err.errors(), "tried to parse   as an unsigned integer on line 2 of file b.txt\n");
}

TEST(bookmarks, date_parts_out_of_range_are_reported_and_kept) {
	parsers::error_handler err("bookmarks.txt");
	auto const list = parse("bookmark = {\n\tdate = 99999999999.99.99\n}\nbookmark = { date = 1861.4.31 }\n"
		"bookmark = { date = 1861.0.12 }\n", err);
	ASSERT_EQ(list.size(), 3u);
	// A year that overflows becomes 0, while month and day keep the 99 that was read.
	EXPECT_EQ(list[0].date, (sys::year_month_day{0, 99, 99}));
	EXPECT_EQ(list[1].date, (sys::year_month_day{1861, 4, 31})); // in range for the reader; the calendar is not checked
	EXPECT_EQ(list[2].date, (sys::year_month_day{1861, 0, 12}));
	EXPECT_EQ(err.errors(),
		"the year of date 99999999999.99.99 does not fit 32 bits on line 2 of file bookmarks.txt\n"
		"the month of date 99999999999.99.99 is not 1 to 12 on line 2 of file bookmarks.txt\n"
		"the day of date 99999999999.99.99 is not 1 to 31 on line 2 of file bookmarks.txt\n"
		"the month of date 1861.0.12 is not 1 to 12 on line 5 of file bookmarks.txt\n");
}

} // namespace

} // namespace definitions_bookmarks_test
