// Effects on flags and national variables: the yes/no flags of nations, provinces and the world that
// scripts test later, and the numbers kept per nation. They draw nothing.
#include "gamerules/effects/frame.hpp"

namespace effect {

namespace {

// A key the array holds (1 to its width); a key beyond it names nothing.
template<typename Array, typename Key>
bool holds_key(Array const& array, Key key) noexcept {
	return key.value != 0 && key.value <= array.key_count();
}

void write_nation_flag(sys::state& ws, dcon::nation_id n, uint16_t flag, bool value) {
	auto& flags = ws.container.nation.flag_variables;
	if(n && holds_key(flags, dcon::national_flag_key(flag)))
		flags.set(n, dcon::national_flag_key(flag), value);
}
void write_province_flag(sys::state& ws, dcon::province_id p, uint16_t flag, bool value) {
	auto& flags = ws.container.province.flag_variables;
	if(p && holds_key(flags, dcon::province_flag_key(flag)))
		flags.set(p, dcon::province_flag_key(flag), value);
}
void write_global_flag(sys::state& ws, uint16_t flag, bool value) {
	auto& flags = ws.national_definitions.global_flag_variables;
	if(flag != 0 && flag <= flags.size())
		flags[flag - 1u] = value;
}
// The variable row of a nation, or null when the nation or the variable does not exist.
float* variable_of(sys::state& ws, int32_t p, uint16_t variable) {
	auto const n = nation_slot(ws, p);
	auto& variables = ws.container.nation.variables;
	if(!n || !holds_key(variables, dcon::national_variable_key(variable)))
		return nullptr;
	return &variables.get(n, dcon::national_variable_key(variable));
}

} // namespace

EFFECT_RUN(set_country_flag_nation) {
	write_nation_flag(ws, nation_slot(ws, p), node[1], true);
	return 0;
}
EFFECT_RUN(clr_country_flag) {
	write_nation_flag(ws, nation_slot(ws, p), node[1], false);
	return 0;
}
EFFECT_RUN(set_country_flag_province) {
	write_nation_flag(ws, province_owner(ws, province_slot(ws, p)), node[1], true);
	return 0;
}
EFFECT_RUN(set_country_flag_pop) {
	auto const q = pop_slot(ws, p);
	write_nation_flag(ws, province_owner(ws, q ? ws.container.pop_location.province[q] : dcon::province_id{}), node[1], true);
	return 0;
}
EFFECT_RUN(set_province_flag) {
	write_province_flag(ws, province_slot(ws, p), node[1], true);
	return 0;
}
EFFECT_RUN(clr_province_flag) {
	write_province_flag(ws, province_slot(ws, p), node[1], false);
	return 0;
}
EFFECT_RUN(set_global_flag) {
	write_global_flag(ws, node[1], true);
	return 0;
}
EFFECT_RUN(clr_global_flag) {
	write_global_flag(ws, node[1], false);
	return 0;
}
// A run of cleared global flags merged into one code of 2 to 12 flag words; a word of 0 is skipped.
#define EFFECT_CLEAR_FLAGS(count)                                                                                       \
	EFFECT_RUN(clr_global_flags_##count) {                                                                              \
		for(int32_t i = 1; i <= count; ++i)                                                                             \
			write_global_flag(ws, node[i], false);                                                                        \
		return 0;                                                                                                       \
	}                                                                                                                   \
	EFFECT_INSTANTIATE(clr_global_flags_##count)
EFFECT_CLEAR_FLAGS(2)
EFFECT_CLEAR_FLAGS(3)
EFFECT_CLEAR_FLAGS(4)
EFFECT_CLEAR_FLAGS(5)
EFFECT_CLEAR_FLAGS(6)
EFFECT_CLEAR_FLAGS(7)
EFFECT_CLEAR_FLAGS(8)
EFFECT_CLEAR_FLAGS(9)
EFFECT_CLEAR_FLAGS(10)
EFFECT_CLEAR_FLAGS(11)
EFFECT_CLEAR_FLAGS(12)
#undef EFFECT_CLEAR_FLAGS

EFFECT_RUN(set_variable) {
	if(float* v = variable_of(ws, p, node[1]))
		*v = payload_float(node + 2);
	return 0;
}
EFFECT_RUN(change_variable) {
	if(float* v = variable_of(ws, p, node[1]))
		*v += payload_float(node + 2);
	return 0;
}

EFFECT_INSTANTIATE(set_country_flag_nation)
EFFECT_INSTANTIATE(clr_country_flag)
EFFECT_INSTANTIATE(set_country_flag_province)
EFFECT_INSTANTIATE(set_country_flag_pop)
EFFECT_INSTANTIATE(set_province_flag)
EFFECT_INSTANTIATE(clr_province_flag)
EFFECT_INSTANTIATE(set_global_flag)
EFFECT_INSTANTIATE(clr_global_flag)
EFFECT_INSTANTIATE(set_variable)
EFFECT_INSTANTIATE(change_variable)

} // namespace effect
