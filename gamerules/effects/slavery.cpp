// Effects that make provinces and pops slaves or free them. A freed slave pop takes the worker type of
// its province's resource: the labourers where the good is mined, the farmers elsewhere (and where the
// province has no good). No pop totals are recomputed here. They draw nothing.
#include "gamerules/effects/frame.hpp"

namespace effect {

namespace {

// The type a freed slave of province p takes; null when the world has no such type.
dcon::pop_type_id freed_type(sys::state const& ws, dcon::province_id p) noexcept {
	auto const good = p ? ws.container.province.rgo[p] : dcon::commodity_id{};
	bool const mine = good && ws.container.commodity.is_mine.get(good);
	return mine ? ws.culture_definitions.laborers : ws.culture_definitions.farmers;
}
void free_pop(sys::state& ws, dcon::pop_id q, dcon::province_id p) {
	auto const slaves = ws.culture_definitions.slaves;
	auto const freed = freed_type(ws, p);
	if(slaves && freed && ws.container.pop.poptype[q] == slaves)
		ws.container.pop.poptype[q] = freed;
}
void free_province(sys::state& ws, dcon::province_id p) {
	ws.container.province.is_slave.set(p, false);
	province_pops(ws, p, [&](dcon::pop_id q) { free_pop(ws, q, p); });
}

} // namespace

void free_slaves_in_state(sys::state& ws, dcon::state_instance_id s) {
	if(s)
		state_provinces(ws, s, [&](dcon::province_id p) { free_province(ws, p); });
}

EFFECT_RUN(is_slave_state_yes) {
	if(auto const s = state_slot(ws, p))
		state_provinces(ws, s, [&](dcon::province_id q) { ws.container.province.is_slave.set(q, true); });
	return 0;
}
EFFECT_RUN(is_slave_province_yes) {
	if(auto const province = province_slot(ws, p))
		ws.container.province.is_slave.set(province, true);
	return 0;
}
EFFECT_RUN(is_slave_pop_yes) {
	auto const q = pop_slot(ws, p);
	if(q && ws.culture_definitions.slaves)
		ws.container.pop.poptype[q] = ws.culture_definitions.slaves;
	return 0;
}
EFFECT_RUN(is_slave_state_no) {
	free_slaves_in_state(ws, state_slot(ws, p));
	return 0;
}
EFFECT_RUN(is_slave_province_no) {
	if(auto const province = province_slot(ws, p))
		free_province(ws, province);
	return 0;
}
EFFECT_RUN(is_slave_pop_no) {
	if(auto const q = pop_slot(ws, p))
		free_pop(ws, q, ws.container.pop_location.province[q]);
	return 0;
}

EFFECT_INSTANTIATE(is_slave_state_yes)
EFFECT_INSTANTIATE(is_slave_province_yes)
EFFECT_INSTANTIATE(is_slave_pop_yes)
EFFECT_INSTANTIATE(is_slave_state_no)
EFFECT_INSTANTIATE(is_slave_province_no)
EFFECT_INSTANTIATE(is_slave_pop_no)

} // namespace effect
