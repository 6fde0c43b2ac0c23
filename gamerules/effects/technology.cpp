// Effects that give a nation a technology or an invention, or take one away. Each acts only when the
// nation's holding changes, so the effects are never applied or removed twice. They draw nothing.
#include "gamerules/culture/research.hpp"
#include "gamerules/effects/frame.hpp"

namespace effect {

namespace {

// The payload word as an id of the kind; the null id past the kind's rows.
dcon::technology_id technology_word(sys::state const& ws, uint16_t w) noexcept {
	auto const t = dcon::technology_id(w);
	return ws.container.technology_is_valid(t) ? t : dcon::technology_id{};
}
dcon::invention_id invention_word(sys::state const& ws, uint16_t w) noexcept {
	auto const i = dcon::invention_id(w);
	return ws.container.invention_is_valid(i) ? i : dcon::invention_id{};
}

void give_technology(sys::state& ws, int32_t p, uint16_t w) {
	auto const n = nation_slot(ws, p);
	auto const t = technology_word(ws, w);
	if(n && t && !ws.container.nation.active_technologies.get(n, t))
		culture::apply_technology(ws, n, t);
}
void give_invention(sys::state& ws, int32_t p, uint16_t w) {
	auto const n = nation_slot(ws, p);
	auto const i = invention_word(ws, w);
	if(n && i && !ws.container.nation.active_inventions.get(n, i))
		culture::apply_invention(ws, n, i);
}

} // namespace

EFFECT_RUN(activate_technology_technology) {
	give_technology(ws, p, node[1]);
	return 0;
}
EFFECT_RUN(variable_technology_name_yes) {
	give_technology(ws, p, node[1]);
	return 0;
}
EFFECT_RUN(variable_technology_name_no) {
	auto const n = nation_slot(ws, p);
	auto const tech = technology_word(ws, node[1]);
	if(n && tech && ws.container.nation.active_technologies.get(n, tech))
		culture::remove_technology(ws, n, tech);
	return 0;
}
EFFECT_RUN(activate_technology_invention) {
	give_invention(ws, p, node[1]);
	return 0;
}
EFFECT_RUN(variable_invention_name_yes) {
	give_invention(ws, p, node[1]);
	return 0;
}
EFFECT_RUN(variable_invention_name_no) {
	auto const n = nation_slot(ws, p);
	auto const i = invention_word(ws, node[1]);
	if(n && i && ws.container.nation.active_inventions.get(n, i))
		culture::remove_invention(ws, n, i);
	return 0;
}

EFFECT_INSTANTIATE(activate_technology_technology)
EFFECT_INSTANTIATE(variable_technology_name_yes)
EFFECT_INSTANTIATE(variable_technology_name_no)
EFFECT_INSTANTIATE(activate_technology_invention)
EFFECT_INSTANTIATE(variable_invention_name_yes)
EFFECT_INSTANTIATE(variable_invention_name_no)

} // namespace effect
