// Number formats: magnitude suffixes, bounds for tiny values, and the game's own separators.
#include "text/formats.hpp"

#include <cmath>
#include <cstdio>
#include <limits>

namespace text {

namespace {

constexpr double thresholds[] = { 1.0, 1e3, 1e6, 1e9, 1e12, 1e15, 1e18 };
constexpr char const* money_small[] = { "%.2f \xC2\xA3", "%.2fK \xC2\xA3", "%.2fM \xC2\xA3", "%.2fB \xC2\xA3", "%.2fT \xC2\xA3",
	"%.2fP \xC2\xA3", "%.2fZ \xC2\xA3" };
constexpr char const* money_large[] = { "%.1f \xC2\xA3", "%.1fK \xC2\xA3", "%.1fM \xC2\xA3", "%.1fB \xC2\xA3", "%.1fT \xC2\xA3",
	"%.1fP \xC2\xA3", "%.1fZ \xC2\xA3" };
constexpr char const* large_two[] = { "%.0f", "%.2fK", "%.2fM", "%.2fB", "%.2fT", "%.2fP", "%.2fZ" };
constexpr char const* large_one[] = { "%.0f", "%.1fK", "%.1fM", "%.1fB", "%.1fT", "%.1fP", "%.1fZ" };
constexpr char const* large_none[] = { "%.0f", "%.0fK", "%.0fM", "%.0fB", "%.0fT", "%.0fP", "%.0fZ" };

// The row of the largest threshold at or below |d|; -1 when none (d below 1, or not a number).
int32_t magnitude_row(double d) noexcept {
	double const m = std::fabs(d);
	for(int32_t i = int32_t(std::size(thresholds)) - 1; i >= 0; --i)
		if(m >= thresholds[i])
			return i;
	return -1;
}

// The quotient is printed as a 32-bit float, whatever precision it was computed in.
std::string print(char const* format, double value) {
	char buffer[96];
	int const n = std::snprintf(buffer, sizeof(buffer), format, double(float(value)));
	return std::string(buffer, n > 0 ? size_t(n) < sizeof(buffer) ? size_t(n) : sizeof(buffer) - 1 : 0);
}

} // namespace

std::string format_money(float x) {
	if(std::fabs(x) <= 1.0f)
		return print("%.2f \xC2\xA3", x);
	int32_t const row = magnitude_row(x);
	if(row < 0)
		return "#inf";
	double const q = double(x) / thresholds[row];
	return print(std::fabs(q) < 10.0 ? money_small[row] : money_large[row], q);
}

std::string format_large_number(int64_t a) {
	if(a == 0)
		return "0";
	double const d = double(a);
	int32_t const row = magnitude_row(d);
	double const q = d / thresholds[row]; // |a| >= 1, so some row matches
	double const m = std::fabs(q);
	return print(m < 10.0 ? large_two[row] : m < 100.0 ? large_one[row] : large_none[row], q);
}

std::string format_float(float x, int32_t decimals) {
	int32_t const places = (decimals >= 0 && decimals <= 2) ? decimals : 3; // any other count shows three
	static constexpr char const* zeros[] = { "0", "0.0", "0.00", "0.000" };
	static constexpr char const* above[] = { ">0", ">0.0", ">0.00", ">0.000" };
	static constexpr char const* below[] = { "<0", "<0.0", "<0.00", "<0.000" };
	static constexpr float bounds[] = { 1.0f, 0.1f, 0.01f, 0.001f };
	static constexpr char const* fixed[] = { "%.0f", "%.1f", "%.2f", "%.3f" };
	if(x == 0.0f)
		return zeros[places];
	float const b = bounds[places];
	if(x > 0.0f && x < b)
		return above[places];
	if(x < 0.0f && x > -b)
		return below[places];
	if(places == 0) {
		// Truncated toward zero; NaN, the infinities and values past 64 bits are printed, not converted.
		if(std::isfinite(x) && std::fabs(x) < 9.2233720368547758e18f)
			return format_integer(int64_t(x));
		return print("%.0f", std::trunc(double(x)));
	}
	return print(fixed[places], x);
}

float near_whole(float y) noexcept {
	float const n = std::round(y);
	// Zero is left alone: a tiny value stays ">0"; NaN and the infinities stay as they are.
	if(n == 0.0f || !std::isfinite(n))
		return y;
	float const m = std::fabs(n);
	float const ulp = std::nextafter(m, std::numeric_limits<float>::infinity()) - m;
	return std::fabs(y - n) <= near_whole_ulps * ulp ? n : y;
}

std::string format_percent_value(float fraction, int32_t decimals) {
	// A fraction read from a script is rounded to float, then the product is rounded again: a whole
	// percent can land a few ulps below its number (0.53f * 100 is 52.999996) and truncation would
	// then show one less. Rounded decimals need no help.
	float const hundred_times = fraction * 100.0f;
	return format_float(decimals == 0 ? near_whole(hundred_times) : hundred_times, decimals);
}

std::string format_percentage(float x, int32_t decimals) {
	return format_percent_value(x, decimals) + "%";
}

std::string format_integer(int64_t a) {
	char buffer[32];
	int const n = std::snprintf(buffer, sizeof(buffer), "%lld", static_cast<long long>(a));
	return std::string(buffer, size_t(n));
}

std::string format_wholenum(int32_t a) {
	if(a == 0)
		return "0";
	uint32_t const magnitude = a < 0 ? uint32_t(0) - uint32_t(a) : uint32_t(a);
	char digits[16];
	int const n = std::snprintf(digits, sizeof(digits), "%u", magnitude);
	std::string out;
	if(a < 0)
		out.push_back('-');
	if(n > 3) {
		out.append(digits, size_t(n - 3));
		out.push_back(',');
		out.append(digits + (n - 3), 3);
	} else {
		out.append(digits, size_t(n));
	}
	return out;
}

std::string format_ratio(int32_t a, int32_t b) {
	char buffer[32];
	int const n = std::snprintf(buffer, sizeof(buffer), "%d/%d", a, b);
	return std::string(buffer, size_t(n));
}

} // namespace text
