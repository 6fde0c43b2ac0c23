// Nationalisation: a nation takes over the foreign investment in it, and every nation that had money
// in it hears of it through the on-action list for nationalised factories. It draws nothing.
#include "gamerules/events/events.hpp"
#include "gamerules/effects/frame.hpp"

#include <vector>

namespace effect {

EFFECT_RUN(nationalize) {
	auto const n = nation_slot(ws, p);
	if(!n)
		return 0;
	auto& c = ws.container;
	// The investors are listed first: the events fired may change the relationships.
	auto const rows = c.unilateral_relationship_of_target(n);
	std::vector<dcon::unilateral_relationship_id> const investors(rows.begin(), rows.end());
	for(auto rel : investors) {
		if(c.unilateral_relationship.target[rel] != n || !(c.unilateral_relationship.foreign_investment[rel] > 0.0f))
			continue;
		auto const investor = c.unilateral_relationship.source[rel];
		event::fire_fixed_event(ws, ws.national_definitions.on_my_factories_nationalized, investor.index(),
			event::slot_type::nation, investor, n.index(), event::slot_type::nation);
		c.unilateral_relationship.foreign_investment[rel] = 0.0f;
	}
	return 0;
}
EFFECT_INSTANTIATE(nationalize)

} // namespace effect
