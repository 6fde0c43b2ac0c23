// Map modes: choosing the mode the map shows, and the colours every mode gives the provinces.
#pragma once
#include <cstdint>
#include <vector>

#include "core/map_mode.hpp"

namespace sys {
struct state;
}

namespace map {

// Shows the mode's legend (through the interface's handler, when there is one), fills the colours,
// stores the mode and uploads both colour layers into the map's colour texture when that texture
// exists. Mode 1 only stores the mode (the texture keeps its colours); 0 and modes past 45 change
// neither the mode nor the colours. Main thread only.
void set_map_mode(sys::state& s, uint8_t mode);
inline void set_map_mode(sys::state& s, mode m) {
	set_map_mode(s, uint8_t(m));
}
// set_map_mode up to the upload: true when `colors` holds the mode's two colour layers to upload.
[[nodiscard]] bool refill_map_mode(sys::state& s, uint8_t mode, std::vector<uint32_t>& colors);

// The colours of a mode, 2 to 45: `colors` becomes 2 x layer_width(province count) entries, zero
// first, the primary colour of province p at p and its secondary colour at layer_width + p. False,
// with `colors` unchanged, for 0, 1 and modes past 45. Mode 18 keeps its per-nation sums in the map
// view between calls, recomputed when the completed day or the loaded game changes.
[[nodiscard]] bool fill_province_colors(sys::state& s, uint8_t mode, std::vector<uint32_t>& colors);

} // namespace map
