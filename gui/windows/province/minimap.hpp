// The menu bar's and the minimap's pure steps, for their tests.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sys {
struct state;
}

namespace ui {

// The map mode a map-mode button's name selects: the characters after its last "_" (all of it
// without one) read as decimal digits in 8-bit arithmetic, whatever they are.
[[nodiscard]] uint8_t map_mode_of_button_name(std::string_view name) noexcept;
// Moves the camera to the point of a press at (x, y) on a minimap of that size: x wraps, y is kept
// in [0, 1]. Nothing for an empty minimap.
void place_camera_at_minimap_point(sys::state& s, int32_t x, int32_t y, int32_t width, int32_t height);
// The zoom after a zoom button: times the factor, kept in [1, 75].
[[nodiscard]] float zoomed(float zoom, float factor) noexcept;

} // namespace ui

#include <vector>

#include "core/data_container_ids.hpp"

namespace ui {

// The provinces' plain names with A-Z folded, by province index: what each keystroke of the go-to box
// compares with, made once when the box opens.
struct province_name_index {
	std::vector<std::string> names;
};
void build_province_name_index(sys::state const& s, province_name_index& out);
// The provinces, land and sea, in id order, whose plain name begins with the text, with A-Z folded on
// both sides and every other byte compared as it is; none for the empty text.
[[nodiscard]] std::vector<dcon::province_id> find_provinces_by_name_prefix(province_name_index const& index, std::string_view typed);
// The same with the names read now.
[[nodiscard]] std::vector<dcon::province_id> find_provinces_by_name_prefix(sys::state const& s, std::string_view typed);

} // namespace ui
