// Effects on military access, on the wars between two nations and on the world's great-war switches.
// The access and war effects name a second nation T by a tag (the identity's holder), by the this or
// from nation, or by the owner of the this or from province; a missing T changes nothing. They draw
// nothing.
#include "gamerules/military/wars.hpp"
#include "script/effect/interpreter/targets.hpp"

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

EFFECT_TARGET_FORM_ROW(military_access_tag, give_access, tag)
EFFECT_TARGET_FORM_ROW(military_access_this_nation, give_access, this_nation)
EFFECT_TARGET_FORM_ROW(military_access_this_province, give_access, this_province)
EFFECT_TARGET_FORM_ROW(military_access_from_nation, give_access, from_nation)
EFFECT_TARGET_FORM_ROW(military_access_from_province, give_access, from_province)

EFFECT_TARGET_FORM_ROW(end_military_access_tag, end_access, tag)
EFFECT_TARGET_FORM_ROW(end_military_access_this_nation, end_access, this_nation)
EFFECT_TARGET_FORM_ROW(end_military_access_this_province, end_access, this_province)
EFFECT_TARGET_FORM_ROW(end_military_access_from_nation, end_access, from_nation)
EFFECT_TARGET_FORM_ROW(end_military_access_from_province, end_access, from_province)

EFFECT_TARGET_FORM_ROW(end_war_tag, end_wars, tag)
EFFECT_TARGET_FORM_ROW(end_war_this_nation, end_wars, this_nation)
EFFECT_TARGET_FORM_ROW(end_war_this_province, end_wars, this_province)
EFFECT_TARGET_FORM_ROW(end_war_from_nation, end_wars, from_nation)
EFFECT_TARGET_FORM_ROW(end_war_from_province, end_wars, from_province)

} // namespace effect
