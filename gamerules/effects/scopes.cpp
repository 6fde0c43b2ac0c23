// The scope codes that select other objects: iterating scopes over lists of candidates, slot changes,
// bounces, named objects and lists, and the chance scopes.
#include "gamerules/effects/frame.hpp"
#include "gamerules/effects/scope_objects.hpp"
#include "gamerules/effects/state_pops.hpp"
#include "gamerules/effects/targets.hpp"

namespace effect {

namespace {

// ---- iterating scopes ----

// Whether a gathered candidate of kind Id is still in use when its turn comes (members may have
// removed nations or states since the list was taken).
template<typename Id>
bool still_in_use(sys::state const& ws, int32_t index) noexcept {
	return bool(slot_as<Id>(ws, index));
}

// Runs the members for every candidate in order, or, when `one_at_random`, for one drawn among them.
template<typename Id>
uint32_t run_candidates(uint16_t const* node, sys::state& ws, candidates const& list, int32_t t, int32_t f, uint32_t r_lo,
	uint32_t r_hi, uint8_t& chain, bool one_at_random) {
	// The list is complete before this call, so members that create objects add no candidates to
	// it. The limit was applied while gathering and is not tested again here, so a candidate whose
	// state an earlier member changed still gets its turn as long as it is in use.
	size_t const n = list.size();
	if(one_at_random) {
		// An empty list returns before the draw: the remainder by n needs n above zero, and
		// reporting 0 leaves the caller's next random value where it was.
		if(n == 0)
			return 0;
		// The pick depends on the order of the list, so a change to the gathering order changes
		// which candidate the same draw selects. With 5 candidates and a draw of 13, 13 % 5 = 3
		// picks the fourth. No in-use test is needed, as no member has run since the list was
		// taken.
		int32_t const picked = list[size_t(draw(ws, r_lo, r_hi) % n)];
		// The leading 1 counts the draw just made, and r_hi + 1 starts the members on the value
		// after it.
		return 1 + execute_scope_members(node, ws, picked, t, f, r_lo, r_hi + 1, chain);
	}
	uint16_t const* const first = first_member(node);
	uint16_t const* const end = members_end(node);
	uint32_t consumed = 0;
	// Each candidate starts on the value after the last one its predecessors used: if the first
	// consumes 2 and the second 1, the third runs with r_hi + 3. Skipped candidates consume
	// nothing. Dropping the running sum would make every candidate repeat the same random results.
	for(size_t i = 0; i < n; ++i)
		if(still_in_use<Id>(ws, list[i]))
			consumed += execute_members(first, end, ws, list[i], t, f, r_lo, r_hi + consumed, chain);
	return consumed;
}

// Keeps the candidates that `enumerate` offers and the limit admits.
template<typename Id, typename Enumerate>
void take(uint16_t const* node, sys::state const& ws, int32_t t, int32_t f, candidates& list, Enumerate&& enumerate) {
	// Enumerators may offer null ids, such as the holder of an identity no nation holds, because
	// the null test comes before the limit. The limit is evaluated with the candidate itself as
	// primary. Nothing removes duplicates, so an object offered twice is listed twice and its
	// members run twice.
	enumerate([&](Id id) {
		if(id && limit_holds(node, ws, id.index(), t, f))
			list.add(id.index());
	});
}

template<typename Visit>
void adjacent_provinces(sys::state const& ws, dcon::province_id p, Visit&& visit) {
	auto const& c = ws.container;
	// An adjacency row stores its two provinces in no order the caller can rely on, so the end
	// that is not p is taken. For a row holding 7 and 12, a walk from 7 finds itself in entry 0
	// and visits entry 1, which is 12; a walk from 12 visits entry 0, which is 7.
	for(auto row : c.province_adjacency_of_connected_provinces(p)) {
		auto q = c.province_adjacency_get_connected_provinces(row, 0);
		visit(q == p ? c.province_adjacency_get_connected_provinces(row, 1) : q);
	}
}

// Every nation in use, in index order.
template<typename Visit>
void every_nation(sys::state const& ws, Visit&& visit) {
	auto const& c = ws.container;
	// The table can contain unused rows, so each index is checked before it is offered. The fixed
	// index order also keeps a random pick reproducible for the same draw.
	for(uint32_t i = 0; i < c.nation_size(); ++i) {
		auto const n = dcon::nation_id::from_index(int32_t(i));
		if(c.nation_is_valid(n))
			visit(n);
	}
}
bool owns_provinces(sys::state const& ws, dcon::nation_id n) noexcept {
	return ws.container.nation.owned_province_count[n] != 0;
}

// A pop whose type belongs to the strata (0 poor, 1 middle, 2 rich); pops of no type belong to none.
bool in_strata(sys::state const& ws, dcon::pop_id q, uint8_t strata) noexcept {
	// The type is tested before it is used as an index into the strata column.
	auto const type = ws.container.pop.poptype[q];
	return type && ws.container.pop_type.strata[type] == strata;
}

// The flag splits the neighbors into two disjoint sets: true keeps those with an owner, whoever it
// is, and false those with none. A null primary province gathers nothing.
void take_neighbor_provinces(uint16_t const* node, sys::state const& ws, int32_t p, int32_t t, int32_t f,
	candidates& list, bool owned) {
	auto const province = province_slot(ws, p);
	take<dcon::province_id>(node, ws, t, f, list, [&](auto&& add) {
		if(province)
			adjacent_provinces(ws, province, [&](dcon::province_id q) {
				if(bool(ws.container.province_ownership.nation[q]) == owned)
					add(q);
			});
	});
}

// Every nation; `owners_only` leaves out nations without provinces, `primary_out` the primary.
template<bool owners_only, bool primary_out>
void take_nations(uint16_t const* node, sys::state const& ws, int32_t p, int32_t t, int32_t f, candidates& list) {
	// When the primary is to be left out but its slot is empty, this id is null and differs from
	// every valid nation, so no nation is dropped.
	auto const primary = primary_out ? nation_slot(ws, p) : dcon::nation_id{};
	take<dcon::nation_id>(node, ws, t, f, list, [&](auto&& add) {
		every_nation(ws, [&](dcon::nation_id n) {
			if((!owners_only || owns_provinces(ws, n)) && (!primary_out || n != primary))
				add(n);
		});
	});
}

// The pops of a nation or province slot; `strata` below 3 keeps that strata only.
template<typename Id, uint8_t strata>
void take_pops(uint16_t const* node, sys::state const& ws, int32_t p, int32_t t, int32_t f, candidates& list) {
	take<dcon::pop_id>(node, ws, t, f, list, [&](auto&& add) {
		each_pop<Id>(ws, p, [&](dcon::pop_id q) {
			// The test for strata above 2 comes first, so the value 3 keeps all pops, including
			// those of no type, which in_strata would reject.
			if(strata > 2 || in_strata(ws, q, strata))
				add(q);
		});
	});
}

// The pops of a state slot are gathered, limit and all, by the state pop bodies. They append to the
// candidate stack, where `list` starts, so what they gather is `list`.
void take_state_pops(uint16_t const* node, sys::state const& ws, int32_t p, int32_t t, int32_t f, candidates&,
	void (*gather)(sys::state const&, dcon::state_instance_id, state_pop_gathering const&)) {
	// This path bypasses take, so the limit has to travel in the gathering record together with t
	// and f. An empty state slot leaves the list empty.
	if(auto const s = state_slot(ws, p))
		gather(ws, s, state_pop_gathering{limit_of(node), t, f, candidate_stack()});
}

dcon::province_id pop_province(sys::state const& ws, dcon::pop_id q) noexcept {
	return q ? ws.container.pop_location.province[q] : dcon::province_id{};
}

} // namespace

// Most cases resolve p to an id of the kind their code starts from, gather nothing when that id is
// null, and pass what they find through take. Because the walk over ownership, core or adjacency
// rows ends before any member runs, members may change those rows without disturbing it.
bool gather_scope_candidates(sys::state const& ws, uint16_t const* node, int32_t p, int32_t t, int32_t f,
	candidates& list) {
	auto const& c = ws.container;
	// The first word of the node carries both the code and flag bits, so the random bit is read
	// separately and the switch masks the flags off.
	bool const random_bit = (node[0] & is_random_scope) != 0;
	switch(node[0] & code_mask) {
	case code::x_neighbor_province_scope:
		take_neighbor_provinces(node, ws, p, t, f, list, true);
		return random_bit;
	case code::x_empty_neighbor_province_scope:
		take_neighbor_provinces(node, ws, p, t, f, list, false);
		return random_bit;
	case code::x_neighbor_country_scope: {
		auto const n = nation_slot(ws, p);
		// Each adjacency row names two nations, and the one that is not the primary is offered, as
		// for neighboring provinces.
		take<dcon::nation_id>(node, ws, t, f, list, [&](auto&& add) {
			if(n)
				for(auto row : c.nation_adjacency_of_connected_nations(n)) {
					auto const& ends = c.nation_adjacency.connected_nations[row];
					add(ends[0] == n ? ends[1] : ends[0]);
				}
		});
		return random_bit;
	}
	// These three codes run over nations that own provinces and may include the primary itself.
	// The two event codes below also admit nations without provinces, and the two codes ending in
	// _nation that follow leave out the primary.
	case code::x_country_scope_nation:
	case code::x_country_scope:
	case code::x_decision_country_scope:
		take_nations<true, false>(node, ws, p, t, f, list);
		return random_bit;
	case code::x_event_country_scope:
		take_nations<false, false>(node, ws, p, t, f, list);
		return random_bit;
	case code::x_event_country_scope_nation:
		take_nations<false, true>(node, ws, p, t, f, list);
		return random_bit;
	case code::x_decision_country_scope_nation:
		take_nations<true, true>(node, ws, p, t, f, list);
		return random_bit;
	case code::x_greater_power_scope:
		// Candidates come in the order of the great power list, and an entry with a null nation
		// would be dropped by take.
		take<dcon::nation_id>(node, ws, t, f, list, [&](auto&& add) {
			for(auto const& gp : ws.great_powers)
				add(gp.nation);
		});
		return random_bit;
	// The strata scopes always run every pop; only any_pop / random_pop honour the random bit.
	case code::poor_strata_scope_nation:
		take_pops<dcon::nation_id, 0>(node, ws, p, t, f, list);
		return false;
	case code::poor_strata_scope_province:
		take_pops<dcon::province_id, 0>(node, ws, p, t, f, list);
		return false;
	case code::middle_strata_scope_nation:
		take_pops<dcon::nation_id, 1>(node, ws, p, t, f, list);
		return false;
	case code::middle_strata_scope_province:
		take_pops<dcon::province_id, 1>(node, ws, p, t, f, list);
		return false;
	case code::rich_strata_scope_nation:
		take_pops<dcon::nation_id, 2>(node, ws, p, t, f, list);
		return false;
	case code::rich_strata_scope_province:
		take_pops<dcon::province_id, 2>(node, ws, p, t, f, list);
		return false;
	// Strata 3 is the value that switches the strata filter off.
	case code::x_pop_scope_nation:
		take_pops<dcon::nation_id, 3>(node, ws, p, t, f, list);
		return random_bit;
	case code::x_pop_scope_province:
		take_pops<dcon::province_id, 3>(node, ws, p, t, f, list);
		return random_bit;
	case code::poor_strata_scope_state:
		take_state_pops(node, ws, p, t, f, list, &collect_poor_state_pops);
		return false;
	case code::middle_strata_scope_state:
		take_state_pops(node, ws, p, t, f, list, &collect_middle_state_pops);
		return false;
	case code::rich_strata_scope_state:
		take_state_pops(node, ws, p, t, f, list, &collect_rich_state_pops);
		return false;
	case code::x_pop_scope_state:
		take_state_pops(node, ws, p, t, f, list, &collect_state_pops);
		return random_bit;
	case code::x_owned_scope_nation: {
		auto const n = nation_slot(ws, p);
		// A row of the ownership relation converts directly to the province it describes, so no
		// column has to be read. The state and subject walks below rely on the same property.
		take<dcon::province_id>(node, ws, t, f, list, [&](auto&& add) {
			if(n)
				for(auto q : c.province_ownership_of_nation(n))
					add(dcon::province_id(q));
		});
		return random_bit;
	}
	case code::x_owned_scope_state: {
		auto const s = state_slot(ws, p);
		take<dcon::province_id>(node, ws, t, f, list, [&](auto&& add) {
			if(s)
				state_provinces(ws, s, add);
		});
		return random_bit;
	}
	case code::x_core_scope: {
		auto const n = nation_slot(ws, p);
		take<dcon::province_id>(node, ws, t, f, list, [&](auto&& add) {
			// Cores belong to the identity and not to the nation, so the walk goes from the nation
			// to its identity and then to the core rows. Provinces that another nation owns are
			// therefore included.
			if(auto const identity = held_identity(ws, n))
				for(auto row : c.core_of_identity(identity))
					add(c.core.province[row]);
		});
		return random_bit;
	}
	case code::x_core_scope_province: {
		auto const province = province_slot(ws, p);
		take<dcon::nation_id>(node, ws, t, f, list, [&](auto&& add) {
			// The reverse walk: from the province to each core's identity and on to the nation
			// holding it. An identity without a holder gives a null nation, which take skips.
			if(province)
				for(auto row : c.core_of_province(province))
					add(c.identity_holder.nation[c.core.identity[row]]);
		});
		return random_bit;
	}
	case code::x_state_scope: {
		auto const n = nation_slot(ws, p);
		take<dcon::state_instance_id>(node, ws, t, f, list, [&](auto&& add) {
			if(n)
				for(auto s : c.state_ownership_of_nation(n))
					add(dcon::state_instance_id(s));
		});
		return random_bit;
	}
	case code::x_substate_scope: {
		auto const n = nation_slot(ws, p);
		take<dcon::nation_id>(node, ws, t, f, list, [&](auto&& add) {
			// The relation lists every subject of the ruler; only those flagged as substates are
			// offered.
			if(n)
				for(auto subject : c.overlord_of_ruler(n))
					if(c.nation.is_substate.get(subject))
						add(dcon::nation_id(subject));
		});
		return random_bit;
	}
	default:
		// The pop type and region scopes end up here on purpose: they build their own lists and
		// test each candidate when its turn comes.
		return false;
	}
}

// Each case resolves its slot and follows the links from there. A null id has index -1, so a
// missing link anywhere along the way becomes the answer for no target. The limit is not tested
// here; with_target does that.
int32_t scope_target(sys::state const& ws, uint16_t const* node, int32_t p, int32_t t, int32_t f) {
	auto const& c = ws.container;
	switch(node[0] & code_mask) {
	case code::owner_scope_state:
	case code::country_scope_state:
		return state_owner(ws, state_slot(ws, p)).index();
	case code::owner_scope_province:
		return province_owner(ws, province_slot(ws, p)).index();
	case code::controller_scope: {
		// The slot is checked before the column is read, because a null id must not be used as an
		// index. The cases below follow the same pattern.
		auto const q = province_slot(ws, p);
		return (q ? c.province_control.nation[q] : dcon::nation_id{}).index();
	}
	case code::location_scope:
		return pop_province(ws, pop_slot(ws, p)).index();
	case code::country_scope_pop:
		return pop_owner(ws, pop_slot(ws, p)).index();
	case code::capital_scope: {
		auto const n = nation_slot(ws, p);
		return (n ? c.nation.capital[n] : dcon::province_id{}).index();
	}
	case code::capital_scope_province: {
		// Two links are followed, province to owner and owner to capital, and a province without
		// an owner stops at the first.
		auto const n = province_owner(ws, province_slot(ws, p));
		return (n ? c.nation.capital[n] : dcon::province_id{}).index();
	}
	case code::sea_zone_scope: {
		auto const q = province_slot(ws, p);
		return (q ? trigger::first_adjacent_sea_zone(ws, q) : dcon::province_id{}).index();
	}
	case code::cultural_union_scope:
		return identity_holder(ws, cultural_union_identity(ws, nation_slot(ws, p))).index();
	case code::overlord_scope: {
		auto const n = nation_slot(ws, p);
		return (n ? c.overlord.ruler[n] : dcon::nation_id{}).index();
	}
	case code::sphere_owner_scope: {
		auto const n = nation_slot(ws, p);
		return (n ? c.nation.in_sphere_of[n] : dcon::nation_id{}).index();
	}
	case code::independence_scope:
		// The rebels are taken from the primary slot here, whereas the rebel forms of the core and
		// secession effects take them from the from slot.
		return identity_holder(ws, rebel_target_identity(ws, p)).index();
	case code::flashpoint_tag_scope: {
		auto const s = state_slot(ws, p);
		return identity_holder(ws, s ? c.state_instance.flashpoint_tag[s] : dcon::national_identity_id{}).index();
	}
	case code::crisis_state_scope:
		// The crisis state is global, so p plays no part. Passing its index through slot_as turns
		// a state that is no longer in use into no target.
		return slot_as<dcon::state_instance_id>(ws, ws.crisis_state.state.index()).index();
	case code::state_scope_pop: {
		auto const q = pop_province(ws, pop_slot(ws, p));
		return (q ? c.province.state_membership[q] : dcon::state_instance_id{}).index();
	}
	case code::state_scope_province: {
		auto const q = province_slot(ws, p);
		return (q ? c.province.state_membership[q] : dcon::state_instance_id{}).index();
	}
	// The four codes of `this` (and of `from`) differ only in the main kind the compiler saw.
	case code::this_scope_nation:
	case code::this_scope_state:
	case code::this_scope_province:
	case code::this_scope_pop:
		// Any negative slot is normalized to -1, and any other value is passed on unchanged
		// without a check that the object is in use.
		return t < 0 ? -1 : t;
	case code::from_scope_nation:
	case code::from_scope_state:
	case code::from_scope_province:
	case code::from_scope_pop:
		return f < 0 ? -1 : f;
	case code::tag_scope:
		return identity_holder(ws, identity_word(ws, parameter_of(node))).index();
	case code::integer_scope:
		// The parameter counts provinces from one while slots count from zero: parameter 5 names
		// slot 4, and parameter 0 becomes -1, which is no province.
		return province_slot(ws, int32_t(parameter_of(node)) - 1).index();
	default:
		return -1;
	}
}

namespace {

// Runs the members for the candidates the node gathers.
template<typename Id>
uint32_t over(uint16_t const* node, sys::state& ws, int32_t p, int32_t t, int32_t f, uint32_t r_lo, uint32_t r_hi,
	uint8_t& chain) {
	// The list must exist before gathering starts, since the state pop bodies append to the stack
	// it begins on, and it must stay alive until the members have run.
	candidates list;
	bool const one_at_random = gather_scope_candidates(ws, node, p, t, f, list);
	return run_candidates<Id>(node, ws, list, t, f, r_lo, r_hi, chain, one_at_random);
}

// Runs the members with the node's target as the primary, when there is one and the limit holds for it.
uint32_t with_target(uint16_t const* node, sys::state& ws, int32_t p, int32_t t, int32_t f, uint32_t r_lo, uint32_t r_hi,
	uint8_t& chain) {
	// The sign is tested before the limit, which needs an object to be evaluated on. Only the
	// primary changes; t and f reach the members as they came. No draw is made here, so the result
	// is just what the members consumed.
	int32_t const target = scope_target(ws, node, p, t, f);
	if(target < 0 || !limit_holds(node, ws, target, t, f))
		return 0;
	return execute_scope_members(node, ws, target, t, f, r_lo, r_hi, chain);
}

} // namespace

// The second argument is the kind of the candidates, not of the primary: x_core_scope_province
// starts from a province but runs over nations, so it takes nation_id. It decides which table the
// in-use test looks in, so it must match what gather_scope_candidates adds for that code.
#define EFFECT_OVER(name, id)                                                                                           \
	EFFECT_RUN(name) {                                                                                                  \
		return over<dcon::id>(node, ws, p, t, f, r_lo, r_hi, chain);                                                    \
	}
EFFECT_OVER(x_neighbor_province_scope, province_id)
EFFECT_OVER(x_empty_neighbor_province_scope, province_id)
EFFECT_OVER(x_neighbor_country_scope, nation_id)
EFFECT_OVER(x_country_scope_nation, nation_id)
EFFECT_OVER(x_country_scope, nation_id)
EFFECT_OVER(x_event_country_scope, nation_id)
EFFECT_OVER(x_decision_country_scope, nation_id)
EFFECT_OVER(x_event_country_scope_nation, nation_id)
EFFECT_OVER(x_decision_country_scope_nation, nation_id)
EFFECT_OVER(x_greater_power_scope, nation_id)
EFFECT_OVER(poor_strata_scope_nation, pop_id)
EFFECT_OVER(poor_strata_scope_province, pop_id)
EFFECT_OVER(middle_strata_scope_nation, pop_id)
EFFECT_OVER(middle_strata_scope_province, pop_id)
EFFECT_OVER(rich_strata_scope_nation, pop_id)
EFFECT_OVER(rich_strata_scope_province, pop_id)
EFFECT_OVER(x_pop_scope_nation, pop_id)
EFFECT_OVER(x_pop_scope_province, pop_id)
EFFECT_OVER(poor_strata_scope_state, pop_id)
EFFECT_OVER(middle_strata_scope_state, pop_id)
EFFECT_OVER(rich_strata_scope_state, pop_id)
EFFECT_OVER(x_pop_scope_state, pop_id)
EFFECT_OVER(x_owned_scope_nation, province_id)
EFFECT_OVER(x_owned_scope_state, province_id)
EFFECT_OVER(x_core_scope, province_id)
EFFECT_OVER(x_core_scope_province, nation_id)
EFFECT_OVER(x_state_scope, state_instance_id)
EFFECT_OVER(x_substate_scope, nation_id)
#undef EFFECT_OVER

// ---- slot changes ----

#define EFFECT_CHANGE(name)                                                                                             \
	EFFECT_RUN(name) {                                                                                                  \
		return with_target(node, ws, p, t, f, r_lo, r_hi, chain);                                                       \
	}
EFFECT_CHANGE(owner_scope_state)
EFFECT_CHANGE(country_scope_state)
EFFECT_CHANGE(owner_scope_province)
EFFECT_CHANGE(controller_scope)
EFFECT_CHANGE(location_scope)
EFFECT_CHANGE(country_scope_pop)
EFFECT_CHANGE(capital_scope)
EFFECT_CHANGE(capital_scope_province)
EFFECT_CHANGE(sea_zone_scope)
EFFECT_CHANGE(cultural_union_scope)
EFFECT_CHANGE(overlord_scope)
EFFECT_CHANGE(sphere_owner_scope)
EFFECT_CHANGE(independence_scope)
EFFECT_CHANGE(flashpoint_tag_scope)
EFFECT_CHANGE(crisis_state_scope)
EFFECT_CHANGE(state_scope_pop)
EFFECT_CHANGE(state_scope_province)
EFFECT_CHANGE(this_scope_nation)
EFFECT_CHANGE(this_scope_state)
EFFECT_CHANGE(this_scope_province)
EFFECT_CHANGE(this_scope_pop)
EFFECT_CHANGE(from_scope_nation)
EFFECT_CHANGE(from_scope_state)
EFFECT_CHANGE(from_scope_province)
EFFECT_CHANGE(from_scope_pop)
EFFECT_CHANGE(tag_scope)
EFFECT_CHANGE(integer_scope)
#undef EFFECT_CHANGE

// Bounces: the primary becomes `from` (or `this`), and the members' first value moves on by one.
EFFECT_RUN(from_bounce_scope) {
	// The limit is evaluated with the same replaced slots the members will see, so a condition on
	// from inside it refers to the primary.
	if(!limit_holds(node, ws, p, t, p))
		return 0;
	return execute_scope_members(node, ws, p, t, p, r_lo, r_hi + 1, chain);
}
EFFECT_RUN(this_bounce_scope) {
	if(!limit_holds(node, ws, p, p, f))
		return 0;
	return execute_scope_members(node, ws, p, p, f, r_lo, r_hi + 1, chain);
}

namespace {

// Visits the gathered candidates one at a time: the test (a pop's type, then the limit) is made for a
// candidate when its turn comes, so members that change later candidates are seen by their tests.
template<typename Id, typename Test>
uint32_t one_at_a_time(uint16_t const* node, sys::state& ws, candidates const& list, int32_t t, int32_t f, uint32_t r_lo,
	uint32_t r_hi, uint8_t& chain, Test&& test) {
	uint32_t consumed = 0;
	for(size_t i = 0; i < list.size(); ++i) {
		int32_t const candidate = list[i];
		// The order matters: the in-use test guards the other two, since the type test indexes the
		// pop table with the candidate. A candidate that fails consumes nothing, so the next one
		// starts on the same random value.
		if(!still_in_use<Id>(ws, candidate) || !test(candidate) || !limit_holds(node, ws, candidate, t, f))
			continue;
		consumed += execute_scope_members(node, ws, candidate, t, f, r_lo, r_hi + consumed, chain);
	}
	return consumed;
}

// Id is the kind of the primary slot whose pops are walked; the candidates are pops in every case.
template<typename Id>
uint32_t pops_of_type(uint16_t const* node, sys::state& ws, int32_t p, int32_t t, int32_t f, uint32_t r_lo, uint32_t r_hi,
	uint8_t& chain) {
	auto const type = dcon::pop_type_id(dcon::pop_type_id::value_base_t(parameter_of(node) & 0xFF));
	candidates list;
	// All pops are listed whatever their type, so a pop that an earlier member turns into the
	// wanted type is still reached, and one turned away from it is skipped.
	each_pop<Id>(ws, p, [&](dcon::pop_id q) { list.add(q.index()); });
	return one_at_a_time<dcon::pop_id>(node, ws, list, t, f, r_lo, r_hi, chain,
		[&](int32_t q) { return ws.container.pop.poptype[dcon::pop_id::from_index(q)] == type; });
}

} // namespace

EFFECT_RUN(pop_type_scope_nation) {
	return pops_of_type<dcon::nation_id>(node, ws, p, t, f, r_lo, r_hi, chain);
}
EFFECT_RUN(pop_type_scope_state) {
	return pops_of_type<dcon::state_instance_id>(node, ws, p, t, f, r_lo, r_hi, chain);
}
EFFECT_RUN(pop_type_scope_province) {
	return pops_of_type<dcon::province_id>(node, ws, p, t, f, r_lo, r_hi, chain);
}
EFFECT_RUN(region_proper_scope) {
	auto const& c = ws.container;
	candidates list;
	// The range check keeps a parameter beyond the region table from being used as an index; such
	// a scope has an empty list and consumes nothing.
	if(auto const region = dcon::region_id(parameter_of(node)); region && region.index() < int32_t(c.region_size()))
		for(auto row : c.region_membership_of_region(region))
			list.add(c.region_membership.province[row].index());
	return one_at_a_time<dcon::province_id>(node, ws, list, t, f, r_lo, r_hi, chain, [](int32_t) { return true; });
}
EFFECT_RUN(region_scope) {
	auto const& c = ws.container;
	candidates list;
	// Same guard as for regions. In this relation the row itself stands for the province, so its
	// index is added directly instead of reading a province column.
	if(auto const def = dcon::state_definition_id(parameter_of(node)); def && def.index() < int32_t(c.state_definition_size()))
		for(auto q : c.abstract_state_membership_of_state(def))
			list.add(q.index());
	return one_at_a_time<dcon::province_id>(node, ws, list, t, f, r_lo, r_hi, chain, [](int32_t) { return true; });
}

// ---- chance scopes ----

// One entry is chosen with weight its chance; a draw past the entries (the total counts an entry
// the compiler dropped) runs nothing and reports nothing consumed.
EFFECT_RUN(random_list_scope) {
	// The node holds its size in word 1 and the total chance in word 2. From word 3 on, each entry
	// is a weight followed by one complete effect.
	uint16_t const total = node[2];
	ENGINE_ASSERT(total != 0, "a random list of total chance 0 passed the load-time check");
	int32_t v = int32_t(draw(ws, r_lo, r_hi) % total);
	uint16_t const* const end = node + node[1] + 1;
	for(uint16_t const* e = node + 3; e < end;) {
		// Subtracting weights until v drops below zero selects in proportion to them. With weights
		// 30 and 70, v = 29 becomes -1 and takes the first entry, while v = 45 becomes 15 and then
		// -55 and takes the second. With weights 30 and 50 under a total of 100, v = 85 ends at 5
		// and no entry runs.
		v -= int32_t(e[0]);
		uint16_t const* const member = e + 1;
		uint16_t const c = member[0] & code_mask;
		ENGINE_ASSERT(c < code_count, "an effect code beyond the table passed the load-time check");
		if(v < 0)
			return 1 + effect_functions[c](member, ws, p, t, f, r_hi + 1, r_lo, chain);
		// Plain effects have a fixed payload length from the table, while scopes store their own
		// length in their second word. The added 1 covers the code word, so a payload of 2 words
		// advances by 3 and e lands on the next weight.
		e = member + (c < first_scope_code ? data_sizes[c] + 1 : member[1] + 1);
	}
	return 0;
}
// The draw comes first, so a failing limit still consumes it.
EFFECT_RUN(random_scope) {
	uint64_t const d = draw(ws, r_lo, r_hi) % 100;
	// The draw lies between 0 and 99, so a parameter of 25 passes for 0 to 24, a parameter of 0
	// never passes, and 100 or more passes whenever the limit holds.
	if(!limit_holds(node, ws, p, t, f) || d >= parameter_of(node))
		return 1;
	return 1 + execute_scope_members(node, ws, p, t, f, r_lo, r_hi + 1, chain);
}
// A parameter of 0xFFFF names no value modifier: the draw is made and nothing runs.
EFFECT_RUN(random_by_modifier_scope) {
	float const d = float(draw(ws, r_lo, r_hi) % 100);
	uint16_t const index = parameter_of(node);
	// The marker has to be caught before the key is built below, because index + 1 would wrap
	// round to 0 in 16 bits.
	if(index == 0xFFFF || !limit_holds(node, ws, p, t, f))
		return 1;
	float const chance = trigger::evaluate_multiplicative_modifier(ws, dcon::value_modifier_key(uint16_t(index + 1)), p, t, f);
	// The draw is a whole number, so a fractional chance is in effect rounded up: 12.5 passes for
	// draws 0 to 12, which is 13 values in 100. Written as a negation, the test also runs nothing
	// when the chance is not a number.
	if(!(chance > d))
		return 1;
	return 1 + execute_scope_members(node, ws, p, t, f, r_lo, r_hi + 1, chain);
}

EFFECT_INSTANTIATE(x_neighbor_province_scope)
EFFECT_INSTANTIATE(x_neighbor_country_scope)
EFFECT_INSTANTIATE(x_country_scope_nation)
EFFECT_INSTANTIATE(x_country_scope)
EFFECT_INSTANTIATE(x_empty_neighbor_province_scope)
EFFECT_INSTANTIATE(x_greater_power_scope)
EFFECT_INSTANTIATE(poor_strata_scope_nation)
EFFECT_INSTANTIATE(poor_strata_scope_state)
EFFECT_INSTANTIATE(poor_strata_scope_province)
EFFECT_INSTANTIATE(middle_strata_scope_nation)
EFFECT_INSTANTIATE(middle_strata_scope_state)
EFFECT_INSTANTIATE(middle_strata_scope_province)
EFFECT_INSTANTIATE(rich_strata_scope_nation)
EFFECT_INSTANTIATE(rich_strata_scope_state)
EFFECT_INSTANTIATE(rich_strata_scope_province)
EFFECT_INSTANTIATE(x_pop_scope_nation)
EFFECT_INSTANTIATE(x_pop_scope_state)
EFFECT_INSTANTIATE(x_pop_scope_province)
EFFECT_INSTANTIATE(x_owned_scope_nation)
EFFECT_INSTANTIATE(x_owned_scope_state)
EFFECT_INSTANTIATE(x_core_scope)
EFFECT_INSTANTIATE(x_state_scope)
EFFECT_INSTANTIATE(random_list_scope)
EFFECT_INSTANTIATE(random_scope)
EFFECT_INSTANTIATE(owner_scope_state)
EFFECT_INSTANTIATE(owner_scope_province)
EFFECT_INSTANTIATE(controller_scope)
EFFECT_INSTANTIATE(location_scope)
EFFECT_INSTANTIATE(country_scope_pop)
EFFECT_INSTANTIATE(country_scope_state)
EFFECT_INSTANTIATE(capital_scope)
EFFECT_INSTANTIATE(this_scope_nation)
EFFECT_INSTANTIATE(this_scope_state)
EFFECT_INSTANTIATE(this_scope_province)
EFFECT_INSTANTIATE(this_scope_pop)
EFFECT_INSTANTIATE(from_scope_nation)
EFFECT_INSTANTIATE(from_scope_state)
EFFECT_INSTANTIATE(from_scope_province)
EFFECT_INSTANTIATE(from_scope_pop)
EFFECT_INSTANTIATE(sea_zone_scope)
EFFECT_INSTANTIATE(cultural_union_scope)
EFFECT_INSTANTIATE(overlord_scope)
EFFECT_INSTANTIATE(sphere_owner_scope)
EFFECT_INSTANTIATE(independence_scope)
EFFECT_INSTANTIATE(flashpoint_tag_scope)
EFFECT_INSTANTIATE(crisis_state_scope)
EFFECT_INSTANTIATE(state_scope_pop)
EFFECT_INSTANTIATE(state_scope_province)
EFFECT_INSTANTIATE(x_substate_scope)
EFFECT_INSTANTIATE(capital_scope_province)
EFFECT_INSTANTIATE(x_core_scope_province)
EFFECT_INSTANTIATE(tag_scope)
EFFECT_INSTANTIATE(integer_scope)
EFFECT_INSTANTIATE(pop_type_scope_nation)
EFFECT_INSTANTIATE(pop_type_scope_state)
EFFECT_INSTANTIATE(pop_type_scope_province)
EFFECT_INSTANTIATE(region_proper_scope)
EFFECT_INSTANTIATE(region_scope)
EFFECT_INSTANTIATE(x_event_country_scope)
EFFECT_INSTANTIATE(x_decision_country_scope)
EFFECT_INSTANTIATE(x_event_country_scope_nation)
EFFECT_INSTANTIATE(x_decision_country_scope_nation)
EFFECT_INSTANTIATE(from_bounce_scope)
EFFECT_INSTANTIATE(this_bounce_scope)
EFFECT_INSTANTIATE(random_by_modifier_scope)

} // namespace effect
