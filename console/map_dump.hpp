// The political map as a PNG image: one pixel per pixel of the province map, the sea flat, land in
// its owner's colour, borders darkened and coasts black.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/line_sink.hpp"

namespace sys {
struct state;
}

namespace console {

struct map_dump_settings {
	bool sea_borders = true;  // between two different sea provinces
	bool land_borders = true; // between two different land provinces
	bool blend = true;        // a border pixel is darkened instead of black
};
// The switches an option word sets ("nosealine", "noblend", "nosealine2", "blendnosea", "vanilla";
// any other word keeps them all on).
[[nodiscard]] map_dump_settings map_dump_settings_of(std::string_view option) noexcept;

// The pixel against one neighbour: a coast turns it black, a border between different provinces
// darkens it (or blackens it) as the settings allow.
void darken_map_border(std::vector<uint8_t>& image, map_dump_settings const& settings, size_t pixel,
	bool neighbour_is_sea, bool pixel_is_sea, uint16_t neighbour_province, uint16_t pixel_province);

// The image's RGB bytes, row by row from the map's first row.
[[nodiscard]] std::vector<uint8_t> map_dump_image(sys::state const& state, map_dump_settings const& settings);

// dmap: without an option its two help lines; else "map.png" in the out-of-sync folder (the file's
// top row is the map's last), or a red line when it cannot be written.
void write_map_dump(sys::state const& state, line_sink& out, std::string const* option);

} // namespace console
