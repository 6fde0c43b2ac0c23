// Effects on provinces through the province services: a nation's capital, cores of a province, a state or
// a nation's land, the resource good, the controller and secession. They draw nothing.
#include <vector>

#include "gamerules/military/movement.hpp"
#include "gamerules/nations/nations.hpp"
#include "gamerules/provinces/provinces.hpp"
#include "gamerules/effects/targets.hpp"

namespace effect {

namespace {

// The identity a target form names: the payload's identity for the tag form, else the identity of the
// nation the form names.
template<target_form form>
dcon::national_identity_id target_identity(sys::state const& ws, uint16_t const* node, int32_t t, int32_t f) {
	if constexpr(form == target_form::tag)
		return identity_word(ws, node[1]);
	else
		return held_identity(ws, target_nation<form>(ws, node + 1, t, f));
}
// The nation the from rebels want to join.
dcon::nation_id rebel_holder(sys::state const& ws, int32_t f) {
	return identity_holder(ws, rebel_target_identity(ws, f));
}

// The provinces a core effect touches: the primary province, the state's provinces or the nation's.
enum class core_scope : uint8_t { province, state, nation };
template<core_scope scope, typename Visit>
void primary_provinces(sys::state const& ws, int32_t p, Visit&& visit) {
	if constexpr(scope == core_scope::province) {
		if(auto const province = province_slot(ws, p))
			visit(province);
	} else if constexpr(scope == core_scope::state) {
		if(auto const s = state_slot(ws, p))
			state_provinces(ws, s, visit);
	} else {
		auto const n = nation_slot(ws, p);
		if(!n)
			return;
		// A core removal changes no ownership, so the list stays as it is during the walk.
		for(auto q : ws.container.province_ownership_of_nation(n))
			visit(dcon::province_id(q));
	}
}

template<core_scope scope>
void add_cores(sys::state& ws, int32_t p, dcon::national_identity_id identity) {
	if(identity)
		primary_provinces<scope>(ws, p, [&](dcon::province_id q) { (void)provinces::add_core(ws, q, identity); });
}
template<core_scope scope>
void remove_cores(sys::state& ws, int32_t p, dcon::national_identity_id identity) {
	if(identity)
		primary_provinces<scope>(ws, p, [&](dcon::province_id q) { provinces::remove_core(ws, q, identity); });
}
template<target_form form>
uint32_t add_province_core(uint16_t const* node, sys::state& ws, int32_t p, int32_t t, int32_t f) {
	add_cores<core_scope::province>(ws, p, target_identity<form>(ws, node, t, f));
	return 0;
}
template<target_form form>
uint32_t add_state_cores(uint16_t const* node, sys::state& ws, int32_t p, int32_t t, int32_t f) {
	add_cores<core_scope::state>(ws, p, target_identity<form>(ws, node, t, f));
	return 0;
}
template<target_form form>
uint32_t remove_province_core(uint16_t const* node, sys::state& ws, int32_t p, int32_t t, int32_t f) {
	remove_cores<core_scope::province>(ws, p, target_identity<form>(ws, node, t, f));
	return 0;
}
template<target_form form>
uint32_t remove_state_cores(uint16_t const* node, sys::state& ws, int32_t p, int32_t t, int32_t f) {
	remove_cores<core_scope::state>(ws, p, target_identity<form>(ws, node, t, f));
	return 0;
}
template<target_form form>
uint32_t remove_nation_cores(uint16_t const* node, sys::state& ws, int32_t p, int32_t t, int32_t f) {
	remove_cores<core_scope::nation>(ws, p, target_identity<form>(ws, node, t, f));
	return 0;
}

void change_controller(sys::state& ws, dcon::province_id q, dcon::nation_id n) {
	provinces::set_province_controller(ws, q, n);
	military::eject_ships(ws, q);
}
// The tag and province forms do nothing without a nation; the nation forms pass theirs as they are.
template<target_form form>
constexpr bool passes_empty_nation = form == target_form::this_nation || form == target_form::from_nation;
template<target_form form>
uint32_t control_province(uint16_t const* node, sys::state& ws, int32_t p, int32_t t, int32_t f) {
	auto const province = province_slot(ws, p);
	auto const target = target_nation<form>(ws, node + 1, t, f);
	if(province && (passes_empty_nation<form> || target))
		change_controller(ws, province, target);
	return 0;
}
template<target_form form>
uint32_t control_state(uint16_t const* node, sys::state& ws, int32_t p, int32_t t, int32_t f) {
	auto const s = state_slot(ws, p);
	auto const target = target_nation<form>(ws, node + 1, t, f);
	if(s && (passes_empty_nation<form> || target))
		state_provinces(ws, s, [&](dcon::province_id q) { change_controller(ws, q, target); });
	return 0;
}

// A nation that owns nothing takes its first province's attributes from the province's owner.
void prepare_receiver(sys::state& ws, dcon::nation_id to, dcon::nation_id from) {
	if(from && ws.container.province_ownership_of_nation(to).empty())
		nations::copy_nation_attributes(ws, to, from);
}
void secede_province(sys::state& ws, dcon::province_id q, dcon::nation_id to) {
	if(!q || !to)
		return;
	prepare_receiver(ws, to, province_owner(ws, q));
	// A move refused for want of a state row leaves the province where it was.
	(void)provinces::change_province_owner(ws, q, to);
}
void secede_state(sys::state& ws, dcon::state_instance_id s, dcon::nation_id to) {
	if(!s || !to)
		return;
	auto const owner = ws.container.state_ownership.nation[s];
	prepare_receiver(ws, to, owner);
	// The provinces are taken first: each move changes the state's lists.
	std::vector<dcon::province_id> provinces_of_state;
	state_provinces(ws, s, [&](dcon::province_id q) { provinces_of_state.push_back(q); });
	for(auto q : provinces_of_state)
		(void)provinces::change_province_owner(ws, q, to);
}
template<target_form form>
uint32_t secede_one(uint16_t const* node, sys::state& ws, int32_t p, int32_t t, int32_t f) {
	secede_province(ws, province_slot(ws, p), target_nation<form>(ws, node + 1, t, f));
	return 0;
}
template<target_form form>
uint32_t secede_whole_state(uint16_t const* node, sys::state& ws, int32_t p, int32_t t, int32_t f) {
	secede_state(ws, state_slot(ws, p), target_nation<form>(ws, node + 1, t, f));
	return 0;
}

} // namespace

EFFECT_RUN(capital) {
	auto const n = nation_slot(ws, p);
	auto const target = province_word(ws, node[1]);
	if(n && target && province_owner(ws, target) == n)
		ws.container.nation.capital[n] = target;
	return 0;
}
EFFECT_INSTANTIATE(capital)

EFFECT_RUN(trade_goods) {
	auto const province = province_slot(ws, p);
	auto const good = dcon::commodity_id(uint8_t(node[1] & 0xFF));
	if(province && good.index() < int32_t(ws.container.commodity_size()))
		provinces::set_rgo(ws, province, good);
	return 0;
}
EFFECT_INSTANTIATE(trade_goods)

// ---- cores ----

EFFECT_TARGET_FORMS(add_core, add_province_core)
EFFECT_TARGET_FORMS(add_core_state, add_state_cores)
EFFECT_TARGET_FORMS(remove_core, remove_province_core)
EFFECT_TARGET_FORMS(remove_core_state, remove_state_cores)
EFFECT_TARGET_FORMS(remove_core_nation, remove_nation_cores)

// The identity the from rebels want to join.
#define CORE_REBELS(name, change, scope)                                                                              \
	EFFECT_RUN(name) {                                                                                                  \
		change<core_scope::scope>(ws, p, rebel_target_identity(ws, f));                                                \
		return 0;                                                                                                       \
	}                                                                                                                   \
	EFFECT_INSTANTIATE(name)

CORE_REBELS(add_core_reb, add_cores, province)
CORE_REBELS(add_core_state_reb, add_cores, state)
CORE_REBELS(remove_core_reb, remove_cores, province)
CORE_REBELS(remove_core_state_reb, remove_cores, state)
CORE_REBELS(remove_core_nation_reb, remove_cores, nation)

#undef CORE_REBELS

// A province given by id to the primary nation's identity.
EFFECT_RUN(add_core_int) {
	if(auto const target = province_word(ws, node[1]))
		(void)provinces::add_core(ws, target, held_identity(ws, nation_slot(ws, p)));
	return 0;
}
EFFECT_INSTANTIATE(add_core_int)
EFFECT_RUN(remove_core_int) {
	if(auto const target = province_word(ws, node[1]))
		provinces::remove_core(ws, target, held_identity(ws, nation_slot(ws, p)));
	return 0;
}
EFFECT_INSTANTIATE(remove_core_int)

// ---- controller ----

EFFECT_NATION_OR_PROVINCE_TARGET_FORMS(change_controller, control_province)
EFFECT_NATION_OR_PROVINCE_TARGET_FORMS(change_controller_state, control_state)

// ---- secession ----

EFFECT_TARGET_FORMS(secede_province, secede_one)
EFFECT_TARGET_FORMS(secede_province_state, secede_whole_state)
EFFECT_RUN(secede_province_reb) {
	secede_province(ws, province_slot(ws, p), rebel_holder(ws, f));
	return 0;
}
EFFECT_INSTANTIATE(secede_province_reb)
EFFECT_RUN(secede_province_state_reb) {
	secede_state(ws, state_slot(ws, p), rebel_holder(ws, f));
	return 0;
}
EFFECT_INSTANTIATE(secede_province_state_reb)

} // namespace effect
