// The candidate pops of the state pop scopes, by strata.
#include "gamerules/effects/state_pops.hpp"

#include "gamerules/effects/frame.hpp"

namespace effect {

namespace {

// Lies outside the strata 0 to 2 passed below, so it can mean that no strata test is made.
inline constexpr uint8_t every_strata = 3;

template<uint8_t strata>
void collect(sys::state const& ws, dcon::state_instance_id s, state_pop_gathering const& g) {
	if(!s)
		return;
	auto const& c = ws.container;
	state_pops(ws, s, [&](dcon::pop_id q) {
		if constexpr(strata != every_strata) {
			auto const type = c.pop.poptype[q];
			// The null type is ruled out first, because the type indexes the strata column.
			if(!type || c.pop_type.strata[type] != strata)
				return;
		}
		// A limit of 0 keeps the pop without an evaluation. The list is only appended to, so
		// entries already in it stay in front.
		if(!g.limit || trigger::evaluate(ws, g.limit, q.index(), g.this_slot, g.from_slot))
			g.list.push_back(q.index());
	});
}

} // namespace

void collect_poor_state_pops(sys::state const& ws, dcon::state_instance_id s, state_pop_gathering const& g) {
	collect<0>(ws, s, g);
}
void collect_middle_state_pops(sys::state const& ws, dcon::state_instance_id s, state_pop_gathering const& g) {
	collect<1>(ws, s, g);
}
void collect_rich_state_pops(sys::state const& ws, dcon::state_instance_id s, state_pop_gathering const& g) {
	collect<2>(ws, s, g);
}
// Also keeps pops of no type, which the three gatherings above drop.
void collect_state_pops(sys::state const& ws, dcon::state_instance_id s, state_pop_gathering const& g) {
	collect<every_strata>(ws, s, g);
}

} // namespace effect
