// The per-pop updates of the monthly rotation: militancy, consciousness, literacy and growth, each on
// one slice of the pops.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/dates.hpp"
#include "core/state.hpp"
#include "gamerules/population/pop_day.hpp"
#include "platform/assertion.hpp"

namespace demographics {

month_position month_position_of(sys::state const& ws) noexcept {
	auto const today = ws.current_date.to_ymd(ws.start_date);
	int32_t const next_year = today.month == 12 ? today.year + 1 : today.year;
	uint32_t const next_month = today.month == 12 ? 1u : today.month + 1u;
	int32_t const length =
		sys::days_from_civil(next_year, next_month, 1) - sys::days_from_civil(today.year, today.month, 1);
	return month_position{ uint32_t(today.day), uint32_t(length) };
}

uint32_t rotation_slice(month_position m, pop_work w) noexcept {
	ENGINE_ASSERT(m.days_in_month > 0, "a month has days");
	return (m.day + uint32_t(w)) % m.days_in_month;
}

} // namespace demographics
