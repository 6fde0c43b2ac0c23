// The texts of value modifiers: the total, the base and each factor with the condition under which it
// counts.
#pragma once
#include <cstdint>

#include "core/data_container_ids.hpp"
#include "text/layout.hpp"

namespace sys {
struct state;
}

namespace ui {

// "value_mod_product" with the total (only when the primary is known), the base factor unless 0, then
// each factor with its condition (marked when the primary is known). Key 0 writes nothing.
void multiplicative_value_modifier_description(sys::state& state, text::layout_base& layout,
	dcon::value_modifier_key key, int32_t primary, int32_t this_slot, int32_t from_slot);
// "value_mod_sum" (or "value_mod_sum_factor" when the factor is not 1) with the total, the base, then
// each addend with its condition. The game evaluates these with no from slot: callers without one
// pass -1. Key 0 writes nothing.
void additive_value_modifier_description(sys::state& state, text::layout_base& layout, dcon::value_modifier_key key,
	int32_t primary, int32_t this_slot, int32_t from_slot);

} // namespace ui
