// Small questions the declare-war dialog and the war-goal lists share: a cb type's bits, the holder of
// an identity and back, a slot argument, whether a nation holds a cb, the jingoism a goal needs, and
// what the dialog's ancestors answer (target, holder of the goal, war).
#pragma once

#include <cstdint>

#include "core/state.hpp"
#include "gui/elements/flags.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/windows/diplomacy/declare_war_dialog.hpp"

namespace ui {

namespace war_goal_lookups {

inline uint32_t bits_of(sys::state const& s, dcon::cb_type_id cb) {
	return cb ? s.container.cb_type.type_bits[cb] : 0u;
}
inline dcon::nation_id holder_of(sys::state const& s, dcon::national_identity_id i) {
	return i ? s.container.identity_holder.nation[dcon::identity_holder_id(i.value)] : dcon::nation_id{};
}
inline int32_t slot(auto id) {
	return id ? int32_t(id.index()) : -1;
}
inline bool holds_cb(sys::state const& s, dcon::nation_id n, dcon::nation_id target, dcon::cb_type_id cb) {
	for(auto const& held : s.container.nation.available_cbs.get(n))
		if(held.target == target.value && held.cb_type == cb.value)
			return true;
	return false;
}
inline float jingoism_need(sys::state const& s, dcon::war_id w) {
	float need = s.defines.wargoal_jingoism_requirement;
	if(w && s.container.war.is_great.get(w))
		need *= s.defines.gw_wargoal_jingoism_requirement_mod;
	return need;
}

// The nation the dialog is about: the diplomacy window's, or the crisis offer's target.
inline dcon::nation_id target_of(sys::state& state, element* from) {
	return query_up<dcon::nation_id>(state, from);
}
// Who would hold the goal: the crisis offer's recipient, else the player.
inline dcon::nation_id holder_nation(sys::state& state, element* from) {
	if(auto const r = query_up<offer_recipient>(state, from).nation)
		return r;
	return state.local_player_nation;
}
inline dcon::war_id war_of(sys::state& state, element* from) {
	return query_up<dcon::war_id>(state, from);
}

} // namespace war_goal_lookups

} // namespace ui
