// The second nation of the pair effects (casus belli, wars, truces, inheritance, annexation, release),
// named by one of the target forms a keyword compiles to: a tag in the payload, a province id in the
// payload (its owner), the this or from nation, or the owner of the this or from state, province or
// pop. Each family of such effects is one function of the family over the forms, and one table row
// per code (EFFECT_TARGET_FORMS) naming the code, the function and the form.
#pragma once
#include <cstdint>

#include "gamerules/effects/frame.hpp"

namespace effect {

enum class target_form : uint8_t {
	tag,           // the holder of the identity in the payload word
	province_id,   // the owner of the province in the payload word
	this_nation,
	this_state,    // the owner of the this state
	this_province, // the owner of the this province
	this_pop,      // the owner of the this pop's province
	from_nation,
	from_province, // the owner of the from province
};

// The identity in a payload word; none for 0 or a word beyond the identities.
inline dcon::national_identity_id identity_word(sys::state const& ws, uint16_t word) noexcept {
	return word <= ws.container.national_identity_size() ? dcon::national_identity_id(word)
		: dcon::national_identity_id{};
}
// The province in a payload word; none for 0 or a word beyond the provinces.
inline dcon::province_id province_word(sys::state const& ws, uint16_t word) noexcept {
	return word <= ws.container.province_size() ? dcon::province_id(word) : dcon::province_id{};
}
// The nation holding an identity; none for the null identity.
inline dcon::nation_id identity_holder(sys::state const& ws, dcon::national_identity_id i) noexcept {
	return i ? ws.container.identity_holder.nation[i] : dcon::nation_id{};
}
// The identity a nation holds; none for the null nation or one holding none.
inline dcon::national_identity_id held_identity(sys::state const& ws, dcon::nation_id n) noexcept {
	return n ? dcon::national_identity_id(ws.container.identity_holder_of_nation(n)) : dcon::national_identity_id{};
}
// The union identity of the culture group of a nation's primary culture; none without one.
inline dcon::national_identity_id cultural_union_identity(sys::state const& ws, dcon::nation_id n) noexcept {
	auto const& c = ws.container;
	auto const culture = n ? c.nation.primary_culture[n] : dcon::culture_id{};
	auto const group = culture ? c.culture_group_membership.group[culture] : dcon::culture_group_id{};
	return group ? c.cultural_union_of.identity[group] : dcon::national_identity_id{};
}
inline dcon::nation_id state_owner(sys::state const& ws, dcon::state_instance_id s) noexcept {
	return s ? ws.container.state_ownership.nation[s] : dcon::nation_id{};
}
inline dcon::nation_id pop_owner(sys::state const& ws, dcon::pop_id pop) noexcept {
	return pop ? province_owner(ws, ws.container.pop_location.province[pop]) : dcon::nation_id{};
}
// The identity the rebels in a slot want to join; none for a slot holding no rebel faction.
inline dcon::national_identity_id rebel_target_identity(sys::state const& ws, int32_t slot) noexcept {
	auto const r = rebel_slot(ws, slot);
	return r ? ws.container.rebel_faction.defection_target[r] : dcon::national_identity_id{};
}

// The nation a form names; `word` is the payload word of the tag and province-id forms and is read by
// no other form. None when the slot is empty or of another kind, the province or state has no owner,
// or no nation holds the identity.
template<target_form form>
dcon::nation_id target_nation(sys::state const& ws, uint16_t const* word, int32_t t, int32_t f) noexcept {
	if constexpr(form == target_form::tag)
		return identity_holder(ws, identity_word(ws, *word));
	else if constexpr(form == target_form::province_id)
		return province_owner(ws, province_word(ws, *word));
	else if constexpr(form == target_form::this_nation)
		return nation_slot(ws, t);
	else if constexpr(form == target_form::this_state)
		return state_owner(ws, state_slot(ws, t));
	else if constexpr(form == target_form::this_province)
		return province_owner(ws, province_slot(ws, t));
	else if constexpr(form == target_form::this_pop)
		return pop_owner(ws, pop_slot(ws, t));
	else if constexpr(form == target_form::from_nation)
		return nation_slot(ws, f);
	else
		return province_owner(ws, province_slot(ws, f));
}

// One code of a family: the family's function `run_family<form>` called with the handler's arguments.
#define EFFECT_TARGET_FORM_ROW(name, run_family, form)                                                               \
	EFFECT_RUN(name) {                                                                                                 \
		return run_family<target_form::form>(node, ws, p, t, f);                                                       \
	}                                                                                                                  \
	EFFECT_INSTANTIATE(name)

// The rows of a family whose codes are named <family>_tag, _this_nation, _this_state, _this_province,
// _this_pop, _from_nation and _from_province, in that order of codes.
#define EFFECT_TARGET_FORMS(family, run_family)                                                                       \
	EFFECT_TARGET_FORM_ROW(family##_tag, run_family, tag)                                                              \
	EFFECT_TARGET_FORM_ROW(family##_this_nation, run_family, this_nation)                                              \
	EFFECT_TARGET_FORM_ROW(family##_this_state, run_family, this_state)                                                \
	EFFECT_TARGET_FORM_ROW(family##_this_province, run_family, this_province)                                          \
	EFFECT_TARGET_FORM_ROW(family##_this_pop, run_family, this_pop)                                                    \
	EFFECT_TARGET_FORM_ROW(family##_from_nation, run_family, from_nation)                                              \
	EFFECT_TARGET_FORM_ROW(family##_from_province, run_family, from_province)

// The rows of a family without the state and pop forms: <family>_tag, _this_nation, _this_province,
// _from_nation and _from_province.
#define EFFECT_NATION_OR_PROVINCE_TARGET_FORMS(family, run_family)                                                    \
	EFFECT_TARGET_FORM_ROW(family##_tag, run_family, tag)                                                              \
	EFFECT_TARGET_FORM_ROW(family##_this_nation, run_family, this_nation)                                              \
	EFFECT_TARGET_FORM_ROW(family##_this_province, run_family, this_province)                                          \
	EFFECT_TARGET_FORM_ROW(family##_from_nation, run_family, from_nation)                                              \
	EFFECT_TARGET_FORM_ROW(family##_from_province, run_family, from_province)

// The same with the province-id form (<family>_int) after the tag form.
#define EFFECT_TARGET_FORMS_WITH_PROVINCE_ID(family, run_family)                                                      \
	EFFECT_TARGET_FORM_ROW(family##_int, run_family, province_id)                                                      \
	EFFECT_TARGET_FORMS(family, run_family)

} // namespace effect
