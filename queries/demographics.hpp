// The demographic keys: which row of the nation, state and province demographics arrays holds what.
// Fixed keys first, then per pop type (size, then employed size), culture, ideology, issue option
// and religion, laid out by the current object counts.
#pragma once
#include <cstdint>

#include "core/array_key_counts.hpp"
#include "core/state.hpp"

namespace demographics {

inline constexpr int32_t total = 0;
inline constexpr int32_t employable = 1;
inline constexpr int32_t employed = 2;
inline constexpr int32_t consciousness = 3;
inline constexpr int32_t militancy = 4;
inline constexpr int32_t literacy = 5;
inline constexpr int32_t political_movement_support = 6;
inline constexpr int32_t social_movement_support = 7;
inline constexpr int32_t poor_militancy = 8;
inline constexpr int32_t middle_militancy = 9;
inline constexpr int32_t rich_militancy = 10;
inline constexpr int32_t poor_life_needs = 11;
inline constexpr int32_t middle_life_needs = 12;
inline constexpr int32_t rich_life_needs = 13;
inline constexpr int32_t poor_everyday_needs = 14;
inline constexpr int32_t middle_everyday_needs = 15;
inline constexpr int32_t rich_everyday_needs = 16;
inline constexpr int32_t poor_luxury_needs = 17;
inline constexpr int32_t middle_luxury_needs = 18;
inline constexpr int32_t rich_luxury_needs = 19;
inline constexpr int32_t poor_total = 20;
inline constexpr int32_t middle_total = 21;
inline constexpr int32_t rich_total = 22;
inline constexpr int32_t fixed_key_count = int32_t(sys::fixed_demographic_key_count);

// A key given by its 0-based row number.
constexpr dcon::demographic_key_key key(int32_t row) noexcept {
	return dcon::demographic_key_key::from_index(row);
}

inline dcon::demographic_key_key to_key(sys::state const&, dcon::pop_type_id t) noexcept {
	return key(fixed_key_count + t.index());
}
inline dcon::demographic_key_key to_employment_key(sys::state const& ws, dcon::pop_type_id t) noexcept {
	return key(fixed_key_count + int32_t(ws.container.pop_type_size()) + t.index());
}
inline dcon::demographic_key_key to_key(sys::state const& ws, dcon::culture_id c) noexcept {
	return key(fixed_key_count + 2 * int32_t(ws.container.pop_type_size()) + c.index());
}
inline dcon::demographic_key_key to_key(sys::state const& ws, dcon::ideology_id i) noexcept {
	return key(fixed_key_count + 2 * int32_t(ws.container.pop_type_size()) + int32_t(ws.container.culture_size()) +
		i.index());
}
inline dcon::demographic_key_key to_key(sys::state const& ws, dcon::issue_option_id o) noexcept {
	return key(fixed_key_count + 2 * int32_t(ws.container.pop_type_size()) + int32_t(ws.container.culture_size()) +
		int32_t(ws.container.ideology_size()) + o.index());
}
inline dcon::demographic_key_key to_key(sys::state const& ws, dcon::religion_id r) noexcept {
	return key(fixed_key_count + 2 * int32_t(ws.container.pop_type_size()) + int32_t(ws.container.culture_size()) +
		int32_t(ws.container.ideology_size()) + int32_t(ws.container.issue_option_size()) + r.index());
}
// The number of keys for the current object counts.
inline uint32_t size(sys::state const& ws) noexcept {
	return uint32_t(fixed_key_count) + 2 * ws.container.pop_type_size() + ws.container.culture_size() +
		ws.container.ideology_size() + ws.container.issue_option_size() + ws.container.religion_size();
}

// The number of rows of `pop.demographics`: one per ideology, then one per issue option.
inline uint32_t pop_demographics_size(sys::state const& ws) noexcept {
	return ws.container.ideology_size() + ws.container.issue_option_size();
}

// Rows of `pop.demographics`: one per ideology, then one per issue option.
inline dcon::pop_demographic_key_key pop_key(sys::state const&, dcon::ideology_id i) noexcept {
	return dcon::pop_demographic_key_key::from_index(i.index());
}
inline dcon::pop_demographic_key_key pop_key(sys::state const& ws, dcon::issue_option_id o) noexcept {
	return dcon::pop_demographic_key_key::from_index(int32_t(ws.container.ideology_size()) + o.index());
}

} // namespace demographics
