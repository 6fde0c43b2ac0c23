// Helpers shared by the land battle sources: sides and roles of armies, the nation of a regiment,
// unit statistics, regiment classes and leader trait values. Not part of the services' interface.
#pragma once
#include <cstdint>

#include "core/state.hpp"
#include "gamerules/military/land_battles.hpp"
#include "gamerules/military/units_common.hpp"
#include "queries/military_queries.hpp"

namespace military::detail {

// The three classes a battle counts losses and reserves by.
enum class battle_class : uint8_t { infantry = 0, cavalry = 1, support = 2 };

// Support and special units fight from the back line; cavalry and infantry (and anything else an
// army should not hold) from the front.
inline battle_class class_of(sys::state const& ws, dcon::regiment_id r) noexcept {
	auto const type = ws.container.regiment.type[r];
	auto const& defs = ws.military_definitions.unit_definitions;
	if(!type || size_t(type.index()) >= defs.size())
		return battle_class::infantry;
	switch(defs[size_t(type.index())].type) {
	case unit_type::support:
	case unit_type::special:
		return battle_class::support;
	case unit_type::cavalry:
		return battle_class::cavalry;
	default:
		return battle_class::infantry;
	}
}

// The nation whose statistics and modifiers an army's regiments use: its controller, for a rebel
// army the nation its faction rises in, else the holder of the rebel identity.
inline dcon::nation_id army_nation(sys::state const& ws, dcon::army_id a) noexcept {
	auto const& c = ws.container;
	if(auto const n = c.army_control.controller[a])
		return n;
	if(c.army_rebel_control.controller[a])
		return rebel_army_nation(ws, a);
	return dcon::nation_id{};
}

inline bool is_rebel_army(sys::state const& ws, dcon::army_id a) noexcept {
	return bool(ws.container.army_rebel_control.controller[a]);
}

// The nation's statistics of the unit type; all zero for no nation or an unknown type.
inline sys::unit_variable_stats unit_stats_of(sys::state const& ws, dcon::nation_id n, dcon::unit_type_id t) noexcept {
	auto const& stats = ws.container.nation.unit_stats;
	if(!n || !t || t.value > stats.key_count())
		return sys::unit_variable_stats{};
	return stats.get(n, t);
}

// The maneuver of the unit type's definition; 0 for an unknown type.
inline float maneuver_of(sys::state const& ws, dcon::unit_type_id t) noexcept {
	auto const& defs = ws.military_definitions.unit_definitions;
	return t && size_t(t.index()) < defs.size() ? defs[size_t(t.index())].maneuver : 0.0f;
}


// The role an army takes in the battle: its controller's role in the battle's war; in a battle
// against rebels, attacker for rebels and defender for nations.
inline war_role battle_role(sys::state const& ws, dcon::land_battle_id b, dcon::army_id a) noexcept {
	auto const& c = ws.container;
	if(auto const w = c.land_battle_get_war(b))
		return get_role(ws, w, c.army_control.controller[a]);
	return is_rebel_army(ws, a) ? war_role::attacker : war_role::defender;
}

// A role fights on the battle's attacking side when it is the war's attacking role exactly when the
// battle's attackers are the war's attackers.
inline bool fights_as_attacker(sys::state const& ws, dcon::land_battle_id b, war_role role) noexcept {
	return (role == war_role::attacker) == ws.container.land_battle.war_attacker_is_attacker.get(b);
}

// The integer part of a float within [lo, hi]; NaN gives 0.
inline int32_t whole(float v, int32_t lo, int32_t hi) noexcept {
	return int32_t(saturate(v, lo, hi));
}

} // namespace military::detail
