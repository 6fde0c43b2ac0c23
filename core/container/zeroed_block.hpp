// Zero-filled, 64-byte aligned blocks that can grow and shrink, for the rows of array properties.
#pragma once

#include <cstddef>

namespace dcon {

// Resizes the block from old_bytes to new_bytes (either may be 0; old_bytes is what the block was
// made with). Bytes below both sizes are kept, bytes added read zero. Large blocks are mapped
// from the system, so pages that are never written are never touched: an array over a kind's
// whole capacity costs only the rows in use. Ends the process when memory is exhausted.
std::byte* resize_zeroed_block(std::byte* block, size_t old_bytes, size_t new_bytes) noexcept;

} // namespace dcon
