// In-place negation and simplification of compiled conditions: `not` pushed down to the leaves,
// empty scopes dropped, like groups merged, single-member groups collapsed.
#pragma once
#include <cstdint>

namespace trigger {

// Negates one node by rewriting its code word only.
void invert_node(uint16_t* node) noexcept;
// Negates the node and every node inside it; returns the word after the node.
uint16_t* invert_subtrigger(uint16_t* node) noexcept;
// Simplifies the node in place and returns its new length in words; 0 when it vanishes.
int32_t simplify_trigger(uint16_t* node) noexcept;

} // namespace trigger
