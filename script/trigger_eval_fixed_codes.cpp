// The codes the evaluator itself relies on: 308 (always holds; the sentinel of key 0 is 308 under
// ne, so key 0 is false), the spare code 577 (true in every form under any association) and 734, a
// named scripted condition evaluated through the caller's own table with the same slots, then the
// yes/no rule (a stored condition whose body was empty has key 0 and is false under eq).
#include "script/trigger_eval_leaf.hpp"

namespace trigger {

TRIGGER_LEAF(308) {
	return test_always(node[0]);
}
TRIGGER_LEAF(577) {
	return true;
}
TRIGGER_LEAF(734) {
	auto const key = ws.container.stored_trigger.function[dcon::stored_trigger_id(node[1])];
	uint16_t const* body = condition_node(ws, key);
	return compare_to_true(node[0], dispatch<L>(body, ws, p, t, f));
}

TRIGGER_INSTANTIATE(308)
TRIGGER_INSTANTIATE(577)
TRIGGER_INSTANTIATE(734)

} // namespace trigger
