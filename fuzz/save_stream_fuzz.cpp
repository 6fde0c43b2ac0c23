// Fuzz target: a host's save stream as a joining client checks and decompresses it (sizes, frame,
// content size), before anything of the state is touched.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "network/save_stream.hpp"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
	std::vector<uint8_t> section;
	if(!network::decode_save_stream(data, size, section))
		return 0;
	// An accepted stream states its raw size in its second word, and the section has exactly that.
	uint32_t raw = 0;
	std::memcpy(&raw, data + 4, sizeof(raw));
	if(size < 8 || section.size() != raw)
		std::abort();
	return 0;
}
