// What a nation may do now, as the interface's alerts and the commands ask it: decisions it could
// take. Whether it may release an identity as a vassal is a query (nations::can_release_as_vassal).
#include "gamerules/nations/nations.hpp"
#include "script/trigger/eval/evaluator.hpp"

namespace nations {

bool has_decision_available(sys::state const& s, dcon::nation_id n) {
	auto const& con = s.container;
	// As the command that takes a decision evaluates it: the nation in the primary and this slots, no
	// from slot.
	int32_t const slot = n.index();
	for(uint32_t i = con.decision_size(); i-- > 0;) {
		auto const d = dcon::decision_id::from_index(int32_t(i));
		if(con.decision.hide_notification.get(d))
			continue;
		auto const potential = con.decision.potential[d];
		if(potential && !trigger::evaluate(s, potential, slot, slot, -1))
			continue;
		auto const allow = con.decision.allow[d];
		if(allow && !trigger::evaluate(s, allow, slot, slot, -1))
			continue;
		return true;
	}
	return false;
}

// The reform alerts (has_political_reform_available, has_social_reform_available and
// has_reform_available with its delay of int(30 x min_delay_between_reforms) days) are built here once
// politics::can_enact_political_reform, can_enact_social_reform, can_enact_military_reform and
// can_enact_economic_reform exist; the list of active parties (get_active_political_parties) once
// politics::political_party_is_active exists.

} // namespace nations
