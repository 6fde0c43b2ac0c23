// Readers that turn the text of a value token into a typed value, relation codes and tag codes.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "core/dates.hpp"
#include "parsing/text/error_handler.hpp"

namespace parsers {

// The relation between a key and its value.
enum class association_type : int32_t {
	none = 0, // any other text (reported)
	eq = 1,   // ==
	lt = 2,   // <
	le = 3,   // <=
	gt = 4,   // >
	ge = 5,   // >=
	ne = 6,   // != or <>
	eq_default = 7, // =
};

// Every reader takes the value text, the line of the value token and the collector; the ones that
// never report ignore the last two. Bad text yields 0 / false / none.

// True when the first byte is 1, Y or y.
[[nodiscard]] bool parse_bool(std::string_view text, int32_t line, error_handler& err) noexcept;
// Own decimal reader: a leading sign, then digits and one decimal point; every other byte is
// skipped (so 1e5 reads 15). Never reports. Digits past what 64 bits hold lose precision only;
// magnitudes beyond the float range saturate at the largest float.
[[nodiscard]] float parse_float(std::string_view text, int32_t line, error_handler& err) noexcept;
// The leading decimal number after one optional "-" or "+"; the rest of the text is ignored. No
// digit there: reported, 0. Outside 32 bits: 0 without a report.
[[nodiscard]] int32_t parse_int(std::string_view text, int32_t line, error_handler& err);
// The leading run of digits. No digit there: reported, 0. Above 4294967295: 0 without a report.
[[nodiscard]] uint32_t parse_uint(std::string_view text, int32_t line, error_handler& err);
// parse_int and parse_uint for files where a number outside 32 bits is a misfit: it is reported too
// ("the number ... does not fit 32 bits and is read as 0"), and still gives 0.
[[nodiscard]] int32_t parse_checked_int(std::string_view text, int32_t line, error_handler& err);
[[nodiscard]] uint32_t parse_checked_uint(std::string_view text, int32_t line, error_handler& err);
// Exactly three bytes packed as a tag code; any other length is reported and gives 0.
[[nodiscard]] uint32_t parse_tag(std::string_view text, int32_t line, error_handler& err);
// The first three runs of digits as year, month and day; no calendar check.
[[nodiscard]] sys::year_month_day parse_date(std::string_view text, int32_t line, error_handler& err);
// The same date, with one more report for each part that is there but out of range: a year that
// does not fit 32 bits (read as 0), a month not 1-12, a day not 1-31. The result is parse_date's.
[[nodiscard]] sys::year_month_day parse_checked_date(std::string_view text, int32_t line, error_handler& err);
[[nodiscard]] association_type parse_association_type(std::string_view text, int32_t line, error_handler& err);
// The token's text itself, unchanged.
[[nodiscard]] inline std::string_view parse_text(std::string_view text, int32_t, error_handler&) noexcept {
	return text;
}

// An optional "-" then one or more digits and nothing else.
[[nodiscard]] bool is_integer(char const* begin, char const* end) noexcept;
// Leaves the current line, then skips blank lines and lines beginning with "#"; returns the start
// of the next data line or end.
[[nodiscard]] char const* csv_advance_to_next_line(char const* position, char const* end) noexcept;

} // namespace parsers

namespace nations {

// A three-byte tag packed as first << 16 | second << 8 | third, each byte unsigned.
constexpr uint32_t tag_to_identifying_int(char first, char second, char third) noexcept {
	return (uint32_t(static_cast<unsigned char>(first)) << 16) | (uint32_t(static_cast<unsigned char>(second)) << 8) |
		uint32_t(static_cast<unsigned char>(third));
}
std::string identifying_int_to_tag(uint32_t code);

} // namespace nations
