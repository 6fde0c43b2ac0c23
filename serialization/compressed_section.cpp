// zstd one-shot compression and checked decompression of sections.
#include "serialization/compressed_section.hpp"

#include <cstring>
#include <memory>
#include <zstd.h>

namespace sys {

namespace {

struct context_free {
	void operator()(ZSTD_CCtx* c) const { ZSTD_freeCCtx(c); }
};

} // namespace

uint64_t compressed_section_bound(uint64_t raw_size) {
	return 8 + uint64_t(ZSTD_compressBound(size_t(raw_size)));
}

uint8_t* write_compressed_section(uint8_t* dest, uint8_t const* src, uint64_t size, int level) {
	if(size > max_section_raw_size)
		return nullptr;
	std::unique_ptr<ZSTD_CCtx, context_free> context(ZSTD_createCCtx());
	if(!context)
		return nullptr;
	// The frame carries a checksum of its content, so that a damaged section is refused on reading
	// instead of loading different data. Level 0 is the library's default.
	if(ZSTD_isError(ZSTD_CCtx_setParameter(context.get(), ZSTD_c_compressionLevel, level))
		|| ZSTD_isError(ZSTD_CCtx_setParameter(context.get(), ZSTD_c_checksumFlag, 1)))
		return nullptr;
	auto bound = ZSTD_compressBound(size_t(size));
	auto c = ZSTD_compress2(context.get(), dest + 8, bound, src, size_t(size));
	if(ZSTD_isError(c) || c > 0xFFFF'FFFFu)
		return nullptr;
	uint32_t const c32 = uint32_t(c);
	uint32_t const r32 = uint32_t(size);
	std::memcpy(dest, &c32, 4);
	std::memcpy(dest + 4, &r32, 4);
	return dest + 8 + c;
}

bool read_compressed_section(byte_reader& in, std::vector<uint8_t>& out, uint32_t cap) {
	uint32_t c = 0;
	uint32_t r = 0;
	if(!in.value(c) || !in.value(r))
		return false;
	auto frame = in.view(c);
	if(!frame)
		return false;
	auto content = ZSTD_getFrameContentSize(frame, c);
	if(r > cap || content == ZSTD_CONTENTSIZE_ERROR || content == ZSTD_CONTENTSIZE_UNKNOWN || content != r) {
		in.failed = true;
		return false;
	}
	out.resize(r);
	// A frame with a content checksum is verified here; one without (older files) still reads.
	auto d = ZSTD_decompress(out.data(), r, frame, c);
	if(ZSTD_isError(d) || d != r) {
		out.clear();
		in.failed = true;
		return false;
	}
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
