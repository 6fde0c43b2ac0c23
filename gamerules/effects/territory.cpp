// Effects that move a whole nation's land and identities: the primary nation N inherits a nation T,
// is annexed by T or by nobody, releases an identity, and shows another nation's flag. The province
// and nation services do the work (states, pops, units, buildings, capitals). They draw nothing.
#include "gamerules/nations/nations.hpp"
#include "gamerules/provinces/provinces.hpp"
#include "gamerules/effects/targets.hpp"

namespace effect {

namespace {

// Hands every province of `from` to `to` (none: to nobody), always the first on from's list. A move the
// province service refuses (no free state row) leaves that province with `from`, and the walk goes on
// with the provinces behind it; each province is offered once.
void hand_over_all(sys::state& ws, dcon::nation_id from, dcon::nation_id to) {
	auto const& c = ws.container;
	uint32_t kept = 0;
	for(auto offers = uint32_t(c.province_ownership_of_nation(from).size()); offers > 0; --offers) {
		auto const owned = c.province_ownership_of_nation(from);
		if(owned.size() <= kept)
			return;
		if(!provinces::change_province_owner(ws, dcon::province_id(owned[kept]), to))
			++kept;
	}
}
bool owns_nothing(sys::state const& ws, dcon::nation_id n) noexcept {
	return ws.container.province_ownership_of_nation(n).empty();
}

// The taker gets all of the giver's land; a landless taker first takes the giver's attributes. Nothing
// without both nations, or when they are one.
void absorb(sys::state& ws, dcon::nation_id taker, dcon::nation_id giver) {
	if(!taker || !giver || taker == giver)
		return;
	if(owns_nothing(ws, taker))
		nations::copy_nation_attributes(ws, taker, giver);
	hand_over_all(ws, giver, taker);
}
// N takes all of T's land.
template<target_form form>
uint32_t inherit(uint16_t const* node, sys::state& ws, int32_t p, int32_t t, int32_t f) {
	absorb(ws, nation_slot(ws, p), target_nation<form>(ws, node + 1, t, f));
	return 0;
}
// T takes all of N's land.
template<target_form form>
uint32_t be_annexed(uint16_t const* node, sys::state& ws, int32_t p, int32_t t, int32_t f) {
	absorb(ws, target_nation<form>(ws, node + 1, t, f), nation_slot(ws, p));
	return 0;
}
// N releases the identity in the payload (tag form) or the one T holds: the identity's nation gets
// N's provinces with its cores.
template<target_form form>
uint32_t release(uint16_t const* node, sys::state& ws, int32_t p, int32_t t, int32_t f) {
	auto const n = nation_slot(ws, p);
	dcon::national_identity_id identity;
	if constexpr(form == target_form::tag)
		identity = identity_word(ws, node[1]);
	else
		identity = held_identity(ws, target_nation<form>(ws, node + 1, t, f));
	if(n && identity)
		nations::release_nation(ws, identity, n);
	return 0;
}

// N shows the flag of the identity the nation in a slot holds (none when it holds none); an empty slot
// changes nothing.
void masquerade(sys::state& ws, int32_t p, dcon::nation_id shown) {
	auto const n = nation_slot(ws, p);
	if(n && shown)
		ws.container.nation.masquerade_identity[n] = held_identity(ws, shown);
}

} // namespace

EFFECT_TARGET_FORMS(inherit, inherit)
EFFECT_TARGET_FORMS(annex_to, be_annexed)
EFFECT_TARGET_FORMS(release, release)

// Every province of the primary nation becomes nobody's.
EFFECT_RUN(annex_to_null) {
	if(auto const n = nation_slot(ws, p))
		hand_over_all(ws, n, dcon::nation_id{});
	return 0;
}
// The primary province becomes nobody's.
EFFECT_RUN(annex_to_province_null) {
	if(auto const q = province_slot(ws, p))
		(void)provinces::change_province_owner(ws, q, dcon::nation_id{});
	return 0;
}

EFFECT_RUN(masquerade_as_nation_this) {
	masquerade(ws, p, nation_slot(ws, t));
	return 0;
}
EFFECT_RUN(masquerade_as_nation_from) {
	masquerade(ws, p, nation_slot(ws, f));
	return 0;
}

EFFECT_INSTANTIATE(annex_to_null)
EFFECT_INSTANTIATE(annex_to_province_null)
EFFECT_INSTANTIATE(masquerade_as_nation_this)
EFFECT_INSTANTIATE(masquerade_as_nation_from)

} // namespace effect
