// The cursor decoder: icon directories, device-independent bitmaps with their AND masks, PNG
// entries and the frame list of an animated cursor.
#include "platform/cursor_file.hpp"

#include <algorithm>
#include <cstring>

#include "platform/image_decode.hpp"

namespace window {

namespace {

// A bounded view of bytes: every read checks the end first.
struct bytes {
	uint8_t const* data = nullptr;
	size_t size = 0;

	bool has(uint64_t offset, uint64_t count) const {
		return offset <= size && count <= size - offset;
	}
	uint16_t u16(size_t at) const {
		return uint16_t(data[at] | (data[at + 1] << 8));
	}
	uint32_t u32(size_t at) const {
		return uint32_t(data[at]) | (uint32_t(data[at + 1]) << 8) | (uint32_t(data[at + 2]) << 16)
			| (uint32_t(data[at + 3]) << 24);
	}
	bytes sub(size_t offset, size_t count) const {
		return bytes{ data + offset, count };
	}
};

constexpr uint8_t png_signature[8] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };

bool is_png(bytes b) {
	return b.has(0, 8) && std::memcmp(b.data, png_signature, 8) == 0;
}

cursor_error decode_png(bytes b, cursor_image& out) {
	// The PNG header's sides come first, so a huge picture is refused before it is decoded.
	if(!b.has(16, 8))
		return cursor_error::truncated;
	auto const be32 = [&](size_t at) {
		return (uint32_t(b.data[at]) << 24) | (uint32_t(b.data[at + 1]) << 16) | (uint32_t(b.data[at + 2]) << 8)
			| uint32_t(b.data[at + 3]);
	};
	uint32_t const w = be32(16);
	uint32_t const h = be32(20);
	if(w == 0 || h == 0 || w > max_cursor_side || h > max_cursor_side)
		return cursor_error::bad_size;
	auto image = ogl::decode_image_rgba(b.data, b.size);
	if(image.width <= 0 || image.height <= 0)
		return cursor_error::bad_image;
	if(uint32_t(image.width) != w || uint32_t(image.height) != h)
		return cursor_error::bad_size;
	out.width = w;
	out.height = h;
	out.rgba.assign(image.pixels(), image.pixels() + size_t(w) * h * 4);
	return cursor_error::none;
}

// A BITMAPINFOHEADER, its palette, the colour rows (bottom row first) and the 1-bit AND mask.
cursor_error decode_bitmap(bytes b, cursor_image& out) {
	if(!b.has(0, 40))
		return cursor_error::truncated;
	uint32_t const header_size = b.u32(0);
	if(header_size < 40 || !b.has(0, header_size))
		return header_size < 40 ? cursor_error::unsupported : cursor_error::truncated;
	int32_t const w = int32_t(b.u32(4));
	int32_t const doubled_h = int32_t(b.u32(8));
	uint16_t const bit_count = b.u16(14);
	uint32_t const compression = b.u32(16);
	uint32_t colours_used = b.u32(32);
	// The height counts the colour rows and the mask rows together.
	if(w <= 0 || doubled_h <= 0 || doubled_h % 2 != 0)
		return cursor_error::bad_size;
	uint32_t const width = uint32_t(w);
	uint32_t const height = uint32_t(doubled_h / 2);
	if(width > max_cursor_side || height > max_cursor_side)
		return cursor_error::bad_size;
	if(compression != 0 || (bit_count != 1 && bit_count != 4 && bit_count != 8 && bit_count != 24 && bit_count != 32))
		return cursor_error::unsupported;

	uint64_t palette_entries = 0;
	if(bit_count <= 8) {
		uint32_t const full = 1u << bit_count;
		if(colours_used == 0 || colours_used > full)
			colours_used = full;
		palette_entries = colours_used;
	}
	uint64_t const palette_at = header_size;
	uint64_t const colour_at = palette_at + palette_entries * 4;
	uint64_t const colour_stride = ((uint64_t(width) * bit_count + 31) / 32) * 4;
	uint64_t const mask_at = colour_at + colour_stride * height;
	uint64_t const mask_stride = ((uint64_t(width) + 31) / 32) * 4;
	if(!b.has(colour_at, colour_stride * height))
		return cursor_error::truncated;
	// A 32-bit picture carries its alpha; the mask may then be cut short.
	bool const has_mask = b.has(mask_at, mask_stride * height);
	if(!has_mask && bit_count != 32)
		return cursor_error::truncated;

	std::vector<uint8_t> rgba(size_t(width) * height * 4);
	bool any_alpha = false;
	for(uint32_t row = 0; row < height; ++row) {
		uint8_t const* src = b.data + colour_at + colour_stride * (height - 1 - row);
		uint8_t* dst = rgba.data() + size_t(row) * width * 4;
		for(uint32_t x = 0; x < width; ++x) {
			uint8_t bgra[4] = { 0, 0, 0, 255 };
			if(bit_count <= 8) {
				uint32_t const bit = x * bit_count;
				uint32_t const index = (src[bit / 8] >> (8 - bit_count - bit % 8)) & ((1u << bit_count) - 1);
				if(index < palette_entries)
					std::memcpy(bgra, b.data + palette_at + index * 4, 3);
			} else if(bit_count == 24) {
				std::memcpy(bgra, src + x * 3, 3);
			} else {
				std::memcpy(bgra, src + x * 4, 4);
				any_alpha = any_alpha || bgra[3] != 0;
			}
			dst[x * 4 + 0] = bgra[2];
			dst[x * 4 + 1] = bgra[1];
			dst[x * 4 + 2] = bgra[0];
			dst[x * 4 + 3] = bgra[3];
		}
	}
	// The AND mask: a set bit is a transparent pixel. A 32-bit picture whose alpha is all zero is
	// an old one that relies on the mask alone.
	bool const mask_decides = bit_count != 32 || !any_alpha;
	for(uint32_t row = 0; row < height; ++row) {
		uint8_t* dst = rgba.data() + size_t(row) * width * 4;
		uint8_t const* mask = has_mask ? b.data + mask_at + mask_stride * (height - 1 - row) : nullptr;
		for(uint32_t x = 0; x < width; ++x) {
			bool const transparent = mask && ((mask[x / 8] >> (7 - x % 8)) & 1) != 0;
			if(mask_decides)
				dst[x * 4 + 3] = transparent ? 0 : 255;
			if(dst[x * 4 + 3] == 0)
				dst[x * 4 + 0] = dst[x * 4 + 1] = dst[x * 4 + 2] = 0;
		}
	}
	out.width = width;
	out.height = height;
	out.rgba = std::move(rgba);
	return cursor_error::none;
}

// An icon or cursor directory: its first entry.
cursor_error decode_directory(bytes b, cursor_image& out) {
	if(!b.has(0, 6))
		return cursor_error::truncated;
	uint16_t const type = b.u16(2);
	if(b.u16(0) != 0 || (type != 1 && type != 2))
		return cursor_error::not_a_cursor;
	if(b.u16(4) == 0)
		return cursor_error::no_image;
	if(!b.has(6, 16))
		return cursor_error::truncated;
	size_t const e = 6;
	// An icon's two words are planes and bits; only a cursor's are its hotspot.
	uint32_t const hot_x = type == 2 ? b.u16(e + 4) : 0;
	uint32_t const hot_y = type == 2 ? b.u16(e + 6) : 0;
	uint32_t const length = b.u32(e + 8);
	uint32_t const offset = b.u32(e + 12);
	if(length == 0)
		return cursor_error::truncated;
	if(!b.has(offset, length))
		return cursor_error::truncated;
	bytes const image = b.sub(offset, length);
	cursor_image decoded;
	auto const err = is_png(image) ? decode_png(image, decoded) : decode_bitmap(image, decoded);
	if(err != cursor_error::none)
		return err;
	// The entry's width and height bytes only hint the size: the picture's own header decides, and
	// a hotspot outside the picture is not believed.
	decoded.hot_x = hot_x < decoded.width ? hot_x : 0;
	decoded.hot_y = hot_y < decoded.height ? hot_y : 0;
	out = std::move(decoded);
	return cursor_error::none;
}

// RIFF "ACON": the first "icon" chunk of the "fram" list.
cursor_error decode_animation(bytes b, cursor_image& out) {
	if(!b.has(0, 12))
		return cursor_error::truncated;
	uint64_t const riff_end = std::min<uint64_t>(uint64_t(b.u32(4)) + 8, b.size);
	auto const find_frame = [&](uint64_t at, uint64_t end, auto const& self, int depth) -> cursor_error {
		while(at + 8 <= end) {
			uint32_t const chunk_size = b.u32(size_t(at + 4));
			uint64_t const body = at + 8;
			uint64_t const body_end = body + chunk_size;
			if(body_end > end)
				return cursor_error::truncated;
			if(std::memcmp(b.data + at, "icon", 4) == 0)
				return decode_directory(b.sub(size_t(body), chunk_size), out);
			if(std::memcmp(b.data + at, "LIST", 4) == 0 && chunk_size >= 4 && depth == 0
				&& std::memcmp(b.data + body, "fram", 4) == 0) {
				auto const err = self(body + 4, body_end, self, depth + 1);
				if(err != cursor_error::no_image)
					return err;
			}
			at = body_end + (chunk_size & 1); // chunks are padded to even lengths
		}
		return cursor_error::no_image;
	};
	return find_frame(12, riff_end, find_frame, 0);
}

} // namespace

cursor_error decode_cursor_file(uint8_t const* data, size_t size, cursor_image& out) {
	bytes const b{ data, data ? size : 0 };
	if(b.has(0, 12) && std::memcmp(data, "RIFF", 4) == 0) {
		if(std::memcmp(data + 8, "ACON", 4) != 0)
			return cursor_error::not_a_cursor;
		return decode_animation(b, out);
	}
	return decode_directory(b, out);
}

} // namespace window
