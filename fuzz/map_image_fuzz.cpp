// Map images: the 8-bit bitmap reader at a map size taken from the input, the rivers traced and
// meshed over the decoded image as the river image, and the RGBA decoder.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/world_map.hpp"
#include "map/map_images.hpp"
#include "map/rivers.hpp"
#include "platform/image_decode.hpp"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
	if(size < 2)
		return 0;
	// A small map keeps each run fast; the bitmap's own fields range freely.
	uint32_t const map_width = uint32_t(data[0] % 64) + 1;
	uint32_t const map_height = uint32_t(data[1] % 64) + 1;
	std::string_view const file(reinterpret_cast<char const*>(data + 2), size - 2);
	map::load_report report;
	auto const pixels = map::decode_bmp(file, map_width, map_height, "fuzz.bmp", report);
	if(pixels.size() != size_t(map_width) * map_height)
		__builtin_trap();
	// The same pixels as river classes over a terrain of land and water taken from them too.
	map::world_map d;
	d.size_x = map_width;
	d.size_y = map_height;
	d.terrain_id_by_pixel.resize(pixels.size());
	for(size_t i = 0; i < pixels.size(); ++i)
		d.terrain_id_by_pixel[i] = ((pixels[i] ^ uint8_t(i)) & 0x21) == 0x21 ? 255 : uint8_t(pixels[i] & 63);
	map::make_river_meshes(d, pixels);
	if(d.river_starts.size() != d.river_counts.size())
		__builtin_trap();
	size_t covered = 0;
	for(size_t i = 0; i < d.river_starts.size(); ++i) {
		if(d.river_starts[i] < 0 || d.river_counts[i] < 0 ||
				size_t(d.river_starts[i]) + size_t(d.river_counts[i]) > d.river_vertices.size())
			__builtin_trap();
		covered += size_t(d.river_counts[i]);
	}
	if(covered != d.river_vertices.size())
		__builtin_trap();
	auto const image = ogl::decode_image_rgba(data + 2, size - 2);
	if((image.width == 0) != (image.pixels() == nullptr))
		__builtin_trap();
	return 0;
}
