// Small questions the politics window's panes share: whether a nation is a live one, the nation the
// element's window answers, and whether a condition holds for a nation.
#pragma once

#include "core/state.hpp"
#include "gui/framework/typed_payload.hpp"
#include "script/trigger/eval/evaluator.hpp"

namespace ui {

namespace politics_lookups {

inline bool valid_nation(sys::state const& state, dcon::nation_id n) noexcept {
	return n && state.container.nation_is_valid(n);
}
inline dcon::nation_id nation_of(sys::state& state, element* from) {
	return query_up<dcon::nation_id>(state, from);
}
inline bool holds(sys::state const& state, dcon::trigger_key condition, dcon::nation_id n) {
	return trigger::evaluate(state, condition, n.index(), n.index(), -1);
}

} // namespace politics_lookups

} // namespace ui
