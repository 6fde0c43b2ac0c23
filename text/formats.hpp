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
// format_float of x * 100, then "%".
[[nodiscard]] std::string format_percentage(float x, int32_t decimals);
// Digits with one "," before the last three only: "1,000", "1234,567", "-2147483,648".
[[nodiscard]] std::string format_wholenum(int32_t a);
// "a/b".
[[nodiscard]] std::string format_ratio(int32_t a, int32_t b);
// Decimal digits, "-" when negative, no separators.
[[nodiscard]] std::string format_integer(int64_t a);

} // namespace text
