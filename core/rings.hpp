// Single-producer, single-consumer rings that carry records between threads.
#pragma once

#include <boost/lockfree/spsc_queue.hpp>

#include <cstddef>

namespace sys {

// A fixed ring holding up to `capacity` records; a full ring refuses a push, an empty one yields
// nothing. One thread pushes, one thread pops.
template<typename T, size_t capacity>
using ring = boost::lockfree::spsc_queue<T, boost::lockfree::capacity<capacity>>;

} // namespace sys
