// Cursor files: .cur, .ico and .ani through the decoder; a success must hold exactly its pixels.
#include <cstddef>
#include <cstdint>

#include "platform/cursor_file.hpp"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
	window::cursor_image image;
	if(window::decode_cursor_file(data, size, image) != window::cursor_error::none)
		return 0;
	if(image.width == 0 || image.height == 0 || image.width > window::max_cursor_side || image.height > window::max_cursor_side
		|| image.rgba.size() != size_t(image.width) * image.height * 4 || image.hot_x >= image.width || image.hot_y >= image.height)
		__builtin_trap();
	return 0;
}
