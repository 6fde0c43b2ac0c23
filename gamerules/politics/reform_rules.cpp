// Whether a nation may enact an issue or reform option now, the research price of reforms, the vote
// share behind an option and the plain setters that effects use.
#include <algorithm>

#include "core/state.hpp"
#include "gamerules/politics/politics.hpp"
#include "gamerules/politics/politics_internal.hpp"
#include "queries/demographics.hpp"
#include "gamerules/effects/interpreter.hpp"
#include "script/trigger/eval/evaluator.hpp"

namespace politics {

namespace {

// A reform passes the upper house when its weighted approval is above this.
inline constexpr float upper_house_approval = 0.5f;

// The first party of n that is active, has an ideology the government allows, and that ideology is g.
dcon::political_party_id first_allowed_party_of(sys::state const& s, dcon::nation_id n, dcon::ideology_id g) {
	// An ideology has to be present before it is compared, so a null g finds no party, and a party
	// of the right ideology is still passed over while the government type forbids it.
	auto const& c = s.container;
	auto const gov = c.nation.government_type[n];
	auto const parties = detail::parties_of(s, n);
	for(int32_t i = 0; i < parties.count; ++i) {
		auto const p = parties[i];
		if(!political_party_is_active(s, n, p))
			continue;
		auto const ideology = c.political_party.ideology[p];
		if(ideology && detail::allows(s, gov, ideology) && ideology == g)
			return p;
	}
	return dcon::political_party_id{};
}

} // namespace

upper_house_term upper_house_support(sys::state const& s, dcon::nation_id n, dcon::issue_option_id o, bool social,
	dcon::ideology_id g) {
	// The option and the ideology must not be null, because both are used as indices untested.
	// can_enact_issue checks the option and its parent issue before it gets here.
	auto& c = s.container;
	auto const issue = c.issue_option.parent_issue[o];
	auto const current = c.nation.issues.get(n, issue);
	// Raw ids give the direction: from option 4 to option 5 is a move up and reads the ideology's
	// add_ modifier, from 5 back to 4 reads its remove_ modifier.
	bool const moving_up = current.value < o.value;
	auto const& party_issues = s.culture_definitions.party_issues;
	uint32_t const support_keys = c.issue_option.support_modifiers.key_count();
	int32_t const gi = g.index();
	float const share = gi < int32_t(c.nation.upper_house.key_count()) ? c.nation.upper_house.get(n, g) : 0.0f;
	dcon::value_modifier_key const m = social
		? (moving_up ? c.ideology.add_social_reform[g] : c.ideology.remove_social_reform[g])
		: (moving_up ? c.ideology.add_political_reform[g] : c.ideology.remove_political_reform[g]);

	auto const party = first_allowed_party_of(s, n, g);
	// The party's view comes first: its position on each party issue selects one support modifier
	// of the option.
	if(party && !party_issues.empty()) {
		float total = 0.0f;
		int32_t evaluated = 0;
		for(auto const i : party_issues) {
			auto const position = c.political_party.party_issues.get(party, i);
			if(!position || uint32_t(position.index()) >= support_keys)
				continue;
			auto const key = c.issue_option.support_modifiers.get(o, dcon::unspecified_key::from_index(position.index()));
			// A position without a modifier is left out of the average instead of counting as 0:
			// values of 0.6 and 0.2 beside one missing give 0.4.
			if(!key)
				continue;
			total += trigger::evaluate_additive_modifier(s, key, n.index(), n.index(), -1);
			++evaluated;
		}
		// If no modifier was found, control falls through to the ideology's share, just as when
		// there is no party.
		if(evaluated > 0)
			return upper_house_term{std::clamp(total / float(evaluated), -1.0f, 1.0f), true};
	}
	// The share is a percentage: 30 with an attitude of 0.8 gives 0.24. The attitude is clamped
	// before it is weighed, so the term never exceeds the share itself.
	if(m && share * 0.01f > 0.0f)
		return upper_house_term{share * 0.01f * std::clamp(trigger::evaluate_additive_modifier(s, m, n.index(), n.index(), -1), -1.0f, 1.0f), true};
	return upper_house_term{0.0f, false};
}

namespace {

// The upper house's verdict on issue option o: each ideology's first allowed party judges by its
// support modifiers (its clamped average counts in full, whatever the ideology's share), else the
// ideology's share of the house judges by its reform attitude.
bool upper_house_passes(sys::state const& s, dcon::nation_id n, dcon::issue_option_id o, bool social) {
	auto& c = s.container;
	float sum = 0.0f;
	// The sum is tested after each ideology, from the highest id down, so the order matters: terms
	// of 0.6 and then -0.4 pass at the first one, while -0.4 and then 0.6 reach only 0.2.
	for(int32_t gi = int32_t(c.ideology_size()) - 1; gi >= 0; --gi) {
		sum += upper_house_support(s, n, o, social, dcon::ideology_id::from_index(gi)).value;
		if(sum > upper_house_approval)
			return true;
	}
	return false;
}

// The tests run from plain lookups to the allow condition and finally the upper house, which may
// evaluate many modifiers for each ideology.
bool can_enact_issue(sys::state const& s, dcon::nation_id n, dcon::issue_option_id o, bool social) {
	if(!n || !o)
		return false;
	auto& c = s.container;
	auto const issue = c.issue_option.parent_issue[o];
	if(!issue)
		return false;
	auto const current = c.nation.issues.get(n, issue);
	if(current == o)
		return false;
	// Each unit of the define counts 30 days, so 6 gives 180, and the change is possible again on
	// that very day. A nation with no recorded change does not wait.
	if(auto const last = c.nation.last_issue_or_reform_change[n]; last) {
		auto const earliest = last + -int32_t(s.defines.min_delay_between_reforms * -30.0f);
		if(s.current_date < earliest)
			return false;
	}
	// Issues may move either way, so from option 7 both 6 and 8 are one step. Reforms accept only
	// the higher one.
	if(c.issue.is_next_step_only.get(issue) && current.value + 1 != o.value && current.value != o.value + 1)
		return false;
	if(auto const allow = c.issue_option.allow[o]; allow && !trigger::evaluate(s, allow, n.index(), n.index(), -1))
		return false;
	return upper_house_passes(s, n, o, social);
}

// The callers have already rejected a null nation or option, which would be used as an index here.
bool can_enact_reform(sys::state const& s, dcon::nation_id n, dcon::reform_option_id o, float multiplier) {
	auto& c = s.container;
	auto const reform = c.reform_option.parent_reform[o];
	if(!reform)
		return false;
	auto const current = c.nation.reforms.get(n, reform);
	// Reforms only go forward. Comparing raw ids rejects the option already in force together with
	// every earlier one.
	if(o.value <= current.value)
		return false;
	if(c.reform.is_next_step_only.get(reform) && current.value + 1 != o.value)
		return false;
	if(auto const allow = c.reform_option.allow[o]; allow && !trigger::evaluate(s, allow, n.index(), n.index(), -1))
		return false;
	// Points equal to the price are enough: a cost of 1000 at a multiplier of 1.2 needs 1200.
	// Nothing is deducted here.
	return c.nation.research_points[n] >= float(c.reform_option.technology_cost[o]) * multiplier;
}

// 1 + own modifier + sphere leader's modifier + the upper house's pull on the price.
float reform_multiplier(sys::state const& s, dcon::nation_id n, sys::national_mod_offsets self_offset,
	sys::national_mod_offsets leader_offset, float uh_factor, bool military) {
	auto const& c = s.container;
	auto const leader = c.nation.in_sphere_of[n];
	float const own = nations::national_modifier(s, n, self_offset);
	// A nation outside any sphere takes 0 from this part.
	float const from_leader = leader ? nations::national_modifier(s, leader, leader_offset) : 0.0f;
	float house = 0.0f;
	uint32_t const shares = c.nation.upper_house.key_count();
	for(int32_t gi = int32_t(c.ideology_size()) - 1; gi >= 0; --gi) {
		auto const g = dcon::ideology_id::from_index(gi);
		auto const m = military ? c.ideology.add_military_reform[g] : c.ideology.add_economic_reform[g];
		float const share = uint32_t(gi) < shares ? c.nation.upper_house.get(n, g) : 0.0f;
		if(!m || !(share > 0.0f))
			continue;
		// Each ideology pulls by its share: 40 percent, a factor of -0.5 and an attitude of 1 give
		// -0.2, which alone would lower the multiplier to 0.8. Unlike in upper_house_support, the
		// attitude is not clamped.
		house += share * 0.01f * uh_factor * trigger::evaluate_additive_modifier(s, m, n.index(), n.index(), -1);
	}
	return 1.0f + own + from_leader + house;
}

// The option's own effect, unless its condition says no; the random pair is today and n ^ (o << 2).
void run_option_effect(sys::state& s, dcon::nation_id n, int32_t option_index, dcon::trigger_key condition,
	dcon::effect_key effect) {
	// The random pair depends only on the date, the nation and the option, so a repeat on the same
	// day gets the same numbers: nation index 5 and option index 3 give 5 ^ 12 = 9.
	if(!effect)
		return;
	if(condition && !trigger::evaluate(s, condition, n.index(), n.index(), -1))
		return;
	(void)effect::execute(s, effect, n.index(), n.index(), -1, s.current_date.to_raw_value(),
		uint32_t(n.index()) ^ (uint32_t(option_index) << 2));
}

} // namespace

// The flag only selects which of the ideologies' attitudes are read. That the option belongs to a
// political issue is not tested, so the caller must pass one that does.
bool can_enact_political_reform(sys::state const& s, dcon::nation_id n, dcon::issue_option_id o) {
	return can_enact_issue(s, n, o, false);
}

bool can_enact_social_reform(sys::state const& s, dcon::nation_id n, dcon::issue_option_id o) {
	return can_enact_issue(s, n, o, true);
}

bool can_enact_military_reform(sys::state const& s, dcon::nation_id n, dcon::reform_option_id o) {
	if(!n || !o)
		return false;
	// The multiplier is computed afresh on each call, going through the ideologies and evaluating
	// their modifiers.
	return can_enact_reform(s, n, o, get_military_reform_multiplier(s, n));
}

bool can_enact_economic_reform(sys::state const& s, dcon::nation_id n, dcon::reform_option_id o) {
	if(!n || !o)
		return false;
	return can_enact_reform(s, n, o, get_economic_reform_multiplier(s, n));
}

float get_military_reform_multiplier(sys::state const& s, dcon::nation_id n) {
	return reform_multiplier(s, n, sys::national_mod_offsets::self_unciv_military_modifier,
		sys::national_mod_offsets::unciv_military_modifier, s.defines.military_reform_uh_factor, true);
}

float get_economic_reform_multiplier(sys::state const& s, dcon::nation_id n) {
	return reform_multiplier(s, n, sys::national_mod_offsets::self_unciv_economic_modifier,
		sys::national_mod_offsets::unciv_economic_modifier, s.defines.economic_reform_uh_factor, false);
}

float get_weighted_vote_support(sys::state const& s, dcon::nation_id n, dcon::issue_option_id o) {
	if(!n || !o)
		return 0.0f;
	auto const& c = s.container;
	auto const key = demographics::pop_key(s, o);
	float total = 0.0f;
	float support = 0.0f;
	for(auto r : c.province_ownership_of_nation(n))
		for(auto q : c.pop_location_of_province(dcon::province_id(r))) {
			dcon::pop_id const p(q);
			// A pop that may not vote weighs 0 and so counts in neither sum. Weights of 100 and
			// 300 with support of 0.5 and 0.1 give 80 / 400 = 0.2.
			float const w = pop_vote_weight(s, p, n);
			total += w;
			support += w * c.pop.demographics.get(p, key);
		}
	// Without voters there is nothing to divide by, and the support is 0.
	if(!(total > 0.0f))
		return 0.0f;
	return support > 0.0f ? support / total : 0.0f;
}

void set_issue_option(sys::state& s, dcon::nation_id n, dcon::issue_option_id o) {
	auto& c = s.container;
	auto const issue = o ? c.issue_option.parent_issue[o] : dcon::issue_id{};
	if(!n || !issue)
		return;
	// The effect runs before the option is stored, so its condition and the effect itself still
	// find the old option in force. If the effect changes this same issue, the write below has the
	// last word.
	run_option_effect(s, n, o.index(), c.issue_option.on_execute_trigger[o], c.issue_option.on_execute_effect[o]);
	c.nation.issues.get(n, issue) = o;
}

// None of the tests of can_enact_reform apply here: the option may lie behind the current one, and
// no research points are checked or spent. The order is the same as for issues, effect first and
// then the new option.
void set_reform_option(sys::state& s, dcon::nation_id n, dcon::reform_option_id o) {
	auto& c = s.container;
	auto const reform = o ? c.reform_option.parent_reform[o] : dcon::reform_id{};
	if(!n || !reform)
		return;
	run_option_effect(s, n, o.index(), c.reform_option.on_execute_trigger[o], c.reform_option.on_execute_effect[o]);
	c.nation.reforms.get(n, reform) = o;
}

} // namespace politics
