// Per-object tests of the condition codes (declared in trigger/eval/object_tests.hpp): the walks and
// lookups that every form calls, once per lane in the four-lane forms.
#include <algorithm>
#include <cstring>

#include "core/definitions/game_definitions.hpp"
#include "queries/demographics.hpp"
#include "queries/military_queries.hpp"
#include "queries/nation_queries.hpp"
#include "parsing/definitions/modifier_keys.hpp"
#include "script/trigger/eval/object_tests.hpp"

namespace trigger {

namespace {

// The primary and accepted cultures of `n` summed over the object's culture keys.
template<typename Arr, typename Id>
float accepted_population(sys::state const& ws, dcon::nation_id n, Arr const& arr, Id x) {
	// The cultures come from n but the people are counted in x, which may be a province, a state
	// or the nation itself. Callers pass the table that x belongs to.
	auto const& c = ws.container;
	auto const primary = c.nation.primary_culture[n];
	// Without a primary culture the result is 0, even if some cultures are marked as accepted.
	if(!primary)
		return 0.0f;
	// Demographics keys are shared by several kinds of entry, so a culture id must go through
	// to_key first. A key the table does not hold adds 0.
	float sum = get_keyed(arr, x, demographics::to_key(ws, primary));
	// The smaller of the two counts keeps the loop inside both the culture list and the
	// accepted_cultures keys. With 120 cultures and 100 keys, only indexes 0 to 99 are visited.
	uint32_t const cultures = std::min(c.culture_size(), c.nation.accepted_cultures.key_count());
	for(uint32_t i = 0; i < cultures; ++i) {
		auto const culture = dcon::culture_id::from_index(int32_t(i));
		// The primary culture counts once even where it is also marked accepted.
		if(culture != primary && c.nation.accepted_cultures.get(n, culture))
			sum += get_keyed(arr, x, demographics::to_key(ws, culture));
	}
	return sum;
}

// Returns the largest pop_support among the nation's movements whose issue has the given type, or
// 0 when none qualifies. It is a maximum, not a sum: supports of 300 and 500 give 500.
float strongest_movement_support(sys::state const& ws, dcon::nation_id n, uint8_t type) {
	auto const& c = ws.container;
	float best = 0.0f;
	for(auto m : c.movement_within_of_nation(n)) {
		auto const o = c.movement.associated_issue_option[m];
		// A movement with no issue option has no parent issue to take a type from, so it is
		// skipped before that lookup.
		if(!o)
			continue;
		if(c.issue.issue_type[c.issue_option.parent_issue[o]] == type && c.movement.pop_support[m] > best)
			best = c.movement.pop_support[m];
	}
	return best;
}

// Key values start at 1 because 0 is the null key, so the enum value is shifted by one: building
// type 0 becomes key value 1, which is index 0.
dcon::province_building_type_key building_key(economy::province_building_type b) {
	return dcon::province_building_type_key(uint32_t(b) + 1);
}

} // namespace

// Stops at the first core of the identity that n does not own. An unowned province counts too,
// since its null owner differs from a real n. An identity without cores gives false.
bool has_unclaimed_cores(sys::state const& ws, dcon::nation_id n, dcon::national_identity_id i) {
	auto const& con = ws.container;
	for(auto row : con.core_of_identity(i)) {
		auto const p = con.core.province[row];
		if(p && con.province_ownership.nation[p] != n)
			return true;
	}
	return false;
}

// Counts the regiments of every army standing in the province, whoever controls it.
uint32_t count_regiments_in_province(sys::state const& ws, dcon::province_id p) {
	auto const& con = ws.container;
	uint32_t total = 0;
	for(auto a : con.army_location_of_location(p))
		total += uint32_t(con.army_membership_of_army(a).size());
	return total;
}

// Navies are found through their controller, so ships count wherever they are.
uint32_t count_ships(sys::state const& ws, dcon::nation_id n) {
	auto const& con = ws.container;
	uint32_t total = 0;
	for(auto v : con.navy_control_of_controller(n))
		total += uint32_t(con.navy_membership_of_navy(v).size());
	return total;
}

bool state_produces_commodity(sys::state const& ws, dcon::state_instance_id s, dcon::nation_id n, dcon::commodity_id c) {
	auto const& con = ws.container;
	for(auto p : con.abstract_state_membership_of_state(con.state_instance.definition[s])) {
		// The walk covers the whole state definition, whose provinces may have different owners;
		// without this check another nation's output would count.
		if(con.province_ownership.nation[p] != n)
			continue;
		if(con.province.rgo[p] == c)
			return true;
		// A factory counts by the output of its type alone. Its level or current production is not
		// looked at.
		for(auto f : con.factory_location_of_province(p))
			if(con.factory_type.output[con.factory.building_type[f]] == c)
				return true;
	}
	return false;
}

// Decided by the primary cultures of the identities with cores here, not by the pops who live in
// the province.
bool province_is_core_of_culture(sys::state const& ws, dcon::province_id p, dcon::culture_id c) {
	auto const& con = ws.container;
	for(auto row : con.core_of_province(p))
		if(con.national_identity.primary_culture[con.core.identity[row]] == c)
			return true;
	return false;
}

bool has_truce_with_identity(sys::state const& ws, dcon::nation_id a, dcon::national_identity_id t) {
	return military::has_truce_with(ws, a, ws.container.identity_holder.nation[t]);
}

bool has_empty_adjacent_province(sys::state const& ws, dcon::province_id p) {
	auto const& con = ws.container;
	auto const first_sea = ws.province_definitions.first_sea_province;
	for(auto row : con.province_adjacency_of_connected_provinces(p)) {
		// An adjacency row holds its two provinces in either order, so end 0 is taken first and
		// replaced by end 1 when it turns out to be p itself.
		auto q = con.province_adjacency_get_connected_provinces(row, 0);
		if(q == p)
			q = con.province_adjacency_get_connected_provinces(row, 1);
		// Land provinces are numbered before first_sea_province, so the comparison leaves out sea
		// provinces, which would otherwise pass as unowned.
		if(q && q.value < first_sea.value && !con.province_ownership.nation[q])
			return true;
	}
	return false;
}

bool has_leader_named(sys::state const& ws, dcon::nation_id n, dcon::unit_name_id name) {
	auto const& con = ws.container;
	// Names are compared as text, so two different name ids with the same spelling match.
	auto const wanted = ws.to_string_view(name);
	for(auto l : con.leader_loyalty_of_nation(n)) {
		auto const text = ws.to_string_view(con.leader.name[l]);
		if(text.size() == wanted.size() && text == wanted)
			return true;
	}
	return false;
}

bool can_create_vassals(sys::state const& ws, dcon::nation_id n) {
	auto const& con = ws.container;
	// War rules out any release, so this check comes before the scan over all identities.
	if(con.nation.is_at_war.get(n))
		return false;
	for(uint32_t i = 0; i < con.national_identity_size(); ++i) {
		if(nations::can_release_as_vassal(ws, n, dcon::national_identity_id::from_index(int32_t(i))))
			return true;
	}
	return false;
}

// Only the modifier id is compared; the date kept with each entry is not consulted.
bool has_dated_modifier(std::span<sys::dated_modifier const> list, dcon::modifier_id mod) {
	for(auto const& m : list)
		if(m.mod_id == mod.value)
			return true;
	return false;
}

bool province_has_units_of(sys::state const& ws, dcon::province_id p, dcon::nation_id n) {
	auto const& con = ws.container;
	for(auto a : con.army_location_of_location(p))
		if(con.army_control.controller[a] == n)
			return true;
	return false;
}

bool nation_has_faction_of_type(sys::state const& ws, dcon::nation_id n, dcon::rebel_type_id type) {
	auto const& con = ws.container;
	for(auto r : con.rebellion_within_of_ruler(n))
		if(con.rebel_faction.type[r] == type)
			return true;
	return false;
}

bool shares_border(sys::state const& ws, dcon::nation_id a, dcon::nation_id b) {
	return bool(ws.container.find_nation_adjacency(a, b));
}

bool is_allied_to(sys::state const& ws, dcon::nation_id a, dcon::nation_id b) {
	return nations::are_allied(ws, a, b);
}

bool is_allied_to_identity(sys::state const& ws, dcon::national_identity_id i, dcon::nation_id n) {
	return is_allied_to(ws, ws.container.identity_holder.nation[i], n);
}

dcon::nation_id ruler_of(sys::state const& ws, dcon::nation_id n) {
	// Id values are one-based, so with 300 nations 300 is the last valid value and 301 yields null
	// instead of reading past the table.
	return n.value > ws.container.nation_size() ? dcon::nation_id{} : ws.container.overlord.ruler[n];
}

// Looks at the provinces' rgo only, whereas state_produces_commodity also accepts factory output.
bool state_has_trade_goods(sys::state const& ws, dcon::state_definition_id d, dcon::nation_id n, dcon::commodity_id c) {
	for(auto p : ws.container.abstract_state_membership_of_state(d)) {
		if(ws.container.province_ownership.nation[p] == n && ws.container.province.rgo[p] == c)
			return true;
	}
	return false;
}

float relation_with(sys::state const& ws, dcon::nation_id a, dcon::nation_id b) {
	// The pair is put in ascending order before the lookup, so (7, 3) and (3, 7) find the same
	// row. Nations with no row have a relation of 0.
	auto const lo = a.value <= b.value ? a : b;
	auto const hi = a.value <= b.value ? b : a;
	auto const row = ws.container.find_diplomatic_relation(lo, hi);
	return row ? ws.container.diplomatic_relation.value[row] : 0.0f;
}
// Both arguments are already nations, so no identity is resolved here.
float relation_with_identity(sys::state const& ws, dcon::nation_id a, dcon::nation_id b) {
	return relation_with(ws, a, b);
}

float nation_accepted_culture_population(sys::state const& ws, dcon::nation_id n) {
	return accepted_population(ws, n, ws.container.nation.demographics, n);
}
// The owner's cultures are counted in this state's own population, not in the owner's whole
// nation.
float state_accepted_culture_population(sys::state const& ws, dcon::state_instance_id s) {
	return accepted_population(ws, ws.container.state_ownership.nation[s], ws.container.state_instance.demographics, s);
}
float province_accepted_culture_population(sys::state const& ws, dcon::province_id p) {
	return accepted_population(ws, ws.container.province_ownership.nation[p], ws.container.province.demographics, p);
}

bool nation_has_foreign_investment(sys::state const& ws, dcon::nation_id n) {
	for(auto row : ws.container.unilateral_relationship_of_target(n)) {
		if(ws.container.unilateral_relationship.foreign_investment[row] > 0.0f)
			return true;
	}
	return false;
}

float strongest_social_movement_support(sys::state const& ws, dcon::nation_id n) {
	return strongest_movement_support(ws, n, 2);
}
float strongest_political_movement_support(sys::state const& ws, dcon::nation_id n) {
	return strongest_movement_support(ws, n, 1);
}

bool has_cultural_sphere(sys::state const& ws, dcon::nation_id great_power, dcon::nation_id other) {
	auto const& c = ws.container;
	auto const group = c.culture_group_membership.group[c.nation.primary_culture[other]];
	for(auto row : c.gp_relationship_of_great_power(great_power)) {
		auto const target = c.gp_relationship.influence_target[row];
		// Only the low three bits of status are compared, so higher bits do not matter: 0x0D
		// masked with 0x07 is 5 and matches.
		if((c.gp_relationship.status[row] & 0x07) == 5 &&
			c.culture_group_membership.group[c.nation.primary_culture[target]] == group)
			return true;
	}
	return false;
}


bool has_core_in(sys::state const& ws, dcon::national_identity_id a, dcon::nation_id m) {
	auto const& c = ws.container;
	// Either side can be null when it comes from has_core_in_identity, for a nation without an
	// identity or an identity nobody holds. Both cases end here as false.
	if(!a || !m)
		return false;
	for(auto p : c.province_ownership_of_nation(m))
		if(c.find_core(p, a))
			return true;
	return false;
}
bool has_core_in_identity(sys::state const& ws, dcon::nation_id n, dcon::national_identity_id i) {
	auto const& c = ws.container;
	return has_core_in(ws, c.identity_holder_of_nation(n), c.identity_holder.nation[i]);
}
// Covers each province of the state definition, whoever owns it, and one without the core is
// enough for false. A state without a definition gives true.
bool state_is_all_core_of(sys::state const& ws, dcon::state_instance_id s, dcon::national_identity_id i) {
	auto const& c = ws.container;
	auto const definition = c.state_instance.definition[s];
	if(!definition)
		return true;
	for(auto p : c.abstract_state_membership_of_state(definition))
		if(!c.find_core(p, i))
			return false;
	return true;
}
bool state_is_all_core_of_nation(sys::state const& ws, dcon::state_instance_id s, dcon::national_identity_id i) {
	return state_is_all_core_of(ws, s, i);
}
bool state_has_units_of_nation(sys::state const& ws, dcon::state_instance_id s, dcon::nation_id n) {
	auto const& c = ws.container;
	auto const definition = c.state_instance.definition[s];
	if(!s || !definition)
		return false;
	for(auto p : c.abstract_state_membership_of_state(definition)) {
		// One definition can be split between several state instances, so provinces belonging to
		// another instance are passed over.
		if(c.province.state_membership[p] != s)
			continue;
		for(auto army : c.army_location_of_location(p))
			if(c.army_control.controller[army] == n)
				return true;
	}
	return false;
}
bool has_units_in_state(sys::state const& ws, dcon::state_instance_id s, dcon::nation_id n) {
	// A null n would equal the null controller of an army that no nation controls, so it is ruled
	// out first.
	return n && state_has_units_of_nation(ws, s, n);
}
bool has_factories(sys::state const& ws, dcon::nation_id n) {
	auto const& c = ws.container;
	if(!n)
		return false;
	for(auto p : c.province_ownership_of_nation(n))
		if(!c.factory_location_of_province(p).empty())
			return true;
	return false;
}
bool has_assigned_leader(sys::state const& ws, dcon::province_id p) {
	auto const& c = ws.container;
	if(!p)
		return false;
	// Any army in the province with a general will do, whichever nation controls it.
	for(auto army : c.army_location_of_location(p))
		if(c.army_leadership.general[army])
			return true;
	return false;
}

bool railroad_possible(sys::state const& ws, dcon::province_id p, dcon::nation_id n) {
	auto const key = building_key(economy::province_building_type::railroad);
	auto const modifier = dcon::provincial_modifier_value_key(uint32_t(sys::provincial_mod_offsets::min_build_railroad));
	// The province's modifier is added to the current level, and the nation's maximum must be
	// strictly above the sum. At level 2 with a modifier of 1, a maximum of 3 is refused and 4 is
	// allowed.
	float const level = float(get_keyed(ws.container.province.building_level, p, key)) +
		get_keyed(ws.container.province.modifier_values, p, modifier);
	return float(get_keyed(ws.container.nation.max_building_level, n, key)) > level;
}
bool fort_possible(sys::state const& ws, dcon::province_id p, dcon::nation_id n) {
	auto const key = building_key(economy::province_building_type::fort);
	return get_keyed(ws.container.province.building_level, p, key) < get_keyed(ws.container.nation.max_building_level, n, key);
}
bool naval_base_possible(sys::state const& ws, dcon::province_id p, dcon::nation_id n) {
	if(!ws.container.province.is_coast.get(p))
		return false;
	auto const key = building_key(economy::province_building_type::naval_base);
	uint8_t const level = get_keyed(ws.container.province.building_level, p, key);
	if(level >= get_keyed(ws.container.nation.max_building_level, n, key))
		return false;
	// An existing base may be raised up to the maximum, but a first one is allowed only if the
	// state has none yet. Level 1 of 3 passes; level 0 fails when another province of the state
	// has a base.
	return level > 0 || !military::state_has_naval_base(ws, ws.container.province.state_membership[p]);
}

float party_loyalty_in(sys::state const& ws, dcon::province_id p, dcon::ideology_id ideology) {
	// An ideology the table has no key for reads as a loyalty of 0.
	return get_keyed(ws.container.province.party_loyalty, p, ideology);
}

} // namespace trigger
