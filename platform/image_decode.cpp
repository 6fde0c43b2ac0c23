// Image decoding through stb_image (the shared library of Debian's libstb).
#include "platform/image_decode.hpp"

#include <climits>
#include <stb/stb_image.h>

namespace ogl {

void decoded_image::free_pixels::operator()(uint8_t* p) const noexcept {
	stbi_image_free(p);
}

decoded_image decode_image_rgba(void const* bytes, size_t size) {
	decoded_image result;
	// stb_image takes the length as an int, so a larger size would not survive the casts below.
	if(!bytes || size == 0 || size > size_t(INT_MAX))
		return result;
	auto const* b = static_cast<stbi_uc const*>(bytes);
	int w = 0;
	int h = 0;
	int channels = 0;
	if(!stbi_info_from_memory(b, int(size), &w, &h, &channels) || w <= 0 || h <= 0)
		return result;
	// Multiplied in 64 bits because the product of two ints can overflow; 8192 x 8192 equals the
	// limit and passes, 8193 x 8192 is refused.
	if(int64_t(w) * int64_t(h) > max_decoded_pixels)
		return result;
	stbi_uc* pixels = stbi_load_from_memory(b, int(size), &w, &h, &channels, 4);
	if(!pixels)
		return result;
	if(w <= 0 || h <= 0) {
		stbi_image_free(pixels);
		return result;
	}
	// Ownership passes to the result here, so the earlier exit has to free the pixels itself.
	result.data.reset(pixels);
	result.width = w;
	result.height = h;
	return result;
}

} // namespace ogl
