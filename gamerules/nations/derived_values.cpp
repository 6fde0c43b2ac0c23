// Nation values that follow from other data: relation counts, administrative efficiency, research
// points, tax efficiency, foreign investment totals, the refresh after a load and the first state
// instances of a scenario.
#include "gamerules/nations/nations.hpp"
#include "queries/demographics.hpp"
#include "gamerules/culture/research.hpp"
#include "queries/province_kinds.hpp"

#include <algorithm>

namespace nations {

// Rebuilds from the relation rows and ruler lists the counts that make_alliance, make_vassal and
// their opposites keep step by step, so any drift in those ends here. Each slot is zeroed first,
// including slots without a living nation, because the loop over relations only adds.
void update_relation_counts(sys::state& s) {
	auto& con = s.container;
	uint32_t const slots = con.nation_size();
	for(uint32_t i = 0; i < slots; ++i)
		con.nation.allies_count[dcon::nation_id::from_index(int32_t(i))] = 0;
	for(auto rel : con.diplomatic_relation_range()) {
		if(!con.diplomatic_relation.are_allied.get(rel))
			continue;
		++con.nation.allies_count[con.diplomatic_relation_get_related_nations(rel, 0)];
		++con.nation.allies_count[con.diplomatic_relation_get_related_nations(rel, 1)];
	}
	// The null row takes the count of a half-empty relation; it must stay zero.
	con.nation.allies_count[dcon::nation_id{}] = 0;
	for(auto n : con.nation_range()) {
		auto const subjects = con.overlord_of_ruler(n);
		uint16_t substates = 0;
		for(auto sub : subjects) {
			if(con.nation.is_substate.get(sub))
				++substates;
		}
		// A substate counts in both totals: three subjects, one of them a substate, give 3 vassals
		// and 1 substate. release_vassal relies on this when it lowers both counts for a substate.
		con.nation.vassals_count[n] = uint16_t(subjects.size());
		con.nation.substates_count[n] = substates;
	}
}

namespace {

// Tax efficiency is never below this (nor above 1).
inline constexpr float least_tax_efficiency = 0.1f;

// The bureaucrats n has, raised by its modifier, over the number its population and reforms call
// for. With 1000 people, a base share of 0.01, an increment of 0.01 and reforms summing to 2, 30
// are wanted; 15 bureaucrats without a modifier give 0.5.
float administrative_efficiency(sys::state const& s, dcon::nation_id n) {
	auto const& con = s.container;
	float multiplier = 0.0f;
	for(auto issue : s.culture_definitions.social_issues)
		multiplier += con.issue_option.administrative_multiplier[con.nation.issues.get(n, issue)];
	float const population = con.nation.non_colonial_population[n];
	if(!(population > 0.0f))
		return 0.0f;
	float const denominator =
		population * (s.defines.max_bureaucracy_percentage + s.defines.bureaucracy_percentage_increment * multiplier);
	// A reform mix that drives the wanted share to 0 or below has no meaningful efficiency.
	if(!(denominator > 0.0f))
		return 0.0f;
	float const efficiency =
		(1.0f + national_modifier(s, n, sys::national_mod_offsets::administrative_efficiency)) *
		con.nation.non_colonial_bureaucrats[n] / denominator;
	return std::min(efficiency, 1.0f);
}

} // namespace

// On the calling thread, as the research points below: a task of the day's nation refreshes, whose
// walk over the nations costs less than a parallel loop's start on eight workers.
void update_administrative_efficiency(sys::state& s) {
	auto& con = s.container;
	for(uint32_t i = 0; i < con.nation_size(); ++i) {
		auto const n = dcon::nation_id::from_index(int32_t(i));
		con.nation.administrative_efficiency[n] = administrative_efficiency(s, n);
	}
}

// Each pop type pays its points in proportion to how near its share of the population comes to its
// optimum, and no more beyond it. With 1000 people and an optimum of 0.02, 10 pops of the type
// reach half of the 20 wanted and bring half the points.
float daily_research_points(sys::state const& s, dcon::nation_id n) {
	auto const& con = s.container;
	float const total = con.nation.demographics.get(n, demographics::key(demographics::total));
	if(!(total > 0.0f))
		return 0.0f;
	float sum = 0.0f;
	for(auto t : con.pop_type_range()) {
		float const points = con.pop_type.research_points[t];
		if(!(points > 0.0f))
			continue;
		float const size = con.nation.demographics.get(n, demographics::to_key(s, t));
		float const optimum = con.pop_type.research_optimum[t];
		// Without an optimum share any population of the type counts as the optimum.
		float const ratio = optimum > 0.0f ? std::min(size / (optimum * total), 1.0f) : (size > 0.0f ? 1.0f : 0.0f);
		sum += ratio * points;
	}
	// The flat bonus goes in before the percentage, so it is scaled too: 4 points, a bonus of 1
	// and a modifier of 0.1 make 5.5.
	sum += national_modifier(s, n, sys::national_mod_offsets::research_points);
	sum *= 1.0f + national_modifier(s, n, sys::national_mod_offsets::research_points_modifier);
	return std::max(0.0f, sum);
}

void update_research_points(sys::state& s) {
	auto& con = s.container;
	for(uint32_t i = 0; i < con.nation_size(); ++i) {
		auto const n = dcon::nation_id::from_index(int32_t(i));
		// A nation without people or provinces gains nothing, but its stock still passes through
		// the caps below.
		bool const gains = con.nation.demographics.get(n, demographics::key(demographics::total)) > 0.0f &&
			con.nation.owned_province_count[n] != 0;
		float const gain = gains ? daily_research_points(s, n) : 0.0f;
		float const points = con.nation.research_points[n] + gain;
		if(con.nation.is_civilized.get(n)) {
			// Points pile up uncapped while a technology is being researched. Otherwise the stock
			// is held to 365 times today's gain: at 2 a day that is 730, and a fall in the gain
			// cuts points already saved, down to 0 when the gain is 0.
			con.nation.research_points[n] = con.nation.current_research[n] ? points : std::min(points, 365.0f * gain);
		} else {
			con.nation.research_points[n] = std::min(points, s.defines.max_research_points);
		}
	}
}

float tax_efficiency(sys::state const& s, dcon::nation_id n) {
	// A modifier of -0.5 on a base of 0.3 gives -0.2, which is raised to the floor of 0.1.
	float const v = national_modifier(s, n, sys::national_mod_offsets::tax_efficiency) + s.defines.base_country_tax_efficiency;
	return std::clamp(v, least_tax_efficiency, 1.0f);
}

float get_foreign_investment_received(sys::state const& s, dcon::nation_id n) {
	auto const& con = s.container;
	float sum = 0.0f;
	for(auto row : con.unilateral_relationship_of_target(n))
		sum += con.unilateral_relationship.foreign_investment[row];
	return sum;
}

float get_foreign_investment_made(sys::state const& s, dcon::nation_id n) {
	auto const& con = s.container;
	float sum = 0.0f;
	for(auto row : con.unilateral_relationship_of_source(n))
		sum += con.unilateral_relationship.foreign_investment[row];
	return sum;
}

void restore_unsaved_nation_values(sys::state& s) {
	auto& con = s.container;
	if(con.nation.demand_satisfaction.key_count() != con.commodity_size())
		con.nation.demand_satisfaction.set_key_count(con.commodity_size());

	// Flags are cleared before the list is applied, so a nation no longer among the great powers
	// does not keep one.
	for(auto n : con.nation_range())
		con.nation.is_great_power.set(n, false);
	for(auto const& g : s.great_powers) {
		if(con.nation_is_valid(g.nation))
			con.nation.is_great_power.set(g.nation, true);
	}

	for(auto r : con.gp_relationship_range()) {
		// The level shares the status field with other bits, so it is masked out before the
		// comparison.
		if((con.gp_relationship.status[r] & influence::level_mask) == influence::level_in_sphere)
			con.nation.in_sphere_of[con.gp_relationship.influence_target[r]] = con.gp_relationship.great_power[r];
	}

	// The money commodity is the first one.
	auto const money = dcon::commodity_id::from_index(0);
	uint32_t const slots = con.nation_size();
	for(uint32_t i = 0; i < slots; ++i) {
		auto const n = dcon::nation_id::from_index(int32_t(i));
		con.nation.last_treasury[n] = con.commodity_size() > 0 ? con.nation.stockpiles.get(n, money) : 0.0f;
	}

	update_relation_counts(s);
}

void create_initial_state_instances(sys::state& s) {
	auto& con = s.container;
	for(auto p : con.province_range()) {
		// Stopping here, not skipping, relies on all land provinces coming before the first sea
		// province.
		if(provinces::is_sea(s, p))
			break;
		auto const owner = con.province_ownership.nation[p];
		// Provinces already gathered by an earlier one of the same state and owner are passed
		// over, so the first in index order becomes the capital.
		if(!owner || con.province.state_membership[p])
			continue;
		auto const definition = con.province_get_state(p);
		auto const st = con.create_state_instance();
		if(!st) // no free state instance: the province stays without one
			return;
		con.state_instance.definition[st] = definition;
		con.state_instance.capital[st] = p;
		con.state_ownership_set_nation(st, owner);
		// Only provinces of the same owner join, so a state split between two nations gets two
		// instances, one for each.
		for(auto q : con.abstract_state_membership_of_state(definition)) {
			if(con.province_ownership.nation[q] == owner)
				con.province.state_membership[q] = st;
		}
	}
	for(auto st : con.state_instance_range()) {
		auto const owner = con.state_ownership.nation[st];
		auto const capital = con.state_instance.capital[st];
		for(auto q : con.abstract_state_membership_of_state(con.state_instance.definition[st])) {
			if(con.province_ownership.nation[q] != owner || con.province.state_membership[q] != st)
				continue;
			// The capital decides for the whole instance: a colonial capital makes its other
			// provinces colonial, and a capital that is not clears the flag on them.
			con.province.is_colonial.set(q, con.province.is_colonial.get(capital));
			con.province.is_slave.set(q, con.province.is_slave.get(capital));
		}
	}
}

void apply_instant_research(sys::state& s) {
	auto& c = s.container;
	int32_t const year = s.current_date.to_ymd(s.start_date).year;
	for(auto n : s.console_cheats.instant_research_nations) {
		if(!c.nation_is_valid(n))
			continue;
		auto const t = c.nation.current_research[n];
		if(!t || uint32_t(t.index()) >= c.technology_size())
			continue;
		// The stock is set to the full cost, not increased by it, so repeated calls do not pile up
		// points.
		c.nation.research_points[n] = culture::effective_technology_cost(s, year, n, t);
	}
}

} // namespace nations
