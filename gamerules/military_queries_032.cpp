// Read-only war questions.
#include "gamerules/military_queries_032.hpp"

namespace military {

bool are_at_war(sys::state const& ws, dcon::nation_id a, dcon::nation_id b) noexcept {
	auto const& con = ws.container;
	if(!a)
		return false;
	for(auto mine : con.war_participant_of_nation(a)) {
		for(auto other : con.war_participant_of_war(con.war_participant.war[mine])) {
			// The first match settles the answer, so later wars are not examined. When a equals b,
			// it matches its own entry, the flags agree and the result is false.
			if(con.war_participant.nation[other] == b)
				return con.war_participant.is_attacker.get(mine) != con.war_participant.is_attacker.get(other);
		}
	}
	return false;
}

} // namespace military
