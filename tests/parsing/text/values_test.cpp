// Value readers: what each accepts, what bad text yields and which texts are reported.
#include "parsing/text/values.hpp"

#include <gtest/gtest.h>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace text_values_test {

namespace {

// Calls the value readers on short texts and checks both the value that comes back and the
// messages gathered in an error_handler. A reader gets the text, a line number and the handler. It
// returns a value even for bad text, so an empty errors() string is how the tests see that nothing
// was reported. Most tests are tables of texts with expected results, while the integer readers
// are also compared with a small reference reader over thousands of generated texts. The last
// tests cover is_integer and the step to the next csv line, which work on pointer ranges and take
// no handler.
TEST(values, parse_bool) {
	parsers::error_handler err("f");
	// "Y_x" shows that what follows a leading y does not matter.
	for(char const* t : {"yes", "Yes", "1", "y", "Y_x"})
		EXPECT_TRUE(parsers::parse_bool(t, 1, err)) << t;
	// Anything not accepted reads as false without a report, and that includes "true" and the
	// empty text.
	for(char const* t : {"no", "true", "0", "N", ""})
		EXPECT_FALSE(parsers::parse_bool(t, 1, err)) << t;
	EXPECT_TRUE(err.errors().empty());
}

TEST(values, parse_float) {
	struct c {
		char const* text;
		float expected;
	};
	parsers::error_handler err("f");
	// Bytes that are not part of a number are passed over and do not end it. The e in "1e5" is
	// dropped and the digits join to 15, and the second point of "1.2.3" is dropped to give 1.23.
	// There is no exponent form.
	for(auto [text, expected] : {c{"1.5", 1.5f}, c{".5", 0.5f}, c{"5.", 5.0f}, c{"+2", 2.0f}, c{"-1.25", -1.25f}, c{"1e5", 15.0f},
			c{"1.2.3", 1.23f}, c{"abc", 0.0f}, c{"10%", 10.0f}, c{"", 0.0f}, c{"0.1", 0.1f}, c{"123456789", 123456789.0f},
			c{"9223372036854775807", 9223372036854775807.0f}}) {
		EXPECT_EQ(parsers::parse_float(text, 1, err), expected) << text;
	}
	float const neg_zero = parsers::parse_float("-0", 1, err);
	EXPECT_EQ(neg_zero, 0.0f);
	// Negative zero compares equal to 0.0f, so the sign has to be checked by itself.
	EXPECT_TRUE(std::signbit(neg_zero));
	EXPECT_TRUE(err.errors().empty());
}

TEST(values, parse_float_long_texts_stay_finite) {
	parsers::error_handler err("f");
	// Integer digits past 64 bits keep their magnitude.
	EXPECT_FLOAT_EQ(parsers::parse_float("123456789012345678901234", 1, err), 1.2345679e23f);
	// Fraction digits past 64 bits only lose precision.
	EXPECT_FLOAT_EQ(parsers::parse_float("0.12345678901234567890123456789", 1, err), 0.12345679f);
	EXPECT_FLOAT_EQ(parsers::parse_float("-3.000000000000000000000000000001", 1, err), -3.0f);
	// Beyond the float range: the largest float, keeping the sign.
	EXPECT_EQ(parsers::parse_float(std::string(60, '9'), 1, err), FLT_MAX);
	// 60 digits still fit a double and pass only the float limit, while 400 digits are past the
	// range of a double as well, so the limit must hold when the wider type overflows too.
	EXPECT_EQ(parsers::parse_float("-" + std::string(400, '9'), 1, err), -FLT_MAX);
	// More zeros after the point than the table of powers holds.
	EXPECT_EQ(parsers::parse_float("0." + std::string(400, '0') + "1", 1, err), 0.0f);
	// Here the digits are all zero but their count is past 308, the largest power of ten a double
	// holds. A NaN from such a scale would fail the comparison.
	EXPECT_FLOAT_EQ(parsers::parse_float("0." + std::string(310, '0'), 1, err), 0.0f);
}

TEST(values, parse_int_reads_leading_number) {
	struct c {
		char const* text;
		int32_t expected;
		bool reported;
	};
	// A report means that no digit follows the optional single sign, as in "+-5". A number that is
	// there but does not fit, such as "3000000000", gives 0 without a report. Text after the
	// digits is ignored.
	for(auto [text, expected, reported] : {c{"-12", -12, false}, c{"12abc", 12, false}, c{"+5", 5, false}, c{"+100", 100, false},
			c{"+", 0, true}, c{"+-5", 0, true}, c{"-+5", 0, true}, c{"++5", 0, true}, c{"+2147483647", 2147483647, false},
			c{"+2147483648", 0, false}, c{"abc", 0, true},
			c{"", 0, true}, c{"-", 0, true}, c{"3000000000", 0, false}, c{"2147483647", 2147483647, false},
			c{"-2147483648", -2147483647 - 1, false}, c{"-2147483649", 0, false}, c{"99999999999999999999999", 0, false}}) {
		// A new handler for each row, since messages pile up and an earlier report would make
		// later rows look reported.
		parsers::error_handler err("f");
		EXPECT_EQ(parsers::parse_int(text, 3, err), expected) << text;
		EXPECT_EQ(!err.errors().empty(), reported) << text;
	}
	parsers::error_handler err("a.txt");
	EXPECT_EQ(parsers::parse_int("+x", 3, err), 0);
	EXPECT_EQ(err.errors(), "tried to parse  +x as an integer on line 3 of file a.txt\n");
}

TEST(values, parse_uint) {
	struct c {
		char const* text;
		uint32_t expected;
		bool reported;
	};
	// No sign is accepted here, so "-1" has no leading digit and is reported, while 4294967296 is
	// one too large and silently gives 0.
	for(auto [text, expected, reported] : {c{"4294967295", 4294967295u, false}, c{"4294967296", 0, false}, c{"-1", 0, true},
			c{"7x", 7, false}, c{"", 0, true}, c{"42949672950000", 0, false}}) {
		parsers::error_handler err("f");
		EXPECT_EQ(parsers::parse_uint(text, 1, err), expected) << text;
		EXPECT_EQ(!err.errors().empty(), reported) << text;
	}
}

// The leading number of a text by std::from_chars on its run of digits: whether it has digits, and
// its value where it fits 64 bits (a run of more than 18 digits after its leading zeros does not).
struct reference_number {
	// The value means something only when both flags are set; otherwise it stays 0.
	bool has_digits = false;
	bool fits = false;
	int64_t value = 0;
};
reference_number reference(std::string_view text, bool allow_sign) {
	size_t i = 0;
	bool negative = false;
	// At most one sign is taken, so "+-5" is left with no digits. Without allow_sign a sign is an
	// ordinary byte that ends the number before it starts.
	if(allow_sign && !text.empty() && (text[0] == '-' || text[0] == '+')) {
		negative = text[0] == '-';
		i = 1;
	}
	size_t end = i;
	while(end < text.size() && text[end] >= '0' && text[end] <= '9')
		++end;
	// Leading zeros do not count towards the length, so 4294967295 behind a long row of zeros is
	// still a ten-digit number that fits.
	size_t significant = i;
	while(significant < end && text[significant] == '0')
		++significant;
	reference_number r;
	r.has_digits = end > i;
	// Any 18-digit number fits an int64_t and can be negated. Some 19-digit ones would fit too,
	// but the limits tested here have ten digits, so treating those as too large changes no
	// result.
	r.fits = end - significant <= 18;
	// std::from_chars does not accept a plus sign, so it is given the digits alone and the sign is
	// applied afterwards.
	if(r.has_digits && r.fits) {
		(void)std::from_chars(text.data() + i, text.data() + end, r.value);
		r.value = negative ? -r.value : r.value;
	}
	return r;
}

// Every text of up to five characters from signs, digits and other bytes, and texts about the limits:
// the integer readers give what the reference reads, and report what it says they should.
TEST(values, integer_readers_against_a_reference) {
	// 18446744073709551616 is 2 to the 64th: a reader that wrapped at 64 bits would see 0 there
	// and 1 for the next number, and could take them for values that fit.
	std::vector<std::string> texts = {"2147483647", "2147483648", "-2147483648", "-2147483649", "+2147483647", "4294967295",
		"4294967296", "-4294967295", "00000000000000000000004294967295", "99999999999999999999999", "18446744073709551616", "18446744073709551617", "4294967295x", "12.5"};
	std::string const alphabet = "-+019x ";
	std::vector<std::string> shorter = {""};
	// Each pass stores the texts of one length and builds those one byte longer. Five passes store
	// lengths 0 to 4, and the insert after the loop adds length 5, which makes 19,608 texts from
	// seven bytes.
	for(size_t length = 0; length < 5; ++length) {
		std::vector<std::string> longer;
		for(auto const& t : shorter)
			for(char c : alphabet)
				longer.push_back(t + c);
		texts.insert(texts.end(), shorter.begin(), shorter.end());
		shorter = std::move(longer);
	}
	texts.insert(texts.end(), shorter.begin(), shorter.end());
	// The limits are held in 64 bits so that signed and unsigned 32-bit bounds compare with the
	// reference value without conversion.
	constexpr int64_t int_min = std::numeric_limits<int32_t>::min();
	constexpr int64_t int_max = std::numeric_limits<int32_t>::max();
	constexpr int64_t uint_max = std::numeric_limits<uint32_t>::max();
	for(auto const& text : texts) {
		auto const as_int = reference(text, true);
		// The fits flag has to be part of the test, because a number that is too long leaves the
		// value at 0, which is within the range.
		bool const int_fits = as_int.fits && as_int.value >= int_min && as_int.value <= int_max;
		auto const as_uint = reference(text, false);
		bool const uint_fits = as_uint.fits && as_uint.value <= uint_max;

		parsers::error_handler plain("f");
		EXPECT_EQ(parsers::parse_int(text, 2, plain), int_fits ? int32_t(as_int.value) : 0) << text;
		// The plain reader reports missing digits and nothing else; a number out of range goes
		// unreported.
		EXPECT_EQ(!plain.errors().empty(), !as_int.has_digits) << text;
		// Uses the same file name and line as the plain reader, so that the messages can be
		// compared as whole strings. The checked reader returns the same value and differs only by
		// its message for digits that do not fit.
		parsers::error_handler checked("f");
		EXPECT_EQ(parsers::parse_checked_int(text, 2, checked), int_fits ? int32_t(as_int.value) : 0) << text;
		if(as_int.has_digits && !int_fits)
			EXPECT_EQ(checked.errors(), "the number " + text + " does not fit 32 bits and is read as 0 on line 2 of file f\n");
		else
			EXPECT_EQ(checked.errors(), plain.errors()) << text;

		// For the unsigned reader "-4294967295" is a text without digits, not a number out of
		// range, so it gets the message for missing digits.
		parsers::error_handler plain_u("f");
		EXPECT_EQ(parsers::parse_uint(text, 2, plain_u), uint_fits ? uint32_t(as_uint.value) : 0u) << text;
		EXPECT_EQ(!plain_u.errors().empty(), !as_uint.has_digits) << text;
		parsers::error_handler checked_u("f");
		EXPECT_EQ(parsers::parse_checked_uint(text, 2, checked_u), uint_fits ? uint32_t(as_uint.value) : 0u) << text;
		if(as_uint.has_digits && !uint_fits)
			EXPECT_EQ(checked_u.errors(), "the number " + text + " does not fit 32 bits and is read as 0 on line 2 of file f\n");
		else
			EXPECT_EQ(checked_u.errors(), plain_u.errors()) << text;
	}
}

TEST(values, tags_pack_unsigned_and_round_trip) {
	parsers::error_handler err("c.txt");
	uint32_t const eng = parsers::parse_tag("ENG", 1, err);
	// The first character takes the highest of three bytes: E, N and G are 0x45, 0x4E and 0x47,
	// which gives 0x454E47. Case is kept, so "eng" is a different tag.
	EXPECT_EQ(eng, (uint32_t('E') << 16) | (uint32_t('N') << 8) | uint32_t('G'));
	EXPECT_EQ(nations::identifying_int_to_tag(eng), "ENG");
	EXPECT_NE(parsers::parse_tag("eng", 1, err), eng);
	// High bytes stay within 24 bits and unpack unchanged.
	uint32_t const high = parsers::parse_tag("\xC4\x80\xFF", 1, err);
	// Where char is signed, 0xC4 widens to 0xFFFFFFC4, and without a cast to unsigned its upper
	// bits would spill over the top byte of the result.
	EXPECT_EQ(high, 0xC480FFu);
	EXPECT_EQ(nations::identifying_int_to_tag(high), "\xC4\x80\xFF");
	EXPECT_TRUE(err.errors().empty());

	// A text of any length other than three gives 0, and 0 alone does not tell the caller why; the
	// report does.
	EXPECT_EQ(parsers::parse_tag("EN", 4, err), 0u);
	EXPECT_EQ(parsers::parse_tag("ENGL", 5, err), 0u);
	EXPECT_EQ(err.errors(),
		"c.txt line 4: encountered a tag that was not three characters\n"
		"c.txt line 5: encountered a tag that was not three characters\n");
}

TEST(values, parse_date) {
	parsers::error_handler err("d");
	EXPECT_EQ(parsers::parse_date("1836.1.1", 1, err), (sys::year_month_day{1836, 1, 1}));
	EXPECT_EQ(parsers::parse_date("1836-1-1", 1, err), (sys::year_month_day{1836, 1, 1}));
	// Dates are read as runs of digits with anything between them, so a leading minus does not
	// make the year negative and a trailing x is ignored.
	EXPECT_EQ(parsers::parse_date("-1836 1 1x", 1, err), (sys::year_month_day{1836, 1, 1}));
	EXPECT_EQ(parsers::parse_date("1836.13.40", 1, err), (sys::year_month_day{1836, 13, 40}));
	// The month is stored in 16 bits: 65537 - 65536 leaves 1, and this reader says nothing about
	// it.
	EXPECT_EQ(parsers::parse_date("1836.65537.1", 1, err), (sys::year_month_day{1836, 1, 1}));
	EXPECT_TRUE(err.errors().empty());

	// The missing day reaches the number reader as an empty text, which is why the message has
	// nothing between its spaces and the day is 0.
	EXPECT_EQ(parsers::parse_date("1836.1", 6, err), (sys::year_month_day{1836, 1, 0}));
	EXPECT_EQ(err.errors(), "tried to parse   as an unsigned integer on line 6 of file d\n");
	// Replaces the handler to drop the message checked above, so the next comparison sees just the
	// new ones.
	err = parsers::error_handler("d");
	EXPECT_EQ(parsers::parse_date("none", 2, err), (sys::year_month_day{0, 0, 0}));
	// The year goes through the signed reader and the other two parts through the unsigned one,
	// hence the two wordings.
	EXPECT_EQ(err.errors(),
		"tried to parse   as an integer on line 2 of file d\n"
		"tried to parse   as an unsigned integer on line 2 of file d\n"
		"tried to parse   as an unsigned integer on line 2 of file d\n");
}

TEST(values, parse_checked_date_reports_parts_out_of_range_and_keeps_the_date) {
	struct c {
		char const* text;
		sys::year_month_day expected;
		char const* errors;
	};
	// Range checks look at the number before it is narrowed: month 65537 is stored as 1 but still
	// reported. Month 99999999999 does not fit 32 bits, so it is stored as 0 and reported once.
	for(auto const& [text, expected, errors] : {
			c{"1836.1.1", {1836, 1, 1}, ""},
			c{"2147483647.12.31", {2147483647, 12, 31}, ""},
			c{"2147483648.1.1", {0, 1, 1}, "the year of date 2147483648.1.1 does not fit 32 bits on line 4 of file d\n"},
			c{"99999999999.99.99", {0, 99, 99},
				"the year of date 99999999999.99.99 does not fit 32 bits on line 4 of file d\n"
				"the month of date 99999999999.99.99 is not 1 to 12 on line 4 of file d\n"
				"the day of date 99999999999.99.99 is not 1 to 31 on line 4 of file d\n"},
			c{"1836.0.5", {1836, 0, 5}, "the month of date 1836.0.5 is not 1 to 12 on line 4 of file d\n"},
			c{"1836.13.5", {1836, 13, 5}, "the month of date 1836.13.5 is not 1 to 12 on line 4 of file d\n"},
			c{"1836.65537.1", {1836, 1, 1}, "the month of date 1836.65537.1 is not 1 to 12 on line 4 of file d\n"},
			c{"1836.99999999999.1", {1836, 0, 1}, "the month of date 1836.99999999999.1 is not 1 to 12 on line 4 of file d\n"},
			c{"1836.12.0", {1836, 12, 0}, "the day of date 1836.12.0 is not 1 to 31 on line 4 of file d\n"},
			c{"1836.2.32", {1836, 2, 32}, "the day of date 1836.2.32 is not 1 to 31 on line 4 of file d\n"},
			// A missing part is reported once, by the number reader.
			c{"1836.1", {1836, 1, 0}, "tried to parse   as an unsigned integer on line 4 of file d\n"},
		}) {
		parsers::error_handler err("d");
		EXPECT_EQ(parsers::parse_checked_date(text, 4, err), expected) << text;
		// Compares the whole string, so a doubled message or one in another order fails as well.
		EXPECT_EQ(err.errors(), errors) << text;
	}
}

TEST(values, parse_association_type) {
	using a = parsers::association_type;
	struct c {
		char const* text;
		a expected;
	};
	parsers::error_handler err("r");
	// A single "=" has its own value, eq_default, and is not the same as "==", while "!=" and "<>"
	// share one.
	for(auto [text, expected] : {c{"==", a::eq}, c{"<", a::lt}, c{"<=", a::le}, c{">", a::gt}, c{">=", a::ge}, c{"!=", a::ne},
			c{"<>", a::ne}, c{"=", a::eq_default}}) {
		EXPECT_EQ(parsers::parse_association_type(text, 1, err), expected) << text;
	}
	EXPECT_TRUE(err.errors().empty());
	// The whole text has to match: "===" is refused although it starts with a valid sign.
	for(char const* bad : {"=>", "!", "", "=<", "==="})
		EXPECT_EQ(parsers::parse_association_type(bad, 2, err), a::none) << bad;
	// Five bad texts must give five lines, so none is passed over or reported twice.
	EXPECT_EQ(std::count(err.errors().begin(), err.errors().end(), '\n'), 5);
	EXPECT_EQ(err.errors().substr(0, err.errors().find('\n') + 1),
		"tried to parse  => as equality or comparison on line 2 of file r\n");
}

TEST(values, is_integer) {
	auto check = [](std::string_view t) { return parsers::is_integer(t.data(), t.data() + t.size()); };
	EXPECT_TRUE(check("12"));
	EXPECT_TRUE(check("-12"));
	EXPECT_TRUE(check("0"));
	// Stricter than parse_int, which takes "+12" and reads 12 from "12a". A minus needs at least
	// one digit after it.
	for(char const* t : {"", "-", "+12", "12a", "1 2", "--1"})
		EXPECT_FALSE(check(t)) << t;
}

TEST(values, csv_advance_to_next_line) {
	std::string_view const text = "header;x\r\n\r\n\n# comment\n#another\r\ndata;1\n  # not a comment\nlast";
	char const* const end = text.data() + text.size();
	// One call leaves the header line and then passes two blank lines and two comment lines,
	// ending on the first byte of data.
	char const* p = parsers::csv_advance_to_next_line(text.data(), end);
	EXPECT_EQ(std::string_view(p, 6), "data;1");
	p = parsers::csv_advance_to_next_line(p + 2, end); // from inside the line
	// A "#" starts a comment only as the first byte of a line, so this indented one is returned as
	// data.
	EXPECT_EQ(std::string_view(p, 4), "  # ");
	p = parsers::csv_advance_to_next_line(p, end);
	EXPECT_EQ(std::string_view(p, size_t(end - p)), "last");
	// The last line has no line feed, so the step stops at the end pointer and does not read past
	// it.
	EXPECT_EQ(parsers::csv_advance_to_next_line(p, end), end);
	// Trailing comment lines lead to the end as well.
	std::string_view const tail = "a\n#x\n#y";
	EXPECT_EQ(parsers::csv_advance_to_next_line(tail.data(), tail.data() + tail.size()), tail.data() + tail.size());
}

} // namespace

} // namespace text_values_test
