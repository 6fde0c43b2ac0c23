// zstd one-shot compression and checked decompression of sections.
#include "serialization/compressed_section.hpp"

#include <cstring>
#include <memory>
// For the block-by-block decompression into a buffer already large enough.
#define ZSTD_STATIC_LINKING_ONLY
#include <zstd.h>

namespace sys {

namespace {

struct context_free {
	void operator()(ZSTD_CCtx* c) const { ZSTD_freeCCtx(c); }
	void operator()(ZSTD_DCtx* c) const { ZSTD_freeDCtx(c); }
};

uint32_t load_le(uint8_t const* p, size_t n) {
	uint32_t v = 0;
	std::memcpy(&v, p, n);
	return v;
}

// Compresses the section behind its two size words with the context as it is set; the end of what
// it wrote, or null when the frame does not fit the format.
uint8_t* compress_behind_sizes(ZSTD_CCtx* context, uint8_t* dest, uint8_t const* src, uint64_t size) {
	auto bound = ZSTD_compressBound(size_t(size));
	auto c = ZSTD_compress2(context, dest + 8, bound, src, size_t(size));
	if(ZSTD_isError(c) || c > 0xFFFF'FFFFu)
		return nullptr;
	uint32_t const c32 = uint32_t(c);
	uint32_t const r32 = uint32_t(size);
	std::memcpy(dest, &c32, 4);
	std::memcpy(dest + 4, &r32, 4);
	return dest + 8 + c;
}

} // namespace

uint64_t frame_output_bound(uint8_t const* frame, size_t size) {
	constexpr uint32_t magic = 0xFD2F'B528u;
	constexpr uint64_t largest_block = 128 * 1024;
	if(size < 5 || load_le(frame, 4) != magic)
		return 0;
	uint8_t const descriptor = frame[4];
	if((descriptor & 0x08) != 0) // reserved bit
		return 0;
	bool const single_segment = (descriptor & 0x20) != 0;
	uint32_t const content_size_bytes[] = { single_segment ? 1u : 0u, 2, 4, 8 };
	uint32_t const dictionary_id_bytes[] = { 0, 1, 2, 4 };
	size_t pos = 5;
	uint64_t window = 0;
	if(!single_segment) {
		if(pos >= size)
			return 0;
		uint8_t const w = frame[pos++];
		uint64_t const base = uint64_t(1) << (10 + (w >> 3));
		window = base + base / 8 * (w & 7);
	}
	pos += dictionary_id_bytes[descriptor & 3];
	size_t const content_bytes = content_size_bytes[descriptor >> 6];
	if(pos + content_bytes > size)
		return 0;
	if(single_segment) {
		// The window is the content size, whose field may be wider than 32 bits.
		uint64_t content = 0;
		std::memcpy(&content, frame + pos, content_bytes);
		window = content_bytes == 2 ? content + 256 : content;
	}
	pos += content_bytes;
	uint64_t const block_limit = window < largest_block ? window : largest_block;
	// Each block states its kind and size: a raw block gives its own bytes, a run-length block
	// repeats one byte, and a compressed block gives at most the largest block.
	uint64_t total = 0;
	for(bool last = false; !last;) {
		if(size - pos < 3)
			return 0;
		uint32_t const header = load_le(frame + pos, 3);
		pos += 3;
		last = (header & 1) != 0;
		uint32_t const type = (header >> 1) & 3;
		uint64_t const block_size = header >> 3;
		uint64_t const consumed = type == 1 ? 1 : block_size;
		if(type == 3 || block_size > block_limit || consumed > size - pos)
			return 0;
		total += type == 2 ? block_limit : block_size;
		pos += consumed;
	}
	if((descriptor & 0x04) != 0)
		pos += 4; // content checksum
	return pos == size ? total : 0;
}

uint64_t compressed_section_bound(uint64_t raw_size) {
	return 8 + uint64_t(ZSTD_compressBound(size_t(raw_size)));
}

uint8_t* write_compressed_section(uint8_t* dest, uint8_t const* src, uint64_t size, int level) {
	if(size > max_section_raw_size)
		return nullptr;
	// One context per thread, kept: its tables are not allocated again for every section.
	thread_local std::unique_ptr<ZSTD_CCtx, context_free> const context(ZSTD_createCCtx());
	if(!context || ZSTD_isError(ZSTD_CCtx_reset(context.get(), ZSTD_reset_session_and_parameters)))
		return nullptr;
	// The frame carries a checksum of its content, so that a damaged section is refused on reading
	// instead of loading different data. Level 0 is the library's default.
	if(ZSTD_isError(ZSTD_CCtx_setParameter(context.get(), ZSTD_c_compressionLevel, level))
		|| ZSTD_isError(ZSTD_CCtx_setParameter(context.get(), ZSTD_c_checksumFlag, 1)))
		return nullptr;
	return compress_behind_sizes(context.get(), dest, src, size);
}

uint8_t* write_compressed_section_in_pieces(uint8_t* dest, uint8_t const* src, uint64_t size, int level, uint32_t threads) {
	if(size > max_section_raw_size || threads == 0)
		return nullptr;
	// A context of its own: its worker threads live as long as it does, and only on the threads
	// that compress in pieces.
	thread_local std::unique_ptr<ZSTD_CCtx, context_free> const context(ZSTD_createCCtx());
	if(!context || ZSTD_isError(ZSTD_CCtx_reset(context.get(), ZSTD_reset_session_and_parameters)))
		return nullptr;
	// The pieces are fixed by their size, never by the thread count, so the frame is the same on
	// every machine; with no overlap each piece is matched within itself only, so no thread loads
	// the history of the piece before it, and a window of one piece keeps each thread's tables to
	// what a piece needs (at the whole section's window level 22 takes a quarter of a gigabyte per
	// thread).
	int const pieces = int(size / section_piece_bytes) + 1;
	int const workers = int(threads) < pieces ? int(threads) : pieces;
	if(ZSTD_isError(ZSTD_CCtx_setParameter(context.get(), ZSTD_c_compressionLevel, level))
		|| ZSTD_isError(ZSTD_CCtx_setParameter(context.get(), ZSTD_c_checksumFlag, 1))
		|| ZSTD_isError(ZSTD_CCtx_setParameter(context.get(), ZSTD_c_nbWorkers, workers))
		|| ZSTD_isError(ZSTD_CCtx_setParameter(context.get(), ZSTD_c_jobSize, int(section_piece_bytes)))
		|| ZSTD_isError(ZSTD_CCtx_setParameter(context.get(), ZSTD_c_overlapLog, 1))
		|| ZSTD_isError(ZSTD_CCtx_setParameter(context.get(), ZSTD_c_windowLog, section_piece_log)))
		return nullptr;
	return compress_behind_sizes(context.get(), dest, src, size);
}

namespace {

thread_local size_t largest_room = 0;

bool refuse(byte_reader& in, std::vector<uint8_t>& out) {
	std::vector<uint8_t>().swap(out); // nothing of a refused section stays resident
	in.failed = true;
	return false;
}

} // namespace

size_t largest_section_room() {
	return largest_room;
}
void reset_largest_section_room() {
	largest_room = 0;
}

namespace {

// The largest window a decompression context accepts by default.
constexpr unsigned long long held_window_limit = (1ull << ZSTD_WINDOWLOG_LIMIT_DEFAULT) + 1;

// Decompresses the frame block by block into the `r` bytes `out` already holds (a buffer kept
// from an earlier read): each block lands right behind the one before, so the decompressor works
// in place instead of in a window of its own copied out after it, and no room is asked for. The
// check runs as the output passes the sizes at which the growing room would have filled.
bool read_into_held_buffer(ZSTD_DCtx* context, byte_reader& in, uint8_t const* frame, size_t c, std::vector<uint8_t>& out,
	size_t r, section_check const* check) {
	// The growing read's decompressor refuses a window above its limit once the section outgrows
	// the first room (a smaller one it decompresses in one pass, whatever its window): so does
	// this read, so that a frame is refused alike whichever way it is read.
	ZSTD_frameHeader header{};
	if(ZSTD_getFrameHeader(&header, frame, c) != 0 || (r > section_chunk_bytes && header.windowSize > held_window_limit)
		|| ZSTD_isError(ZSTD_decompressBegin(context)))
		return refuse(in, out);
	uint8_t const* source = frame;
	uint8_t const* const source_end = frame + c;
	size_t produced = 0;
	size_t next_check = r < section_chunk_bytes ? r : section_chunk_bytes;
	for(size_t need = ZSTD_nextSrcSizeToDecompress(context); need != 0; need = ZSTD_nextSrcSizeToDecompress(context)) {
		if(need > size_t(source_end - source))
			return refuse(in, out); // the frame ends early
		// More than the stated size does not fit the room left, and a wrong content checksum
		// fails the last step: both are errors.
		size_t const n = ZSTD_decompressContinue(context, out.data() + produced, r - produced, source, need);
		if(ZSTD_isError(n))
			return refuse(in, out);
		source += need;
		produced += n;
		while(next_check < r && produced >= next_check) {
			if(check && !check->consistent_so_far(check->user, out.data(), produced, r))
				return refuse(in, out);
			next_check = next_check > r / 2 ? r : next_check * 2;
		}
	}
	if(produced != r || source != source_end)
		return refuse(in, out);
	out.resize(r);
	return true;
}

} // namespace

bool read_compressed_section(byte_reader& in, std::vector<uint8_t>& out, uint32_t cap, section_check const* check) {
	uint32_t c = 0;
	uint32_t r = 0;
	if(!in.value(c) || !in.value(r))
		return false;
	auto frame = in.view(c);
	if(!frame)
		return false;
	auto content = ZSTD_getFrameContentSize(frame, c);
	// The stated size must be one the frame can produce, so that a small file cannot make the reader
	// allocate far more than it holds.
	if(r > cap || content == ZSTD_CONTENTSIZE_ERROR || content == ZSTD_CONTENTSIZE_UNKNOWN || content != r
		|| r > frame_output_bound(frame, c))
		return refuse(in, out);
	thread_local std::unique_ptr<ZSTD_DCtx, context_free> const context(ZSTD_createDCtx());
	if(!context || ZSTD_isError(ZSTD_DCtx_reset(context.get(), ZSTD_reset_session_only)))
		return refuse(in, out);
	// A buffer kept from an earlier read that holds the whole section already is written directly;
	// otherwise the room grows with what the frame produces.
	if(r > 0 && out.size() >= r)
		return read_into_held_buffer(context.get(), in, frame, c, out, r, check);
	// A frame with a content checksum is verified at its end; one without (older files) still reads.
	ZSTD_inBuffer input{ frame, c, 0 };
	size_t room = r < section_chunk_bytes ? size_t(r) : section_chunk_bytes;
	// A buffer kept from an earlier read keeps its bytes: growing it again within them fills
	// nothing, and only bytes it never held are zero-filled before the frame overwrites them. The
	// room the frame may write into still grows step by step.
	if(out.size() < room)
		out.resize(room);
	ZSTD_outBuffer output{ out.data(), room, 0 };
	for(;;) {
		if(room > largest_room)
			largest_room = room;
		size_t const left = ZSTD_decompressStream(context.get(), &output, &input);
		if(ZSTD_isError(left))
			return refuse(in, out);
		if(left == 0)
			break; // the frame is complete
		if(output.pos < output.size) {
			if(input.pos == input.size)
				return refuse(in, out); // the frame ends early
			continue;
		}
		if(output.pos == r)
			return refuse(in, out); // more than the stated size
		if(check && !check->consistent_so_far(check->user, out.data(), output.pos, r))
			return refuse(in, out);
		room = room > r / 2 ? size_t(r) : room * 2;
		if(out.size() < room)
			out.resize(room);
		output.dst = out.data();
		output.size = room;
	}
	if(output.pos != r || input.pos != input.size)
		return refuse(in, out);
	out.resize(r);
	return true;
}

bool skip_compressed_section(byte_reader& in) {
	uint32_t c = 0;
	uint32_t r = 0;
	if(!in.value(c) || !in.value(r))
		return false;
	return in.skip(c);
}

} // namespace sys
