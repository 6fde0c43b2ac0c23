// Defines files: the line reader, date keys, unknown keys, and the step over the common folder.
#include "parsing/definitions/defines_file.hpp"
#include "core/make_state.hpp"
#include <memory>

#include <gtest/gtest.h>
#include <limits>
#include <unistd.h>

#include "core/dates.hpp"
#include "core/state.hpp"
#include "tests/support/temp_dir.hpp"
#include "platform/file_system.hpp"

namespace definitions_defines_file_test {

namespace {

// A new state and error handler for each read, so no value or message carries over between cases.
// The handler's name is what the expected messages print as the file.
struct read_result {
	std::unique_ptr<sys::state> state = sys::make_state();
	parsers::error_handler err{ "defines.lua" };
};

// Runs the line reader alone, on one text. What read_folder gets on top, such as the default dates
// and the comparison of start with end date, does not happen here, so a date that no line sets
// stays 0.
read_result read_text(std::string_view text) {
	read_result r;
	parsers::load_defines(*r.state, text, r.err);
	return r;
}

TEST(defines_file, lines_set_their_first_key_wherever_they_stand) {
	struct line_case {
		char const* text;
		float years_of_nationalism;
	};
	// Taken from a fresh state, so the cases that must not set the key hold whatever the default
	// is.
	float const untouched = sys::make_state()->defines.years_of_nationalism;
	// The reader goes line by line and pays no heed to nesting: the key counts inside two groups
	// as well as on its own. Only the first key and value of a line are used, so "= 7
	// years_of_nationalism = 9" gives 7. A key with an open brace or with nothing after it stores
	// 0 and is not reported.
	line_case const cases[] = {
		{ "defines = {\n\tcountry = {\n\t\tYEARS_OF_NATIONALISM=25,\n\t},\n}\n", 25.0f },
		{ "years_of_nationalism = 30 -- thirty years\n", 30.0f },
		{ "years_of_nationalism = 30--no space before the comment\n", 30.0f },
		{ "-- years_of_nationalism = 30\n", untouched },
		{ "years_of_nationalism = {\n", 0.0f },
		{ "years_of_nationalism\n", 0.0f },
		{ "years_of_nationalism = 7 years_of_nationalism = 9\n", 7.0f },
		{ "years_of_nationalism = 4\r\n", 4.0f },
		// The last line counts even without a line feed.
		{ "years_of_nationalism = 12", 12.0f },
		{ "years_of_nationalism = 1\nyears_of_nationalism = 2\n", 2.0f },
		{ "  \t\n\n{\n}\n},\nai = {\nbramo = {\n", untouched },
	};
	for(auto const& c : cases) {
		auto r = read_text(c.text);
		// Exact comparison is fine here, since small whole numbers have an exact float form.
		EXPECT_EQ(r.state->defines.years_of_nationalism, c.years_of_nationalism) << c.text;
		EXPECT_EQ(r.err.errors(), "") << c.text;
		EXPECT_FALSE(r.err.fatal) << c.text;
	}
}

TEST(defines_file, unknown_keys_are_reported_with_file_and_line) {
	auto r = read_text("defines = {\n\n\n\n\n\n\tFoo = 1\n\teffects = {\n}\n");
	EXPECT_EQ(r.err.errors(),
		"Unknown define key Foo (defines.lua, line 7)\nUnknown define key effects (defines.lua, line 8)\n");
	EXPECT_FALSE(r.err.fatal);
}

TEST(defines_file, both_spellings_of_the_program_scaling_keys_set_one_field) {
	// One key has the prefix zv_, the other se_ in capitals, and both must land in the zv_ fields.
	auto r = read_text("zv_needs_scaling_factor = 3\nSE_POP_PAYOUT_FACTOR = 4\n");
	EXPECT_EQ(r.state->defines.zv_needs_scaling_factor, 3.0f);
	EXPECT_EQ(r.state->defines.zv_pop_payout_factor, 4.0f);
	EXPECT_EQ(r.err.errors(), "");
}

TEST(defines_file, date_keys_read_three_runs_of_digits) {
	// The reference day number comes from the calendar function itself, so the test does not
	// depend on where day counting begins.
	auto const expected = int64_t(sys::days_from_civil(1900, 6, 15));
	// Dots, dashes and slashes all separate the parts; quotes, a leading zero and a trailing comma
	// make no difference.
	for(char const* text : { "start_date = 1900.6.15\n", "START_DATE=\"1900-6-15\"\n", "start_date = 1900/06/15,\n" }) {
		auto r = read_text(text);
		EXPECT_EQ(r.state->start_date, expected) << text;
		EXPECT_EQ(r.err.errors(), "") << text;
	}
	auto r = read_text("end_date = 1950.1.2\n");
	EXPECT_EQ(r.state->end_date, int64_t(sys::days_from_civil(1950, 1, 2)));

	// A year alone: month and day are reported and read as 0, and the date is stored all the same.
	auto partial = read_text("start_date = 1900\n");
	// The zeros go into the day number as they are and are not raised to 1.
	EXPECT_EQ(partial.state->start_date, int64_t(sys::days_from_civil(1900, 0, 0)));
	// Only the presence of a report matters here, not its wording.
	EXPECT_NE(partial.err.errors(), "");
}

TEST(defines_file, a_byte_order_mark_at_the_start_does_not_hide_the_first_key) {
	// If the three mark bytes stayed on the key, it would match no define: the value would keep
	// its default and an unknown key would be reported.
	auto r = read_text("\xEF\xBB\xBF" "years_of_nationalism = 7\n");
	EXPECT_EQ(r.state->defines.years_of_nationalism, 7.0f);
	EXPECT_EQ(r.err.errors(), "");
}

TEST(defines_file, date_parts_out_of_range_are_reported_with_file_and_line_and_kept) {
	auto r = read_text("-- dates\nstart_date = 99999999999.99.99\nend_date = 1900.13.32\n");
	// Year 99999999999 does not fit and becomes 0; the other parts go unchanged into
	// days_from_civil, so the stored day is whatever that function makes of month 99 or 13.
	EXPECT_EQ(r.state->start_date, int64_t(sys::days_from_civil(0, 99, 99)));
	EXPECT_EQ(r.state->end_date, int64_t(sys::days_from_civil(1900, 13, 32)));
	EXPECT_EQ(r.err.errors(),
		"the year of date 99999999999.99.99 does not fit 32 bits on line 2 of file defines.lua\n"
		"the month of date 99999999999.99.99 is not 1 to 12 on line 2 of file defines.lua\n"
		"the day of date 99999999999.99.99 is not 1 to 31 on line 2 of file defines.lua\n"
		"the month of date 1900.13.32 is not 1 to 12 on line 3 of file defines.lua\n"
		"the day of date 1900.13.32 is not 1 to 31 on line 3 of file defines.lua\n");
}

// Changes the working directory for as long as the object lives and then puts it back. The
// directory belongs to the whole process, so other threads must not rely on relative paths
// meanwhile.
class in_folder {
public:
	// The old path is read in the initialiser list, which runs before the body changes the
	// directory. The other way round, the destructor would return to the wrong place.
	explicit in_folder(std::filesystem::path const& folder) : previous(std::filesystem::current_path()) {
		EXPECT_EQ(chdir(folder.c_str()), 0);
	}
	~in_folder() { EXPECT_EQ(chdir(previous.c_str()), 0); }

private:
	std::filesystem::path previous;
};

// The error handler starts without a file name; the step over the folder sets it to each file it
// reads.
struct folder_result {
	std::unique_ptr<sys::state> state = sys::make_state();
	parsers::error_handler err;
};

// Runs the full step on the files a test has written below the folder. The guard ends when this
// function returns, before the caller's temp_dir goes away, so the process does not stay in that
// folder.
folder_result read_folder(test_support::temp_dir const& tmp) {
	folder_result r;
	in_folder here(tmp.path());
	// The root is "." so that messages name files as ./common/a.lua, whatever path the temporary
	// folder has. This is also why the working directory must change first.
	EXPECT_TRUE(r.state->file_roots.add_root("."));
	parsers::read_defines_files(*r.state, fs::subfolder(fs::root_folder(r.state->file_roots), "common"), r.err);
	return r;
}

TEST(defines_file, step_takes_files_in_listing_order_and_finishes_once) {
	test_support::temp_dir tmp;
	tmp.write("common/a.lua", "investment_score_factor = 2\nyears_of_nationalism = 1\nstart_date = 1850.3.4\n");
	tmp.write("common/b.lua", "years_of_nationalism = 5\nbase_truce_months = -3\n");
	tmp.write("common/c.txt", "years_of_nationalism = 99\n");
	auto r = read_folder(tmp);
	// Scaled once, however many files were read.
	EXPECT_EQ(r.state->defines.investment_score_factor, 2.0f * 0.05f);
	// b.lua is read after a.lua, so 5 replaces 1. The 99 in c.txt does not count, because the step
	// takes only the .lua files.
	EXPECT_EQ(r.state->defines.years_of_nationalism, 5.0f);
	// A truce length of -3 ends as 0 and adds nothing to errors().
	EXPECT_EQ(r.state->defines.base_truce_months, 0.0f);
	EXPECT_EQ(r.state->start_date, sys::year_month_day_to_days({ 1850, 3, 4 }));
	// None of the files sets an end date, so the default is filled in, while the start date that
	// was read stays.
	EXPECT_EQ(r.state->end_date, sys::year_month_day_to_days({ 1935, 12, 31 }));
	EXPECT_EQ(r.err.errors(), "");

	// The folder now holds three .lua files. read_folder makes a new state, so the factor is again
	// applied to 2 and not to an already scaled value.
	tmp.write("common/c.lua", "bogus = 1\n");
	auto with_error = read_folder(tmp);
	EXPECT_EQ(with_error.err.errors(), "Unknown define key bogus (./common/c.lua, line 1)\n");
	// An unknown key does not stop the finishing work: the value is still 2 x 0.05 = 0.1.
	EXPECT_EQ(with_error.state->defines.investment_score_factor, 2.0f * 0.05f);
}

TEST(defines_file, an_end_date_before_the_start_date_is_reported_at_the_date_key_read_last) {
	struct c {
		char const* a;
		char const* b;
		char const* errors;
	};
	for(auto const& [a, b, errors] : {
			c{"start_date = 1900.1.1\n", "years_of_nationalism = 1\n\nend_date = 1890.5.6\n",
				"end date 1890.5.6 is before start date 1900.1.1 on line 3 of file ./common/b.lua\n"},
			// Against the default end date.
			c{"\nstart_date = 1950.1.1\n", "-- b\n", "end date 1935.12.31 is before start date 1950.1.1 on line 2 of file ./common/a.lua\n"},
			c{"start_date = 1900.1.1\nend_date = 1900.1.1\n", "-- b\n", ""},
			c{"end_date = 1800.1.1\n", "start_date = 1700.1.1\n", ""},
		}) {
		// A new folder for each case, so files of the case before are not read again.
		test_support::temp_dir tmp;
		tmp.write("common/a.lua", a);
		tmp.write("common/b.lua", b);
		auto r = read_folder(tmp);
		EXPECT_EQ(r.err.errors(), errors) << a << b;
		EXPECT_EQ(r.err.file_name, "./common/b.lua"); // the file read last, also after a report about a.lua
	}
	// Both are kept as read.
	test_support::temp_dir tmp;
	tmp.write("common/a.lua", "start_date = 1900.1.1\nend_date = 1890.1.1\n");
	auto r = read_folder(tmp);
	EXPECT_EQ(r.state->start_date, sys::year_month_day_to_days({ 1900, 1, 1 }));
	EXPECT_EQ(r.state->end_date, sys::year_month_day_to_days({ 1890, 1, 1 }));
}

TEST(defines_file, no_file_keeps_the_defaults_and_sets_the_default_dates) {
	test_support::temp_dir tmp;
	// The text file makes the common folder exist without giving the step anything to read.
	tmp.write("common/readme.txt", "");
	auto r = read_folder(tmp);
	auto const fresh = sys::make_state();
	// The default must equal that of a fresh state: the factor 0.05 is meant for values from files
	// and must not reach a default when no file was read.
	EXPECT_EQ(r.state->defines.investment_score_factor, fresh->defines.investment_score_factor);
	EXPECT_EQ(r.state->start_date, sys::year_month_day_to_days({ 1836, 1, 1 }));
	EXPECT_EQ(r.state->end_date, sys::year_month_day_to_days({ 1935, 12, 31 }));
	EXPECT_EQ(r.err.errors(), "");
}

} // namespace

TEST(defines_file, divisor_defines_that_are_not_positive_numbers_fall_back_to_their_defaults) {
	struct c {
		char const* text;
		// A pointer to a member lets one table cover different fields; the loop reads each through
		// .* on the loaded defines.
		float sys::defines::* member;
		float expected;
		char const* warnings;
	};
	sys::defines const defaults;
	// Messages name the field and not the key as written: capitals come out in lower case, and
	// se_needs_scaling_factor as zv_needs_scaling_factor. The nan case matters because NaN
	// compares false with every number, so a check for "zero or less" would let it through.
	for(auto const& [text, member, expected, warnings] : {
			c{"pop_size_per_regiment = 0\n", &sys::defines::pop_size_per_regiment, defaults.pop_size_per_regiment,
				"Define pop_size_per_regiment must be a positive number: its default is used\n"},
			c{"tech_year_span = -5\n", &sys::defines::tech_year_span, defaults.tech_year_span,
				"Define tech_year_span must be a positive number: its default is used\n"},
			c{"ADDTOSPHERE_INFLUENCE_COST = nan\n", &sys::defines::addtosphere_influence_cost,
				defaults.addtosphere_influence_cost,
				"Define addtosphere_influence_cost must be a positive number: its default is used\n"},
			c{"se_needs_scaling_factor = 0\n", &sys::defines::zv_needs_scaling_factor, defaults.zv_needs_scaling_factor,
				"Define zv_needs_scaling_factor must be a positive number: its default is used\n"},
			// A positive value is kept, and a define that is no divisor may be zero.
			c{"max_influence = 7\n", &sys::defines::max_influence, 7.0f, ""},
			c{"siege_brigades_max = 0\n", &sys::defines::siege_brigades_max, 0.0f, ""},
		}) {
		test_support::temp_dir tmp;
		tmp.write("common/a.lua", text);
		auto r = read_folder(tmp);
		EXPECT_EQ(r.state->defines.*member, expected) << text;
		// A replaced divisor is a warning and not an error.
		EXPECT_EQ(r.err.warnings(), warnings) << text;
	}
}

// Each bound is the largest whole count whose days stay within 65534. For months 2114 x 31 = 65534
// fits and 2115 x 31 = 65565 does not; for years 179 x 365 = 65335 fits and 180 x 365 = 65700 does
// not. The bound holds for both signs, so a large negative value ends at -2114.
TEST(defines_file, day_count_defines_beyond_what_a_date_holds_are_bounded_and_reported) {
	struct c {
		char const* text;
		float sys::defines::* member;
		float expected;
		char const* warnings;
	};
	sys::defines const defaults;
	for(auto const& [text, member, expected, warnings] : {
			// Months of 31 days: 31 x 2114 = 65534.
			c{"base_truce_months = 100000000\n", &sys::defines::base_truce_months, 2114.0f,
				"Define base_truce_months is beyond what a date can hold: 2114 is used\n"},
			c{"CAMPAIGN_DURATION = 2115\n", &sys::defines::campaign_duration, 2114.0f,
				"Define campaign_duration is beyond what a date can hold: 2114 is used\n"},
			c{"min_delay_between_reforms = -99999999999\n", &sys::defines::min_delay_between_reforms, -2114.0f,
				"Define min_delay_between_reforms is beyond what a date can hold: -2114 is used\n"},
			// Years of 365 days: 179; days: 65534.
			c{"reparations_years = 180\n", &sys::defines::reparations_years, 179.0f,
				"Define reparations_years is beyond what a date can hold: 179 is used\n"},
			c{"bankrupcy_duration = 1000000000\n", &sys::defines::bankrupcy_duration, 179.0f,
				"Define bankrupcy_duration is beyond what a date can hold: 179 is used\n"},
			c{"tws_grace_period_days = 65535\n", &sys::defines::tws_grace_period_days, 65534.0f,
				"Define tws_grace_period_days is beyond what a date can hold: 65534 is used\n"},
			c{"greatness_days = 3000000000\n", &sys::defines::greatness_days, 65534.0f,
				"Define greatness_days is beyond what a date can hold: 65534 is used\n"},
			// At the bound, within it, and a define that is no day count: kept, silently.
			c{"created_cb_valid_time = 2114\n", &sys::defines::created_cb_valid_time, 2114.0f, ""},
			c{"banembassy_days = -65534\n", &sys::defines::banembassy_days, -65534.0f, ""},
			c{"crisis_cooldown_months = 12.5\n", &sys::defines::crisis_cooldown_months, 12.5f, ""},
			c{"max_influence = 100000000\n", &sys::defines::max_influence, 100000000.0f, ""},
		}) {
		test_support::temp_dir tmp;
		tmp.write("common/a.lua", text);
		auto r = read_folder(tmp);
		// The expected values, including 100000000 and 12.5, have exact float forms, so equality
		// is reliable.
		EXPECT_EQ(r.state->defines.*member, expected) << text;
		EXPECT_EQ(r.err.warnings(), warnings) << text;
		EXPECT_EQ(r.err.errors(), "") << text;
	}
	// Not a number: the default, reported.
	sys::defines block;
	// Set straight in the block, to test the bounding function without any file. NaN is neither
	// above nor below a bound, so clamping cannot repair it, and the default has to take its
	// place.
	block.discredit_days = std::numeric_limits<float>::quiet_NaN();
	parsers::error_handler err;
	parsers::bound_day_count_defines(block, err);
	EXPECT_EQ(block.discredit_days, defaults.discredit_days);
	EXPECT_EQ(err.warnings(), "Define discredit_days must be a number: its default is used\n");
	EXPECT_EQ(parsers::largest_day_count_define(&sys::defines::base_truce_months), 2114);
	// For a define that is no day count the result is 0. That means "no bound" and not "at most
	// 0": the case above keeps max_influence at 100000000.
	EXPECT_EQ(parsers::largest_day_count_define(&sys::defines::max_influence), 0);
}

TEST(defines_file, a_date_key_out_of_the_date_range_is_reported_and_not_used) {
	// Year 6000000 fits 32 bits, but its day number does not: it would wrap to a year before 0.
	auto r = read_text("start_date = 1850.1.1\nstart_date = '6000000.1.1'\nend_date = 5900000.1.1\n");
	EXPECT_EQ(r.state->start_date, sys::year_month_day_to_days({ 1850, 1, 1 }));
	// Nothing was stored, and read_text fills in no default, so the date is still 0.
	EXPECT_EQ(r.state->end_date, 0);
	// The quotes are part of the first message because the value is printed as it stands in the
	// file.
	EXPECT_EQ(r.err.errors(),
		"date '6000000.1.1' is out of the date range and is not used on line 2 of file defines.lua\n"
		"date 5900000.1.1 is out of the date range and is not used on line 3 of file defines.lua\n");
	// The last start date whose game still fits is taken.
	auto const last = sys::civil_from_days(int64_t(INT32_MAX) - parsers::longest_define_days);
	// The date is built from the limit instead of being written out, so the test follows a change
	// of longest_define_days. Reading it back must give the very day number it came from.
	auto const text = "start_date = " + std::to_string(last.year) + "." + std::to_string(last.month) + "." +
		std::to_string(last.day) + "\n";
	auto edge = read_text(text);
	EXPECT_EQ(edge.state->start_date, int64_t(INT32_MAX) - parsers::longest_define_days) << text;
	// The end date is still 0 here, far before the start, yet nothing is reported: comparing the
	// two belongs to the folder step.
	EXPECT_EQ(edge.err.errors(), "") << text;
}

} // namespace definitions_defines_file_test
