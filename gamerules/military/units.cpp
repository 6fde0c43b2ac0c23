// Regiments raised from pops, supply limits, the nations' unit statistics and the derived military
// numbers (recruitable and active regiments, unit scores, naval supply).
#include "gamerules/military/units.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/container/byte_rows.hpp"
#include "gamerules/military/units_common.hpp"

namespace military {

namespace {

// The capital ship score is the sum over capital ships of (defence + hull) x (attack + gun power) divided by this.
inline constexpr float capital_ship_score_divisor = 250.0f;

using nmod = sys::national_mod_offsets;
using pmod = sys::provincial_mod_offsets;

// The province size that backs one soldier regiment: larger in colonies and outside the owner's cores.
float soldier_divisor(sys::state const& ws, dcon::province_id q) noexcept {
	auto const& c = ws.container;
	float const per = ws.defines.pop_size_per_regiment;
	// The colony test comes first, so a colonial province takes the colony multiplier even when it
	// is also a core of its owner.
	if(c.province.is_colonial.get(q))
		return per * ws.defines.pop_min_size_for_regiment_colony_multiplier;
	if(c.province.is_owner_core.get(q))
		return per;
	return per * ws.defines.pop_min_size_for_regiment_noncore_multiplier;
}

// Regiments a soldier pop of this size can back in the province.
int32_t soldier_regiments(sys::state const& ws, float size, dcon::province_id q) noexcept {
	// Written as a negated comparison so that a size that is NaN also ends here with 0.
	if(!(size >= ws.defines.pop_min_size_for_regiment))
		return 0;
	float const d = soldier_divisor(ws, q);
	// The divisor is a product of defines, so a zero, negative or infinite setting gives no
	// regiments instead of a meaningless quotient.
	if(!detail::usable_divisor(d))
		return 0;
	// The added 1 lets a pop that passed the minimum size count even when it is smaller than the
	// divisor: 1500 men against 3000 give 0.5 + 1 = 1.5 before the conversion to an integer.
	return detail::to_int32(size / d + 1.0f);
}

// Callers sum in 64 bits and narrow once at the end. Only the upper end is capped: 3,000,000,000
// becomes 2,147,483,647.
int32_t clamp_count(int64_t v) noexcept {
	return int32_t(std::min<int64_t>(v, INT32_MAX));
}


// The unit types that both the definitions and the nations' statistics columns hold.
uint32_t unit_type_count(sys::state const& ws) noexcept {
	// Taking the smaller count lets the loops below index the definitions and the statistics
	// columns with the same t without running past either.
	return std::min(uint32_t(ws.military_definitions.unit_definitions.size()), ws.container.nation.unit_stats.key_count());
}

// On the calling thread: these walks run as tasks of the day's nation refreshes, beside the others,
// and a parallel loop over a few microseconds of work on the nations costs more on eight workers than
// the walk.
template<typename F>
void for_each_nation_slot(sys::state& ws, F const& body) {
	// Visits every slot, in use or not, so a body that must leave unused nations alone has to test
	// nation_is_valid itself.
	for(uint32_t i = 0; i < ws.container.nation_size(); ++i)
		body(dcon::nation_id::from_index(int32_t(i)));
}

// Adds one score for each state in which n owns a coastal province. The score depends on the
// highest naval base level among n's provinces there, on cores and on a connection to the capital.
float naval_supply_of(sys::state const& ws, dcon::nation_id n) noexcept {
	auto const& c = ws.container;
	auto const naval_base = dcon::province_building_type_key::from_index(int32_t(economy::province_building_type::naval_base));
	// Without a column for naval bases every level below counts as 0, and the table is not read
	// outside its keys.
	bool const has_levels = naval_base.value <= c.province.building_level.key_count();
	auto const capital = c.nation.capital[n];
	float sum = 0.0f;
	for(auto s : c.state_ownership_of_nation(n)) {
		bool coastal = false;
		bool coastal_core = false;
		bool base_seen = false;
		bool last_core = false;
		uint32_t level = 0;
		for(auto p : c.abstract_state_membership_of_state(c.state_instance.definition[s])) {
			// A state definition can span provinces of several owners; only those of n count
			// towards its share of the state.
			if(c.province_ownership.nation[p] != n)
				continue;
			bool const core = c.province.is_owner_core.get(p);
			if(c.province.is_coast.get(p)) {
				coastal = true;
				// Coast and core must meet in the same province: an inland core beside a coastal
				// non-core does not set this.
				coastal_core = coastal_core || core;
			}
			uint32_t const here = has_levels ? c.province.building_level.get(p, naval_base) : 0;
			level = std::max(level, here);
			base_seen = base_seen || here > 0;
			// From the first province with a base onward, this takes the core flag of each owned
			// province, so it ends as that of the last one walked and depends on the membership
			// order.
			if(base_seen)
				last_core = core;
		}
		if(!coastal)
			continue;
		auto const state_capital = c.state_instance.capital[s];
		// Both capitals must exist before their regions are compared; a nation or state without
		// one never counts as connected.
		bool const same = capital && state_capital &&
			c.province.connected_region_id[state_capital] == c.province.connected_region_id[capital];
		if(level == 0) {
			sum += (coastal_core || same) ? ws.defines.naval_base_supply_score_empty : 1.0f;
		} else {
			// The score doubles with each level: level 1 gives 1 x the base score, level 3 gives 4
			// x. Only the highest level counts, so bases of level 2 and 3 in one state score as a
			// single level 3.
			float score = std::ldexp(1.0f, int32_t(level) - 1) * ws.defines.naval_base_supply_score_base;
			if(!(last_core || same))
				score *= ws.defines.naval_base_non_core_supply_score;
			sum += score;
		}
	}
	return sum;
}

} // namespace

int32_t total_ships(sys::state const& ws, dcon::nation_id n) noexcept {
	auto const& c = ws.container;
	int32_t total = 0;
	for(auto v : c.navy_control_of_controller(n))
		total += int32_t(c.navy_membership_of_navy(v).size());
	return total;
}

void reset_unit_stats(sys::state& ws) {
	auto& c = ws.container;
	auto const& defs = ws.military_definitions.unit_definitions;
	uint32_t const types = unit_type_count(ws);
	for(uint32_t t = 0; t < types; ++t) {
		auto const type = dcon::unit_type_id::from_index(int32_t(t));
		sys::unit_variable_stats const& base = defs[t];
		// The assignment replaces the whole entry, so anything added to a nation's statistics
		// before is lost. Additions such as those of apply_base_unit_stats belong after this call.
		for(auto n : c.nation_range())
			c.nation.unit_stats.get(n, type) = base;
	}
}

void apply_base_unit_stats(sys::state& ws) {
	auto& c = ws.container;
	auto const& defs = ws.military_definitions.unit_definitions;
	auto const army_base = ws.military_definitions.army_base_type;
	auto const navy_base = ws.military_definitions.navy_base_type;
	uint32_t const types = unit_type_count(ws);
	// The first two indices are left out, as in update_land_unit_scores. A base type that came up
	// in this loop would be added to itself and double. The additions also accumulate: a second
	// call without reset_unit_stats in between adds the base statistics twice.
	for(uint32_t t = 2; t < types; ++t) {
		auto const type = dcon::unit_type_id::from_index(int32_t(t));
		auto const base = defs[t].is_land ? army_base : navy_base;
		// A base type that is unset or has no statistics column adds nothing to its land or naval
		// types.
		if(!base || base.value > types)
			continue;
		for(auto n : c.nation_range())
			add_stats(c.nation.unit_stats.get(n, type), c.nation.unit_stats.get(n, base));
	}
}

int32_t supply_limit_in_province(sys::state const& ws, dcon::nation_id n, dcon::province_id p) noexcept {
	return supply_limit_in_province(ws, n, p, nations::national_modifier(ws, n, nmod::supply_limit));
}

float supply_factor_abroad(sys::state const& ws, dcon::nation_id n, dcon::province_id p) noexcept {
	auto const& c = ws.container;
	auto const controller = detail::controller_of(ws, p);
	// Rebel control or a siege in progress is enough for any nation, even a null one; the
	// remaining tests need n.
	bool generous = bool(c.province_rebel_control.rebel_faction[p]) || c.province.siege_progress[p] > 0.0f;
	if(!generous && n && controller) {
		auto const relation = c.find_diplomatic_relation(n, controller);
		// The alliance is one relation for the pair, while access is unilateral and is looked up
		// with the controller first; swapping the arguments would ask about the other direction.
		auto const access = c.find_unilateral_relationship(controller, n);
		generous = (relation && c.diplomatic_relation.are_allied.get(relation)) ||
			(access && c.unilateral_relationship.military_access.get(access));
	}
	if(!generous && n) {
		// Cores are tied to national identities, not to nations, so n is first turned into the
		// identity it holds.
		if(auto const identity = c.identity_holder_of_nation(n))
			generous = bool(c.find_core(p, identity));
	}
	// The conditions do not stack: meeting several gives the same factor as meeting one.
	return generous ? friendly_supply_factor : 1.0f;
}

// Counts regiments that are linked to the pops now, whatever their strength, while
// regiments_max_possible_from_province works from pop sizes alone.
int32_t regiments_from_province(sys::state const& ws, dcon::province_id p) noexcept {
	auto const& c = ws.container;
	auto const soldiers = ws.culture_definitions.soldiers;
	int64_t total = 0;
	for(auto pop : c.pop_location_of_province(p))
		if(c.pop.poptype[pop] == soldiers)
			total += int64_t(c.regiment_source_of_pop(pop).size());
	return clamp_count(total);
}

int32_t regiments_from_other_pops_in_province(sys::state const& ws, dcon::province_id p) noexcept {
	auto const& c = ws.container;
	if(c.province.is_colonial.get(p))
		return 0;
	auto const soldiers = ws.culture_definitions.soldiers;
	int64_t total = 0;
	for(auto pop : c.pop_location_of_province(p)) {
		auto const type = c.pop.poptype[pop];
		if(type != soldiers && c.pop_type.strata[type] == 0)
			total += int64_t(c.regiment_source_of_pop(pop).size());
	}
	return clamp_count(total);
}

int32_t regiments_possible_from_pop(sys::state const& ws, dcon::pop_id p) noexcept {
	auto const& c = ws.container;
	auto const location = c.pop_get_province(p);
	float const size = c.pop.size[p];
	if(c.pop.poptype[p] == ws.culture_definitions.soldiers)
		return soldier_regiments(ws, size, location);
	// Other pops get no added 1 and no minimum size: 8000 men at a share of 0.25 and 1000 per
	// regiment give 2. Strata, culture and colonial status are not tested here;
	// mobilized_regiments_possible_from_province does that.
	float const per = ws.defines.pop_size_per_regiment;
	if(!detail::usable_divisor(per))
		return 0;
	float const share = nations::national_modifier(ws, detail::owner_of(ws, location), nmod::mobilisation_size);
	return detail::to_int32(size * share / per);
}

int32_t regiments_max_possible_from_province(sys::state const& ws, dcon::province_id p) noexcept {
	auto const& c = ws.container;
	auto const soldiers = ws.culture_definitions.soldiers;
	int64_t total = 0;
	// Each pop is converted by itself, so the split matters: with a divisor of 1000 and both sizes
	// above the minimum, two pops of 1000 give 2 + 2 = 4, one pop of 2000 gives 3.
	for(auto pop : c.pop_location_of_province(p))
		if(c.pop.poptype[pop] == soldiers)
			total += soldier_regiments(ws, c.pop.size[pop], p);
	return clamp_count(total);
}

dcon::pop_id find_available_soldier_pop(sys::state const& ws, dcon::province_id p, dcon::culture_id culture) noexcept {
	auto const& c = ws.container;
	auto const soldiers = ws.culture_definitions.soldiers;
	for(auto pop : c.pop_location_of_province(p)) {
		if(c.pop.poptype[pop] != soldiers || c.pop.culture[pop] != culture)
			continue;
		int32_t const possible = soldier_regiments(ws, c.pop.size[pop], p);
		// Regiments still under construction take up room as well, or one pop could be promised to
		// more orders than it can back. With 3 possible, 2 standing and 1 being built, 3 < 3 fails
		// and the pop is passed over.
		int64_t const used =
			int64_t(c.regiment_source_of_pop(pop).size()) + int64_t(c.province_land_construction_of_pop(pop).size());
		if(used < possible)
			return pop;
	}
	return {};
}

int32_t mobilized_regiments_possible_from_province(sys::state const& ws, dcon::province_id p) noexcept {
	auto const& c = ws.container;
	auto const owner = detail::owner_of(ws, p);
	// An occupied province raises nothing, because its owner must also control it.
	if(!owner || c.province.is_colonial.get(p) || detail::controller_of(ws, p) != owner)
		return 0;
	float const per = ws.defines.pop_size_per_regiment;
	if(!detail::usable_divisor(per))
		return 0;
	float const m = std::max(nations::national_modifier(ws, owner, nmod::mobilisation_size), 0.0f);
	auto const soldiers = ws.culture_definitions.soldiers;
	auto const slaves = ws.culture_definitions.slaves;
	int64_t total = 0;
	for(auto pop : c.pop_location_of_province(p)) {
		auto const type = c.pop.poptype[pop];
		if(type == soldiers || type == slaves || !c.pop.is_primary_or_accepted_culture.get(pop) || c.pop_type.strata[type] != 0)
			continue;
		total += std::max(detail::to_int32(m * c.pop.size[pop] / per), 0);
	}
	return clamp_count(total);
}

void update_recruitable_regiments(sys::state& ws) {
	auto& c = ws.container;
	// Each province's regiments_max_possible_from_province, from one walk over the pop rows: sums of
	// integers, the same in any order.
	thread_local std::vector<int64_t> regiments_of_thread;
	// A lambda does not capture a thread_local variable but names the one of the thread that runs
	// it. This reference ties the bodies below to the vector of the calling thread.
	auto& of_province = regiments_of_thread;
	// The vector outlives the call to keep its memory, so each entry must be set back to 0 or the
	// previous counts would be added again.
	of_province.assign(c.province_size(), 0);
	auto const soldiers = ws.culture_definitions.soldiers;
	// The + 1 steps over the entry of the null id, so that row i in all three arrays is the pop
	// with index i.
	auto const* const type = c.pop.poptype.values() + 1;
	auto const* const size = c.pop.size.values() + 1;
	auto const* const location = c.pop_location.province.values() + 1;
	// The scan compares the types as single bytes; a wider id would make the cast below read the
	// wrong rows.
	static_assert(sizeof(type[0]) == 1);
	dcon::for_each_row_holding(reinterpret_cast<uint8_t const*>(type), 0, c.pop_size(), {soldiers.value}, [&](size_t i) {
		auto const q = location[i];
		if(q && uint32_t(q.index()) < of_province.size())
			of_province[size_t(q.index())] += soldier_regiments(ws, size[i], q);
	});
	for_each_nation_slot(ws, [&](dcon::nation_id n) {
		int64_t total = 0;
		// Capped per province before summing, as regiments_max_possible_from_province does, so
		// both ways agree.
		for(auto p : c.province_ownership_of_nation(n))
			total += clamp_count(of_province[size_t(p.index())]);
		c.nation.recruitable_regiments[n] = detail::to_u16(total);
	});
}

void update_active_regiments(sys::state& ws) {
	for_each_nation_slot(ws, [&](dcon::nation_id n) {
		auto& c = ws.container;
		int64_t total = 0;
		for(auto a : c.army_control_of_controller(n))
			total += int64_t(c.army_membership_of_army(a).size());
		c.nation.active_regiments[n] = detail::to_u16(total);
	});
}

void update_land_unit_scores(sys::state& ws) {
	auto const& defs = ws.military_definitions.unit_definitions;
	uint32_t const types = unit_type_count(ws);
	for_each_nation_slot(ws, [&](dcon::nation_id n) {
		auto& c = ws.container;
		if(!c.nation_is_valid(n))
			return;
		float const defense = nations::national_modifier(ws, n, nmod::land_defense_modifier);
		float const attack = nations::national_modifier(ws, n, nmod::land_attack_modifier);
		float sum = 0.0f;
		int32_t count = 0;
		for(uint32_t t = 2; t < types; ++t) {
			auto const type = dcon::unit_type_id::from_index(int32_t(t));
			// A type counts when its definition is active for everyone or when this nation has it
			// unlocked.
			if(!defs[t].is_land || !(defs[t].active || c.nation.active_unit.get(n, type)))
				continue;
			auto const& stats = c.nation.unit_stats.get(n, type);
			// Defence and attack are added here, not multiplied as for capital ships: modifiers of
			// 0.5 each with statistics 3 and 4 give 3.5 + 4.5 = 8, and a discipline of 0.5 makes
			// that 4. Discipline comes from the definition, not from the nation's statistics.
			sum += ((defense + stats.defence_or_hull) + (attack + stats.attack_or_gun_power)) * defs[t].discipline_or_evasion;
			++count;
		}
		// No qualifying land unit type: no score rather than a division by zero.
		c.nation.averge_land_unit_score[n] = count > 0 ? sum / float(count) : 0.0f;
	});
}

void update_capital_ship_scores(sys::state& ws) {
	auto const& defs = ws.military_definitions.unit_definitions;
	uint32_t const types = unit_type_count(ws);
	for_each_nation_slot(ws, [&](dcon::nation_id n) {
		auto& c = ws.container;
		if(!c.nation_is_valid(n))
			return;
		float const defense = nations::national_modifier(ws, n, nmod::naval_defense_modifier);
		float const attack = nations::national_modifier(ws, n, nmod::naval_attack_modifier);
		float sum = 0.0f;
		for(auto v : c.navy_control_of_controller(n)) {
			for(auto s : c.navy_membership_of_navy(v)) {
				auto const type = c.ship.type[s];
				// The range test must precede the lookup, since it keeps the index inside both the
				// definitions and the statistics.
				if(!type || type.value > types || !defs[size_t(type.index())].capital)
					continue;
				auto const& stats = c.nation.unit_stats.get(n, type);
				// Each ship adds its own product, whatever its strength: 50 hull and 10 gun power
				// without modifiers give 500, which is 2 points after the division.
				sum += (defense + stats.defence_or_hull) * (attack + stats.attack_or_gun_power);
			}
		}
		c.nation.capital_ship_score[n] = sum / capital_ship_score_divisor;
	});
}

void update_naval_supply_points(sys::state& ws) {
	auto const& defs = ws.military_definitions.unit_definitions;
	for_each_nation_slot(ws, [&](dcon::nation_id n) {
		auto& c = ws.container;
		if(!c.nation_is_valid(n))
			return;
		c.nation.naval_supply_points[n] = detail::to_u16(naval_supply_of(ws, n));
	});
	for_each_nation_slot(ws, [&](dcon::nation_id n) {
		auto& c = ws.container;
		if(!c.nation_is_valid(n))
			return;
		int64_t used = 0;
		for(auto v : c.navy_control_of_controller(n)) {
			for(auto s : c.navy_membership_of_navy(v)) {
				auto const type = c.ship.type[s];
				// Only the definitions are read here, so their size is the bound, not
				// unit_type_count.
				if(type && size_t(type.index()) < defs.size())
					used += defs[size_t(type.index())].supply_consumption_score;
			}
		}
		c.nation.used_naval_supply_points[n] = detail::to_u16(used);
	});
}

float mobilization_impact(sys::state const& ws, dcon::nation_id n) noexcept {
	float const impact = nations::national_modifier(ws, n, nmod::mobilization_impact);
	float const size = nations::national_modifier(ws, n, nmod::mobilisation_size);
	// An impact of 2 with a mobilisation size of 0.1 leaves 1 - 0.2 = 0.8; the clamp keeps extreme
	// modifiers within the promised range.
	return std::clamp(1.0f - impact * size, 0.0f, 1.0f);
}

dcon::regiment_id create_regiment(sys::state& ws, dcon::nation_id n, dcon::unit_type_id type) {
	auto& c = ws.container;
	auto const r = c.create_regiment();
	// Returning before the first write keeps a full table from having values stored under the null
	// id.
	if(!r)
		return r;
	c.regiment.type[r] = type;
	c.regiment.strength[r] = 1.0f;
	c.regiment.org[r] = 1.0f;
	// The modifiers are in percent: 15 and 10 give a starting experience of 0.25.
	float const start = (nations::national_modifier(ws, n, nmod::land_unit_start_experience) +
		nations::national_modifier(ws, n, nmod::regular_experience_level)) * 0.01f;
	// NaN is tested separately because std::clamp would hand it through unchanged.
	c.regiment.experience[r] = std::isnan(start) ? 0.0f : std::clamp(start, 0.0f, 1.0f);
	return r;
}

} // namespace military
