// Condition leaves on the date and what holds for the whole world: great and world wars, global flags.
#include "script/trigger/eval/leaf_support.hpp"

namespace trigger {

using namespace leaf_support;

namespace {

// The calendar day of the state's date, worked out once per thread for each date: conditions on the
// year or month are asked over and over for the same day.
sys::year_month_day today(sys::state const& ws) noexcept {
	thread_local bool known = false;
	thread_local uint32_t value = 0;
	thread_local int64_t start = 0;
	thread_local sys::year_month_day ymd{};
	if(!known || value != ws.current_date.value || start != ws.start_date) {
		ymd = ws.current_date.to_ymd(ws.start_date);
		value = ws.current_date.value;
		start = ws.start_date;
		known = true;
	}
	return ymd;
}

} // namespace

TRIGGER_LEAF(none) {
	return true;
}
TRIGGER_LEAF(year) {
	int32_t const year = today(ws).year;
	return compare_values_int_ushort(node.code(), year, node.get<1>());
}
TRIGGER_LEAF(month) {
	int32_t const month = today(ws).month;
	return compare_values_ushort_int(node.code(), month, int32_t(node.get<1>()));
}
TRIGGER_LEAF(has_global_flag) {
	auto const& flags = ws.national_definitions.global_flag_variables;
	auto const flag = node.get<1>();
	return compare_to_true(node.code(), flag && size_t(flag.value) <= flags.size() && flags[size_t(flag.index())]);
}
TRIGGER_LEAF(great_wars_enabled) {
	return compare_to_true(node.code(), ws.military_definitions.great_wars_enabled != 0);
}
TRIGGER_LEAF(world_wars_enabled) {
	return compare_to_true(node.code(), ws.military_definitions.world_wars_enabled != 0);
}

TRIGGER_INSTANTIATE(none)
TRIGGER_INSTANTIATE(year)
TRIGGER_INSTANTIATE(month)
TRIGGER_INSTANTIATE(has_global_flag)
TRIGGER_INSTANTIATE(great_wars_enabled)
TRIGGER_INSTANTIATE(world_wars_enabled)

} // namespace trigger
