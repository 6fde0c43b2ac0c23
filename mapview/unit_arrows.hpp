// Movement arrows of the selected armies and navies, the markers under them and the capital markers,
// rebuilt every frame into the display data's arrow groups and marker lists.
#pragma once
#include <cstdint>
#include <span>

#include <glm/vec2.hpp>

#include "core/dates.hpp"
#include "core/data_container_ids.hpp"
#include "core/map_state.hpp"

namespace sys {
struct state;
}

namespace map {

// Rebuilds the six arrow groups, the selection markers and the capital markers from the selection.
void update_unit_arrows(sys::state const& s, display_data& d);

// Where the province's port lies (map pixels): the middle vertex of the border with its port's sea
// province; (0, 0) without a port.
glm::vec2 get_port_location(sys::state const& s, dcon::province_id p) noexcept;
// Where a navy in the province stands: a sea province's mid point, a land province's port.
glm::vec2 get_navy_position(sys::state const& s, dcon::province_id p) noexcept;

// Of x - width, x and x + width, the one nearest the reference; on equal distances x + width wins
// over the others and x - width over x.
float nearest_horizontal_copy(float x, float reference, float width) noexcept;

// The travelled share of the current leg: 1 - (arrival - today) / (next_arrival - today), both
// differences taken as unsigned 32-bit numbers (an arrival before today counts as not travelled).
float leg_progress(sys::date arrival, sys::date today, sys::date next_arrival) noexcept;

// Appends one path to the group as a triangle strip: points in map pixels from the destination first to
// the next province last, starting at start; progress is the share of the first leg travelled.
// Straight joints (bisector shorter than straightness) turn plainly.
void append_arrow_path(arrow_group& g, float width, float height, glm::vec2 start, std::span<glm::vec2 const> points,
	float progress, float straightness);

} // namespace map
