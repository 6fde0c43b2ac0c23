// Stand-in for the map modes until they exist: choosing a mode only stores it.
#pragma once
#include <cstdint>

namespace sys {
struct state;
}

namespace map {

void set_map_mode(sys::state& s, uint8_t mode);

} // namespace map
