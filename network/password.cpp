// The lobby password on the host: a keyed hash of the 16 bytes, compared in constant time.
#include "network/network.hpp"

#include "platform/assertion.hpp"

#include <blake2.h>

namespace network {

std::array<uint8_t, 32> password_hash(std::array<uint8_t, 32> const& key, uint8_t const* password16) {
	std::array<uint8_t, 32> out = {};
	[[maybe_unused]] int const r = blake2b(out.data(), password16, key.data(), out.size(), 16, key.size());
	ENGINE_ASSERT(r == 0, "BLAKE2b takes a 32-byte key and a 32-byte digest");
	return out;
}

bool equal_in_constant_time(uint8_t const* a, uint8_t const* b, size_t n) {
	uint8_t difference = 0;
	for(size_t i = 0; i < n; ++i)
		difference |= uint8_t(a[i] ^ b[i]);
	return difference == 0;
}

void wipe(void* data, size_t n) {
	// Writes through a volatile pointer are not dropped as dead stores.
	auto* p = static_cast<uint8_t volatile*>(data);
	for(size_t i = 0; i < n; ++i)
		p[i] = 0;
}

} // namespace network
