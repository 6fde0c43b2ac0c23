// Effects on military access, on the wars between two nations and on the world's great-war switches.
// The access and war effects name a second nation T by a tag (the identity's holder), by the this or
// from nation, or by the owner of the this or from province; a missing T changes nothing. They draw
// nothing.
#include "gamerules/military/wars.hpp"
#include "script/effect/interpreter/frame.hpp"

namespace effect {

namespace {

dcon::nation_id tag_holder(sys::state const& ws, uint16_t word) noexcept {
	auto const identity = dcon::national_identity_id(word);
	if(!identity || identity.value > ws.container.national_identity_size())
		return {};
	return ws.container.identity_holder.nation[identity];
}
dcon::nation_id owner_of_slot(sys::state const& ws, int32_t s) noexcept {
	return province_owner(ws, province_slot(ws, s));
}

void give_access(sys::state& ws, int32_t p, dcon::nation_id target) {
	auto const n = nation_slot(ws, p);
	if(n && target)
		military::give_military_access(ws, n, target);
}
void end_access(sys::state& ws, int32_t p, dcon::nation_id target) {
	auto const n = nation_slot(ws, p);
	if(n && target)
		military::remove_military_access(ws, n, target);
}
// T leaves, not as loser, every war in which it stands against the primary nation.
void end_wars(sys::state& ws, int32_t p, dcon::nation_id target) {
	auto const n = nation_slot(ws, p);
	if(!n || !target)
		return;
	// Each removal takes T out of one war; at most every war can be left once.
	for(uint32_t guard = ws.container.war_size() + 1; guard > 0; --guard) {
		auto const war = military::find_war_between(ws, n, target);
		if(!war)
			return;
		military::remove_from_war(ws, war, target, false);
	}
}

} // namespace

EFFECT_RUN(military_access_tag) {
	give_access(ws, p, tag_holder(ws, node[1]));
	return 0;
}
EFFECT_RUN(military_access_this_nation) {
	give_access(ws, p, nation_slot(ws, t));
	return 0;
}
EFFECT_RUN(military_access_this_province) {
	give_access(ws, p, owner_of_slot(ws, t));
	return 0;
}
EFFECT_RUN(military_access_from_nation) {
	give_access(ws, p, nation_slot(ws, f));
	return 0;
}
EFFECT_RUN(military_access_from_province) {
	give_access(ws, p, owner_of_slot(ws, f));
	return 0;
}

EFFECT_RUN(end_military_access_tag) {
	end_access(ws, p, tag_holder(ws, node[1]));
	return 0;
}
EFFECT_RUN(end_military_access_this_nation) {
	end_access(ws, p, nation_slot(ws, t));
	return 0;
}
EFFECT_RUN(end_military_access_this_province) {
	end_access(ws, p, owner_of_slot(ws, t));
	return 0;
}
EFFECT_RUN(end_military_access_from_nation) {
	end_access(ws, p, nation_slot(ws, f));
	return 0;
}
EFFECT_RUN(end_military_access_from_province) {
	end_access(ws, p, owner_of_slot(ws, f));
	return 0;
}

EFFECT_RUN(end_war_tag) {
	end_wars(ws, p, tag_holder(ws, node[1]));
	return 0;
}
EFFECT_RUN(end_war_this_nation) {
	end_wars(ws, p, nation_slot(ws, t));
	return 0;
}
EFFECT_RUN(end_war_this_province) {
	end_wars(ws, p, owner_of_slot(ws, t));
	return 0;
}
EFFECT_RUN(end_war_from_nation) {
	end_wars(ws, p, nation_slot(ws, f));
	return 0;
}
EFFECT_RUN(end_war_from_province) {
	end_wars(ws, p, owner_of_slot(ws, f));
	return 0;
}

EFFECT_INSTANTIATE(military_access_tag)
EFFECT_INSTANTIATE(military_access_this_nation)
EFFECT_INSTANTIATE(military_access_this_province)
EFFECT_INSTANTIATE(military_access_from_nation)
EFFECT_INSTANTIATE(military_access_from_province)
EFFECT_INSTANTIATE(end_military_access_tag)
EFFECT_INSTANTIATE(end_military_access_this_nation)
EFFECT_INSTANTIATE(end_military_access_this_province)
EFFECT_INSTANTIATE(end_military_access_from_nation)
EFFECT_INSTANTIATE(end_military_access_from_province)
EFFECT_INSTANTIATE(end_war_tag)
EFFECT_INSTANTIATE(end_war_this_nation)
EFFECT_INSTANTIATE(end_war_this_province)
EFFECT_INSTANTIATE(end_war_from_nation)
EFFECT_INSTANTIATE(end_war_from_province)

} // namespace effect
