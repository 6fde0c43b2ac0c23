// The console's map image dump.
#include "console/map_dump.hpp"

#include <stb/stb_image_write.h>

#include <string>

#include "console/dumps.hpp"
#include "core/state.hpp"

namespace console {

// The braces fill sea_borders, land_borders and blend in that order, so "nosealine2" drops only
// the lines between sea provinces, and "vanilla" leaves just the coasts.
map_dump_settings map_dump_settings_of(std::string_view option) noexcept {
	if(option == "nosealine")
		return {false, false, true};
	if(option == "noblend")
		return {true, true, false};
	if(option == "nosealine2")
		return {false, true, true};
	if(option == "blendnosea")
		return {false, true, false};
	if(option == "vanilla")
		return {false, false, false};
	return {};
}

// `pixel` counts pixels, not bytes, and isn't checked against the image's size.
void darken_map_border(std::vector<uint8_t>& image, map_dump_settings const& settings, size_t pixel,
	bool neighbour_is_sea, bool pixel_is_sea, uint16_t neighbour_province, uint16_t pixel_province) {
	uint8_t* rgb = image.data() + pixel * 3;
	// Tested before the settings, so no option removes a coastline.
	if(neighbour_is_sea != pixel_is_sea) {
		rgb[0] = rgb[1] = rgb[2] = 0;
		return;
	}
	if(neighbour_province == pixel_province)
		return;
	if(!pixel_is_sea && !settings.land_borders)
		return;
	if(pixel_is_sea && !settings.sea_borders)
		return;
	// Clearing the top bit turns 170 into 42 but leaves 100 as it is. A second pass changes
	// nothing, so a pixel with borders both below and to the right is darkened just once.
	if(settings.blend) {
		for(int i = 0; i < 3; ++i)
			rgb[i] = uint8_t(rgb[i] & 0x7F);
	} else {
		rgb[0] = rgb[1] = rgb[2] = 0;
	}
}

std::vector<uint8_t> map_dump_image(sys::state const& state, map_dump_settings const& settings) {
	auto const& map = state.world_map;
	size_t const w = size_t(map.size_x);
	size_t const h = size_t(map.size_y);
	// Bounds both loops by the shorter of the two sizes; pixels without a province entry stay
	// black.
	size_t const pixels = std::min(w * h, map.province_id_map.size());
	std::vector<uint8_t> image(w * h * 3, 0);
	auto const first_sea = state.province_definitions.first_sea_province;
	// With a null first sea province, nothing counts as sea.
	auto const is_sea = [&](uint16_t p) { return first_sea && p >= first_sea.value; };
	uint32_t const provinces = state.container.province_size();
	for(size_t i = 0; i < pixels; ++i) {
		uint16_t const p = map.province_id_map[i];
		uint8_t* rgb = image.data() + i * 3;
		if(is_sea(p)) {
			rgb[0] = 128;
			rgb[1] = 128;
			rgb[2] = 255;
			continue;
		}
		// Province 0 and ids past the container's rows get a null owner, hence grey, instead of
		// being used as an index.
		auto const owner = p != 0 && p <= provinces ? state.container.province_ownership.nation[dcon::province_id(p)]
																								: dcon::nation_id{};
		if(owner) {
			uint32_t const c = state.container.nation.color[owner];
			rgb[0] = uint8_t(c & 0xFF);
			rgb[1] = uint8_t((c >> 8) & 0xFF);
			rgb[2] = uint8_t((c >> 16) & 0xFF);
		} else {
			rgb[0] = rgb[1] = rgb[2] = 170;
		}
	}
	// Borders after the colours: each pixel is tested against the pixel below and the one to its
	// right, so a border is one pixel wide on the upper or left side; the last column keeps its colour.
	for(size_t i = 0; i < pixels; ++i) {
		// Here i + 1 would be the next row's first pixel: with w = 4, pixel 3 would be compared
		// with pixel 4.
		if(i % w == w - 1)
			continue;
		uint16_t const p = map.province_id_map[i];
		for(size_t const n : {i + w, i + 1}) {
			// The bottom row has no pixel below it, so only its right neighbour is tested.
			if(n >= pixels)
				continue;
			uint16_t const q = map.province_id_map[n];
			darken_map_border(image, settings, i, is_sea(q), is_sea(p), q, p);
		}
	}
	return image;
}

namespace {
// Appends, since the encoder may deliver its output in several pieces; `context` is the caller's
// string.
void append_png_bytes(void* context, void* data, int size) {
	auto& bytes = *static_cast<std::string*>(context);
	bytes.append(static_cast<char const*>(data), size_t(size));
}
} // namespace

void write_map_dump(sys::state const& state, line_sink& out, std::string const* option) {
	if(!option) {
		out.write_line("Valid options: nosealine, noblend, nosealine2, blendnosea, vanilla");
		out.write_line("Ex: \"dmap nosealine2\"");
		return;
	}
	auto const& map = state.world_map;
	// Must precede the encoding, which takes the address of row size_y - 1.
	if(map.size_x == 0 || map.size_y == 0) {
		out.write_line("?RThe map has no pixels to dump");
		return;
	}
	auto const image = map_dump_image(state, map_dump_settings_of(*option));
	// The file's top row is the map's last: written bottom-up without touching the writer's global
	// flip setting, which other writers of the program share.
	size_t const stride = size_t(map.size_x) * 3;
	std::string png;
	// Starts at the last row and steps back by a negative stride: a 4 x 3 map has stride 12 and
	// reads from bytes 24, 12 and 0.
	int const ok = stbi_write_png_to_func(&append_png_bytes, &png, int(map.size_x), int(map.size_y), 3,
		image.data() + stride * size_t(map.size_y - 1), -int(stride));
	if(!ok || png.empty()) {
		out.write_line("?RCould not encode ?Wmap.png");
		return;
	}
	(void)write_dump_file(out, "map.png", png);
}

} // namespace console
