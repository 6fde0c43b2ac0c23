// Scope codes 739 to 790: the generic scope, the slot-changing scopes and the iterating scopes in
// every form. A scope continues in the configuration that fits its new primary.
#include "script/trigger_eval_leaf.hpp"

namespace trigger {

TRIGGER_LEAF(739) {
	return combine_members<L>(node, ws, p, t, f);
}

TRIGGER_INSTANTIATE(739)
TRIGGER_INSTANTIATE_TENS(74)
TRIGGER_INSTANTIATE_TENS(75)
TRIGGER_INSTANTIATE_TENS(76)
TRIGGER_INSTANTIATE_TENS(77)
TRIGGER_INSTANTIATE_TENS(78)
TRIGGER_INSTANTIATE(790)

} // namespace trigger
