// Small helpers shared by the budget, construction, investment, debt and estimate files: money and
// goods ids, modifier reads, the administration factor, the overseas penalty base and safe stores.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/state.hpp"
#include "gamerules/economy/economy.hpp"
#include "gamerules/economy/economy_rule_constants.hpp"
#include "gamerules/narrowing.hpp"
#include "queries/demographics.hpp"
#include "queries/nation_queries.hpp"
#include "queries/province_kinds.hpp"
#include "parsing/definitions/modifier_keys.hpp"

namespace economy::detail {

using nmod = sys::national_mod_offsets;

inline float& treasury(sys::state& ws, dcon::nation_id n) noexcept {
	return ws.container.nation.stockpiles.get(n, money);
}
inline float treasury(sys::state const& ws, dcon::nation_id n) noexcept {
	return ws.container.nation.stockpiles.get(n, money);
}

using narrowing::saturate;
using narrowing::to_int32;

// The cost factor of administration: 2 - administrative efficiency.
inline float admin_factor(sys::state const& ws, dcon::nation_id n) noexcept {
	return administration_factor_base - ws.container.nation.administrative_efficiency[n];
}

// The cost factor of a factory construction: the factory cost modifier, and for a pop project the
// owner cost modifier (at least 0.1), else the administration factor.
inline float state_building_cost_factor(sys::state const& ws, dcon::state_building_construction_id sc) noexcept {
	auto const& c = ws.container;
	auto const n = c.state_building_construction.nation[sc];
	float const factory_cost = 1.0f + nations::national_modifier(ws, n, sys::national_mod_offsets::factory_cost);
	return c.state_building_construction.is_pop_project.get(sc)
		? std::max(nations::national_modifier(ws, n, sys::national_mod_offsets::factory_owner_cost), least_factory_owner_cost) * factory_cost
		: factory_cost * admin_factor(ws, n);
}

// A build time of zero days or less counts as one day.
inline float build_days(int32_t days) noexcept {
	return float(days > 0 ? days : 1);
}

// The overseas penalty base: overseas provinces times the define.
inline float overseas_penalty_base(sys::state const& ws, dcon::nation_id n) noexcept {
	auto const& c = ws.container;
	return float(int32_t(c.nation.owned_province_count[n]) - int32_t(c.nation.central_province_count[n])) *
		ws.defines.province_overseas_penalty;
}

// The pop type's size and employed count in a nation or a state, from the demographic sums.
inline float size_of(sys::state const& ws, dcon::nation_id n, dcon::pop_type_id t) noexcept {
	return ws.container.nation.demographics.get(n, demographics::to_key(ws, t));
}
inline float employed_of(sys::state const& ws, dcon::nation_id n, dcon::pop_type_id t) noexcept {
	return ws.container.nation.demographics.get(n, demographics::to_employment_key(ws, t));
}
inline float size_of(sys::state const& ws, dcon::state_instance_id s, dcon::pop_type_id t) noexcept {
	return ws.container.state_instance.demographics.get(s, demographics::to_key(ws, t));
}
inline float employed_of(sys::state const& ws, dcon::state_instance_id s, dcon::pop_type_id t) noexcept {
	return ws.container.state_instance.demographics.get(s, demographics::to_employment_key(ws, t));
}

// The unit type's definition, or null for an id outside the definitions.
inline military::unit_definition const* unit_definition_of(sys::state const& ws, dcon::unit_type_id t) noexcept {
	auto const& defs = ws.military_definitions.unit_definitions;
	if(!t || size_t(t.index()) >= defs.size())
		return nullptr;
	return &defs[size_t(t.index())];
}

} // namespace economy::detail
