// The codes the evaluator itself relies on: always (holds; the sentinel of key 0 is always under ne,
// so key 0 is false), spare_always_true (true in every form under any association) and test, a
// named scripted condition evaluated through the caller's own table with the same slots, then the
// yes/no rule (a stored condition whose body was empty has key 0 and is false under eq).
#include "script/trigger/eval/leaf.hpp"

namespace trigger {

TRIGGER_LEAF(always) {
	return test_always(node.code());
}
TRIGGER_LEAF(spare_always_true) {
	return true;
}
TRIGGER_LEAF(test) {
	auto const key = ws.container.stored_trigger.function[node.get<1>()];
	uint16_t const* body = condition_node(ws, key);
	return compare_to_true(node.code(), dispatch<L>(body, ws, p, t, f));
}

TRIGGER_INSTANTIATE(always)
TRIGGER_INSTANTIATE(spare_always_true)
TRIGGER_INSTANTIATE(test)

} // namespace trigger
