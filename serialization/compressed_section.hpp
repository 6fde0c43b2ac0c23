// The compressed section format: [u32 compressed size c][u32 raw size r][one zstd frame of c bytes].
#pragma once
#include <cstdint>
#include <vector>

#include "serialization/byte_io.hpp"

namespace sys {

// The largest raw section a file may state; a larger r is refused before anything is allocated.
inline constexpr uint32_t max_section_raw_size = 0x7FFF'0000u;

// Room that write_compressed_section needs for r raw bytes: 8 + the zstd bound of r.
uint64_t compressed_section_bound(uint64_t raw_size);

// Compresses `size` bytes at `level` (0 = the library's default) into `dest`, which must hold
// compressed_section_bound(size) bytes; the frame carries a checksum of its content. Returns the
// position after the section, or nullptr when compression failed or the sizes do not fit the format.
[[nodiscard]] uint8_t* write_compressed_section(uint8_t* dest, uint8_t const* src, uint64_t size, int level = 0);

// The size of the pieces that write_compressed_section_in_pieces compresses side by side, and of
// the frame's window: no match reaches out of its piece.
inline constexpr int section_piece_log = 20;
inline constexpr uint32_t section_piece_bytes = uint32_t(1) << section_piece_log;

// As write_compressed_section, but the input is cut into pieces of section_piece_bytes that up to
// `threads` threads compress at once into the one frame, each piece starting from its own tables
// (no history carried over from the piece before) within a window of one piece, as a one-shot
// compression of a piece alone would: several times faster on large sections at the high levels,
// with match tables sized for a piece rather than the whole section, for a frame a little larger.
// The frame differs from the one-shot frame but decompresses to the same bytes, and it is the same
// for any thread count from 1 on. Needs the same room as write_compressed_section.
[[nodiscard]] uint8_t* write_compressed_section_in_pieces(uint8_t* dest, uint8_t const* src, uint64_t size, int level,
	uint32_t threads);

// The most bytes one zstd frame of `size` bytes can decompress to, read from its block headers
// (a frame's stated content size is not trusted); 0 for bytes that are not exactly one frame
// with well-formed block headers.
uint64_t frame_output_bound(uint8_t const* frame, size_t size);

// The bytes decompressed before the first check of a section's content, and the first room given
// to it: the room then doubles while the frame produces more, so the memory a read takes follows
// what the frame has produced and what the checks let through, never only what the file states.
inline constexpr size_t section_chunk_bytes = size_t(1) << 20;

// A check of a section's content while it is decompressed: called with every byte produced so far
// and the section's stated size each time the room is full; false refuses the section at once.
struct section_check {
	bool (*consistent_so_far)(void* user, uint8_t const* data, size_t produced, uint64_t stated) = nullptr;
	void* user = nullptr;
};

// Reads one section at the reader: the compressed size must lie within the input, the raw size
// must be at most `cap`, equal the frame's stated content size and lie within what the frame's
// blocks can produce (checked before anything is allocated), and the frame must decompress to
// exactly that many bytes (and match its content checksum when it carries one). The frame is
// decompressed in steps (section_chunk_bytes, then doubling) with `check`, when given, run after
// each; when `out` already holds the raw size (a buffer kept from an earlier read), the frame is
// decompressed straight into it, the check running as the output passes the same sizes. On
// failure the reader is marked failed and `out` is emptied and its memory freed.
[[nodiscard]] bool read_compressed_section(byte_reader& in, std::vector<uint8_t>& out, uint32_t cap = max_section_raw_size,
	section_check const* check = nullptr);

// The most room read_compressed_section has asked for in this thread since the last reset (a
// test's measure).
size_t largest_section_room();
void reset_largest_section_room();

// Skips one section by its stated compressed size, checked against the input.
[[nodiscard]] bool skip_compressed_section(byte_reader& in);

} // namespace sys
