// Effects on leaders: generals and admirals that scripts define by name, and the removal of a
// nation's leader by name. They draw nothing.
#include <string_view>

#include "gamerules/military/units.hpp"
#include "gamerules/effects/frame.hpp"

namespace effect {

namespace {

// The name id a payload holds: the stored value is the id less one.
dcon::unit_name_id name_in(uint16_t const* words) noexcept {
	return dcon::unit_name_id(uint32_t(words[0]) + (uint32_t(words[1]) << 16) + 1u);
}

// A leader of the nation with the given name and traits, leading nothing; nothing when the leader
// table is full.
void define_leader(sys::state& ws, int32_t p, uint16_t const* node, bool admiral) {
	auto const n = nation_slot(ws, p);
	if(!n)
		return;
	auto& c = ws.container;
	auto const l = c.create_leader();
	if(!l)
		return;
	c.leader.since[l] = ws.current_date;
	c.leader.is_admiral.set(l, admiral);
	c.leader.background[l] = dcon::leader_trait_id(node[4]);
	c.leader.personality[l] = dcon::leader_trait_id(node[3]);
	c.leader.name[l] = name_in(node + 1);
	c.leader_set_nation(l, n);
}

} // namespace

EFFECT_RUN(define_general) {
	define_leader(ws, p, node, false);
	return 0;
}
EFFECT_RUN(define_admiral) {
	define_leader(ws, p, node, true);
	return 0;
}
// The first of the nation's leaders whose name reads the same (names are compared as texts).
EFFECT_RUN(kill_leader) {
	auto const n = nation_slot(ws, p);
	if(!n)
		return 0;
	auto const& c = ws.container;
	auto const sought = ws.to_string_view(name_in(node + 1));
	for(auto l : c.leader_loyalty_of_nation(n)) {
		if(ws.to_string_view(c.leader.name[l]) == sought) {
			military::kill_leader(ws, l);
			break;
		}
	}
	return 0;
}

EFFECT_INSTANTIATE(define_general)
EFFECT_INSTANTIATE(define_admiral)
EFFECT_INSTANTIATE(kill_leader)

} // namespace effect
