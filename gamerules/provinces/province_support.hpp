// Small helpers shared by the province services: building levels, modifier values, saturating stores
// and the adjacency type bits.
#pragma once
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/state.hpp"
#include "queries/modifier_values.hpp"
#include "parsing/definitions/modifier_keys.hpp"

namespace provinces {

// Bits of province_adjacency.type.
inline constexpr uint8_t adjacency_different_states = 1;
inline constexpr uint8_t adjacency_different_owners = 2;
inline constexpr uint8_t adjacency_land_to_sea = 4;
inline constexpr uint8_t adjacency_impassable = 8;
inline constexpr uint8_t adjacency_sea_crossing = 16;

inline dcon::province_building_type_key building_key(economy::province_building_type b) noexcept {
	return dcon::province_building_type_key(uint32_t(b) + 1);
}
inline uint8_t building_level(sys::state const& ws, dcon::province_id p, economy::province_building_type b) noexcept {
	auto const& levels = ws.container.province.building_level;
	auto const key = building_key(b);
	return key.value <= levels.key_count() ? levels.get(p, key) : uint8_t(0);
}
inline void set_building_level(sys::state& ws, dcon::province_id p, economy::province_building_type b, uint8_t v) noexcept {
	auto& levels = ws.container.province.building_level;
	auto const key = building_key(b);
	if(key.value <= levels.key_count())
		levels.get(p, key) = v;
}

// Levels stored in a byte stop at 255 rather than wrapping.
inline uint8_t saturating_add(uint8_t a, uint8_t b) noexcept {
	uint32_t const s = uint32_t(a) + uint32_t(b);
	return uint8_t(s > 255u ? 255u : s);
}
inline uint16_t saturating_increment(uint16_t a) noexcept {
	return a == std::numeric_limits<uint16_t>::max() ? a : uint16_t(a + 1);
}

} // namespace provinces
