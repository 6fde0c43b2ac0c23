// Code 734: a named scripted condition, evaluated through the caller's own table with the same
// slots, then the yes/no rule. A stored condition whose body was empty has key 0 and is false.
#include "script/trigger_eval_leaf.hpp"

namespace trigger {

TRIGGER_LEAF(734) {
	auto const key = ws.container.stored_trigger.function[dcon::stored_trigger_id(node[1])];
	uint16_t const* body = condition_node(ws, key);
	return compare_to_true(node[0], dispatch<L>(body, ws, p, t, f));
}

TRIGGER_INSTANTIATE(734)

} // namespace trigger
