// The tooltip of an army's or a navy's icon on the map (controller's flag, the rebels' name, what
// the unit is made of, its supply cost, strength and where it goes next), and the counting of a
// unit's regiments or ships by kind that the outliner shares.
#pragma once
#include <cstdint>

#include "core/data_container_ids.hpp"

namespace sys {
struct state;
}
namespace text {
class multi_column_layout;
}
namespace map {

// Army: infantry, cavalry, support and special together. Navy: big ships, light ships, transports.
struct unit_kind_counts {
	uint16_t first = 0;
	uint16_t second = 0;
	uint16_t third = 0;
};

[[nodiscard]] unit_kind_counts count_army_regiments_by_kind(sys::state const& s, dcon::army_id a);
[[nodiscard]] unit_kind_counts count_navy_ships_by_kind(sys::state const& s, dcon::navy_id v);
// Adds army a's regiments to counts (counters saturate at their maximum).
void add_army_regiments_by_kind(sys::state const& s, dcon::army_id a, unit_kind_counts& counts);

void unit_tooltip(sys::state& s, text::multi_column_layout& contents, dcon::army_id a);
void unit_tooltip(sys::state& s, text::multi_column_layout& contents, dcon::navy_id v);

} // namespace map
