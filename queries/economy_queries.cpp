// Read-only economy questions: factories in a state and defaulted debts.
#include "queries/economy_queries.hpp"

#include "queries/state_queries.hpp"

namespace economy {

namespace {
// The unilateral row of a source towards a target (the container's lookup takes the target first).
dcon::unilateral_relationship_id unilateral_row(sys::state const& ws, dcon::nation_id source, dcon::nation_id target) {
	return ws.container.find_unilateral_relationship(target, source);
}
} // namespace

bool state_has_factory(sys::state const& ws, dcon::state_instance_id s) noexcept {
	if(s && !ws.container.state_building_construction_of_state(s).empty())
		return true;
	return provinces::any_owned_province(ws, s,
		[&](dcon::province_id p) { return !ws.container.factory_location_of_province(p).empty(); });
}

bool state_has_factory_of_type(sys::state const& ws, dcon::state_instance_id s, dcon::factory_type_id type) noexcept {
	auto const& c = ws.container;
	return provinces::any_owned_province(ws, s, [&](dcon::province_id p) {
		for(auto f : c.factory_location_of_province(p))
			if(c.factory.building_type[f] == type)
				return true;
		return false;
	});
}

bool is_bankrupt_debtor_of(sys::state const& ws, dcon::nation_id debtor, dcon::nation_id creditor) {
	auto const& c = ws.container;
	if(!c.nation.is_bankrupt.get(debtor))
		return false;
	auto const row = unilateral_row(ws, debtor, creditor);
	return row && c.unilateral_relationship.owns_debt_of[row] > 0.1f;
}

} // namespace economy
