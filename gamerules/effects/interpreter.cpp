// The entry point, the member walk, the table of the 512 codes, and the codes that only hand on:
// the generic scope, if / else_if and the codes that do nothing.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "gamerules/effects/frame.hpp"

namespace effect {

void report_unbuilt_code(uint16_t code) {
	std::fprintf(stderr, "effect code %u (%s) has no function yet\n", unsigned(code), std::string(code_name(code)).c_str());
	std::abort();
}

std::vector<int32_t>& candidate_stack() {
	thread_local std::vector<int32_t> stack;
	return stack;
}

uint32_t execute_scope_members(uint16_t const* node, sys::state& ws, int32_t p, int32_t t, int32_t f, uint32_t r_lo,
	uint32_t r_hi, uint8_t& chain) {
	return execute_members(first_member(node), members_end(node), ws, p, t, f, r_lo, r_hi, chain);
}

uint32_t execute(sys::state& ws, dcon::effect_key key, int32_t primary, int32_t this_slot, int32_t from_slot,
	uint32_t r_hi, uint32_t r_lo) {
	if(!key)
		return 0;
	ENGINE_ASSERT(size_t(key.value) < ws.effect_data_indices.size(), "an effect key beyond the store");
	uint16_t const* node = ws.effect_data.data() + ws.effect_data_indices[key.value];
	uint8_t chain = 0;
	uint16_t const c = node[0] & code_mask;
	ENGINE_ASSERT(c < code_count, "an effect code beyond the table passed the load-time check");
	return effect_functions[c](node, ws, primary, this_slot, from_slot, r_lo, r_hi, chain);
}

// ---- the generic scope and the chain ----

// A limit in a top-level block gates the members like any other limit.
EFFECT_RUN(generic_scope) {
	if(!limit_holds(node, ws, p, t, f))
		return 0;
	return execute_scope_members(node, ws, p, t, f, r_lo, r_hi, chain);
}
// The chain flag is written after the members ran, so a chain inside a taken branch cannot make the
// outer chain's next else_if run.
EFFECT_RUN(if_scope) {
	chain = 0;
	if(!limit_holds(node, ws, p, t, f))
		return 0;
	uint32_t const consumed = execute_scope_members(node, ws, p, t, f, r_lo, r_hi, chain);
	chain = 1;
	return consumed;
}
EFFECT_RUN(else_if_scope) {
	if(chain != 0 || !limit_holds(node, ws, p, t, f))
		return 0;
	uint32_t const consumed = execute_scope_members(node, ws, p, t, f, r_lo, r_hi, chain);
	chain = 1;
	return consumed;
}

// ---- codes that do nothing ----
// The store's word 0, a random release of a vassal, a revolt trigger, and a sub-unit given by province
// or by slot: the interpreter skips them by their payload size.

#define EFFECT_NO_OP(name)                                                                                              \
	EFFECT_RUN(name) {                                                                                                  \
		return 0;                                                                                                       \
	}                                                                                                                   \
	EFFECT_INSTANTIATE(name)
EFFECT_NO_OP(no_effect)
EFFECT_NO_OP(release_vassal_random)
EFFECT_NO_OP(release_vassal_province_random)
EFFECT_NO_OP(trigger_revolt_nation)
EFFECT_NO_OP(trigger_revolt_state)
EFFECT_NO_OP(trigger_revolt_province)
EFFECT_NO_OP(sub_unit_int)
EFFECT_NO_OP(sub_unit_this)
EFFECT_NO_OP(sub_unit_from)
EFFECT_NO_OP(sub_unit_current)
#undef EFFECT_NO_OP

EFFECT_INSTANTIATE(generic_scope)
EFFECT_INSTANTIATE(if_scope)
EFFECT_INSTANTIATE(else_if_scope)

} // namespace effect
