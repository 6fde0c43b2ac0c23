// Effects on how nations stand with each other: prestige, relations, influence, alliances, subjects
// and their release, and cutting every tie. The other nation is named by a tag, by the this or from
// slot (a nation, or a province's owner) or by the nation the from rebels want to join; the services
// of the nation rules do the work. They draw nothing.
#include <utility>

#include "gamerules/nations/nations.hpp"
#include "gamerules/effects/targets.hpp"

namespace effect {

namespace {

float payload_int(uint16_t w) noexcept {
	return float(int16_t(w));
}
bool owns_land(sys::state const& ws, dcon::nation_id n) noexcept {
	return n && ws.container.nation.owned_province_count[n] != 0;
}

// The first nation of a family: the primary nation, or the owner of the primary province.
enum class primary_form : uint8_t { nation, province };
template<primary_form form>
dcon::nation_id primary_nation(sys::state const& ws, int32_t p) noexcept {
	if constexpr(form == primary_form::nation)
		return nation_slot(ws, p);
	else
		return province_owner(ws, province_slot(ws, p));
}
// The payload word holding the amount: after the identity of the tag form, first in the others.
template<target_form form>
uint16_t amount_word(uint16_t const* node) noexcept {
	return node[form == target_form::tag ? 2 : 1];
}

template<target_form form>
uint32_t influence(uint16_t const* node, sys::state& ws, int32_t p, int32_t t, int32_t f) {
	auto const great_power = nation_slot(ws, p);
	auto const target = target_nation<form>(ws, node + 1, t, f);
	if(great_power && target)
		nations::adjust_influence(ws, great_power, target, payload_int(amount_word<form>(node)));
	return 0;
}

void relation(sys::state& ws, dcon::nation_id a, dcon::nation_id b, uint16_t amount) {
	if(a && b)
		nations::adjust_relationship(ws, a, b, payload_int(amount));
}
template<primary_form primary, target_form form>
uint32_t relation_with(uint16_t const* node, sys::state& ws, int32_t p, int32_t t, int32_t f) {
	relation(ws, primary_nation<primary>(ws, p), target_nation<form>(ws, node + 1, t, f), amount_word<form>(node));
	return 0;
}
template<target_form form>
uint32_t nation_relation(uint16_t const* node, sys::state& ws, int32_t p, int32_t t, int32_t f) {
	return relation_with<primary_form::nation, form>(node, ws, p, t, f);
}
template<target_form form>
uint32_t province_relation(uint16_t const* node, sys::state& ws, int32_t p, int32_t t, int32_t f) {
	return relation_with<primary_form::province, form>(node, ws, p, t, f);
}

template<target_form form>
uint32_t create_vassal(uint16_t const* node, sys::state& ws, int32_t p, int32_t t, int32_t f) {
	nations::make_vassal(ws, target_nation<form>(ws, node + 1, t, f), nation_slot(ws, p));
	return 0;
}
template<target_form form>
uint32_t leave_alliance(uint16_t const* node, sys::state& ws, int32_t p, int32_t t, int32_t f) {
	nations::break_alliance(ws, target_nation<form>(ws, node + 1, t, f), nation_slot(ws, p));
	return 0;
}
template<target_form form>
uint32_t create_alliance(uint16_t const* node, sys::state& ws, int32_t p, int32_t t, int32_t f) {
	auto a = nation_slot(ws, p);
	auto b = target_nation<form>(ws, node + 1, t, f);
	// The tag form names the tag's holder first.
	if constexpr(form == target_form::tag)
		std::swap(a, b);
	if(owns_land(ws, a) && owns_land(ws, b))
		nations::make_alliance(ws, a, b);
	return 0;
}

// Releases subject v of identity i from r: a nation without provinces is released from r's cores of
// i and becomes r's subject (in r's sphere when r is a great power); one with provinces goes free.
void release_subject(sys::state& ws, dcon::nation_id r, dcon::national_identity_id i, dcon::nation_id v) {
	auto& c = ws.container;
	if(!r || !v)
		return;
	if(!c.province_ownership_of_nation(v).empty()) {
		nations::release_vassal(ws, v);
		return;
	}
	nations::release_nation(ws, i, r);
	if(c.province_ownership_of_nation(v).empty())
		return;
	c.nation_set_ruler(v, r);
	// The subject link was set without its counts: the recount puts them right.
	ws.relation_counts_dirty = 1;
	if(c.nation.is_great_power.get(r)) {
		auto rel = c.find_gp_relationship(v, r);
		if(!rel)
			rel = c.create_gp_relationship(v, r);
		if(rel) {
			c.gp_relationship.status[rel] =
				uint8_t((c.gp_relationship.status[rel] & ~nations::influence::level_mask) | nations::influence::level_in_sphere);
			c.nation.in_sphere_of[v] = r;
		}
	}
}
template<primary_form primary, target_form form>
uint32_t release_from(uint16_t const* node, sys::state& ws, int32_t p, int32_t t, int32_t f) {
	auto const r = primary_nation<primary>(ws, p);
	auto const v = target_nation<form>(ws, node + 1, t, f);
	// The tag form releases the payload's identity; the others the identity the nation holds.
	if constexpr(form == target_form::tag)
		release_subject(ws, r, identity_word(ws, node[1]), v);
	else
		release_subject(ws, r, held_identity(ws, v), v);
	return 0;
}
template<target_form form>
uint32_t nation_releases(uint16_t const* node, sys::state& ws, int32_t p, int32_t t, int32_t f) {
	return release_from<primary_form::nation, form>(node, ws, p, t, f);
}
template<target_form form>
uint32_t province_owner_releases(uint16_t const* node, sys::state& ws, int32_t p, int32_t t, int32_t f) {
	return release_from<primary_form::province, form>(node, ws, p, t, f);
}
void release_rebels(sys::state& ws, dcon::nation_id r, int32_t from) {
	auto const i = rebel_target_identity(ws, from);
	release_subject(ws, r, i, identity_holder(ws, i));
}

} // namespace

EFFECT_RUN(prestige) {
	if(auto const n = nation_slot(ws, p))
		nations::adjust_prestige(ws, n, payload_float(node + 1));
	return 0;
}
EFFECT_INSTANTIATE(prestige)

EFFECT_NATION_OR_PROVINCE_TARGET_FORMS(diplomatic_influence, influence)

EFFECT_NATION_OR_PROVINCE_TARGET_FORMS(relation, nation_relation)
EFFECT_RUN(relation_reb) {
	relation(ws, nation_slot(ws, p), identity_holder(ws, rebel_target_identity(ws, f)), node[1]);
	return 0;
}
EFFECT_INSTANTIATE(relation_reb)
EFFECT_NATION_OR_PROVINCE_TARGET_FORMS(relation_province, province_relation)
EFFECT_RUN(relation_province_reb) {
	relation(ws, province_owner(ws, province_slot(ws, p)), identity_holder(ws, rebel_target_identity(ws, f)), node[1]);
	return 0;
}
EFFECT_INSTANTIATE(relation_province_reb)

EFFECT_NATION_OR_PROVINCE_TARGET_FORMS(create_vassal, create_vassal)
EFFECT_NATION_OR_PROVINCE_TARGET_FORMS(leave_alliance, leave_alliance)
EFFECT_NATION_OR_PROVINCE_TARGET_FORMS(create_alliance, create_alliance)

EFFECT_NATION_OR_PROVINCE_TARGET_FORMS(release_vassal, nation_releases)
EFFECT_RUN(release_vassal_reb) {
	release_rebels(ws, nation_slot(ws, p), f);
	return 0;
}
EFFECT_INSTANTIATE(release_vassal_reb)
EFFECT_NATION_OR_PROVINCE_TARGET_FORMS(release_vassal_province, province_owner_releases)
EFFECT_RUN(release_vassal_province_reb) {
	release_rebels(ws, province_owner(ws, province_slot(ws, p)), f);
	return 0;
}
EFFECT_INSTANTIATE(release_vassal_province_reb)

EFFECT_RUN(neutrality) {
	if(auto const n = nation_slot(ws, p))
		nations::break_all_diplomatic_ties(ws, n);
	return 0;
}

EFFECT_INSTANTIATE(neutrality)

} // namespace effect
