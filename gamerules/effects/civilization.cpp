// Effects that westernise a nation or take its westernisation back. They draw nothing.
#include "gamerules/culture/reforms.hpp"
#include "gamerules/effects/frame.hpp"

namespace effect {

EFFECT_RUN(civilized_yes) {
	if(auto const n = nation_slot(ws, p))
		culture::make_civilized(ws, n);
	return 0;
}
EFFECT_RUN(civilized_no) {
	if(auto const n = nation_slot(ws, p))
		culture::make_uncivilized(ws, n);
	return 0;
}

EFFECT_INSTANTIATE(civilized_yes)
EFFECT_INSTANTIATE(civilized_no)

} // namespace effect
