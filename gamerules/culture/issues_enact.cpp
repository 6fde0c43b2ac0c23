// Enacting an issue or reform option: the option's own effect, the price in research points, the
// disappointment of the movements that wanted something else, the pops' reaction and the upper house's
// drift towards the conservatives.
#include <algorithm>

#include "core/state.hpp"
#include "gamerules/culture/reforms.hpp"
#include "gamerules/modifiers/modifiers.hpp"
#include "gamerules/politics/politics.hpp"
#include "gamerules/rebels/rebels.hpp"
#include "queries/demographics.hpp"
#include "platform/assertion.hpp"
#include "gamerules/effects/interpreter.hpp"
#include "script/trigger/eval/evaluator.hpp"

namespace culture {

namespace {

// A movement's radicalism from a reform it did not want grows by at most this x the define.
inline constexpr float wrong_reform_radicalism_cap = 3.0f;

// Runs an option's effect for n when its condition (none: always) holds. The handlers receive n's
// index as their first random value and today as their second.
void run_on_execute(sys::state& s, dcon::nation_id n, dcon::trigger_key condition, dcon::effect_key effect) {
	if(!effect)
		return;
	if(condition && !trigger::evaluate(s, condition, n.index(), n.index(), -1))
		return;
	auto const random = option_effect_random_values(s, n);
	(void)effect::execute(s, effect, n.index(), n.index(), -1, random.first, random.second);
}

// Every change of law moves the upper house towards the conservatives: their share grows by the
// define's fraction of the house, then the house is scaled back to its old total. A define that would
// scale by a non-positive factor, or a world without a conservative ideology, moves nothing.
void shift_upper_house(sys::state& s, dcon::nation_id n) {
	auto& c = s.container;
	auto const conservative = s.culture_definitions.conservative;
	float const increase = s.defines.conservative_increase_after_reform;
	float const divisor = 1.0f + increase;
	if(!conservative || !(divisor > 0.0f))
		return;
	uint32_t const ideologies = std::min(c.ideology_size(), c.nation.upper_house.key_count());
	for(uint32_t i = 0; i < ideologies; ++i) {
		auto const d = dcon::ideology_id::from_index(int32_t(i));
		float& share = c.nation.upper_house.get(n, d);
		if(d == conservative)
			share += increase * 100.0f;
		share = share / divisor;
	}
}

float support_of(sys::state const& s, dcon::pop_id p, dcon::pop_demographic_key_key key) noexcept {
	return s.container.pop.demographics.get(p, key);
}

} // namespace

option_random_values option_effect_random_values(sys::state const& s, dcon::nation_id n) noexcept {
	return option_random_values{s.current_date.to_raw_value(), uint32_t(n.index())};
}

void enact_reform_option(sys::state& s, dcon::nation_id n, dcon::reform_option_id o) {
	ENGINE_ASSERT(n && o, "a reform is enacted by a nation and names an option");
	auto& c = s.container;
	auto const reform = c.reform_option.parent_reform[o];
	if(!reform)
		return;
	run_on_execute(s, n, c.reform_option.on_execute_trigger[o], c.reform_option.on_execute_effect[o]);
	// Reforms are bought with research points at the nation's current price.
	float const multiplier = c.reform.reform_type[reform] == uint8_t(issue_category::military)
		? politics::get_military_reform_multiplier(s, n)
		: politics::get_economic_reform_multiplier(s, n);
	c.nation.research_points[n] -= multiplier * float(c.reform_option.technology_cost[o]);
	shift_upper_house(s, n);
	c.nation.reforms.get(n, reform) = o;
	update_nation_issue_rules(s, n);
	sys::recompute_national_modifiers(s, n);
}

void enact_issue_option(sys::state& s, dcon::nation_id n, dcon::issue_option_id o) {
	ENGINE_ASSERT(n && o, "an issue option is enacted by a nation and names an option");
	auto& c = s.container;
	auto const& d = s.defines;
	auto const issue = c.issue_option.parent_issue[o];
	if(!issue)
		return;
	run_on_execute(s, n, c.issue_option.on_execute_trigger[o], c.issue_option.on_execute_effect[o]);

	auto const demanding = rebel::get_movement_by_issue_option(s, n, o);
	float const base = demanding ? c.movement.pop_support[demanding] : 1.0f;

	// Movements bigger than the satisfied one, wanting something else, grow more radical.
	for(auto row : c.movement_within_of_nation(n)) {
		dcon::movement_id const m(row);
		auto const wanted = c.movement.associated_issue_option[m];
		float const support = c.movement.pop_support[m];
		if(wanted && wanted != o && support > base)
			c.movement.transient_radicalism[m] += std::min(support / base - 1.0f, wrong_reform_radicalism_cap) * d.wrong_reform_radical_impact;
	}
	if(demanding)
		c.delete_movement(demanding);

	auto const old = c.nation.issues.get(n, issue);
	if(c.issue.is_next_step_only.get(issue)) {
		bool const social = c.issue.issue_type[issue] == uint8_t(issue_category::social);
		// Moving to a higher option undoes reforms in the ideologies' eyes; no current option counts as -1.
		bool const towards_lower = o.index() <= old.index();
		uint32_t const ideologies = c.ideology_size();
		for(uint32_t i = 0; i < ideologies; ++i) {
			auto const ideology = dcon::ideology_id::from_index(int32_t(i));
			auto const modifier = social ? (towards_lower ? c.ideology.add_social_reform[ideology]
													: c.ideology.remove_social_reform[ideology])
										 : (towards_lower ? c.ideology.add_political_reform[ideology]
													: c.ideology.remove_political_reform[ideology]);
			if(!modifier)
				continue;
			float const v = trigger::evaluate_additive_modifier(s, modifier, n.index(), n.index(), -1);
			if(!(v > 0.0f))
				continue;
			auto const key = demographics::pop_key(s, ideology);
			for(auto p : c.province_ownership_of_nation(n))
				for(auto q : c.pop_location_of_province(dcon::province_id(p))) {
					dcon::pop_id const pop(q);
					c.pop.militancy[pop] += v * support_of(s, pop, key) * d.mil_reform_impact;
				}
		}
	}

	auto const option_key = demographics::pop_key(s, o);
	for(auto p : c.province_ownership_of_nation(n))
		for(auto q : c.pop_location_of_province(dcon::province_id(p))) {
			dcon::pop_id const pop(q);
			c.pop.consciousness[pop] =
				std::clamp(c.pop.consciousness[pop] + support_of(s, pop, option_key) * d.con_reform_impact, 0.0f, 10.0f);
			auto const m = c.pop_get_movement(pop);
			bool const disappointed = m && c.movement.pop_support[m] > base;
			float const change = disappointed ? d.wrong_reform_militancy_impact : -d.wrong_reform_militancy_impact;
			c.pop.militancy[pop] = std::clamp(c.pop.militancy[pop] + change, 0.0f, 10.0f);
		}

	shift_upper_house(s, n);
	c.nation.issues.get(n, issue) = o;
	update_nation_issue_rules(s, n);
	sys::recompute_national_modifiers(s, n);
	c.nation.last_issue_or_reform_change[n] = s.current_date;
}

} // namespace culture
