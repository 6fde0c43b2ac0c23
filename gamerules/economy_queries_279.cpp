// Read-only economy queries of the condition evaluator.
#include "gamerules/economy_queries_279.hpp"

namespace economy {

namespace {
// The unilateral row of a source towards a target (the container's lookup takes the target first).
dcon::unilateral_relationship_id unilateral_row(sys::state const& ws, dcon::nation_id source, dcon::nation_id target) {
	return ws.container.find_unilateral_relationship(target, source);
}
} // namespace

bool state_has_factory(sys::state const& ws, dcon::state_instance_id s) {
	auto const& c = ws.container;
	if(!c.state_building_construction_of_state(s).empty())
		return true;
	auto const owner = c.state_ownership.nation[s];
	for(auto p : c.abstract_state_membership_of_state(c.state_instance.definition[s])) {
		if(c.province_ownership.nation[p] == owner && !c.factory_location_of_province(p).empty())
			return true;
	}
	return false;
}

bool is_bankrupt_debtor_of(sys::state const& ws, dcon::nation_id debtor, dcon::nation_id creditor) {
	auto const& c = ws.container;
	if(!c.nation.is_bankrupt.get(debtor))
		return false;
	auto const row = unilateral_row(ws, debtor, creditor);
	return row && c.unilateral_relationship.owns_debt_of[row] > 0.1f;
}

} // namespace economy
