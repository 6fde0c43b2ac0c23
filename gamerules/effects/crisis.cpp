// Effects on the running crisis: a nation declaring its interest in it.
#include "gamerules/nations/crisis.hpp"
#include "gamerules/effects/frame.hpp"

namespace effect {

// The primary nation joins the heating-up crisis as merely interested (nothing when already listed).
EFFECT_RUN(add_crisis_interest) {
	if(auto const n = nation_slot(ws, p))
		nations::add_crisis_interest(ws, n);
	return 0;
}

EFFECT_INSTANTIATE(add_crisis_interest)

} // namespace effect
