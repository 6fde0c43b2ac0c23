// BLAKE2b-512 through libb2 with an explicit parameter block.
#include "serialization/checksum.hpp"

#include <blake2.h>
#include <cstring>

namespace sys {

checksum_key blake2b_512(void const* data, size_t size) {
	blake2b_param p;
	std::memset(&p, 0, sizeof(p));
	p.digest_length = 64;
	p.key_length = 0;
	p.fanout = 1;
	p.depth = 1;
	blake2b_state s;
	blake2b_init_param(&s, &p);
	blake2b_update(&s, static_cast<uint8_t const*>(data), size);
	checksum_key out;
	blake2b_final(&s, out.data, 64);
	return out;
}

} // namespace sys
