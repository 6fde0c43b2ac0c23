// The fog of war: which provinces the local player sees, as the visible_provinces bit set and as the
// per-province colour list of the fog texture (seen 0xFFFFFFFF, unseen 0x7B7B7B7B).
#pragma once
#include <cstdint>
#include <vector>

#include "core/data_container_ids.hpp"
#include "core/map_state.hpp"

namespace sys {
struct state;
}

namespace map {

inline constexpr uint32_t fog_seen = 0xFFFFFFFF;
inline constexpr uint32_t fog_unseen = 0x7B7B7B7B;

// Recomputes visible_provinces and province_fow_colors. A province is seen when the player, a subject,
// an ally, an ally's subject or a nation at war on the player's side controls it or has an army or
// navy there, or when it borders such a province. Everything is seen by the rebels and in single
// player with the fog off.
void update_fog_of_war(display_data& d, sys::state const& s);

// Appends the provinces the nation controls, then the locations of its armies and of its navies.
void collect_seen_provinces(sys::state const& s, std::vector<dcon::province_id>& seen, dcon::nation_id n);

} // namespace map
