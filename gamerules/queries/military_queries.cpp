// Read-only military questions: wars between nations and naval bases in a state.
#include "gamerules/queries/military_queries.hpp"

#include "core/definitions/game_definitions.hpp"
#include "gamerules/queries/state_queries.hpp"

namespace military {

bool are_at_war(sys::state const& ws, dcon::nation_id a, dcon::nation_id b) noexcept {
	auto const& con = ws.container;
	if(!a)
		return false;
	for(auto mine : con.war_participant_of_nation(a)) {
		for(auto other : con.war_participant_of_war(con.war_participant.war[mine])) {
			// Sides are compared only within this one war, and the first row of b settles the
			// answer. A nation with one row per war, asked about itself, meets its own row and
			// gets false.
			if(con.war_participant.nation[other] == b)
				return con.war_participant.is_attacker.get(mine) != con.war_participant.is_attacker.get(other);
		}
	}
	return false;
}

bool state_has_naval_base(sys::state const& ws, dcon::state_instance_id s) noexcept {
	auto const& levels = ws.container.province.building_level;
	auto const naval_base =
		dcon::province_building_type_key::from_index(int32_t(economy::province_building_type::naval_base));
	// The key must lie within the column before the lambda reads it, so this check has to stay
	// ahead of the search.
	if(naval_base.value > levels.key_count())
		return false;
	return provinces::any_owned_province(ws, s, [&](dcon::province_id p) { return levels.get(p, naval_base) > 0; });
}

} // namespace military
