// The tests of whether a province building may be ordered: ownership, control, sieges, the levels
// the nation's technology and the province allow, and constructions already under way.
#include "gamerules/provinces/eligibility.hpp"

#include <cmath>
#include <type_traits>

#include "core/definitions/game_definitions.hpp"
#include "queries/military_queries.hpp"
#include "parsing/definitions/modifier_keys.hpp"

namespace provinces {

namespace {

using building = economy::province_building_type;

// Rule bits of a nation's issues and reforms.
constexpr uint32_t rule_allow_foreign_investment = 1u << 18;
constexpr uint32_t rule_build_railway = 1u << 30;

bool has_construction_of(sys::state const& ws, dcon::province_id p, building type) noexcept {
	auto const& con = ws.container;
	for(auto c : con.province_building_construction_of_province(p))
		if(con.province_building_construction.type[c] == uint8_t(type))
			return true;
	return false;
}

// A value of an array, 0 for a key beyond the keys the array holds.
template<typename A, typename I, typename K>
auto keyed(A const& array, I id, K key) noexcept {
	using T = std::remove_cvref_t<decltype(array.get(id, key))>;
	return key.value <= array.key_count() ? array.get(id, key) : T{};
}

// How many more levels the nation may build: its highest level, less the province's own adjustment
// (truncated), less the level already built.
int32_t headroom(sys::state const& ws, dcon::province_id p, dcon::nation_id n, building type,
	sys::provincial_mod_offsets slot) noexcept {
	auto const& con = ws.container;
	auto const key = dcon::province_building_type_key::from_index(int32_t(type));
	float const adjustment = keyed(con.province.modifier_values, p, dcon::provincial_modifier_value_key(uint8_t(slot)));
	// An adjustment that is not a finite number adjusts nothing.
	int32_t const whole = std::isfinite(adjustment) && std::fabs(adjustment) < 1.0e6f ? int32_t(adjustment) : 0;
	return int32_t(keyed(con.nation.max_building_level, n, key)) - whole - int32_t(keyed(con.province.building_level, p, key));
}

// The owner holds the province itself and no siege has made progress there.
bool owner_holds_unbesieged(sys::state const& ws, dcon::province_id p, dcon::nation_id owner) noexcept {
	auto const& con = ws.container;
	return owner && con.province_control.nation[p] == owner && !(con.province.siege_progress[p] > 0.0f);
}

// A great power may build in a civilised minor that allows foreign investment and is not at war with it.
bool may_invest_in(sys::state const& ws, dcon::nation_id n, dcon::nation_id owner) noexcept {
	auto const& con = ws.container;
	return con.nation.is_great_power.get(n) && !con.nation.is_great_power.get(owner) && con.nation.is_civilized.get(owner)
		&& (con.nation.combined_issue_rules[owner] & rule_allow_foreign_investment) != 0
		&& !military::are_at_war(ws, n, owner);
}

} // namespace

bool has_railroad_being_built(sys::state const& ws, dcon::province_id p) noexcept {
	return has_construction_of(ws, p, building::railroad);
}
bool has_fort_being_built(sys::state const& ws, dcon::province_id p) noexcept {
	return has_construction_of(ws, p, building::fort);
}
bool has_naval_base_being_built(sys::state const& ws, dcon::province_id p) noexcept {
	return has_construction_of(ws, p, building::naval_base);
}

bool can_build_railroad(sys::state const& ws, dcon::province_id p, dcon::nation_id n) noexcept {
	auto const& con = ws.container;
	auto const owner = con.province_ownership.nation[p];
	if(!n || !owner_holds_unbesieged(ws, p, owner))
		return false;
	bool const allowed =
		n == owner ? (con.nation.combined_issue_rules[owner] & rule_build_railway) != 0 : may_invest_in(ws, n, owner);
	return allowed && headroom(ws, p, n, building::railroad, sys::provincial_mod_offsets::min_build_railroad) >= 1
		&& !has_railroad_being_built(ws, p);
}

bool can_build_fort(sys::state const& ws, dcon::province_id p, dcon::nation_id n) noexcept {
	auto const owner = ws.container.province_ownership.nation[p];
	return n == owner && owner_holds_unbesieged(ws, p, owner)
		&& headroom(ws, p, n, building::fort, sys::provincial_mod_offsets::min_build_fort) > 0 && !has_fort_being_built(ws, p);
}

bool can_build_naval_base(sys::state const& ws, dcon::province_id p, dcon::nation_id n) noexcept {
	auto const& con = ws.container;
	auto const owner = con.province_ownership.nation[p];
	if(n != owner || !con.province.is_coast.get(p) || !owner_holds_unbesieged(ws, p, owner))
		return false;
	if(headroom(ws, p, n, building::naval_base, sys::provincial_mod_offsets::min_build_naval_base) <= 0)
		return false;
	// A state holds one naval base: a province without one may start it only where the state has none.
	auto const key = dcon::province_building_type_key::from_index(int32_t(building::naval_base));
	auto const s = con.province.state_membership[p];
	if(keyed(con.province.building_level, p, key) == 0 && s && con.state_instance.naval_base_is_taken.get(s))
		return false;
	return !has_naval_base_being_built(ws, p);
}

} // namespace provinces
