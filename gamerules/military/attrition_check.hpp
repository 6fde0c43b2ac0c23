// The attrition check and the supply limit it rests on. They are inline: the day asks the check for
// every army of a province and the map's unit icons for every army they show, and in the common
// case (an army at home, the load within the supply) it is a few loads, cheaper than the calls.
#pragma once
#include <algorithm>
#include <cstdint>

#include "core/state.hpp"
#include "gamerules/military/attrition_inputs.hpp"
#include "gamerules/narrowing.hpp"
#include "parsing/definitions/modifier_keys.hpp"
#include "queries/modifier_values.hpp"

namespace military {

[[nodiscard]] inline attrition_inputs attrition_inputs_of(sys::state const& ws, dcon::nation_id n) noexcept {
	return attrition_inputs{nations::national_modifier(ws, n, sys::national_mod_offsets::land_attrition),
		nations::national_modifier(ws, n, sys::national_mod_offsets::supply_limit)};
}

// The supply limit factor in a province the nation owns and controls ...
inline constexpr float owned_supply_factor = 2.5f;
// ... in one it controls only, or one held by rebels, under siege, allied, open to it by access, or its core.
inline constexpr float friendly_supply_factor = 2.0f;
// The factor for n in a province it does not control: friendly_supply_factor where the province is
// generous to it (held by rebels, under siege, its controller allied or giving access, a core of n), else 1.
[[nodiscard]] float supply_factor_abroad(sys::state const& ws, dcon::nation_id n, dcon::province_id p) noexcept;

// The supply limit of province p for n, with n's national supply-limit modifier given.
[[nodiscard]] inline int32_t supply_limit_in_province(sys::state const& ws, dcon::nation_id n, dcon::province_id p,
		float tech) noexcept {
	auto const& c = ws.container;
	float f;
	if(n && c.province_control.nation[p] == n)
		f = c.province_ownership.nation[p] == n ? owned_supply_factor : friendly_supply_factor;
	else
		f = supply_factor_abroad(ws, n, p);
	float const local = provinces::provincial_modifier(ws, p, sys::provincial_mod_offsets::supply_limit);
	return narrowing::to_int32((1.0f + local) * f * (1.0f + tech));
}

// The highest fort level next to the province held by an enemy of n.
[[nodiscard]] int32_t hostile_fort(sys::state const& ws, dcon::nation_id n, dcon::province_id p) noexcept;

// A province's load counts this much for each point of regiment strength in it; a province holds its
// supply limit over this many regiments' worth.
inline constexpr float load_per_strength = 3.0f;

// Whether an army of n suffers attrition in the province under the given load; `of_n` is
// attrition_inputs_of(n).
[[nodiscard]] inline bool suffers_attrition(sys::state const& ws, dcon::nation_id n, attrition_inputs const& of_n,
		dcon::province_id p, float load) noexcept {
	auto const& c = ws.container;
	float const supply = float(supply_limit_in_province(ws, n, p, of_n.supply_limit));
	float const local = provinces::provincial_modifier(ws, p, sys::provincial_mod_offsets::attrition);
	// An enemy fort only adds to what the province gives: where that already covers the load the
	// excess stays at or below 0 with any fort and the neighbours are not looked at. Only a siege then
	// brings attrition, which is what the formula below gives for an excess at or below 0.
	float const fed = (1.0f + of_n.land_attrition) * load - (supply + local);
	if(fed <= 0.0f)
		return c.province.siege_progress[p] > 0.0f;
	int32_t const fort = hostile_fort(ws, n, p);
	float const excess = (1.0f + of_n.land_attrition) * load - (supply + local + float(fort));
	float const max_attrition = provinces::provincial_modifier(ws, p, sys::provincial_mod_offsets::max_attrition);
	return std::min(std::max(excess, 0.0f), std::max(max_attrition, 0.001f)) + c.province.siege_progress[p] > 0.0f;
}

// Whether an army of n standing in province p suffers attrition there (as will_receive_attrition(ws,
// army)), for a caller that already summed the province's load and read n's inputs: counted_strength
// is the float sum, in the province's army order, of the regiment strengths of the armies there that
// count for attrition with battles, and `of_n` is attrition_inputs_of(n).
[[nodiscard]] inline bool will_receive_attrition(sys::state const& ws, dcon::nation_id n, dcon::province_id p,
		float counted_strength, attrition_inputs const& of_n) noexcept {
	// The share lost is siege_attrition / 100 when the army suffers; a share of 0 or less is none.
	return p && ws.defines.siege_attrition * 0.01f > 0.0f &&
		suffers_attrition(ws, n, of_n, p, load_per_strength * counted_strength);
}

} // namespace military
