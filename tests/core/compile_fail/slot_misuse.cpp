// Reads of a condition slot that must not compile, one per SLOT_MISUSE value; without it, the correct
// reads beside them, which must compile. A leaf's main slot carries the kind its code declares, its
// `this` and `from` slots the kinds its rows fix, and a slot of one kind reads no column of another
// kind, in any lane configuration.
#include "script/trigger/eval/leaf_support.hpp"

#ifndef SLOT_MISUSE
#define SLOT_MISUSE 0
#endif

namespace trigger {

// The slots of `num_of_cities = this` with a province as `this`, and of `num_of_cities = from`.
template<typename L>
using this_province = kinded<typename L::this_slot, other_kinds.this_slot[codes::num_of_cities_this_province]>;
using from_nation = one_of<other_kinds.from_slot[codes::num_of_cities_from_nation]>;

template<typename L>
auto body(sys::state const& ws, kinded<typename L::primary, main_kinds[codes::rank_nation]> p, typename L::this_slot t,
	this_province<L> tp, from_nation f) {
	// A nation slot reads nation columns and follows links; plain `this` has no fixed kind.
	auto r = land(same(read(p, ws.container.nation.capital), t), read(t, ws.container.province.is_coast));
	r = land(r, is_empty(read(read(p, ws.container.nation.capital), ws.container.province.state_membership)));
	r = land(r, land(read(tp, ws.container.province.is_coast), same(read(f, ws.container.nation.capital), tp)));
#if SLOT_MISUSE == 1
	// A province column read through the nation slot.
	r = land(r, read(p, ws.container.province.is_coast));
#elif SLOT_MISUSE == 2
	// A pop's value through the nation slot, by the general read.
	r = land(r, apply<dcon::pop_id>(p, [&](dcon::pop_id x) { return bool(ws.container.pop.culture[x]); }));
#elif SLOT_MISUSE == 3
	// A province link followed from the nation slot.
	r = land(r, same(read(p, ws.container.province_ownership.nation), t));
#elif SLOT_MISUSE == 4
	// A nation column read through a province `this`.
	r = land(r, is_empty(read(tp, ws.container.nation.capital)));
#elif SLOT_MISUSE == 5
	// A province column read through a nation `from`.
	r = land(r, read(f, ws.container.province.is_coast));
#endif
	return r;
}

template auto body<scalar_lanes>(sys::state const&, one_of<code_kind::nation>, one, one_of<code_kind::province>, from_nation);
template auto body<contiguous_lanes>(sys::state const&, contig_of<code_kind::nation>, contig, contig_of<code_kind::province>,
	from_nation);
template auto body<gathered_lanes>(sys::state const&, gath_of<code_kind::nation>, one, one_of<code_kind::province>,
	from_nation);

} // namespace trigger
