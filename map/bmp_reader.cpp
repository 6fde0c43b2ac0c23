// The 8-bit bitmap reader of the terrain and river bitmaps, plain and run-length encoded.
#include <algorithm>
#include <cstring>
#include <string>

#include "map/fresh_pages.hpp"
#include "map/map_images.hpp"

namespace map {

namespace {

uint32_t read_u32(std::string_view b, size_t at) noexcept {
	uint32_t v = 0;
	std::memcpy(&v, b.data() + at, 4);
	return v;
}
uint16_t read_u16(std::string_view b, size_t at) noexcept {
	uint16_t v = 0;
	std::memcpy(&v, b.data() + at, 2);
	return v;
}

// Expands run-length encoded 8-bit data into w x h bytes (255 where nothing is written), reading
// two-byte codes to the end of the data or to the end-of-bitmap code.
std::vector<uint8_t> expand_rle8(std::string_view data, size_t w, size_t h) {
	size_t const size = w * h;
	std::vector<uint8_t> out(size, 255);
	size_t pos = 0; // may pass the end through deltas; writes stop there
	size_t i = 0;
	while(i + 2 <= data.size()) {
		uint8_t const n = uint8_t(data[i]);
		uint8_t const v = uint8_t(data[i + 1]);
		i += 2;
		if(n > 0) {
			size_t const run = pos < size ? std::min(size_t(n), size - pos) : 0;
			std::memset(out.data() + std::min(pos, size), v, run);
			pos += n;
		} else if(v == 0) {
			if(pos % w != 0)
				pos = (pos / w + 1) * w;
		} else if(v == 1) {
			break;
		} else if(v == 2) {
			if(i + 2 > data.size())
				break;
			pos += size_t(uint8_t(data[i])) + size_t(uint8_t(data[i + 1])) * w;
			i += 2;
		} else {
			size_t const available = std::min(size_t(v), data.size() - i);
			if(pos < size)
				std::memcpy(out.data() + pos, data.data() + i, std::min(available, size - pos));
			pos += v;
			i += size_t(v) + (v & 1);
		}
		// A run of deltas cannot push the position anywhere it matters past the end.
		pos = std::min(pos, size);
	}
	return out;
}

} // namespace

std::vector<uint8_t> decode_bmp(std::string_view bytes, uint32_t map_width, uint32_t map_height,
	std::string_view file_name, load_report& report) {
	std::vector<uint8_t> result;
	reserve_mapped_for_writing(result, size_t(map_width) * map_height);
	result.assign(size_t(map_width) * map_height, 255);
	auto refuse = [&](std::string_view why) {
		report.add("Map image " + std::string(file_name) + " " + std::string(why) + ": read as missing");
		return std::vector<uint8_t>(size_t(map_width) * map_height, 255);
	};
	if(bytes.size() < 18)
		return refuse("is too short for a bitmap header");
	uint32_t const data_offset = read_u32(bytes, 10);
	uint32_t const header_size = read_u32(bytes, 14);
	int64_t w = 0;
	int64_t h = 0;
	uint32_t compression = 0;
	if(header_size == 12) {
		if(bytes.size() < 22)
			return refuse("is too short for its information header");
		w = read_u16(bytes, 18);
		h = read_u16(bytes, 20);
	} else if(header_size == 40 || header_size == 108 || header_size == 124) {
		if(bytes.size() < 34)
			return refuse("is too short for its information header");
		w = int32_t(read_u32(bytes, 18));
		h = int32_t(read_u32(bytes, 22));
		compression = read_u32(bytes, 30);
	} else {
		report.add("Fatal: unknown map bitmap type (information header size " + std::to_string(header_size) +
			") in " + std::string(file_name));
		report.fatal = true;
		return result;
	}
	if(w <= 0 || h <= 0)
		return refuse("has a width or height of 0 or below (" + std::to_string(w) + " x " + std::to_string(h) + ")");
	if(uint64_t(w) != map_width || uint64_t(h) > map_height)
		return refuse("is " + std::to_string(w) + " x " + std::to_string(h) + ", which does not fit the map's " +
			std::to_string(map_width) + " x " + std::to_string(map_height));
	if(data_offset >= bytes.size())
		return refuse("has its pixel data offset past the end of the file");
	std::string_view const data = bytes.substr(data_offset);
	size_t const row = size_t(w);
	size_t const rows = size_t(h);
	std::vector<uint8_t> expanded;
	uint8_t const* src = nullptr;
	if(compression == 1) {
		expanded = expand_rle8(data, row, rows);
		src = expanded.data();
	} else {
		if(data.size() < row * rows)
			return refuse("holds fewer pixel bytes than its width and height need");
		src = reinterpret_cast<uint8_t const*>(data.data());
	}
	// The file's first row is the picture's bottom row; the rows the picture lacks are padded three
	// fifths above it and two fifths below.
	size_t const d = size_t(3 * (uint64_t(map_height) - rows) / 5);
	for(size_t k = 0; k < rows; ++k)
		std::memcpy(result.data() + (rows - 1 + d - k) * map_width, src + k * row, row);
	return result;
}

} // namespace map
