// Effects on a nation's religion and on the culture of pops: assimilation gives pops their owner's
// primary culture. They draw nothing.
#include "gamerules/effects/frame.hpp"

namespace effect {

namespace {

// The pop takes the primary culture of the nation owning its province and counts as of a primary or
// accepted culture; nothing without an owner.
void assimilate(sys::state& ws, dcon::pop_id q, dcon::nation_id owner) {
	if(!owner)
		return;
	ws.container.pop.culture[q] = ws.container.nation.primary_culture[owner];
	ws.container.pop.is_primary_or_accepted_culture.set(q, true);
}

} // namespace

// The payload's low byte is the religion; no pop changes.
EFFECT_RUN(religion) {
	auto const n = nation_slot(ws, p);
	auto const r = dcon::religion_id(dcon::religion_id::value_base_t(node[1] & 0xFF));
	if(n && r.index() < int32_t(ws.container.religion_size()))
		ws.container.nation.religion[n] = r;
	return 0;
}
EFFECT_RUN(assimilate_province) {
	if(auto const province = province_slot(ws, p)) {
		auto const owner = province_owner(ws, province);
		province_pops(ws, province, [&](dcon::pop_id q) { assimilate(ws, q, owner); });
	}
	return 0;
}
EFFECT_RUN(assimilate_state) {
	if(auto const s = state_slot(ws, p)) {
		auto const owner = ws.container.state_ownership.nation[s];
		state_pops(ws, s, [&](dcon::pop_id q) { assimilate(ws, q, owner); });
	}
	return 0;
}
EFFECT_RUN(assimilate_pop) {
	if(auto const q = pop_slot(ws, p))
		assimilate(ws, q, province_owner(ws, ws.container.pop_location.province[q]));
	return 0;
}

EFFECT_INSTANTIATE(religion)
EFFECT_INSTANTIATE(assimilate_province)
EFFECT_INSTANTIATE(assimilate_state)
EFFECT_INSTANTIATE(assimilate_pop)

} // namespace effect
