// zstd one-shot compression and checked decompression of sections.
#include "serialization/compressed_section.hpp"

#include <cstring>
#include <zstd.h>

namespace sys {

uint64_t compressed_section_bound(uint64_t raw_size) {
	return 8 + uint64_t(ZSTD_compressBound(size_t(raw_size)));
}

uint8_t* write_compressed_section(uint8_t* dest, uint8_t const* src, uint64_t size, int level) {
	if(size > max_section_raw_size)
		return nullptr;
	auto bound = ZSTD_compressBound(size_t(size));
	auto c = ZSTD_compress(dest + 8, bound, src, size_t(size), level);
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
