// The computer players' great powers joining wars, through the command's execution.
#include "commands/ai_orders/orders.hpp"

#include "commands/war.hpp"
#include "core/state.hpp"
#include "gamerules/ai/crisis.hpp"

namespace ai {

void make_great_power_interventions(sys::state& s) {
	auto const& c = s.container;
	for(size_t i = 0; i < s.great_powers.size(); ++i) {
		auto const gp = s.great_powers[i].nation;
		if(!gp || c.nation.is_player_controlled.get(gp) || c.nation.is_at_war.get(gp))
			continue;
		auto const choice = intervene_in_wars(s, gp);
		if(choice.war)
			command::execute_intervene_in_war(s, gp, { choice.war, choice.join_attackers });
	}
}

} // namespace ai
