// Mouse cursor files: a .cur (its first image, stored as a bitmap or as PNG) or the first frame of
// a .ani (a RIFF "ACON" file whose frames are .cur or .ico files), decoded to RGBA with the hotspot.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace window {

// Larger images are refused: cursors are at most 256 pixels wide and high.
inline constexpr uint32_t max_cursor_side = 256;

struct cursor_image {
	uint32_t width = 0;
	uint32_t height = 0;
	uint32_t hot_x = 0;
	uint32_t hot_y = 0;
	std::vector<uint8_t> rgba; // width x height pixels, the top row first
};

enum class cursor_error : uint8_t {
	none,
	truncated,      // the data ends inside a header, an entry or an image
	not_a_cursor,   // neither a cursor or icon directory nor a RIFF ACON file
	no_image,       // a directory without entries, an animation without frames
	bad_size,       // a side of 0 or above max_cursor_side, or sizes that disagree
	unsupported,    // a bitmap kind this decoder does not read (compressed, odd bit counts)
	bad_image,      // an embedded PNG that does not decode
};

// Decodes a .cur, .ico or .ani file; reads nothing outside [data, data + size) and allocates only
// for the pixels of a picture whose sides it has checked. `out` is filled only on success.
[[nodiscard]] cursor_error decode_cursor_file(uint8_t const* data, size_t size, cursor_image& out);

} // namespace window
