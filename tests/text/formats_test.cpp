// Number formats: the exact strings the player sees.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

#include "text/formats.hpp"

namespace formats_test {

namespace {

constexpr float inf = std::numeric_limits<float>::infinity();
constexpr float nan = std::numeric_limits<float>::quiet_NaN();

TEST(formats, money) {
	struct row {
		float value;
		std::string_view text;
	};
	// The unit is chosen from the unrounded value, so 999999 stays in thousands: 999.999 rounds to
	// "1000.0K". Amounts below 10 in their unit show two decimals, larger ones one. Infinity takes
	// the last unit, while NaN gets a text of its own without the pound sign (C2 A3 in UTF-8).
	row const rows[] = {
		{ 0.0f, "0.00 \xC2\xA3" },
		{ 0.5f, "0.50 \xC2\xA3" },
		{ 1.0f, "1.00 \xC2\xA3" },
		{ -1.0f, "-1.00 \xC2\xA3" },
		{ 1.5f, "1.50 \xC2\xA3" },
		{ -5.0f, "-5.00 \xC2\xA3" },
		{ 10.0f, "10.0 \xC2\xA3" },
		{ 999.5f, "999.5 \xC2\xA3" },
		{ 1000.0f, "1.00K \xC2\xA3" },
		{ 10000.0f, "10.0K \xC2\xA3" },
		{ 999999.0f, "1000.0K \xC2\xA3" },
		{ 1000000.0f, "1.00M \xC2\xA3" },
		{ -2500000.0f, "-2.50M \xC2\xA3" },
		{ 1.5e9f, "1.50B \xC2\xA3" },
		{ 2e12f, "2.00T \xC2\xA3" },
		{ 3e15f, "3.00P \xC2\xA3" },
		{ 1e18f, "1000.0P \xC2\xA3" }, // as a float, 1e18 lies just below the threshold
		{ 2e18f, "2.00Z \xC2\xA3" },
		{ 5e20f, "500.0Z \xC2\xA3" },
		{ nan, "#inf" },
		{ inf, "infZ \xC2\xA3" },
		{ -inf, "-infZ \xC2\xA3" },
	};
	for(auto const& r : rows)
		EXPECT_EQ(text::format_money(r.value), r.text) << r.value;
}

TEST(formats, large_numbers) {
	struct row {
		int64_t value;
		std::string_view text;
	};
	// From 1000 up, about three digits are kept: 1.23K, 12.3K, 123K. The smallest 64-bit value has
	// no positive counterpart, so its row guards against negating it as an integer.
	row const rows[] = {
		{ 0, "0" },
		{ 7, "7" },
		{ -7, "-7" },
		{ 999, "999" },
		{ 1000, "1.00K" },
		{ 1234, "1.23K" },
		{ 12345, "12.3K" },
		{ 123456, "123K" },
		{ 999999, "1000K" },
		{ 1000000, "1.00M" },
		{ -1500, "-1.50K" },
		{ 2500000000, "2.50B" },
		{ 1000000000000000000, "1.00Z" },
		{ std::numeric_limits<int64_t>::max(), "9.22Z" },
		{ std::numeric_limits<int64_t>::min(), "-9.22Z" },
	};
	for(auto const& r : rows)
		EXPECT_EQ(text::format_large_number(r.value), r.text) << r.value;
}

TEST(formats, floats_with_bounds_and_truncation) {
	struct row {
		float value;
		int32_t decimals;
		std::string_view text;
	};
	// At most three decimals are shown, even if 5 or 7 are asked for. A nonzero value smaller than
	// the last shown place gets a bound: 0.05 with one decimal is ">0.0". With no decimals the
	// fraction is dropped, so -1.5 gives "-1"; otherwise the value is rounded, and the exact tie
	// -12.25 goes to the even digit, "-12.2".
	row const rows[] = {
		{ 0.0f, 0, "0" },
		{ 0.0f, 1, "0.0" },
		{ 0.0f, 2, "0.00" },
		{ 0.0f, 3, "0.000" },
		{ 0.0f, 7, "0.000" },
		{ -0.0f, 1, "0.0" },
		{ 0.05f, 1, ">0.0" },
		{ -0.005f, 2, "<0.00" },
		{ 0.0005f, 5, ">0.000" },
		{ 0.5f, 0, ">0" },
		{ -0.5f, 0, "<0" },
		{ 2.7f, 0, "2" },
		{ 1.9f, 0, "1" },
		{ -1.5f, 0, "-1" },
		{ 1.0f, 0, "1" },
		{ 0.1f, 1, "0.1" },
		{ 0.1f, 2, "0.10" },
		{ 1.2345f, 3, "1.235" },
		{ -12.25f, 1, "-12.2" },
		{ 16777216.0f, 0, "16777216" },
		// Past what 64 bits hold, and what is no number: printed, never converted.
		{ 1e19f, 0, "9999999980506447872" },
		{ -1e30f, 0, "-1000000015047466219876688855040" },
		{ inf, 0, "inf" },
		{ -inf, 0, "-inf" },
		{ inf, 2, "inf" },
	};
	for(auto const& r : rows)
		EXPECT_EQ(text::format_float(r.value, r.decimals), r.text) << r.value << " with " << r.decimals;
	// The sign of a NaN is whatever the value carries; its text is "nan" either way.
	auto const nan_text = text::format_float(nan, 0);
	EXPECT_TRUE(nan_text == "nan" || nan_text == "-nan") << nan_text;
}

TEST(formats, percentages_whole_numbers_and_ratios) {
	// The value is multiplied by 100 and then follows the rules for floats: 0.004 becomes 0.4,
	// which with no decimals is nonzero but below 1, hence ">0%".
	EXPECT_EQ(text::format_percentage(0.25f, 0), "25%");
	EXPECT_EQ(text::format_percentage(0.0f, 1), "0.0%");
	EXPECT_EQ(text::format_percentage(0.004f, 0), ">0%");
	EXPECT_EQ(text::format_percentage(-0.123f, 1), "-12.3%");

	struct row {
		int32_t value;
		std::string_view text;
	};
	// A single comma stands before the last three digits, with no further grouping: 1234567 gives
	// "1234,567". The lowest 32-bit value is here because its magnitude does not fit in the same
	// type.
	row const rows[] = {
		{ 0, "0" },
		{ 5, "5" },
		{ 999, "999" },
		{ -999, "-999" },
		{ 1000, "1,000" },
		{ -1234, "-1,234" },
		{ 1234567, "1234,567" },
		{ std::numeric_limits<int32_t>::max(), "2147483,647" },
		{ std::numeric_limits<int32_t>::min(), "-2147483,648" },
	};
	for(auto const& r : rows)
		EXPECT_EQ(text::format_wholenum(r.value), r.text) << r.value;

	// Both numbers are printed as they are, without commas. Nothing is divided, so a zero on the
	// right is valid.
	EXPECT_EQ(text::format_ratio(3, -4), "3/-4");
	EXPECT_EQ(text::format_ratio(1234567, 0), "1234567/0");
}

} // namespace

} // namespace formats_test
