// Numbers written the way the game writes them. Every function returns new UTF-8 text and needs
// no game state.
#pragma once
#include <cstdint>
#include <string>

namespace text {

// Money with a magnitude suffix and the pound sign: "0.50 £", "10.0 £", "1.00K £", "1000.0K £",
// "1.50B £"; not a number gives "#inf".
[[nodiscard]] std::string format_money(float x);
// "999", "1.23K", "12.3K", "123K", "-1.50K", "1.00Z".
[[nodiscard]] std::string format_large_number(int64_t a);
// Zero as "0", "0.0", "0.00", "0.000"; values too small to show as ">0.0" or "<0.00"; otherwise the
// value with 1, 2 or 3 decimals (3 for any count above 2), or with 0 decimals truncated toward zero.
[[nodiscard]] std::string format_float(float x, int32_t decimals);
// y, or the whole number that y lies within near_whole_ulps float ulps of (zero excepted): the
// whole number a float computation meant when its rounding left it a hair off. 52.999996 gives 53;
// 52.9999 and 53.6 stay as they are; NaN and the infinities too.
inline constexpr float near_whole_ulps = 4.0f;
[[nodiscard]] float near_whole(float y) noexcept;
// The number of percent in a fraction, as format_float writes x * 100 (a float product) with the
// decimals; at 0 decimals the product is taken through near_whole first, so a fraction written as a
// whole percent shows that percent (0.53 gives "53") and any other is cut toward zero (0.536 "53").
[[nodiscard]] std::string format_percent_value(float fraction, int32_t decimals);
// format_percent_value, then "%".
[[nodiscard]] std::string format_percentage(float x, int32_t decimals);
// Digits with one "," before the last three only: "1,000", "1234,567", "-2147483,648".
[[nodiscard]] std::string format_wholenum(int32_t a);
// "a/b".
[[nodiscard]] std::string format_ratio(int32_t a, int32_t b);
// Decimal digits, "-" when negative, no separators.
[[nodiscard]] std::string format_integer(int64_t a);

} // namespace text
