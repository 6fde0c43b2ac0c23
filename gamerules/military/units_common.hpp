// Helpers shared by the unit services: modifier values by key, narrowing stores and the links of units.
#pragma once
#include <cmath>
#include <cstdint>

#include "core/state.hpp"
#include "gamerules/narrowing.hpp"
#include "queries/modifier_values.hpp"
#include "parsing/definitions/modifier_keys.hpp"

namespace military::detail {

// A divisor that a define supplies: usable only when finite and above 0.
inline bool usable_divisor(float v) noexcept {
	return v > 0.0f && std::isfinite(v);
}

using narrowing::saturate;
using narrowing::to_int32;
using narrowing::to_u16;

inline dcon::nation_id owner_of(sys::state const& ws, dcon::province_id p) noexcept {
	return ws.container.province_ownership.nation[p];
}
inline dcon::nation_id controller_of(sys::state const& ws, dcon::province_id p) noexcept {
	return ws.container.province_control.nation[p];
}

// The nation whose modifiers a rebel army uses: the nation its faction rises in, else the holder of
// the rebel identity (none when neither exists).
inline dcon::nation_id rebel_army_nation(sys::state const& ws, dcon::army_id a) noexcept {
	auto const& c = ws.container;
	if(auto const f = c.army_rebel_control.controller[a]) {
		if(auto const ruler = c.rebellion_within.ruler[f])
			return ruler;
	}
	auto const rebels = ws.national_definitions.rebel_id;
	return rebels ? c.identity_holder.nation[rebels] : dcon::nation_id{};
}

// Whether a unit type is a land unit; unknown types count as land units, as a definition does by default.
inline bool is_land_type(sys::state const& ws, dcon::unit_type_id t) noexcept {
	auto const& defs = ws.military_definitions.unit_definitions;
	return !t || size_t(t.index()) >= defs.size() || defs[size_t(t.index())].is_land;
}

// A trait value of a unit's leader: personality plus background, a missing one counting as the trait
// "no_personality" or "no_background" (a unit or battle side without a leader uses both).
template<typename Column>
float side_trait(sys::state const& ws, dcon::leader_id l, Column const& column) noexcept {
	auto const& c = ws.container;
	auto personality = l ? c.leader.personality[l] : dcon::leader_trait_id{};
	auto background = l ? c.leader.background[l] : dcon::leader_trait_id{};
	if(!personality)
		personality = ws.military_definitions.no_personality;
	if(!background)
		background = ws.military_definitions.no_background;
	float const p = personality ? column[personality] : 0.0f;
	float const b = background ? column[background] : 0.0f;
	return p + b;
}

} // namespace military::detail
