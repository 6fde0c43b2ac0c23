// Uploads of the map's meshes and per-province lists that change while the game runs: arrows and
// markers, railroads, the selection box, the highlight and the fog of war. Each sends what its
// builder left in the display data to the GL objects of its slot, and does nothing while the display
// data is not loaded (headless runs, tests without a context).
#pragma once

namespace sys {
struct state;
}
namespace map {
struct display_data;

// The six arrow groups, the selection markers and the capital markers.
void upload_unit_arrows(display_data& d);
void upload_railroads(display_data& d);
void upload_drag_box(display_data& d);
// province_highlight_colors into the highlight texture.
void upload_province_highlight(display_data& d);
// province_fow_colors into the fog texture.
void upload_fog_of_war(display_data& d);

// Recomputes the fog of war and uploads it; for the refresh after a game update and the fog option.
void refresh_fog_of_war(display_data& d, sys::state const& s);

} // namespace map
