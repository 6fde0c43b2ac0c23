// Positions of provinces on the globe and distances between them, the access tests of armies and
// navies, and the path searches of movement, retreats and planning.
//
// A path lists province ids with the target first and the province to enter next last; it never
// holds the origin, and an empty path means there is none (or origin and target are the same).
// The searches only read the state and keep their scratch in a `path_buffers`, so several may run
// at once on different threads, each with its own buffers. The forms without buffers use scratch
// of the calling thread and return a copy of the path.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "core/state.hpp"

namespace provinces {

// Sine by a polynomial that every machine evaluates to the same bits; for x in about [-3pi, 3pi].
[[nodiscard]] float fast_sine(float x) noexcept;

// Fills `province.mid_point_b` of every province from its map centre and the map size, then
// `province_adjacency.distance` of every adjacency.
void compute_globe_positions(sys::state& ws);

// Great-circle distance between the centres of two provinces (0 to 2003.75).
[[nodiscard]] float distance(sys::state const& ws, dcon::province_id a, dcon::province_id b) noexcept;
// Minus the dot product of the two centres on the unit sphere: smaller is closer; for sorting only.
[[nodiscard]] float sorting_distance(sys::state const& ws, dcon::province_id a, dcon::province_id b) noexcept;

// Whether the nation's armies may enter the province: always for rebels (no nation) and where no
// one controls it; else where the controller is the nation, its sphere member or subject, grants it
// military access, or takes part in a war the nation takes part in.
[[nodiscard]] bool has_access_to_province(sys::state const& ws, dcon::nation_id n, dcon::province_id p) noexcept;
// Whether the nation's navies may use the province (a port): never where no one controls it; else
// where the controller is the nation, its sphere member or subject, grants it military access, or
// fights on its side of a war.
[[nodiscard]] bool has_naval_access_to_province(sys::state const& ws, dcon::nation_id n, dcon::province_id p) noexcept;
// Whether the province is safe to plan through: uncontrolled and not held by rebels, or accessible
// as a port would be (always for no nation).
[[nodiscard]] bool has_safe_access_to_province(sys::state const& ws, dcon::nation_id n, dcon::province_id p) noexcept;

// The scratch of one search at a time: a predecessor per province, the open heap and the result.
// Kept by a caller that searches often, a search allocates nothing once the buffers have grown.
class path_buffers {
public:
	// A node of the searches that steer by the distance left to the target.
	struct guided_node {
		float cost = 0.0f;
		float heuristic = 0.0f;
		uint16_t province = 0;
	};
	// A node of the searches that look for the nearest province of a kind.
	struct cost_node {
		float cost = 0.0f;
		uint16_t province = 0;
	};

	// Starts a search over a world of `province_count` provinces: every predecessor reads 0.
	void begin(uint32_t province_count);
	[[nodiscard]] uint16_t predecessor(uint16_t province) const noexcept {
		uint32_t const m = marks[province];
		return (m >> 16) == generation ? uint16_t(m) : uint16_t(0);
	}
	void set_predecessor(uint16_t province, uint16_t value) noexcept {
		marks[province] = (generation << 16) | value;
	}

	std::vector<guided_node> guided_open;
	std::vector<cost_node> cost_open;
	std::vector<dcon::province_id> result;

private:
	// Per province id value: the search's generation in the high half, the predecessor in the low
	// half; an entry of an older generation reads as no predecessor, so a search clears nothing.
	std::vector<uint32_t> marks;
	uint32_t generation = 0;
};

using path = std::vector<dcon::province_id>;

// The path of an army of the nation: land it may enter (four times the cost where another nation's
// army stands first in line), and sea where one of the nation's navies can carry the army.
[[nodiscard]] std::span<dcon::province_id const> make_land_path(path_buffers& b, sys::state const& ws,
	dcon::province_id origin, dcon::province_id target, dcon::nation_id n, dcon::army_id a);
[[nodiscard]] path make_land_path(sys::state const& ws, dcon::province_id origin, dcon::province_id target,
	dcon::nation_id n, dcon::army_id a);
// A land path for planning: only through provinces the nation may safely enter and no one besieges.
[[nodiscard]] std::span<dcon::province_id const> make_safe_land_path(path_buffers& b, sys::state const& ws,
	dcon::province_id origin, dcon::province_id target, dcon::nation_id n);
[[nodiscard]] path make_safe_land_path(sys::state const& ws, dcon::province_id origin, dcon::province_id target,
	dcon::nation_id n);
// A land path without any rule of access (rebels, planning).
[[nodiscard]] std::span<dcon::province_id const> make_unowned_land_path(path_buffers& b, sys::state const& ws,
	dcon::province_id origin, dcon::province_id target);
[[nodiscard]] path make_unowned_land_path(sys::state const& ws, dcon::province_id origin, dcon::province_id target);
// The path of a navy: over sea, leaving a port through its sea province and entering a port from its own.
[[nodiscard]] std::span<dcon::province_id const> make_naval_path(path_buffers& b, sys::state const& ws,
	dcon::province_id origin, dcon::province_id target);
[[nodiscard]] path make_naval_path(sys::state const& ws, dcon::province_id origin, dcon::province_id target);
// The retreat of a navy at sea to the nearest port it may use.
[[nodiscard]] std::span<dcon::province_id const> make_naval_retreat_path(path_buffers& b, sys::state const& ws,
	dcon::nation_id n, dcon::province_id origin);
[[nodiscard]] path make_naval_retreat_path(sys::state const& ws, dcon::nation_id n, dcon::province_id origin);
// The retreat of an army to the nearest other province whose controller would let the nation's
// navies in.
[[nodiscard]] std::span<dcon::province_id const> make_land_retreat_path(path_buffers& b, sys::state const& ws,
	dcon::nation_id n, dcon::province_id origin);
[[nodiscard]] path make_land_retreat_path(sys::state const& ws, dcon::nation_id n, dcon::province_id origin);
// Over land the nation's navies may use, to the nearest coastal province (a place to embark).
[[nodiscard]] std::span<dcon::province_id const> make_land_path_to_nearest_coast(path_buffers& b,
	sys::state const& ws, dcon::nation_id n, dcon::province_id origin);
[[nodiscard]] path make_land_path_to_nearest_coast(sys::state const& ws, dcon::nation_id n, dcon::province_id origin);
// Over any land, to the nearest coastal province.
[[nodiscard]] std::span<dcon::province_id const> make_unrestricted_path_to_nearest_coast(path_buffers& b,
	sys::state const& ws, dcon::province_id origin);
[[nodiscard]] path make_unrestricted_path_to_nearest_coast(sys::state const& ws, dcon::province_id origin);

} // namespace provinces

namespace military {

// Whether a navy of the nation in the sea province, not fighting a naval battle, has free transport
// room for every regiment of the army (an army without regiments always can).
[[nodiscard]] bool can_embark_at(sys::state const& ws, dcon::nation_id n, dcon::province_id p, dcon::army_id a) noexcept;

} // namespace military
