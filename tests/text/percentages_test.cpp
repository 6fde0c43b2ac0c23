// Percentages of the fractions scripts write: every hundredth from 0.00 to 2.00 as the script reader
// reads it, shown with 0, 1 and 2 decimals, and the values at the edges.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "parsing/text/error_handler.hpp"
#include "parsing/text/values.hpp"
#include "text/formats.hpp"

namespace percentages_test {

namespace {

// The script's text for k hundredths: "0.53", "1.05", "2.00", "-0.07".
std::string script_text(int32_t k) {
	int32_t const m = k < 0 ? -k : k;
	std::string digits = std::to_string(m % 100);
	if(digits.size() < 2)
		digits.insert(0, "0");
	return (k < 0 ? "-" : "") + std::to_string(m / 100) + "." + digits;
}

float read(std::string_view text) {
	parsers::error_handler err("percentages.txt");
	return parsers::parse_float(text, 1, err);
}

// What the player should read for k hundredths: the script's own whole percent.
std::string whole_percent(int32_t k, std::string_view decimals) {
	return std::to_string(k) + std::string(decimals) + "%";
}

} // namespace

TEST(percentages, every_hundredth_a_script_writes_shows_its_own_whole_percent) {
	int32_t cut_before = 0; // how many a plain truncation of the float product would show one low
	for(int32_t k = -200; k <= 200; ++k) {
		auto const text = script_text(k);
		float const x = read(text);
		EXPECT_EQ(text::format_percentage(x, 0), whole_percent(k, "")) << text;
		EXPECT_EQ(text::format_percentage(x, 1), whole_percent(k, ".0")) << text;
		EXPECT_EQ(text::format_percentage(x, 2), whole_percent(k, ".00")) << text;
		EXPECT_EQ(text::format_percent_value(x, 0) + "%", whole_percent(k, "")) << text;
		if(float const y = x * 100.0f; std::fabs(y) < std::fabs(float(k)))
			++cut_before;
	}
	// The table holds the cases that showed one low: 0.53, 0.59 and 1.05 among them.
	EXPECT_LT(read("0.53") * 100.0f, 53.0f);
	EXPECT_LT(read("0.59") * 100.0f, 59.0f);
	EXPECT_LT(read("1.05") * 100.0f, 105.0f);
	EXPECT_GT(cut_before, 10);
}

TEST(percentages, other_values_are_cut_toward_zero_or_rounded_and_the_edges_hold) {
	float const inf = std::numeric_limits<float>::infinity();
	float const nan = std::numeric_limits<float>::quiet_NaN();
	float const tiny = std::numeric_limits<float>::denorm_min();
	float const smallest_normal = std::numeric_limits<float>::min();
	struct row {
		float value;
		int32_t decimals;
		std::string_view shown;
	};
	row const rows[] = {
		// Not a whole percent: cut toward zero at 0 decimals, rounded with decimals.
		{ read("0.536"), 0, "53%" },
		{ read("0.536"), 1, "53.6%" },
		{ read("0.536"), 2, "53.60%" },
		{ read("-0.536"), 0, "-53%" },
		{ read("0.019"), 0, "1%" },
		{ read("-0.019"), 0, "-1%" },
		{ read("0.999"), 0, "99%" },
		{ read("1.999"), 0, "199%" },
		// A hair below a whole percent, but far more than a few ulps: still cut.
		{ read("0.529999"), 0, "52%" },
		{ read("0.5299"), 0, "52%" },
		{ read("0.5299"), 2, "52.99%" },
		// Below one percent, or one tenth of one, and the smallest floats.
		{ read("0.005"), 0, ">0%" },
		{ read("-0.005"), 0, "<0%" },
		{ read("0.0099"), 0, ">0%" },
		{ read("0.0004"), 1, ">0.0%" },
		{ read("-0.00004"), 2, "<0.00%" },
		{ tiny, 0, ">0%" },
		{ tiny, 1, ">0.0%" },
		{ tiny, 2, ">0.00%" },
		{ -tiny, 0, "<0%" },
		{ -tiny, 2, "<0.00%" },
		{ smallest_normal, 0, ">0%" },
		{ -0.0f, 0, "0%" },
		// Large values: a product past the float range is an infinity.
		{ 1e37f, 0, "inf%" },
		{ inf, 0, "inf%" },
		{ -inf, 0, "-inf%" },
		{ inf, 1, "inf%" },
		{ -inf, 2, "-inf%" },
		{ 1e6f, 0, "100000000%" },
	};
	for(auto const& r : rows)
		EXPECT_EQ(text::format_percentage(r.value, r.decimals), r.shown) << r.value << " with " << r.decimals;
	for(int32_t d = 0; d <= 2; ++d) {
		auto const shown = text::format_percentage(nan, d);
		EXPECT_TRUE(shown == "nan%" || shown == "-nan%") << shown;
	}
}

TEST(percentages, near_whole_moves_only_values_a_few_ulps_from_a_whole_number) {
	float const fifty_three = 53.0f;
	float const below = std::nextafter(fifty_three, 0.0f);
	float const above = std::nextafter(fifty_three, 100.0f);
	EXPECT_EQ(text::near_whole(below), 53.0f);
	EXPECT_EQ(text::near_whole(above), 53.0f);
	// Four ulps of 53 (3.8e-6 each) is the reach; 52.9999 is some 26 ulps away.
	EXPECT_EQ(text::near_whole(53.0f - 4.0f * 3.81469727e-6f), 53.0f);
	EXPECT_EQ(text::near_whole(53.0f - 6.0f * 3.81469727e-6f), 53.0f - 6.0f * 3.81469727e-6f);
	EXPECT_EQ(text::near_whole(52.9999f), 52.9999f);
	EXPECT_EQ(text::near_whole(53.6f), 53.6f);
	EXPECT_EQ(text::near_whole(-104.99999f), -105.0f);
	EXPECT_EQ(text::near_whole(1e-30f), 1e-30f); // not pulled to 0
	EXPECT_EQ(text::near_whole(std::nextafter(1.0f, 0.0f)), 1.0f);
	EXPECT_TRUE(std::isnan(text::near_whole(std::numeric_limits<float>::quiet_NaN())));
	EXPECT_EQ(text::near_whole(std::numeric_limits<float>::infinity()), std::numeric_limits<float>::infinity());
	// Whole numbers past float's whole-number spacing stay as they are.
	EXPECT_EQ(text::near_whole(16777218.0f), 16777218.0f);
}

} // namespace percentages_test
