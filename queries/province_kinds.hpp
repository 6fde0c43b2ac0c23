// Land and sea provinces: the land provinces come first, every id below the first sea province.
#pragma once
#include <algorithm>
#include <cstdint>

#include "core/state.hpp"

namespace provinces {

// The number of land provinces; a null first sea province means that every province is land. A first
// sea province beyond the last province (a damaged file) counts every province as land, so that a loop
// over the land provinces never reads past the province columns.
[[nodiscard]] inline uint32_t land_province_count(sys::state const& s) noexcept {
	auto const first_sea = s.province_definitions.first_sea_province;
	uint32_t const all = s.container.province_size();
	return first_sea ? std::min(uint32_t(first_sea.index()), all) : all;
}
// No province is neither land nor sea.
[[nodiscard]] inline bool is_land(sys::state const& s, dcon::province_id p) noexcept {
	return uint32_t(p.index()) < land_province_count(s);
}
[[nodiscard]] inline bool is_sea(sys::state const& s, dcon::province_id p) noexcept {
	return p && !is_land(s, p);
}

} // namespace provinces
