// Helpers shared by the movement and siege sources; not part of the services' interface.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/state.hpp"
#include "gamerules/military/units_common.hpp"
#include "gamerules/provinces/paths.hpp"

namespace military::detail {

// The nation whose unit statistics an army uses: its controller, else (rebels) the nation its
// faction rises in.
inline dcon::nation_id army_stats_nation(sys::state const& ws, dcon::army_id a) noexcept {
	auto const n = ws.container.army_control.controller[a];
	return n ? n : rebel_army_nation(ws, a);
}

// The class byte of a unit type; unknown types count as infantry, as a definition does by default.
inline unit_type class_of(sys::state const& ws, dcon::unit_type_id t) noexcept {
	auto const& defs = ws.military_definitions.unit_definitions;
	return t && size_t(t.index()) < defs.size() ? defs[size_t(t.index())].type : unit_type::infantry;
}

// The nation's statistics of a unit type; zero statistics for a missing nation or type.
inline sys::unit_variable_stats unit_stats(sys::state const& ws, dcon::nation_id n, dcon::unit_type_id t) noexcept {
	auto const& stats = ws.container.nation.unit_stats;
	if(!n || !t || t.value > stats.key_count())
		return {};
	return stats.get(n, t);
}
inline float unit_speed(sys::state const& ws, dcon::nation_id n, dcon::unit_type_id t) noexcept {
	return unit_stats(ws, n, t).maximum_speed;
}

inline uint8_t building_level(sys::state const& ws, dcon::province_id p, economy::province_building_type b) noexcept {
	auto const& levels = ws.container.province.building_level;
	auto const k = dcon::province_building_type_key::from_index(int32_t(b));
	return p && k.value <= levels.key_count() ? levels.get(p, k) : uint8_t(0);
}

// A leader's speed: personality plus background, a missing one counting as the no_personality or
// no_background trait (a missing leader counts both).
inline float leader_speed(sys::state const& ws, dcon::leader_id l) noexcept {
	return side_trait(ws, l, ws.container.leader_trait.speed);
}

// The arrival date of a step from `from` to `to` at the given speed: the movement cost of the
// destination times the adjacency's distance (0 without an adjacency), at least 0.1; 50 days at speed 0.
inline sys::date arrival_date(sys::state const& ws, dcon::province_id from, dcon::province_id to, float speed) noexcept {
	auto const& c = ws.container;
	auto const adj = from && to ? c.find_province_adjacency(from, to) : dcon::province_adjacency_id{};
	float const distance = adj ? c.province_adjacency.distance[adj] : 0.0f;
	float const cost =
		(1.0f + 2.0f * provinces::provincial_modifier(ws, to, sys::provincial_mod_offsets::movement_cost)) * distance;
	int32_t days = 50;
	if(speed > 0.0f) // a step takes at least a day, also when a value from the data is not a number
		days = std::max(int32_t(1), int32_t(saturate(std::ceil(std::max(cost, 0.1f) / speed), 1, 1 << 20)));
	return ws.current_date + days;
}

// Scratch of the movement services, reused between calls by each game thread; never used from a
// worker.
inline std::vector<dcon::army_id>& army_scratch() {
	thread_local std::vector<dcon::army_id> scratch;
	return scratch;
}
inline std::vector<dcon::navy_id>& navy_scratch() {
	thread_local std::vector<dcon::navy_id> scratch;
	return scratch;
}
inline std::vector<dcon::regiment_id>& regiment_scratch() {
	thread_local std::vector<dcon::regiment_id> scratch;
	return scratch;
}
inline std::vector<dcon::ship_id>& ship_scratch() {
	thread_local std::vector<dcon::ship_id> scratch;
	return scratch;
}
inline provinces::path_buffers& path_scratch() {
	thread_local provinces::path_buffers buffers;
	return buffers;
}

} // namespace military::detail
