// The political starting point of a new scenario: every nation on the first option of everything, and
// every pop's opinions from its pop type.
#include <cmath>

#include "core/container_sizing.hpp"
#include "core/state.hpp"
#include "gamerules/culture/reforms.hpp"
#include "queries/demographics.hpp"
#include "script/trigger/eval/evaluator.hpp"

namespace culture {

void set_default_issue_and_reform_options(sys::state& s) {
	auto& c = s.container;
	dcon::size_arrays(s, {dcon::array_key::issue, dcon::array_key::reform});
	uint32_t const nations = c.nation_size();
	for(auto i : c.issue_range()) {
		auto const first = c.issue.options[i][0];
		for(uint32_t n = 0; n < nations; ++n)
			c.nation.issues.get(dcon::nation_id::from_index(int32_t(n)), i) = first;
	}
	for(auto r : c.reform_range()) {
		auto const first = c.reform.options[r][0];
		for(uint32_t n = 0; n < nations; ++n)
			c.nation.reforms.get(dcon::nation_id::from_index(int32_t(n)), r) = first;
	}
}

namespace {

// Only a finite, non-zero total rescales a group of shares: a NaN or infinite one would wipe them all.
bool divides(float total) noexcept {
	return std::isfinite(total) && total != 0.0f;
}

void init_ideologies(sys::state& s, dcon::pop_id p, dcon::pop_type_id type, bool civilized) {
	auto& c = s.container;
	uint32_t const ideologies = c.ideology_size();
	float sum = 0.0f;
	for(uint32_t i = 0; i < ideologies; ++i) {
		auto const d = dcon::ideology_id::from_index(int32_t(i));
		if(!c.ideology.enabled.get(d) || (c.ideology.is_civilized_only.get(d) && !civilized))
			continue;
		auto const modifier = c.pop_type.ideology.get(type, d);
		if(!modifier)
			continue;
		float const v = trigger::evaluate_multiplicative_modifier(s, modifier, p.index(), p.index(), -1);
		c.pop.demographics.get(p, demographics::pop_key(s, d)) = v;
		sum += v;
	}
	if(!divides(sum))
		return;
	float const scale = 1.0f / sum;
	for(uint32_t i = 0; i < ideologies; ++i)
		c.pop.demographics.get(p, demographics::pop_key(s, dcon::ideology_id::from_index(int32_t(i)))) *= scale;
}

// An option takes part when the owner may hold it (a civilised owner, or a party issue) and, for an
// issue that moves one step at a time, when it is the owner's current option or next to it by id. An
// option of no issue takes no part.
bool option_takes_part(sys::state const& s, dcon::nation_id owner, bool civilized, dcon::issue_option_id o) {
	auto const& c = s.container;
	auto const issue = c.issue_option.parent_issue[o];
	if(!issue)
		return false;
	if(!civilized && c.issue.issue_type[issue] != uint8_t(issue_category::party))
		return false;
	if(!c.issue.is_next_step_only.get(issue))
		return true;
	auto const current = owner ? c.nation.issues.get(owner, issue) : dcon::issue_option_id{};
	int32_t const step = o.index() - current.index();
	return step >= -1 && step <= 1;
}

void init_issues(sys::state& s, dcon::pop_id p, dcon::pop_type_id type, dcon::nation_id owner, bool civilized) {
	auto& c = s.container;
	uint32_t const options = c.issue_option_size();
	float total = 0.0f;
	for(uint32_t i = 0; i < options; ++i) {
		auto const o = dcon::issue_option_id::from_index(int32_t(i));
		if(!option_takes_part(s, owner, civilized, o))
			continue;
		auto const modifier = c.pop_type.issues.get(type, o);
		if(!modifier)
			continue;
		float const v = trigger::evaluate_multiplicative_modifier(s, modifier, p.index(), p.index(), -1);
		c.pop.demographics.get(p, demographics::pop_key(s, o)) = v;
		total += v;
	}
	if(!divides(total))
		return;
	float const scale = 1.0f / total;
	for(uint32_t i = 0; i < options; ++i)
		c.pop.demographics.get(p, demographics::pop_key(s, dcon::issue_option_id::from_index(int32_t(i)))) *= scale;
}

} // namespace

void init_pop_ideology_and_issue_support(sys::state& s) {
	auto& c = s.container;
	for(auto p : c.pop_range()) {
		if(!(c.pop.size[p] > 0.0f))
			continue;
		auto const owner = c.province_ownership.nation[c.pop_location.province[p]];
		bool const civilized = owner && c.nation.is_civilized.get(owner);
		auto const type = c.pop.poptype[p];
		init_ideologies(s, p, type, civilized);
		init_issues(s, p, type, owner, civilized);
		c.pop.ideology_support_changed.set(p, true);
		c.pop.issue_support_changed.set(p, true);
	}
}

} // namespace culture
