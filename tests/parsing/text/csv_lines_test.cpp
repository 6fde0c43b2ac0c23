// The ';' line splitter: whole files of rows, trimmed fields, byte-order marks.
#include "parsing/text/csv_lines.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace text_csv_lines_test {

namespace {

using row = std::array<std::string_view, 3>;

// The returned rows hold views into the caller's text, not copies, so that text must outlive every
// use of the result. In the table test the string sits in the case list until the comparison is
// done.
std::vector<row> rows_of(std::string_view text) {
	std::vector<row> out;
	parsers::for_each_csv_row<3>(text.data(), text.data() + text.size(), [&](row const& r) { out.push_back(r); });
	return out;
}

TEST(csv_lines, rows_of_a_whole_file) {
	struct c {
		char const* name;
		std::string text;
		std::vector<row> expected;
	};
	// Two cases pin down less obvious rules. A row has three fields, so "extra" in "d;e;f;extra"
	// is dropped. A '#' opening the first line is data ("#x"), while the later "# skipped" line
	// yields no row.
	std::vector<c> const cases = {
		{"trimmed_fields", " a ; b\t;c \r\nd;e;f;extra\n", {{"a", "b", "c"}, {"d", "e", "f"}}},
		{"missing_fields_empty", "a\n;b\n", {{"a", "", ""}, {"", "b", ""}}},
		{"first_line_is_data", "#x;y\n# skipped\nz\n", {{"#x", "y", ""}, {"z", "", ""}}},
		{"byte_order_mark_skipped", "\xEF\xBB\xBF" "a;b;c\n", {{"a", "b", "c"}}},
		{"byte_order_mark_alone", "\xEF\xBB\xBF", {}},
		{"later_mark_kept", "a\n\xEF\xBB\xBF" "b\n", {{"a", "", ""}, {"\xEF\xBB\xBF" "b", "", ""}}},
		{"blank_lines_after_a_row_vanish", "a\r\n\r\n\n\rb", {{"a", "", ""}, {"b", "", ""}}},
	};
	for(auto const& k : cases)
		EXPECT_EQ(rows_of(k.text), k.expected) << k.name;
}

TEST(csv_lines, split_stops_after_the_last_field_or_at_the_line_end) {
	std::string_view const text = "a;b;c;d\nx";
	std::array<std::string_view, 2> two;
	char const* stop = parsers::split_csv_fields(text.data(), text.data() + text.size(), two);
	EXPECT_EQ(two, (std::array<std::string_view, 2>{"a", "b"}));
	// With two fields filled, the returned pointer is already past the ';' that ended "b", so
	// reading can resume at "c".
	EXPECT_EQ(std::string_view(stop, 3), "c;d");
	std::array<std::string_view, 6> six;
	stop = parsers::split_csv_fields(text.data(), text.data() + text.size(), six);
	// The line has four fields for six places: the last two come back empty, and the "x" of the
	// next line is not pulled in.
	EXPECT_EQ(six, (std::array<std::string_view, 6>{"a", "b", "c", "d", "", ""}));
	EXPECT_EQ(*stop, '\n');
}

} // namespace

} // namespace text_csv_lines_test
