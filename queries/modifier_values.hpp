// The summed modifier values of nations and provinces, as the modifier rebuild leaves them.
#pragma once
#include "core/state.hpp"
#include "parsing/definitions/modifier_keys.hpp"

namespace nations {

// 0 for the null nation and for a value the table does not hold.
[[nodiscard]] inline float national_modifier(sys::state const& ws, dcon::nation_id n, sys::national_mod_offsets m) noexcept {
	auto const& values = ws.container.nation.modifier_values;
	auto const k = dcon::national_modifier_value_key(uint8_t(m));
	return n && k.value <= values.key_count() ? values.get(n, k) : 0.0f;
}

} // namespace nations

namespace provinces {

// 0 for the null province and for a value the table does not hold.
[[nodiscard]] inline float provincial_modifier(sys::state const& ws, dcon::province_id p, sys::provincial_mod_offsets m) noexcept {
	auto const& values = ws.container.province.modifier_values;
	auto const k = dcon::provincial_modifier_value_key(uint8_t(m));
	return p && k.value <= values.key_count() ? values.get(p, k) : 0.0f;
}

} // namespace provinces
