// In-place simplification of compiled effects before they are stored.
#pragma once
#include <cstdint>

namespace effect {

// Simplifies the node at `node` in place and returns its new length in words; 0: the node
// vanishes. Empty limit words are dropped, runs of global flag clears merged, one-member generic
// scopes and owner scopes of plain global effects unwrapped, a province-number scope holding only
// its renaming folded into one effect.
int32_t simplify_effect(uint16_t* node) noexcept;

} // namespace effect
