// Effects on a nation's primary and accepted cultures: accept a culture or every culture of a culture
// group, stop accepting one, and take another primary culture. The culture comes from the payload or
// from the primary culture of a nation in a slot (the this or from nation, the owner of the this state,
// province or pop). Whenever the cultures change, the pops of the nation's provinces learn whether they
// are now of a primary or accepted culture. They draw nothing.
#include "gamerules/nations/crisis.hpp"
#include "gamerules/effects/targets.hpp"

namespace effect {

namespace {

// The culture in a payload word; none for 0 or a word beyond the cultures.
dcon::culture_id culture_word(sys::state const& ws, uint16_t word) noexcept {
	return word <= ws.container.culture_size() ? dcon::culture_id(dcon::culture_id::value_base_t(word))
		: dcon::culture_id{};
}
dcon::culture_id primary_culture_of(sys::state const& ws, dcon::nation_id n) noexcept {
	return n ? ws.container.nation.primary_culture[n] : dcon::culture_id{};
}

// n accepts culture c, unless c is its primary culture (then nothing changes).
void accept(sys::state& ws, dcon::nation_id n, dcon::culture_id c) {
	if(!n || !c || c == ws.container.nation.primary_culture[n])
		return;
	ws.container.nation.accepted_cultures.set(n, c, true);
	nations::update_pop_acceptance(ws, n);
}
// n accepts every culture of the group of source's primary culture but its own primary culture.
void accept_group(sys::state& ws, dcon::nation_id n, dcon::nation_id source) {
	auto const culture = primary_culture_of(ws, source);
	if(!n || !culture)
		return;
	auto& c = ws.container;
	auto const own = c.nation.primary_culture[n];
	if(auto const group = c.culture_get_group(culture)) {
		for(auto member : c.culture_group_membership_of_group(group)) {
			auto const accepted = dcon::culture_id(member.value);
			if(accepted != own)
				c.nation.accepted_cultures.set(n, accepted, true);
		}
	}
	nations::update_pop_acceptance(ws, n);
}
// c becomes n's primary culture and is no longer counted among its accepted ones; the former primary
// culture is not accepted either.
void make_primary(sys::state& ws, dcon::nation_id n, dcon::culture_id c) {
	if(!n || !c)
		return;
	ws.container.nation.primary_culture[n] = c;
	ws.container.nation.accepted_cultures.set(n, c, false);
	nations::update_pop_acceptance(ws, n);
}

template<target_form form>
uint32_t primary_culture_of_target(uint16_t const* node, sys::state& ws, int32_t p, int32_t t, int32_t f) {
	make_primary(ws, nation_slot(ws, p), primary_culture_of(ws, target_nation<form>(ws, node + 1, t, f)));
	return 0;
}

} // namespace

EFFECT_RUN(add_accepted_culture_name) {
	accept(ws, nation_slot(ws, p), culture_word(ws, node[1]));
	return 0;
}
EFFECT_RUN(add_accepted_culture_this) {
	accept(ws, nation_slot(ws, p), primary_culture_of(ws, nation_slot(ws, t)));
	return 0;
}
EFFECT_RUN(add_accepted_culture_from) {
	accept(ws, nation_slot(ws, p), primary_culture_of(ws, nation_slot(ws, f)));
	return 0;
}
EFFECT_RUN(add_accepted_culture_union) {
	auto const n = nation_slot(ws, p);
	accept_group(ws, n, n);
	return 0;
}
EFFECT_RUN(add_accepted_culture_this_union) {
	accept_group(ws, nation_slot(ws, p), nation_slot(ws, t));
	return 0;
}
EFFECT_RUN(add_accepted_culture_from_union) {
	accept_group(ws, nation_slot(ws, p), nation_slot(ws, f));
	return 0;
}

// The culture is no longer accepted, whether it was or not.
EFFECT_RUN(remove_accepted_culture) {
	auto const n = nation_slot(ws, p);
	auto const culture = culture_word(ws, node[1]);
	if(!n || !culture)
		return 0;
	ws.container.nation.accepted_cultures.set(n, culture, false);
	nations::update_pop_acceptance(ws, n);
	return 0;
}

EFFECT_RUN(primary_culture_name) {
	make_primary(ws, nation_slot(ws, p), culture_word(ws, node[1]));
	return 0;
}
EFFECT_TARGET_FORM_ROW(primary_culture_this_nation, primary_culture_of_target, this_nation)
EFFECT_TARGET_FORM_ROW(primary_culture_this_state, primary_culture_of_target, this_state)
EFFECT_TARGET_FORM_ROW(primary_culture_this_province, primary_culture_of_target, this_province)
EFFECT_TARGET_FORM_ROW(primary_culture_this_pop, primary_culture_of_target, this_pop)
EFFECT_TARGET_FORM_ROW(primary_culture_from_nation, primary_culture_of_target, from_nation)

EFFECT_INSTANTIATE(add_accepted_culture_name)
EFFECT_INSTANTIATE(add_accepted_culture_this)
EFFECT_INSTANTIATE(add_accepted_culture_from)
EFFECT_INSTANTIATE(add_accepted_culture_union)
EFFECT_INSTANTIATE(add_accepted_culture_this_union)
EFFECT_INSTANTIATE(add_accepted_culture_from_union)
EFFECT_INSTANTIATE(remove_accepted_culture)
EFFECT_INSTANTIATE(primary_culture_name)

} // namespace effect
