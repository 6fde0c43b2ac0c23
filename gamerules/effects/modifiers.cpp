// Effects that give nations and provinces a modifier, permanently or for a number of days, and that
// remove a province modifier. They change the timed-modifier lists only; the values follow at the next
// rebuild of the modifier tables. They draw nothing.
#include "gamerules/modifiers/modifiers.hpp"
#include "gamerules/effects/frame.hpp"

namespace effect {

namespace {

// The id is word 1 as it stands, not compared with the number of modifiers; a word of 0 gives the
// null id, since ids count from 1.
dcon::modifier_id payload_modifier(uint16_t const* node) noexcept {
	return dcon::modifier_id(node[1]);
}

// The primary slot is resolved as a state here, so an empty slot visits nothing. The three state
// forms below share this path.
template<typename Visit>
void each_state_province(sys::state const& ws, int32_t p, Visit&& visit) {
	if(auto const s = state_slot(ws, p))
		state_provinces(ws, s, visit);
}

} // namespace

EFFECT_RUN(add_province_modifier_timed_province) {
	sys::add_modifier_to_province(ws, province_slot(ws, p), payload_modifier(node), expiration_of(ws, node));
	return 0;
}
EFFECT_RUN(add_province_modifier_province) {
	// An empty date in place of an end date makes the entry permanent; the other untimed forms do
	// the same.
	sys::add_modifier_to_province(ws, province_slot(ws, p), payload_modifier(node), sys::date{});
	return 0;
}
EFFECT_RUN(add_province_modifier_timed_state) {
	// Worked out once before the walk, so that every province of the state gets the same end date.
	auto const expiration = expiration_of(ws, node);
	each_state_province(ws, p,
		[&](dcon::province_id q) { sys::add_modifier_to_province(ws, q, payload_modifier(node), expiration); });
	return 0;
}
EFFECT_RUN(add_province_modifier_state) {
	each_state_province(ws, p,
		[&](dcon::province_id q) { sys::add_modifier_to_province(ws, q, payload_modifier(node), sys::date{}); });
	return 0;
}
EFFECT_RUN(add_country_modifier_timed_nation) {
	sys::add_modifier_to_nation(ws, nation_slot(ws, p), payload_modifier(node), expiration_of(ws, node));
	return 0;
}
EFFECT_RUN(add_country_modifier_nation) {
	sys::add_modifier_to_nation(ws, nation_slot(ws, p), payload_modifier(node), sys::date{});
	return 0;
}
// The primary slot holds a province here, but the modifier goes to the nation that owns it when
// the effect runs.
EFFECT_RUN(add_country_modifier_timed_province) {
	sys::add_modifier_to_nation(ws, province_owner(ws, province_slot(ws, p)), payload_modifier(node),
		expiration_of(ws, node));
	return 0;
}
EFFECT_RUN(add_country_modifier_province) {
	sys::add_modifier_to_nation(ws, province_owner(ws, province_slot(ws, p)), payload_modifier(node), sys::date{});
	return 0;
}
EFFECT_RUN(remove_province_modifier_province) {
	sys::remove_modifier_from_province(ws, province_slot(ws, p), payload_modifier(node));
	return 0;
}
EFFECT_RUN(remove_province_modifier_state) {
	// The removal goes province by province and by modifier id alone; no end date is passed, so
	// timed and permanent entries are not told apart here.
	each_state_province(ws, p,
		[&](dcon::province_id q) { sys::remove_modifier_from_province(ws, q, payload_modifier(node)); });
	return 0;
}

EFFECT_INSTANTIATE(add_province_modifier_timed_province)
EFFECT_INSTANTIATE(add_province_modifier_province)
EFFECT_INSTANTIATE(add_province_modifier_timed_state)
EFFECT_INSTANTIATE(add_province_modifier_state)
EFFECT_INSTANTIATE(add_country_modifier_timed_nation)
EFFECT_INSTANTIATE(add_country_modifier_nation)
EFFECT_INSTANTIATE(add_country_modifier_timed_province)
EFFECT_INSTANTIATE(add_country_modifier_province)
EFFECT_INSTANTIATE(remove_province_modifier_province)
EFFECT_INSTANTIATE(remove_province_modifier_state)

} // namespace effect
