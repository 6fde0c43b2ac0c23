// Image decoding: PNG, BMP and TGA bytes into 8-bit RGBA pixels.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

namespace ogl {

// Pixels of one decoded image: width x height RGBA bytes, the top image row first.
// Width and height are 0 (and there are no pixels) when decoding failed.
struct decoded_image {
	struct free_pixels {
		void operator()(uint8_t* p) const noexcept;
	};
	std::unique_ptr<uint8_t[], free_pixels> data;
	int32_t width = 0;
	int32_t height = 0;

	uint8_t const* pixels() const noexcept {
		return data.get();
	}
};

// Images above this many pixels are refused without being decoded: a hostile header must not make
// the decoder allocate gigabytes. A full-size map (5616 x 2808) is far below it.
inline constexpr int64_t max_decoded_pixels = int64_t(1) << 26;

// Decodes PNG, BMP or TGA data; 16-bit images are reduced to 8 bits per channel.
[[nodiscard]] decoded_image decode_image_rgba(void const* bytes, size_t size);

} // namespace ogl
