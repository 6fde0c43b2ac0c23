// The first day of a bookmark's game, from the start date the defines gave.
#include <gtest/gtest.h>

#include "core/state.hpp"
#include "scenario/build_scenario.hpp"
#include "core/make_state.hpp"

namespace bookmark_start_test {

namespace {

TEST(bookmark_start, a_bookmark_outside_what_a_date_holds_is_reported) {
	struct c {
		sys::year_month_day bookmark;
		uint32_t date;
		char const* errors;
	};
	auto s = sys::make_state();
	s->start_date = sys::year_month_day_to_days({ 1836, 1, 1 });
	for(auto const& [bookmark, date, errors] : {
			c{ { 1836, 1, 1 }, 1, "" },
			c{ { 1850, 6, 1 }, 1 + uint32_t(sys::days_from_civil(1850, 6, 1) - sys::days_from_civil(1836, 1, 1)), "" },
			c{ { 1835, 12, 31 }, 1, "Bookmark date 1835.12.31 is before the start date 1836.1.1, so the game starts on the start date\n" },
			c{ { -400, 1, 1 }, 1, "Bookmark date -400.1.1 is before the start date 1836.1.1, so the game starts on the start date\n" },
			// 65534 days after the start is the last day a date holds.
			c{ sys::civil_from_days(s->start_date + 65534), 65535, "" },
			c{ { 2100, 1, 1 }, 65535,
				"Bookmark date 2100.1.1 is further after the start date 1836.1.1 than a date holds, so the game starts on 2015.6.5\n" },
		}) {
		parsers::error_handler err;
		EXPECT_EQ(sys::bookmark_start(*s, bookmark, err), sys::date(date)) << bookmark.year;
		EXPECT_EQ(err.errors(), errors) << bookmark.year;
	}
}

} // namespace

} // namespace bookmark_start_test
