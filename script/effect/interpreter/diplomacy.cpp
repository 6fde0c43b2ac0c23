// Effects on how nations stand with each other: prestige, relations, influence, alliances, subjects
// and their release, and cutting every tie. The other nation is named by a tag, by the this or from
// slot (a nation, or a province's owner) or by the nation the from rebels want to join; the services
// of the nation rules do the work. They draw nothing.
#include "gamerules/nations/nations.hpp"
#include "script/effect/interpreter/frame.hpp"

namespace effect {

namespace {

// The step through int16_t brings the sign back: the word 65486 gives -50, not 65486.
float payload_int(uint16_t w) noexcept {
	return float(int16_t(w));
}

// The nation holding the identity in a payload word; none for an identity out of range or unheld.
dcon::nation_id holder_of(sys::state const& ws, uint16_t word) noexcept {
	auto const i = dcon::national_identity_id(word);
	// The empty id is tested first and then the range, so the lookup below stays within the table
	// whatever word the node holds.
	if(!i || uint32_t(i.index()) >= ws.container.national_identity_size())
		return dcon::nation_id{};
	return ws.container.identity_holder.nation[i];
}
dcon::national_identity_id identity_of(sys::state const& ws, dcon::nation_id n) noexcept {
	return n ? dcon::national_identity_id(ws.container.identity_holder_of_nation(n)) : dcon::national_identity_id{};
}
// The identity the rebels in a slot want to join, and its holder.
dcon::national_identity_id rebel_target(sys::state const& ws, int32_t slot) noexcept {
	// None both when the slot holds no rebel faction and when the faction's own target field is
	// empty.
	auto const r = rebel_slot(ws, slot);
	return r ? ws.container.rebel_faction.defection_target[r] : dcon::national_identity_id{};
}
// Three things can leave this empty: no faction, no target, or an identity that no nation holds.
// The rebel effects hand the result to relation() or release_subject(), and both test it.
dcon::nation_id rebel_target_nation(sys::state const& ws, int32_t slot) noexcept {
	auto const i = rebel_target(ws, slot);
	return i ? ws.container.identity_holder.nation[i] : dcon::nation_id{};
}
dcon::nation_id owner_of_slot(sys::state const& ws, int32_t slot) noexcept {
	return province_owner(ws, province_slot(ws, slot));
}
// Judged by the stored count, not by the list of provinces; an empty id counts as landless.
bool owns_land(sys::state const& ws, dcon::nation_id n) noexcept {
	return n && ws.container.nation.owned_province_count[n] != 0;
}

// A missing side makes the effect do nothing, as for a tag nobody holds or a province without an
// owner. The rank of the first nation is not looked at here.
void influence(sys::state& ws, dcon::nation_id great_power, dcon::nation_id target, uint16_t amount) {
	if(great_power && target)
		nations::adjust_influence(ws, great_power, target, payload_int(amount));
}
void relation(sys::state& ws, dcon::nation_id a, dcon::nation_id b, uint16_t amount) {
	if(a && b)
		nations::adjust_relationship(ws, a, b, payload_int(amount));
}
// Land is asked of both sides because a nation may keep its identity with no province left; the
// test also covers an empty id.
void alliance(sys::state& ws, dcon::nation_id a, dcon::nation_id b) {
	if(owns_land(ws, a) && owns_land(ws, b))
		nations::make_alliance(ws, a, b);
}

// Releases subject v of identity i from r: a nation without provinces is released from r's cores of
// i and becomes r's subject (in r's sphere when r is a great power); one with provinces goes free.
void release_subject(sys::state& ws, dcon::nation_id r, dcon::national_identity_id i, dcon::nation_id v) {
	auto& c = ws.container;
	// i is not tested and has to be the identity that v holds. The three wrappers below see to
	// that, as each derives one from the other.
	if(!r || !v)
		return;
	if(!c.province_ownership_of_nation(v).empty()) {
		nations::release_vassal(ws, v);
		return;
	}
	// Has to come before the ruler is set: it is what may give v its first provinces.
	nations::release_nation(ws, i, r);
	// v can still be landless, for instance when r owns no core of i; then no subject link and no
	// sphere entry are made.
	if(c.province_ownership_of_nation(v).empty())
		return;
	c.nation_set_ruler(v, r);
	// The subject link was set without its counts: the recount puts them right.
	ws.relation_counts_dirty = 1;
	if(c.nation.is_great_power.get(r)) {
		// An existing row between the two nations is used again, and a new one is made only when
		// there is none. The subject is the first argument and the great power the second, in the
		// search and in the creation alike.
		auto rel = c.find_gp_relationship(v, r);
		if(!rel)
			rel = c.create_gp_relationship(v, r);
		if(rel) {
			// Only the level bits are replaced. They are cleared first because an OR alone would
			// mix the old level with the new one; the other bits of status stay as they were.
			c.gp_relationship.status[rel] =
				uint8_t((c.gp_relationship.status[rel] & ~nations::influence::level_mask) | nations::influence::level_in_sphere);
			// The sphere is recorded twice, in the level of the row and in this field of the
			// subject, and the two have to be changed together.
			c.nation.in_sphere_of[v] = r;
		}
	}
}
// holder_of() has checked the word by the time it is turned into an identity again, so
// release_subject() gets a pair that belongs together.
void release_by_tag(sys::state& ws, dcon::nation_id r, uint16_t word) {
	if(auto const v = holder_of(ws, word))
		release_subject(ws, r, dcon::national_identity_id(word), v);
}
void release_nation_slot(sys::state& ws, dcon::nation_id r, dcon::nation_id v) {
	release_subject(ws, r, identity_of(ws, v), v);
}
void release_rebels(sys::state& ws, dcon::nation_id r, int32_t from) {
	release_subject(ws, r, rebel_target(ws, from), rebel_target_nation(ws, from));
}

} // namespace

// The amount is a float, which does not fit one 16-bit word, so it is read from the word after the
// code onwards and not through payload_int().
EFFECT_RUN(prestige) {
	if(auto const n = nation_slot(ws, p))
		nations::adjust_prestige(ws, n, payload_float(node + 1));
	return 0;
}

// The tag form carries two payload words, identity and then amount; the slot forms have only the
// amount, so there it is node[1]. The relation effects below follow the same layout, which is the
// one their handlers write.
EFFECT_RUN(diplomatic_influence_tag) {
	influence(ws, nation_slot(ws, p), holder_of(ws, node[1]), node[2]);
	return 0;
}
EFFECT_RUN(diplomatic_influence_this_nation) {
	influence(ws, nation_slot(ws, p), nation_slot(ws, t), node[1]);
	return 0;
}
EFFECT_RUN(diplomatic_influence_this_province) {
	influence(ws, nation_slot(ws, p), owner_of_slot(ws, t), node[1]);
	return 0;
}
EFFECT_RUN(diplomatic_influence_from_nation) {
	influence(ws, nation_slot(ws, p), nation_slot(ws, f), node[1]);
	return 0;
}
EFFECT_RUN(diplomatic_influence_from_province) {
	influence(ws, nation_slot(ws, p), owner_of_slot(ws, f), node[1]);
	return 0;
}

EFFECT_RUN(relation_tag) {
	relation(ws, nation_slot(ws, p), holder_of(ws, node[1]), node[2]);
	return 0;
}
EFFECT_RUN(relation_this_nation) {
	relation(ws, nation_slot(ws, p), nation_slot(ws, t), node[1]);
	return 0;
}
EFFECT_RUN(relation_this_province) {
	relation(ws, nation_slot(ws, p), owner_of_slot(ws, t), node[1]);
	return 0;
}
EFFECT_RUN(relation_from_nation) {
	relation(ws, nation_slot(ws, p), nation_slot(ws, f), node[1]);
	return 0;
}
EFFECT_RUN(relation_from_province) {
	relation(ws, nation_slot(ws, p), owner_of_slot(ws, f), node[1]);
	return 0;
}
EFFECT_RUN(relation_reb) {
	relation(ws, nation_slot(ws, p), rebel_target_nation(ws, f), node[1]);
	return 0;
}
// From here on the first nation is the owner of the province in slot p; compile_effect_relation()
// picks these codes when its main slot holds a province.
EFFECT_RUN(relation_province_tag) {
	relation(ws, owner_of_slot(ws, p), holder_of(ws, node[1]), node[2]);
	return 0;
}
EFFECT_RUN(relation_province_this_nation) {
	relation(ws, owner_of_slot(ws, p), nation_slot(ws, t), node[1]);
	return 0;
}
EFFECT_RUN(relation_province_this_province) {
	relation(ws, owner_of_slot(ws, p), owner_of_slot(ws, t), node[1]);
	return 0;
}
EFFECT_RUN(relation_province_from_nation) {
	relation(ws, owner_of_slot(ws, p), nation_slot(ws, f), node[1]);
	return 0;
}
EFFECT_RUN(relation_province_from_province) {
	relation(ws, owner_of_slot(ws, p), owner_of_slot(ws, f), node[1]);
	return 0;
}
EFFECT_RUN(relation_province_reb) {
	relation(ws, owner_of_slot(ws, p), rebel_target_nation(ws, f), node[1]);
	return 0;
}

// The nation named by the target goes first, as the future subject, and the nation in slot p
// second. The tag and province forms test the first, since a tag may be unheld and a province
// unowned.
EFFECT_RUN(create_vassal_tag) {
	if(auto const v = holder_of(ws, node[1]))
		nations::make_vassal(ws, v, nation_slot(ws, p));
	return 0;
}
EFFECT_RUN(create_vassal_this_nation) {
	nations::make_vassal(ws, nation_slot(ws, t), nation_slot(ws, p));
	return 0;
}
EFFECT_RUN(create_vassal_this_province) {
	if(auto const v = owner_of_slot(ws, t))
		nations::make_vassal(ws, v, nation_slot(ws, p));
	return 0;
}
EFFECT_RUN(create_vassal_from_nation) {
	nations::make_vassal(ws, nation_slot(ws, f), nation_slot(ws, p));
	return 0;
}
EFFECT_RUN(create_vassal_from_province) {
	if(auto const v = owner_of_slot(ws, f))
		nations::make_vassal(ws, v, nation_slot(ws, p));
	return 0;
}

// This family passes its ids to break_alliance() as they come, so a change there has to reckon
// with an empty one, for instance from a tag nobody holds.
EFFECT_RUN(leave_alliance_tag) {
	nations::break_alliance(ws, holder_of(ws, node[1]), nation_slot(ws, p));
	return 0;
}
EFFECT_RUN(leave_alliance_this_nation) {
	nations::break_alliance(ws, nation_slot(ws, t), nation_slot(ws, p));
	return 0;
}
EFFECT_RUN(leave_alliance_this_province) {
	nations::break_alliance(ws, owner_of_slot(ws, t), nation_slot(ws, p));
	return 0;
}
EFFECT_RUN(leave_alliance_from_nation) {
	nations::break_alliance(ws, nation_slot(ws, f), nation_slot(ws, p));
	return 0;
}
EFFECT_RUN(leave_alliance_from_province) {
	nations::break_alliance(ws, owner_of_slot(ws, f), nation_slot(ws, p));
	return 0;
}

EFFECT_RUN(create_alliance_tag) {
	alliance(ws, holder_of(ws, node[1]), nation_slot(ws, p));
	return 0;
}
EFFECT_RUN(create_alliance_this_nation) {
	alliance(ws, nation_slot(ws, p), nation_slot(ws, t));
	return 0;
}
EFFECT_RUN(create_alliance_this_province) {
	alliance(ws, nation_slot(ws, p), owner_of_slot(ws, t));
	return 0;
}
EFFECT_RUN(create_alliance_from_nation) {
	alliance(ws, nation_slot(ws, p), nation_slot(ws, f));
	return 0;
}
EFFECT_RUN(create_alliance_from_province) {
	alliance(ws, nation_slot(ws, p), owner_of_slot(ws, f));
	return 0;
}

EFFECT_RUN(release_vassal_tag) {
	release_by_tag(ws, nation_slot(ws, p), node[1]);
	return 0;
}
EFFECT_RUN(release_vassal_this_nation) {
	release_nation_slot(ws, nation_slot(ws, p), nation_slot(ws, t));
	return 0;
}
EFFECT_RUN(release_vassal_this_province) {
	release_nation_slot(ws, nation_slot(ws, p), owner_of_slot(ws, t));
	return 0;
}
EFFECT_RUN(release_vassal_from_nation) {
	release_nation_slot(ws, nation_slot(ws, p), nation_slot(ws, f));
	return 0;
}
EFFECT_RUN(release_vassal_from_province) {
	release_nation_slot(ws, nation_slot(ws, p), owner_of_slot(ws, f));
	return 0;
}
EFFECT_RUN(release_vassal_reb) {
	release_rebels(ws, nation_slot(ws, p), f);
	return 0;
}
// In this second family the releasing nation is the owner of the province in slot p; without an
// owner release_subject() does nothing.
EFFECT_RUN(release_vassal_province_tag) {
	release_by_tag(ws, owner_of_slot(ws, p), node[1]);
	return 0;
}
EFFECT_RUN(release_vassal_province_this_nation) {
	release_nation_slot(ws, owner_of_slot(ws, p), nation_slot(ws, t));
	return 0;
}
EFFECT_RUN(release_vassal_province_this_province) {
	release_nation_slot(ws, owner_of_slot(ws, p), owner_of_slot(ws, t));
	return 0;
}
EFFECT_RUN(release_vassal_province_from_nation) {
	release_nation_slot(ws, owner_of_slot(ws, p), nation_slot(ws, f));
	return 0;
}
EFFECT_RUN(release_vassal_province_from_province) {
	release_nation_slot(ws, owner_of_slot(ws, p), owner_of_slot(ws, f));
	return 0;
}
EFFECT_RUN(release_vassal_province_reb) {
	release_rebels(ws, owner_of_slot(ws, p), f);
	return 0;
}

EFFECT_RUN(neutrality) {
	if(auto const n = nation_slot(ws, p))
		nations::break_all_diplomatic_ties(ws, n);
	return 0;
}

// One line for each function above, in the same order. A code listed here must not stay in
// not_built.cpp, which has the entries of codes without a function.
EFFECT_INSTANTIATE(prestige)
EFFECT_INSTANTIATE(diplomatic_influence_tag)
EFFECT_INSTANTIATE(diplomatic_influence_this_nation)
EFFECT_INSTANTIATE(diplomatic_influence_this_province)
EFFECT_INSTANTIATE(diplomatic_influence_from_nation)
EFFECT_INSTANTIATE(diplomatic_influence_from_province)
EFFECT_INSTANTIATE(relation_tag)
EFFECT_INSTANTIATE(relation_this_nation)
EFFECT_INSTANTIATE(relation_this_province)
EFFECT_INSTANTIATE(relation_from_nation)
EFFECT_INSTANTIATE(relation_from_province)
EFFECT_INSTANTIATE(relation_reb)
EFFECT_INSTANTIATE(relation_province_tag)
EFFECT_INSTANTIATE(relation_province_this_nation)
EFFECT_INSTANTIATE(relation_province_this_province)
EFFECT_INSTANTIATE(relation_province_from_nation)
EFFECT_INSTANTIATE(relation_province_from_province)
EFFECT_INSTANTIATE(relation_province_reb)
EFFECT_INSTANTIATE(create_vassal_tag)
EFFECT_INSTANTIATE(create_vassal_this_nation)
EFFECT_INSTANTIATE(create_vassal_this_province)
EFFECT_INSTANTIATE(create_vassal_from_nation)
EFFECT_INSTANTIATE(create_vassal_from_province)
EFFECT_INSTANTIATE(leave_alliance_tag)
EFFECT_INSTANTIATE(leave_alliance_this_nation)
EFFECT_INSTANTIATE(leave_alliance_this_province)
EFFECT_INSTANTIATE(leave_alliance_from_nation)
EFFECT_INSTANTIATE(leave_alliance_from_province)
EFFECT_INSTANTIATE(create_alliance_tag)
EFFECT_INSTANTIATE(create_alliance_this_nation)
EFFECT_INSTANTIATE(create_alliance_this_province)
EFFECT_INSTANTIATE(create_alliance_from_nation)
EFFECT_INSTANTIATE(create_alliance_from_province)
EFFECT_INSTANTIATE(release_vassal_tag)
EFFECT_INSTANTIATE(release_vassal_this_nation)
EFFECT_INSTANTIATE(release_vassal_this_province)
EFFECT_INSTANTIATE(release_vassal_from_nation)
EFFECT_INSTANTIATE(release_vassal_from_province)
EFFECT_INSTANTIATE(release_vassal_reb)
EFFECT_INSTANTIATE(release_vassal_province_tag)
EFFECT_INSTANTIATE(release_vassal_province_this_nation)
EFFECT_INSTANTIATE(release_vassal_province_this_province)
EFFECT_INSTANTIATE(release_vassal_province_from_nation)
EFFECT_INSTANTIATE(release_vassal_province_from_province)
EFFECT_INSTANTIATE(release_vassal_province_reb)
EFFECT_INSTANTIATE(neutrality)

} // namespace effect
