// Effects on military access and on ending the wars between two nations.
// The access and war effects name a second nation T by a tag (the identity's holder), by the this or
// from nation, or by the owner of the this or from province; a missing T changes nothing. They draw
// nothing.
#include "gamerules/military/wars.hpp"
#include "gamerules/effects/targets.hpp"

namespace effect {

namespace {

template<target_form form>
uint32_t give_access(uint16_t const* node, sys::state& ws, int32_t p, int32_t t, int32_t f) {
	auto const n = nation_slot(ws, p);
	auto const target = target_nation<form>(ws, node + 1, t, f);
	if(n && target)
		military::give_military_access(ws, n, target);
	return 0;
}
template<target_form form>
uint32_t end_access(uint16_t const* node, sys::state& ws, int32_t p, int32_t t, int32_t f) {
	auto const n = nation_slot(ws, p);
	auto const target = target_nation<form>(ws, node + 1, t, f);
	if(n && target)
		military::remove_military_access(ws, n, target);
	return 0;
}
// T leaves, not as loser, every war in which it stands against the primary nation.
template<target_form form>
uint32_t end_wars(uint16_t const* node, sys::state& ws, int32_t p, int32_t t, int32_t f) {
	auto const n = nation_slot(ws, p);
	auto const target = target_nation<form>(ws, node + 1, t, f);
	if(!n || !target)
		return 0;
	// Each removal takes T out of one war; at most every war can be left once.
	for(uint32_t guard = ws.container.war_size() + 1; guard > 0; --guard) {
		auto const war = military::find_war_between(ws, n, target);
		if(!war)
			return 0;
		military::remove_from_war(ws, war, target, false);
	}
	return 0;
}

} // namespace

EFFECT_NATION_OR_PROVINCE_TARGET_FORMS(military_access, give_access)
EFFECT_NATION_OR_PROVINCE_TARGET_FORMS(end_military_access, end_access)
EFFECT_NATION_OR_PROVINCE_TARGET_FORMS(end_war, end_wars)

} // namespace effect
