// The objects the scope codes hand their members, read-only: the candidates of the iterating scopes
// and the new primary of the slot-changing, this / from and named object scopes. The interpreter
// runs its scopes on these, and the effect descriptions name what they give, so a tooltip names
// the object execution will change.
#pragma once
#include <cstdint>

#include "gamerules/effects/frame.hpp"

namespace effect {

// Appends to `list` the candidates of the iterating scope node for primary p, each kept when the
// node's limit holds for it with t and f, in the order the members run over them. Answers whether
// the node runs its members for one candidate drawn at random rather than for each. Codes that are
// not scopes gathering candidates up front gather nothing and answer false.
bool gather_scope_candidates(sys::state const& ws, uint16_t const* node, int32_t p, int32_t t, int32_t f,
	candidates& list);

// The primary slot (object index, -1 for none) that a slot-changing, this / from, tag or province
// scope node gives its members for primary p and slots t and f; -1 for any other code.
int32_t scope_target(sys::state const& ws, uint16_t const* node, int32_t p, int32_t t, int32_t f);

} // namespace effect
