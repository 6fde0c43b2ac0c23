// Uploads of the map's meshes and per-province lists that change while the game runs: arrows and
// markers, railroads, the selection box, the highlight and the fog of war. Each sends what its
// builder left in the display data to the GL objects of its slot, and does nothing while the display
// data is not loaded (headless runs, tests without a context).
#pragma once

#include <cstdint>
#include <vector>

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

// Recomputes the fog of war and uploads it; for the fog option.
void refresh_fog_of_war(display_data& d, sys::state const& s);

// The frame reads the map's lists from the game while it holds it and sends them to the GL after
// letting it go, so that the game thread never waits for a GL call (under the software rasteriser an
// upload into an object the last frame still draws from waits for that frame). What is made from
// those lists alone (the railroad strips, the label quads) is made after the hold too. The marks are
// the display data's (`pending_uploads`; a refilled map mode leaves its colours in
// `pending_province_colors`). Main thread only.
enum class pending_upload : uint8_t {
	unit_arrows = 1,
	railroads = 2, // the strips made from the collected lines, then sent
	highlight = 4,
	fog = 8,
	province_colors = 16,
	map_labels = 32, // the quads made from the collected text lines, then sent
	province_labels = 64,
};
void defer_upload(display_data& d, pending_upload what);
// Forgets waiting colours: an upload made since supersedes them.
void drop_pending_province_colors(display_data& d);
// Whether an upload of the kind waits for the display data.
[[nodiscard]] bool upload_waits(display_data const& d, pending_upload what);
// Makes the railroad strips and the label quads that wait for it (with the map font of `s`, which
// the game never touches), sends what waits, then forgets the marks; while the display data is not
// loaded it makes the lists and sends nothing.
void upload_pending(display_data& d, sys::state& s);

// Recomputes the fog of war and leaves its upload for upload_pending.
void refresh_fog_of_war_before_drawing(display_data& d, sys::state const& s);

} // namespace map
