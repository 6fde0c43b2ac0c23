// Effects on provinces through the province services: a nation's capital, cores of a province, a state or
// a nation's land, the resource good, the controller and secession. They draw nothing.
#include <vector>

#include "gamerules/military/movement.hpp"
#include "gamerules/nations/nations.hpp"
#include "gamerules/provinces/provinces.hpp"
#include "script/effect/interpreter/frame.hpp"

namespace effect {

namespace {

// A missing nation ends as an empty identity, on which add_cores() and remove_cores() do nothing.
dcon::national_identity_id identity_of(sys::state const& ws, dcon::nation_id n) {
	return n ? dcon::national_identity_id(ws.container.identity_holder_of_nation(n)) : dcon::national_identity_id{};
}
// The pop's nation is the owner of the province it lives in, so the answer changes when that
// province changes hands. No pop gives no nation.
dcon::nation_id pop_owner(sys::state const& ws, dcon::pop_id pop) {
	return pop ? province_owner(ws, ws.container.pop_location.province[pop]) : dcon::nation_id{};
}

// The nations the slot forms name: a nation itself, or the owner of a province, state or pop.
dcon::nation_id nation_of_nation(sys::state const& ws, int32_t s) {
	// The four nation_of_ functions share one signature, so that the lines of the macro tables
	// below can swap one for another. An empty result is passed on and tested, where that is
	// needed, by whoever uses it.
	return nation_slot(ws, s);
}
// The owner counts, not the controller: an occupied province still names the nation it belongs to.
dcon::nation_id nation_of_province(sys::state const& ws, int32_t s) {
	return province_owner(ws, province_slot(ws, s));
}
dcon::nation_id nation_of_state(sys::state const& ws, int32_t s) {
	auto const state = state_slot(ws, s);
	return state ? ws.container.state_ownership.nation[state] : dcon::nation_id{};
}
dcon::nation_id nation_of_pop(sys::state const& ws, int32_t s) {
	return pop_owner(ws, pop_slot(ws, s));
}
// Empty in two cases: the slot holds no rebel faction, or the faction's target field is itself
// empty.
dcon::national_identity_id rebel_target(sys::state const& ws, int32_t s) {
	auto const faction = rebel_slot(ws, s);
	return faction ? ws.container.rebel_faction.defection_target[faction] : dcon::national_identity_id{};
}
// The payload identity; none for a word beyond the identities.
dcon::national_identity_id tag_of(sys::state const& ws, uint16_t const* node) {
	// Only for the tag forms, whose payload word is an identity. The capital, trade_goods and int
	// effects read the same word as a province or a good.
	auto const identity = dcon::national_identity_id(node[1]);
	// Only the upper bound is tested. An empty identity comes back empty by either branch, so a
	// caller has one thing to test for.
	return identity.index() < int32_t(ws.container.national_identity_size()) ? identity : dcon::national_identity_id{};
}

// The provinces a core effect touches: the primary province, the state's provinces or the nation's.
template<typename Visit>
void primary_provinces_of_province(sys::state const& ws, int32_t p, Visit&& visit) {
	// The three walkers take the same arguments, so that CORE_FAMILY can be given any of them by
	// name. An empty slot means no visit at all, not a visit with an empty id.
	if(auto const province = province_slot(ws, p))
		visit(province);
}
template<typename Visit>
void primary_provinces_of_state(sys::state const& ws, int32_t p, Visit&& visit) {
	if(auto const s = state_slot(ws, p))
		state_provinces(ws, s, visit);
}
template<typename Visit>
void primary_provinces_of_nation(sys::state const& ws, int32_t p, Visit&& visit) {
	// The walk covers all the land the nation owns, whether or not a province has the core in
	// question, so remove_core() is also called where there is none to remove.
	auto const n = nation_slot(ws, p);
	if(!n)
		return;
	// A core removal changes no ownership, so the list stays as it is during the walk.
	for(auto q : ws.container.province_ownership_of_nation(n))
		visit(dcon::province_id(q));
}

// each_province is itself a function that takes a visitor, so one body serves a single province
// and a whole state. For add_core_state_tag the path is: tag_of() gives the identity,
// each_province runs primary_provinces_of_state, and that hands each province it finds to the
// lambda here.
void add_cores(sys::state& ws, auto&& each_province, dcon::national_identity_id identity) {
	// Tested once before the walk, so that a tag out of range or a slot without a nation touches
	// no province.
	if(!identity)
		return;
	each_province([&](dcon::province_id q) { (void)provinces::add_core(ws, q, identity); });
}
// The counterpart of add_cores(). Together with primary_provinces_of_nation it runs inside a walk
// over the ownership list, so nothing called from here may change who owns a province.
void remove_cores(sys::state& ws, auto&& each_province, dcon::national_identity_id identity) {
	if(!identity)
		return;
	each_province([&](dcon::province_id q) { provinces::remove_core(ws, q, identity); });
}

// The controller effects of both macros below end here, so that none of them changes a controller
// without the ship step.
void change_controller(sys::state& ws, dcon::province_id q, dcon::nation_id n) {
	provinces::set_province_controller(ws, q, n);
	// Runs after the controller is set and so works on the new one; with the two lines swapped it
	// would still see the old controller.
	military::eject_ships(ws, q);
}

// Goes from payload word to identity to nation. An identity can exist without a nation to hold it,
// so the result may be empty; the controller and secession effects that use it test for that
// before they change anything.
dcon::nation_id tag_holder(sys::state const& ws, uint16_t const* node) {
	return ws.container.identity_holder.nation[tag_of(ws, node)];
}
dcon::nation_id rebel_holder(sys::state const& ws, int32_t s) {
	return ws.container.identity_holder.nation[rebel_target(ws, s)];
}

// A nation that owns nothing takes its first province's attributes from the province's owner.
void prepare_receiver(sys::state& ws, dcon::nation_id to, dcon::nation_id from) {
	// Having no land is what marks the receiver as new, so this has to run before any province is
	// moved to it. Without an owner to copy from, the receiver keeps the attributes it has.
	if(from && ws.container.province_ownership_of_nation(to).empty())
		nations::copy_nation_attributes(ws, to, from);
}
void secede_province(sys::state& ws, dcon::province_id q, dcon::nation_id to) {
	// Covers an empty province slot as well as a tag nobody holds or a rebel faction without a
	// target, so the SECEDE lines need no test of their own.
	if(!q || !to)
		return;
	// The owner has to be read at this point: after the move it would be the receiver itself,
	// whose land would then no longer be empty.
	prepare_receiver(ws, to, province_owner(ws, q));
	// A move refused for want of a state row leaves the province where it was.
	(void)provinces::change_province_owner(ws, q, to);
}
void secede_state(sys::state& ws, dcon::state_instance_id s, dcon::nation_id to) {
	if(!s || !to)
		return;
	// Read before the first move, while the state still belongs to its old owner.
	auto const owner = ws.container.state_ownership.nation[s];
	// One call is enough for the whole state: once a province has moved, the receiver has land and
	// a further call would copy nothing.
	prepare_receiver(ws, to, owner);
	// The provinces are taken first: each move changes the state's lists.
	std::vector<dcon::province_id> provinces_of_state;
	// A state of three provinces gives a vector of three ids, and the loop below then runs three
	// times, however the state's own lists change meanwhile.
	state_provinces(ws, s, [&](dcon::province_id q) { provinces_of_state.push_back(q); });
	// The result of each move is dropped, so a refused province stays behind and the others still
	// go.
	for(auto q : provinces_of_state)
		(void)provinces::change_province_owner(ws, q, to);
}

} // namespace

EFFECT_RUN(capital) {
	auto const n = nation_slot(ws, p);
	auto const target = dcon::province_id(node[1]);
	// The order of the tests matters: the range is checked before province_owner() reads the
	// province. A nation can move its capital only to land it owns; for any other province the old
	// capital stays.
	if(n && target.index() < int32_t(ws.container.province_size()) && province_owner(ws, target) == n)
		ws.container.nation.capital[n] = target;
	return 0;
}

EFFECT_RUN(trade_goods) {
	auto const province = province_slot(ws, p);
	// Only the low byte is used: a word of 0x0103 gives 3. The mask drops whatever the upper byte
	// holds, and the range test below then works on the byte alone.
	auto const good = dcon::commodity_id(uint8_t(node[1] & 0xFF));
	if(province && good.index() < int32_t(ws.container.commodity_size()))
		provinces::set_rgo(ws, province, good);
	return 0;
}

// ---- cores ----

#define CORE_FAMILY(name, change, each, identity_expr)                                                                 \
	EFFECT_RUN(name) {                                                                                                  \
		change(ws, [&](auto&& visit) { each(ws, p, visit); }, identity_expr);                                         \
		return 0;                                                                                                       \
	}

// Each line reads: code, change, which provinces, which identity. The last argument is pasted into
// the function, so it can use ws, node, t and f there; it is worked out once, before the walk, and
// each province gets the same identity. remove_core_nation_this_pop, for example, finds the owner
// of the pop's province and removes that nation's core from all the land of the nation in slot p.
// For a whole nation's land there are remove lines but no add lines.
CORE_FAMILY(add_core_tag, add_cores, primary_provinces_of_province, tag_of(ws, node))
CORE_FAMILY(add_core_this_nation, add_cores, primary_provinces_of_province, identity_of(ws, nation_of_nation(ws, t)))
CORE_FAMILY(add_core_this_province, add_cores, primary_provinces_of_province, identity_of(ws, nation_of_province(ws, t)))
CORE_FAMILY(add_core_this_state, add_cores, primary_provinces_of_province, identity_of(ws, nation_of_state(ws, t)))
CORE_FAMILY(add_core_this_pop, add_cores, primary_provinces_of_province, identity_of(ws, nation_of_pop(ws, t)))
CORE_FAMILY(add_core_from_province, add_cores, primary_provinces_of_province, identity_of(ws, nation_of_province(ws, f)))
CORE_FAMILY(add_core_from_nation, add_cores, primary_provinces_of_province, identity_of(ws, nation_of_nation(ws, f)))
CORE_FAMILY(add_core_reb, add_cores, primary_provinces_of_province, rebel_target(ws, f))

CORE_FAMILY(add_core_state_tag, add_cores, primary_provinces_of_state, tag_of(ws, node))
CORE_FAMILY(add_core_state_this_nation, add_cores, primary_provinces_of_state, identity_of(ws, nation_of_nation(ws, t)))
CORE_FAMILY(add_core_state_this_province, add_cores, primary_provinces_of_state, identity_of(ws, nation_of_province(ws, t)))
CORE_FAMILY(add_core_state_this_state, add_cores, primary_provinces_of_state, identity_of(ws, nation_of_state(ws, t)))
CORE_FAMILY(add_core_state_this_pop, add_cores, primary_provinces_of_state, identity_of(ws, nation_of_pop(ws, t)))
CORE_FAMILY(add_core_state_from_province, add_cores, primary_provinces_of_state, identity_of(ws, nation_of_province(ws, f)))
CORE_FAMILY(add_core_state_from_nation, add_cores, primary_provinces_of_state, identity_of(ws, nation_of_nation(ws, f)))
CORE_FAMILY(add_core_state_reb, add_cores, primary_provinces_of_state, rebel_target(ws, f))

CORE_FAMILY(remove_core_tag, remove_cores, primary_provinces_of_province, tag_of(ws, node))
CORE_FAMILY(remove_core_this_nation, remove_cores, primary_provinces_of_province, identity_of(ws, nation_of_nation(ws, t)))
CORE_FAMILY(remove_core_this_province, remove_cores, primary_provinces_of_province,
	identity_of(ws, nation_of_province(ws, t)))
CORE_FAMILY(remove_core_this_state, remove_cores, primary_provinces_of_province, identity_of(ws, nation_of_state(ws, t)))
CORE_FAMILY(remove_core_this_pop, remove_cores, primary_provinces_of_province, identity_of(ws, nation_of_pop(ws, t)))
CORE_FAMILY(remove_core_from_province, remove_cores, primary_provinces_of_province,
	identity_of(ws, nation_of_province(ws, f)))
CORE_FAMILY(remove_core_from_nation, remove_cores, primary_provinces_of_province, identity_of(ws, nation_of_nation(ws, f)))
CORE_FAMILY(remove_core_reb, remove_cores, primary_provinces_of_province, rebel_target(ws, f))

CORE_FAMILY(remove_core_state_tag, remove_cores, primary_provinces_of_state, tag_of(ws, node))
CORE_FAMILY(remove_core_state_this_nation, remove_cores, primary_provinces_of_state, identity_of(ws, nation_of_nation(ws, t)))
CORE_FAMILY(remove_core_state_this_province, remove_cores, primary_provinces_of_state,
	identity_of(ws, nation_of_province(ws, t)))
CORE_FAMILY(remove_core_state_this_state, remove_cores, primary_provinces_of_state, identity_of(ws, nation_of_state(ws, t)))
CORE_FAMILY(remove_core_state_this_pop, remove_cores, primary_provinces_of_state, identity_of(ws, nation_of_pop(ws, t)))
CORE_FAMILY(remove_core_state_from_province, remove_cores, primary_provinces_of_state,
	identity_of(ws, nation_of_province(ws, f)))
CORE_FAMILY(remove_core_state_from_nation, remove_cores, primary_provinces_of_state, identity_of(ws, nation_of_nation(ws, f)))
CORE_FAMILY(remove_core_state_reb, remove_cores, primary_provinces_of_state, rebel_target(ws, f))

CORE_FAMILY(remove_core_nation_tag, remove_cores, primary_provinces_of_nation, tag_of(ws, node))
CORE_FAMILY(remove_core_nation_this_nation, remove_cores, primary_provinces_of_nation,
	identity_of(ws, nation_of_nation(ws, t)))
CORE_FAMILY(remove_core_nation_this_province, remove_cores, primary_provinces_of_nation,
	identity_of(ws, nation_of_province(ws, t)))
CORE_FAMILY(remove_core_nation_this_state, remove_cores, primary_provinces_of_nation,
	identity_of(ws, nation_of_state(ws, t)))
CORE_FAMILY(remove_core_nation_this_pop, remove_cores, primary_provinces_of_nation, identity_of(ws, nation_of_pop(ws, t)))
CORE_FAMILY(remove_core_nation_from_province, remove_cores, primary_provinces_of_nation,
	identity_of(ws, nation_of_province(ws, f)))
CORE_FAMILY(remove_core_nation_from_nation, remove_cores, primary_provinces_of_nation,
	identity_of(ws, nation_of_nation(ws, f)))
CORE_FAMILY(remove_core_nation_reb, remove_cores, primary_provinces_of_nation, rebel_target(ws, f))

#undef CORE_FAMILY

// A province given by id to the primary nation's identity.
EFFECT_RUN(add_core_int) {
	// The roles are turned round here: the province comes from the payload and the identity from
	// slot p, where the CORE_FAMILY effects take the provinces from slot p and the identity from
	// the payload or another slot.
	auto const target = dcon::province_id(node[1]);
	if(target.index() < int32_t(ws.container.province_size()))
		(void)provinces::add_core(ws, target, identity_of(ws, nation_slot(ws, p)));
	return 0;
}
// Neither this effect nor add_core_int asks who owns the province, so it may lie in another
// nation's land.
EFFECT_RUN(remove_core_int) {
	auto const target = dcon::province_id(node[1]);
	if(target.index() < int32_t(ws.container.province_size()))
		provinces::remove_core(ws, target, identity_of(ws, nation_slot(ws, p)));
	return 0;
}

// ---- controller ----

// The tag and province forms do nothing without a nation; the nation forms pass theirs as they are.
#define CONTROLLER_PROVINCE(name, target_expr, needs_nation)                                                          \
	EFFECT_RUN(name) {                                                                                                  \
		auto const province = province_slot(ws, p);                                                                     \
		auto const target = target_expr;                                                                                \
		if(province && (!(needs_nation) || target))                                                                     \
			change_controller(ws, province, target);                                                                    \
		return 0;                                                                                                       \
	}
// The target is worked out once, before the walk, so all provinces of the state pass to the same
// nation. No copy of the province list is made, unlike in secede_state(), since here controllers
// change and owners do not.
#define CONTROLLER_STATE(name, target_expr, needs_nation)                                                             \
	EFFECT_RUN(name) {                                                                                                  \
		auto const s = state_slot(ws, p);                                                                               \
		auto const target = target_expr;                                                                                \
		if(s && (!(needs_nation) || target))                                                                            \
			state_provinces(ws, s, [&](dcon::province_id q) { change_controller(ws, q, target); });                     \
		return 0;                                                                                                       \
	}

// The last argument is needs_nation. With true an empty target ends the effect, so a tag nobody
// holds leaves the controller alone. With false the empty id goes through, and an empty slot t
// hands the province to change_controller() without a nation. A line with the wrong flag would
// still compile.
CONTROLLER_PROVINCE(change_controller_tag, tag_holder(ws, node), true)
CONTROLLER_PROVINCE(change_controller_this_nation, nation_of_nation(ws, t), false)
CONTROLLER_PROVINCE(change_controller_this_province, nation_of_province(ws, t), true)
CONTROLLER_PROVINCE(change_controller_from_nation, nation_of_nation(ws, f), false)
CONTROLLER_PROVINCE(change_controller_from_province, nation_of_province(ws, f), true)
CONTROLLER_STATE(change_controller_state_tag, tag_holder(ws, node), true)
CONTROLLER_STATE(change_controller_state_this_nation, nation_of_nation(ws, t), false)
CONTROLLER_STATE(change_controller_state_this_province, nation_of_province(ws, t), true)
CONTROLLER_STATE(change_controller_state_from_nation, nation_of_nation(ws, f), false)
CONTROLLER_STATE(change_controller_state_from_province, nation_of_province(ws, f), true)

#undef CONTROLLER_PROVINCE
#undef CONTROLLER_STATE

// ---- secession ----

#define SECEDE(name, target_expr)                                                                                    \
	EFFECT_RUN(name) {                                                                                                  \
		secede_province(ws, province_slot(ws, p), target_expr);                                                        \
		return 0;                                                                                                       \
	}
#define SECEDE_STATE(name, target_expr)                                                                              \
	EFFECT_RUN(name) {                                                                                                  \
		secede_state(ws, state_slot(ws, p), target_expr);                                                              \
		return 0;                                                                                                       \
	}

SECEDE(secede_province_tag, tag_holder(ws, node))
SECEDE(secede_province_this_nation, nation_of_nation(ws, t))
SECEDE(secede_province_this_state, nation_of_state(ws, t))
SECEDE(secede_province_this_province, nation_of_province(ws, t))
SECEDE(secede_province_this_pop, nation_of_pop(ws, t))
SECEDE(secede_province_from_nation, nation_of_nation(ws, f))
SECEDE(secede_province_from_province, nation_of_province(ws, f))
SECEDE(secede_province_reb, rebel_holder(ws, f))
SECEDE_STATE(secede_province_state_tag, tag_holder(ws, node))
SECEDE_STATE(secede_province_state_this_nation, nation_of_nation(ws, t))
SECEDE_STATE(secede_province_state_this_state, nation_of_state(ws, t))
SECEDE_STATE(secede_province_state_this_province, nation_of_province(ws, t))
SECEDE_STATE(secede_province_state_this_pop, nation_of_pop(ws, t))
SECEDE_STATE(secede_province_state_from_nation, nation_of_nation(ws, f))
SECEDE_STATE(secede_province_state_from_province, nation_of_province(ws, f))
SECEDE_STATE(secede_province_state_reb, rebel_holder(ws, f))

#undef SECEDE
#undef SECEDE_STATE

EFFECT_INSTANTIATE(capital)
EFFECT_INSTANTIATE(trade_goods)
EFFECT_INSTANTIATE(add_core_tag)
EFFECT_INSTANTIATE(add_core_int)
EFFECT_INSTANTIATE(add_core_this_nation)
EFFECT_INSTANTIATE(add_core_this_province)
EFFECT_INSTANTIATE(add_core_this_state)
EFFECT_INSTANTIATE(add_core_this_pop)
EFFECT_INSTANTIATE(add_core_from_province)
EFFECT_INSTANTIATE(add_core_from_nation)
EFFECT_INSTANTIATE(add_core_reb)
EFFECT_INSTANTIATE(remove_core_tag)
EFFECT_INSTANTIATE(remove_core_int)
EFFECT_INSTANTIATE(remove_core_this_nation)
EFFECT_INSTANTIATE(remove_core_this_province)
EFFECT_INSTANTIATE(remove_core_this_state)
EFFECT_INSTANTIATE(remove_core_this_pop)
EFFECT_INSTANTIATE(remove_core_from_province)
EFFECT_INSTANTIATE(remove_core_from_nation)
EFFECT_INSTANTIATE(remove_core_reb)
EFFECT_INSTANTIATE(add_core_state_tag)
EFFECT_INSTANTIATE(add_core_state_this_nation)
EFFECT_INSTANTIATE(add_core_state_this_province)
EFFECT_INSTANTIATE(add_core_state_this_state)
EFFECT_INSTANTIATE(add_core_state_this_pop)
EFFECT_INSTANTIATE(add_core_state_from_province)
EFFECT_INSTANTIATE(add_core_state_from_nation)
EFFECT_INSTANTIATE(add_core_state_reb)
EFFECT_INSTANTIATE(remove_core_state_tag)
EFFECT_INSTANTIATE(remove_core_state_this_nation)
EFFECT_INSTANTIATE(remove_core_state_this_province)
EFFECT_INSTANTIATE(remove_core_state_this_state)
EFFECT_INSTANTIATE(remove_core_state_this_pop)
EFFECT_INSTANTIATE(remove_core_state_from_province)
EFFECT_INSTANTIATE(remove_core_state_from_nation)
EFFECT_INSTANTIATE(remove_core_state_reb)
EFFECT_INSTANTIATE(remove_core_nation_tag)
EFFECT_INSTANTIATE(remove_core_nation_this_nation)
EFFECT_INSTANTIATE(remove_core_nation_this_province)
EFFECT_INSTANTIATE(remove_core_nation_this_state)
EFFECT_INSTANTIATE(remove_core_nation_this_pop)
EFFECT_INSTANTIATE(remove_core_nation_from_province)
EFFECT_INSTANTIATE(remove_core_nation_from_nation)
EFFECT_INSTANTIATE(remove_core_nation_reb)
EFFECT_INSTANTIATE(change_controller_tag)
EFFECT_INSTANTIATE(change_controller_this_nation)
EFFECT_INSTANTIATE(change_controller_this_province)
EFFECT_INSTANTIATE(change_controller_from_nation)
EFFECT_INSTANTIATE(change_controller_from_province)
EFFECT_INSTANTIATE(change_controller_state_tag)
EFFECT_INSTANTIATE(change_controller_state_this_nation)
EFFECT_INSTANTIATE(change_controller_state_this_province)
EFFECT_INSTANTIATE(change_controller_state_from_nation)
EFFECT_INSTANTIATE(change_controller_state_from_province)
EFFECT_INSTANTIATE(secede_province_tag)
EFFECT_INSTANTIATE(secede_province_this_nation)
EFFECT_INSTANTIATE(secede_province_this_state)
EFFECT_INSTANTIATE(secede_province_this_province)
EFFECT_INSTANTIATE(secede_province_this_pop)
EFFECT_INSTANTIATE(secede_province_from_nation)
EFFECT_INSTANTIATE(secede_province_from_province)
EFFECT_INSTANTIATE(secede_province_reb)
EFFECT_INSTANTIATE(secede_province_state_tag)
EFFECT_INSTANTIATE(secede_province_state_this_nation)
EFFECT_INSTANTIATE(secede_province_state_this_state)
EFFECT_INSTANTIATE(secede_province_state_this_province)
EFFECT_INSTANTIATE(secede_province_state_this_pop)
EFFECT_INSTANTIATE(secede_province_state_from_nation)
EFFECT_INSTANTIATE(secede_province_state_from_province)
EFFECT_INSTANTIATE(secede_province_state_reb)

} // namespace effect
