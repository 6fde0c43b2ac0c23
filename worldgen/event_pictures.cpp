// The pictures of the generated events and decisions: a small scene for each theme (a sky over a
// land, with a sun or a moon), coloured by the theme's name so that each looks its own. Nothing is
// drawn from the generator, so the rest of the world does not change with them.
#include <set>

#include "worldgen/event_themes.hpp"
#include "worldgen/world.hpp"

namespace worldgen {

namespace {

using pixel = std::array<uint8_t, 4>;

uint32_t name_hash(std::string_view name) {
	uint32_t h = 2166136261u;
	for(unsigned char const c : name)
		h = (h ^ c) * 16777619u;
	return h;
}

uint8_t mix(uint8_t a, uint8_t b, int32_t t, int32_t of) {
	return uint8_t((int32_t(a) * (of - t) + int32_t(b) * t) / of);
}

// A sky darkening upwards, a horizon at a height of the name's choosing, a land of two bands and a
// disc in the sky.
std::string scene(std::string_view name, uint16_t width, uint16_t height) {
	uint32_t const h = name_hash(name);
	pixel const sky{ uint8_t(90 + (h & 0x7F)), uint8_t(110 + ((h >> 7) & 0x7F)), uint8_t(150 + ((h >> 14) & 0x3F)), 255 };
	pixel const land{ uint8_t(40 + ((h >> 20) & 0x5F)), uint8_t(70 + ((h >> 3) & 0x5F)), uint8_t(30 + ((h >> 11) & 0x3F)), 255 };
	pixel const disc{ 240, uint8_t(200 + ((h >> 24) & 0x37)), uint8_t(120 + ((h >> 17) & 0x7F)), 255 };
	int32_t const horizon = int32_t(height) * int32_t(55 + (h >> 26) % 20) / 100;
	int32_t const cx = int32_t(width) * int32_t(15 + (h >> 5) % 70) / 100;
	int32_t const cy = horizon / 2;
	int32_t const radius = std::max(3, int32_t(height) / 8);
	std::vector<pixel> pixels(size_t(width) * height);
	for(int32_t y = 0; y < height; ++y) {
		for(int32_t x = 0; x < width; ++x) {
			pixel p;
			if(y < horizon) {
				p = { mix(sky[0], 20, horizon - y, horizon * 2), mix(sky[1], 30, horizon - y, horizon * 2),
					mix(sky[2], 60, horizon - y, horizon * 2), 255 };
				if((x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius)
					p = disc;
			} else {
				bool const far = y < horizon + (height - horizon) / 3;
				p = far ? pixel{ mix(land[0], sky[0], 1, 3), mix(land[1], sky[1], 1, 3), mix(land[2], sky[2], 1, 3), 255 } : land;
			}
			pixels[size_t(y) * width + size_t(x)] = p;
		}
	}
	return rgba_tga_image(width, height, pixels);
}

} // namespace

void write_event_pictures(file_set& out) {
	std::set<std::string_view> names;
	for(auto const& t : national_themes)
		names.insert(t.key);
	for(auto const& t : national_follow_ups)
		names.insert(t.key);
	for(auto const& t : provincial_themes)
		names.insert(t.key);
	for(auto const& t : provincial_follow_ups)
		names.insert(t.key);
	for(auto const& t : national_on_action_themes)
		names.insert(t.theme.key);
	for(auto const& t : provincial_on_action_themes)
		names.insert(t.theme.key);
	for(auto const name : names)
		out["gfx/pictures/events/" + std::string(name) + ".tga"] = scene(name, 150, 60);
	for(uint32_t i = 0; i < decision_picture_count; ++i) {
		auto const name = "decision_" + std::to_string(i);
		out["gfx/pictures/decisions/" + name + ".tga"] = scene(name, 64, 64);
	}
}

} // namespace worldgen
