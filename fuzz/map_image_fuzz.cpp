// Map images: the 8-bit bitmap reader at a map size taken from the input, and the RGBA decoder.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "map/map_images.hpp"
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
	auto const image = ogl::decode_image_rgba(data + 2, size - 2);
	if((image.width == 0) != (image.pixels() == nullptr))
		__builtin_trap();
	return 0;
}
