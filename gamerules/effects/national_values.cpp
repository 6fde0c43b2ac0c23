// Effects that add to or set one value of a nation, province, state or the world: money, research and
// leadership points, war exhaustion, infamy, plurality, prestige by a factor, the national value and
// the tech school, crime, the ideologies and canals to enable, a country modifier to remove, flashpoint
// tension and the crisis temperature. Values that feed modifiers take effect at the next rebuild of
// the modifiers. They draw nothing.
#include <algorithm>

#include "queries/modifier_values.hpp"
#include "parsing/definitions/modifier_keys.hpp"
#include "gamerules/effects/frame.hpp"

namespace effect {

namespace {

float payload_int(uint16_t w) noexcept {
	return float(int16_t(w));
}


// Money is the stockpile of the first commodity. A nation a player controls may go into debt; any
// other keeps at least 0.
void add_money(sys::state& ws, dcon::nation_id n, float amount) {
	auto& stockpiles = ws.container.nation.stockpiles;
	if(!n || stockpiles.key_count() == 0)
		return;
	float& money = stockpiles.get(n, dcon::commodity_id::from_index(0));
	float const changed = money + amount;
	money = ws.container.nation.is_player_controlled.get(n) ? changed : std::max(changed, 0.0f);
}

// The prestige that a prestige factor scales: prestige with the permanent prestige, at least 0.
float prestige_base(sys::state const& ws, dcon::nation_id n) noexcept {
	float const permanent = nations::national_modifier(ws, n, sys::national_mod_offsets::permanent_prestige);
	return std::clamp(ws.container.nation.prestige[n] + permanent, 0.0f, 2147483648.0f);
}

void add_tension(sys::state& ws, dcon::state_instance_id s, float amount) {
	if(!s)
		return;
	float& tension = ws.container.state_instance.flashpoint_tension[s];
	tension = std::clamp(tension + amount, 0.0f, 100.0f);
}

} // namespace

EFFECT_RUN(research_points) {
	if(auto const n = nation_slot(ws, p))
		ws.container.nation.research_points[n] += payload_int(node[1]);
	return 0;
}
EFFECT_RUN(leadership) {
	if(auto const n = nation_slot(ws, p))
		ws.container.nation.leadership_points[n] += payload_int(node[1]);
	return 0;
}
EFFECT_RUN(tech_school) {
	if(auto const n = nation_slot(ws, p))
		ws.container.nation.tech_school[n] = dcon::modifier_id(node[1]);
	return 0;
}
EFFECT_RUN(nationalvalue_nation) {
	if(auto const n = nation_slot(ws, p))
		ws.container.nation.national_value[n] = dcon::modifier_id(node[1]);
	return 0;
}
EFFECT_RUN(nationalvalue_province) {
	if(auto const n = province_owner(ws, province_slot(ws, p)))
		ws.container.nation.national_value[n] = dcon::modifier_id(node[1]);
	return 0;
}

EFFECT_RUN(treasury_nation) {
	add_money(ws, nation_slot(ws, p), payload_float(node + 1));
	return 0;
}
// The money goes to the province's owner; nothing for an unowned province.
EFFECT_RUN(treasury_province) {
	add_money(ws, province_owner(ws, province_slot(ws, p)), payload_float(node + 1));
	return 0;
}
// A share of the nation's income from its three strata.
EFFECT_RUN(add_tax_relative_income) {
	auto const n = nation_slot(ws, p);
	if(!n)
		return 0;
	auto const& c = ws.container;
	float const income = c.nation.total_rich_income[n] + c.nation.total_middle_income[n] + c.nation.total_poor_income[n];
	add_money(ws, n, income * payload_float(node + 1));
	return 0;
}

EFFECT_RUN(war_exhaustion) {
	if(auto const n = nation_slot(ws, p)) {
		float& v = ws.container.nation.war_exhaustion[n];
		v = std::clamp(v + payload_float(node + 1), 0.0f, 100.0f);
	}
	return 0;
}
EFFECT_RUN(plurality) {
	if(auto const n = nation_slot(ws, p)) {
		float& v = ws.container.nation.plurality[n];
		v = std::clamp(v + payload_float(node + 1), 0.0f, 100.0f);
	}
	return 0;
}
EFFECT_RUN(badboy) {
	if(auto const n = nation_slot(ws, p)) {
		float& v = ws.container.nation.infamy[n];
		v = std::max(0.0f, v + payload_float(node + 1));
	}
	return 0;
}

// A gain of prestige grows with the nation's prestige modifier and is not capped; a loss stops at 0.
EFFECT_RUN(prestige_factor_positive) {
	if(auto const n = nation_slot(ws, p)) {
		float const gain_factor = 1.0f + nations::national_modifier(ws, n, sys::national_mod_offsets::prestige);
		ws.container.nation.prestige[n] += gain_factor * prestige_base(ws, n) * payload_float(node + 1);
	}
	return 0;
}
EFFECT_RUN(prestige_factor_negative) {
	if(auto const n = nation_slot(ws, p)) {
		float& prestige = ws.container.nation.prestige[n];
		prestige = std::max(0.0f, prestige + prestige_base(ws, n) * payload_float(node + 1));
	}
	return 0;
}

// The latest entry of the modifier goes; the last entry takes its place.
EFFECT_RUN(remove_country_modifier) {
	auto const n = nation_slot(ws, p);
	if(!n)
		return 0;
	auto& modifiers = ws.container.nation.current_modifiers;
	auto const entries = modifiers.get(n);
	for(size_t i = entries.size(); i-- > 0;) {
		if(entries[i].mod_id == node[1]) {
			entries[i] = entries.back();
			modifiers.resize(n, uint32_t(entries.size() - 1));
			break;
		}
	}
	return 0;
}

EFFECT_RUN(enable_ideology) {
	auto const i = dcon::ideology_id(uint8_t(node[1] & 0xFF));
	if(i && i.value <= ws.container.ideology_size())
		ws.container.ideology.enabled.set(i, true);
	return 0;
}
// The payload is a canal's number; its adjacency loses the impassable bit.
EFFECT_RUN(enable_canal) {
	auto const& canals = ws.province_definitions.canals;
	if(node[1] == 0 || node[1] > canals.size())
		return 0;
	auto const adjacency = canals[node[1] - 1u];
	if(ws.container.province_adjacency_is_valid(adjacency))
		ws.container.province_adjacency.type[adjacency] &= uint8_t(~8u);
	return 0;
}

EFFECT_RUN(add_crime_name) {
	if(auto const q = province_slot(ws, p))
		ws.container.province.crime[q] = dcon::crime_id(uint8_t(node[1] & 0xFF));
	return 0;
}
EFFECT_RUN(add_crime_none) {
	if(auto const q = province_slot(ws, p))
		ws.container.province.crime[q] = dcon::crime_id{};
	return 0;
}

EFFECT_RUN(flashpoint_tension_state) {
	add_tension(ws, state_slot(ws, p), payload_float(node + 1));
	return 0;
}
EFFECT_RUN(flashpoint_tension_province) {
	auto const q = province_slot(ws, p);
	if(q)
		add_tension(ws, state_slot(ws, ws.container.province.state_membership[q].index()), payload_float(node + 1));
	return 0;
}
EFFECT_RUN(add_crisis_temperature) {
	float& temperature = ws.crisis_state.temperature;
	temperature = std::clamp(temperature + payload_float(node + 1), 0.0f, 100.0f);
	return 0;
}

EFFECT_INSTANTIATE(research_points)
EFFECT_INSTANTIATE(leadership)
EFFECT_INSTANTIATE(tech_school)
EFFECT_INSTANTIATE(nationalvalue_nation)
EFFECT_INSTANTIATE(nationalvalue_province)
EFFECT_INSTANTIATE(treasury_nation)
EFFECT_INSTANTIATE(treasury_province)
EFFECT_INSTANTIATE(add_tax_relative_income)
EFFECT_INSTANTIATE(war_exhaustion)
EFFECT_INSTANTIATE(plurality)
EFFECT_INSTANTIATE(badboy)
EFFECT_INSTANTIATE(prestige_factor_positive)
EFFECT_INSTANTIATE(prestige_factor_negative)
EFFECT_INSTANTIATE(remove_country_modifier)
EFFECT_INSTANTIATE(enable_ideology)
EFFECT_INSTANTIATE(enable_canal)
EFFECT_INSTANTIATE(add_crime_name)
EFFECT_INSTANTIATE(add_crime_none)
EFFECT_INSTANTIATE(flashpoint_tension_state)
EFFECT_INSTANTIATE(flashpoint_tension_province)
EFFECT_INSTANTIATE(add_crisis_temperature)

} // namespace effect
