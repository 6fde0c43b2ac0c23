// Game dates: calendar conversions and the compact day counter used inside a game.
#pragma once

#include <compare>
#include <cstdint>

namespace sys {

// A calendar date. Passed by value it packs into one 64-bit word: year in bits 0-31,
// month in bits 32-47, day in bits 48-63.
struct year_month_day {
	int32_t year = 0;
	uint16_t month = 0;
	uint16_t day = 0;

	bool operator==(year_month_day const&) const = default;
};
static_assert(sizeof(year_month_day) == 8);

uint64_t pack(year_month_day ymd);
year_month_day unpack_year_month_day(uint64_t packed);

// Day numbers count days since 1970-01-01 in the proleptic Gregorian calendar.
int32_t days_from_civil(int32_t y, uint32_t m, uint32_t d);
year_month_day civil_from_days(int64_t z);
int64_t year_month_day_to_days(year_month_day ymd);

// Days since the scenario's start date plus one; zero means no date.
class date {
public:
	using value_base_t = uint32_t;

	constexpr date() noexcept = default;
	explicit constexpr date(uint32_t v) noexcept : value(v) { }
	// Converts a calendar date relative to the start day number, clamped to 1..65535.
	date(year_month_day ymd, int64_t start) noexcept;

	year_month_day to_ymd(int64_t start) const noexcept;

	constexpr bool is_valid() const noexcept { return value != 0; }
	explicit constexpr operator bool() const noexcept { return value != 0; }
	constexpr uint32_t to_raw_value() const noexcept { return value; }

	constexpr date operator+(int32_t days) const noexcept { return date(uint32_t(int64_t(value) + days)); }
	constexpr date& operator+=(int32_t days) noexcept {
		value = uint32_t(int64_t(value) + days);
		return *this;
	}
	constexpr int32_t operator-(date other) const noexcept { return int32_t(int64_t(value) - int64_t(other.value)); }
	constexpr auto operator<=>(date const&) const noexcept = default;

	uint32_t value = 0;
};
static_assert(sizeof(date) == 4);

} // namespace sys
