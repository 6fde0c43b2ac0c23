// Condition leaves on the date and what holds for the whole world: great and world wars, global flags.
#include "script/trigger/eval/leaf_support.hpp"

namespace trigger {

using namespace leaf_support;

TRIGGER_LEAF(none) {
	return true;
}
TRIGGER_LEAF(year) {
	int32_t const year = ws.current_date.to_ymd(ws.start_date).year;
	return compare_values_int_ushort(node.code(), year, node.get<1>());
}
TRIGGER_LEAF(month) {
	int32_t const month = ws.current_date.to_ymd(ws.start_date).month;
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
