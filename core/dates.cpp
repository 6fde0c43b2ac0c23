// Calendar conversions by the civil-date algorithm.
#include "core/dates.hpp"

#include <algorithm>

namespace sys {

uint64_t pack(year_month_day ymd) {
	return uint64_t(uint32_t(ymd.year)) | (uint64_t(ymd.month) << 32) | (uint64_t(ymd.day) << 48);
}

year_month_day unpack_year_month_day(uint64_t packed) {
	return year_month_day{int32_t(uint32_t(packed & 0xFFFFFFFFull)), uint16_t((packed >> 32) & 0xFFFF), uint16_t(packed >> 48)};
}

namespace {

// In 64 bits: years and fields come from game data, and no value of theirs may overflow.
int64_t days_from_civil_wide(int64_t y, int64_t m, int64_t d) {
	// Years are counted from 1 March so that the leap day is the last day of the year. Only
	// January and February belong to the year before; a missing month (0) keeps its year.
	y -= (m == 1 || m == 2) ? 1 : 0;
	int64_t const era = (y >= 0 ? y : y - 399) / 400;
	int64_t const yoe = y - era * 400;
	int64_t const doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
	int64_t const doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
	return era * 146097 + doe - 719468;
}

} // namespace

int32_t days_from_civil(int32_t y, uint32_t m, uint32_t d) {
	return int32_t(days_from_civil_wide(y, m, d));
}

year_month_day civil_from_days(int64_t z) {
	z += 719468;
	int64_t const era = (z >= 0 ? z : z - 146096) / 146097;
	int64_t const doe = z - era * 146097;
	int64_t const yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
	int64_t const doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
	int64_t const mp = (5 * doy + 2) / 153;
	int64_t const d = doy - (153 * mp + 2) / 5 + 1;
	int64_t const m = mp < 10 ? mp + 3 : mp - 9;
	int64_t const y = yoe + era * 400 + (m <= 2 ? 1 : 0);
	return year_month_day{int32_t(y), uint16_t(m), uint16_t(d)};
}

// Not narrowed to 32 bits, so that a far-off year clamps instead of wrapping.
int64_t year_month_day_to_days(year_month_day ymd) {
	return days_from_civil_wide(ymd.year, ymd.month, ymd.day);
}

date::date(year_month_day ymd, int64_t start) noexcept {
	int64_t const diff = std::clamp(year_month_day_to_days(ymd) - start, int64_t(0), int64_t(65534));
	value = uint32_t(diff + 1);
}

year_month_day date::to_ymd(int64_t start) const noexcept {
	return civil_from_days(start + int64_t(value) - 1);
}

} // namespace sys
