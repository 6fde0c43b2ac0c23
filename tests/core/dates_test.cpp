// Tests of calendar conversions and the clamped day counter.
#include "core/dates.hpp"

#include <gtest/gtest.h>

namespace dates_test {

namespace {

struct civil_case {
	int32_t y;
	uint16_t m;
	uint16_t d;
	int64_t days;
};

// Month ends, leap days (divisible by 4, by 100 but not 400, by 400) and negative years.
constexpr civil_case civil_cases[] = {
	{1970, 1, 1, 0},
	{1969, 12, 31, -1},
	{2000, 3, 1, 11017},
	{2000, 2, 29, 11016},
	{1836, 1, 1, -48943},
	{1900, 2, 28, -25509},
	{1900, 3, 1, -25508},
	{1836, 2, 29, -48884},
	{1836, 12, 31, -48578},
	{1837, 1, 1, -48577},
	{1970, 4, 30, 119},
	{1970, 5, 1, 120},
	{0, 3, 1, -719468},
	{0, 2, 29, -719469},
	{-1, 12, 31, -719529},
	{-400, 3, 1, -865565},
};

TEST(dates, civil_conversions_both_ways) {
	for(auto const& c : civil_cases) {
		EXPECT_EQ(sys::days_from_civil(c.y, c.m, c.d), c.days) << c.y << "-" << c.m << "-" << c.d;
		auto ymd = sys::civil_from_days(c.days);
		EXPECT_EQ(ymd, (sys::year_month_day{c.y, c.m, c.d})) << c.days;
		EXPECT_EQ(sys::year_month_day_to_days(ymd), c.days);
	}
}

TEST(dates, every_day_round_trips_and_is_consecutive) {
	// Over several 400-year cycles both ways of 1970: day n+1 is the calendar day after day n.
	auto prev = sys::civil_from_days(-300000);
	for(int64_t z = -300000 + 1; z < 300000; ++z) {
		auto cur = sys::civil_from_days(z);
		ASSERT_EQ(sys::year_month_day_to_days(cur), z);
		bool const next_in_month = cur.year == prev.year && cur.month == prev.month && cur.day == prev.day + 1;
		bool const next_month = cur.day == 1 && ((cur.year == prev.year && cur.month == prev.month + 1) ||
			(cur.year == prev.year + 1 && cur.month == 1 && prev.month == 12));
		ASSERT_TRUE(next_in_month || next_month) << z;
		prev = cur;
	}
}

// A date read without its month or day (a bare "1900") has zeros there. Month 0 is not January:
// it keeps its year, so the day stays inside 1900 rather than a year early.
TEST(dates, missing_month_or_day_keeps_the_year) {
	constexpr civil_case cases[] = {
		{1900, 0, 0, -25234}, // 1900-11-30
		{1836, 0, 0, -48609}, // 1836-11-30
		{2000, 0, 1, 11292},  // 2000-12-01
		{1970, 0, 0, 333},    // 1970-11-30
		{1900, 1, 0, -25568}, // January, day 0: 1899-12-31
		{1900, 3, 0, -25509}, // March, day 0: 1900-02-28
	};
	for(auto const& c : cases) {
		EXPECT_EQ(sys::days_from_civil(c.y, c.m, c.d), c.days) << c.y << "-" << c.m << "-" << c.d;
		EXPECT_EQ(sys::year_month_day_to_days({c.y, c.m, c.d}), c.days) << c.y << "-" << c.m << "-" << c.d;
	}
	EXPECT_EQ(sys::civil_from_days(sys::days_from_civil(1900, 0, 0)).year, 1900);
}

TEST(dates, no_leap_day_in_1900) {
	auto after = sys::civil_from_days(sys::days_from_civil(1900, 2, 28) + 1);
	EXPECT_EQ(after, (sys::year_month_day{1900, 3, 1}));
}

TEST(dates, date_from_calendar_is_clamped) {
	int64_t const start = sys::days_from_civil(1836, 1, 1);
	struct {
		sys::year_month_day ymd;
		uint32_t expected;
	} const cases[] = {
		{{1836, 1, 1}, 1},
		{{1835, 12, 31}, 1},
		{{1000, 1, 1}, 1},
		{{1836, 1, 2}, 2},
		{{1836, 12, 31}, 366},
		{sys::civil_from_days(start + 65533), 65534},
		{sys::civil_from_days(start + 65534), 65535},
		{sys::civil_from_days(start + 65535), 65535},
		{{9999, 1, 1}, 65535},
		// Years from data far outside the calendar's range still clamp, and never overflow.
		{{2000000000, 1, 1}, 65535},
		{{2147483647, 12, 31}, 65535},
		{{-2000000000, 6, 1}, 1},
		{{-2147483647 - 1, 1, 1}, 1},
		{{1836, 65535, 65535}, 65535},
	};
	for(auto const& c : cases)
		EXPECT_EQ(sys::date(c.ymd, start).value, c.expected) << c.ymd.year << "-" << c.ymd.month << "-" << c.ymd.day;
}

TEST(dates, date_to_calendar) {
	int64_t const start = sys::days_from_civil(1836, 1, 1);
	EXPECT_EQ(sys::date(1).to_ymd(start), (sys::year_month_day{1836, 1, 1}));
	EXPECT_EQ(sys::date(366).to_ymd(start), (sys::year_month_day{1836, 12, 31}));
	EXPECT_EQ(sys::date(367).to_ymd(start), (sys::year_month_day{1837, 1, 1}));
	// The null date names the day before the start.
	EXPECT_EQ(sys::date(0).to_ymd(start), (sys::year_month_day{1835, 12, 31}));
	EXPECT_EQ(sys::date(65535).to_ymd(start), sys::civil_from_days(start + 65534));
}

TEST(dates, year_month_day_packing) {
	sys::year_month_day const ymd{-5, 12, 31};
	uint64_t const packed = sys::pack(ymd);
	EXPECT_EQ(packed & 0xFFFFFFFFull, 0xFFFFFFFBull);
	EXPECT_EQ((packed >> 32) & 0xFFFF, 12u);
	EXPECT_EQ(packed >> 48, 31u);
	EXPECT_EQ(sys::unpack_year_month_day(packed), ymd);
}

} // namespace

} // namespace dates_test
