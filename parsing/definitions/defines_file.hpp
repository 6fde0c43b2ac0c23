// The defines files (common/*.lua): a line reader that fills the defines block and the scenario's dates.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "core/defines/defines.hpp"
#include "parsing/text/error_handler.hpp"
#include "platform/file_system.hpp"

namespace sys {
struct state;
}

namespace parsers {

// Where a date key was last read: the file and line an end date before the start date is reported at.
struct date_key_place {
	std::string file;
	int32_t line = 0; // 0: no date key read
};

// The defines step of a scenario build: the default dates (1836-01-01 to 1935-12-31), then every
// ".lua" file of `common` in listing order through load_defines, then finish_defines once when at
// least one file was read, then repair_divisor_defines and bound_day_count_defines. Files that
// cannot be opened are skipped silently. An end date before the start date is reported at the date
// key read last, and both are kept as read.
void read_defines_files(sys::state& state, fs::folder const& common, error_handler& err);

// One file's text. Not a table parser: each line gives its first key and value, wherever it stands.
// A UTF-8 byte-order mark at the start is skipped.
void load_defines(sys::state& state, std::string_view text, error_handler& err, date_key_place* last_date = nullptr);
// One line, comment already cut: a date key (its parts out of range reported; a date whose day
// number, or a game's span of days after it, leaves the 32-bit day numbers is reported and leaves
// the date as it was), or a key looked up in the defines table.
void parse_define_line(sys::state& state, int32_t line, std::string_view text, error_handler& err,
	date_key_place* last_date = nullptr);
// Stores the value under its key, passes over a group name or brace, or reports an unknown key.
void assign_define_value(sys::defines& block, int32_t line, std::string_view key, float value, error_handler& err);
// After the last file: the investment score factor is scaled to its working range and a negative
// truce length becomes 0. Done once per build, so the result does not depend on the file count.
void finish_defines(sys::defines& block);
// The defines the rules divide by or step a loop with keep a positive, finite value: any other is
// reported and replaced by its default. Run after the files, so it sees their last word.
void repair_divisor_defines(sys::defines& block, error_handler& err);

// The longest span of days a define may give: as far as a date converted from a calendar date reaches.
inline constexpr int32_t longest_define_days = 65534;
// The defines the rules turn into days (a count of days, months or years) keep within that span
// either way: a larger value is reported and replaced by the bound with its sign (days, months of
// 31 days, years of 365 days), one that is not a number by its default. Run after the files.
void bound_day_count_defines(sys::defines& block, error_handler& err);
// The bound of a define that becomes a day count, in its own unit; 0 for any other define.
[[nodiscard]] int32_t largest_day_count_define(float sys::defines::* member);

} // namespace parsers
