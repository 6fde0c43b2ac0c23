// A genuine zstd frame of zeros of any size, made in steps, and the compressed section around a
// frame: the bytes of a small file that states a huge section.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <zstd.h>

namespace stream_test {

// A genuine frame of `size` bytes, `prefix` and then zeros (or `fill` over and over), made in steps
// so that the test never holds the zeros whole.
inline std::vector<uint8_t> zero_frame(uint64_t size, std::vector<uint8_t> const& prefix = {},
	std::vector<uint8_t> const& fill = {}) {
	std::unique_ptr<ZSTD_CCtx, decltype(&ZSTD_freeCCtx)> cc(ZSTD_createCCtx(), &ZSTD_freeCCtx);
	EXPECT_FALSE(ZSTD_isError(ZSTD_CCtx_setPledgedSrcSize(cc.get(), size)));
	EXPECT_LE(prefix.size(), size);
	std::vector<uint8_t> const zeros = fill.empty() ? std::vector<uint8_t>(size_t(1) << 20, 0) : fill;
	std::vector<uint8_t> out(size_t(1) << 16);
	std::vector<uint8_t> frame;
	for(uint64_t done = 0; done < size;) {
		bool const first = done == 0 && !prefix.empty();
		auto const& source = first ? prefix : zeros;
		size_t const n = size_t(std::min<uint64_t>(source.size(), size - done));
		done += n;
		ZSTD_inBuffer in{ source.data(), n, 0 };
		auto const mode = done == size ? ZSTD_e_end : ZSTD_e_continue;
		for(bool finished = false; !finished;) {
			ZSTD_outBuffer o{ out.data(), out.size(), 0 };
			size_t const left = ZSTD_compressStream2(cc.get(), &o, &in, mode);
			EXPECT_FALSE(ZSTD_isError(left));
			frame.insert(frame.end(), out.data(), out.data() + o.pos);
			finished = mode == ZSTD_e_end ? left == 0 : in.pos == in.size;
		}
	}
	return frame;
}

// [u32 c][u32 r][frame], the file formats' compressed section.
inline std::vector<uint8_t> section_around(std::vector<uint8_t> const& frame, uint32_t raw) {
	std::vector<uint8_t> out(8);
	uint32_t const c = uint32_t(frame.size());
	std::memcpy(out.data(), &c, 4);
	std::memcpy(out.data() + 4, &raw, 4);
	out.insert(out.end(), frame.begin(), frame.end());
	return out;
}

} // namespace stream_test
