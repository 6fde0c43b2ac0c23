// A nation's rule bits from its current options, and what losing slavery or subsidies does to its
// provinces, pops and factories.
#include <algorithm>

#include "core/state.hpp"
#include "gamerules/culture/reforms.hpp"

namespace culture {

namespace {

// The OR of the rules of n's current options; an issue or reform without an option adds nothing.
uint32_t combined_rules_of(sys::state const& s, dcon::nation_id n) noexcept {
	auto const& c = s.container;
	uint32_t rules = 0;
	uint32_t const issues = std::min(c.issue_size(), c.nation.issues.key_count());
	for(uint32_t i = 0; i < issues; ++i)
		if(auto const o = c.nation.issues.get(n, dcon::issue_id::from_index(int32_t(i))))
			rules |= c.issue_option.rules[o];
	uint32_t const reforms = std::min(c.reform_size(), c.nation.reforms.key_count());
	for(uint32_t i = 0; i < reforms; ++i)
		if(auto const o = c.nation.reforms.get(n, dcon::reform_id::from_index(int32_t(i))))
			rules |= c.reform_option.rules[o];
	return rules;
}

// The worker type a freed slave of p takes: mine workers where p's good is mined, farm workers
// elsewhere (and where p has no good).
dcon::pop_type_id freed_slave_type(sys::state const& s, dcon::province_id p) noexcept {
	auto const good = s.container.province.rgo[p];
	bool const mine = good && s.container.commodity.is_mine.get(good);
	return mine ? s.culture_definitions.laborers : s.culture_definitions.farmers;
}

// Clears p's slave flag and turns its slave pops into free workers. A world without the slave type or
// without the worker type has no pop to convert.
void free_province(sys::state& s, dcon::province_id p) {
	auto& c = s.container;
	c.province.is_slave.set(p, false);
	auto const slaves = s.culture_definitions.slaves;
	auto const freed = freed_slave_type(s, p);
	if(!slaves || !freed)
		return;
	for(auto q : c.pop_location_of_province(p))
		if(c.pop.poptype[dcon::pop_id(q)] == slaves)
			c.pop.poptype[dcon::pop_id(q)] = freed;
}

} // namespace

void update_nation_issue_rules(sys::state& s, dcon::nation_id n) {
	if(!n)
		return;
	auto& c = s.container;
	uint32_t const old_rules = c.nation.combined_issue_rules[n];
	uint32_t const new_rules = combined_rules_of(s, n);
	c.nation.combined_issue_rules[n] = new_rules;

	auto const lost = old_rules & ~new_rules;
	if(lost & issue_rule::slavery_allowed)
		for(auto p : c.province_ownership_of_nation(n))
			free_province(s, dcon::province_id(p));
	if(lost & issue_rule::can_subsidise)
		for(auto p : c.province_ownership_of_nation(n))
			for(auto f : c.factory_location_of_province(dcon::province_id(p)))
				c.factory.subsidized.set(dcon::factory_id(f), false);
}

void fix_slaves_in_province(sys::state& s, dcon::nation_id owner, dcon::province_id p) {
	if(!p)
		return;
	auto& c = s.container;
	if(!owner || (c.nation.combined_issue_rules[owner] & issue_rule::slavery_allowed) == 0) {
		free_province(s, p);
		return;
	}
	if(c.province.is_slave.get(p))
		return;
	auto const slaves = s.culture_definitions.slaves;
	if(!slaves)
		return;
	auto const pops = c.pop_location_of_province(p);
	bool const has_slaves =
		std::any_of(pops.begin(), pops.end(), [&](auto q) { return c.pop.poptype[dcon::pop_id(q)] == slaves; });
	if(!has_slaves)
		return;
	// The whole state becomes a slave state: the provinces of p's definition that the owner of p's state
	// instance owns (p itself among them while it still belongs to that state). A province outside any
	// state instance (one just taken from nobody) is marked alone, not every unowned province around it.
	auto const state = c.province.state_membership[p];
	if(!state) {
		c.province.is_slave.set(p, true);
		return;
	}
	auto const state_owner = c.state_ownership.nation[state];
	for(auto m : c.abstract_state_membership_of_state(c.abstract_state_membership.state[p])) {
		dcon::province_id const q(m);
		if(c.province_ownership.nation[q] == state_owner)
			c.province.is_slave.set(q, true);
	}
}

} // namespace culture
