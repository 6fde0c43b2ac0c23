// Land and sea provinces: the land provinces come first, every id below the first sea province.
#pragma once
#include <cstdint>

#include "core/state.hpp"

namespace provinces {

// The number of land provinces; a null first sea province means that every province is land.
[[nodiscard]] inline uint32_t land_province_count(sys::state const& s) noexcept {
	auto const first_sea = s.province_definitions.first_sea_province;
	return first_sea ? uint32_t(first_sea.index()) : s.container.province_size();
}
[[nodiscard]] inline bool is_land(sys::state const& s, dcon::province_id p) noexcept {
	return uint32_t(p.index()) < land_province_count(s);
}
[[nodiscard]] inline bool is_sea(sys::state const& s, dcon::province_id p) noexcept {
	return !is_land(s, p);
}

} // namespace provinces
