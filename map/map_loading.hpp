// The map-loading thread: what the scenario builder hands it, its own report buffer, and its body.
//
// The thread reads the map images of the content roots' `map` folder into the world's map (province
// ids, terrain, mid points), creates the province adjacency rows and their type bits, and traces the
// province borders and coast lines. It runs beside the builder's thread, which owns the problem
// collector, so it keeps its problems in a buffer of its own; the builder appends them after the join.
#pragma once
#include <cstdint>
#include "platform/file_system.hpp"
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/state.hpp"
#include "core/world_map.hpp"

namespace map {

using colour_to_province_map = std::unordered_map<uint32_t, dcon::province_id>;

// Problems of the map images. The builder appends the text to its collector and takes the flag as a
// fatal problem of the build.
struct load_report {
	std::string accumulated_errors; // one line per problem, each ending in a line feed
	bool fatal = false;             // an image the build cannot go on without (an unknown bitmap type)

	void add(std::string_view line) {
		accumulated_errors.append(line);
		accumulated_errors.push_back('\n');
	}
};

// While the thread runs it alone reads province_by_colour and writes everything here and in the
// world's map; the builder may read state.file_roots meanwhile. The province count (the container's
// provinces) and province_definitions.first_sea_province must be set before the thread starts.
struct loading_context {
	loading_context(sys::state& s, colour_to_province_map const& colours) : state(s), province_by_colour(colours) { }

	sys::state& state;
	colour_to_province_map const& province_by_colour; // packed colour (r | g << 8 | b << 16) to province
	bool png_map_images = false;                        // set when the program's own PNG set is used
	load_report report;
};

// The thread body. Without a usable province image nothing is read or built: the map size stays 0.
void load_map_data(world_map& d, loading_context& ctx);

// A province value of the map image is water when it is no province (0) or a sea province: the rule
// of provinces::is_land in queries/, which sits above the map, read from raw image values. A null
// first_sea_province means the map has no sea provinces.
inline bool is_water(sys::state const& s, uint16_t province) noexcept {
	uint16_t const first_sea = s.province_definitions.first_sea_province.value;
	return province == 0 || (first_sea != 0 && province >= first_sea);
}

} // namespace map
