// BLAKE2b-512 digests: the scenario checksum and the state checksum.
#pragma once
#include <cstddef>
#include <cstdint>

namespace sys {

struct checksum_key {
	uint8_t data[64] = {};
	bool operator==(checksum_key const&) const = default;
};

// Unkeyed BLAKE2b with a 64-byte digest (digest length 64, key length 0, fanout 1, depth 1,
// every other parameter zero).
checksum_key blake2b_512(void const* data, size_t size);

} // namespace sys
