// What a nation may do now, as the interface's alerts and the commands ask it: decisions it could
// take, laws it could change, parties that may stand. Whether it may release an identity as a vassal is a query (nations::can_release_as_vassal).
#include "gamerules/nations/nations.hpp"
#include "gamerules/politics/politics.hpp"
#include "script/trigger/eval/evaluator.hpp"

namespace nations {

// Answers true at the first decision that is not hidden and passes both conditions. A decision
// without a potential or allow condition counts as passing that one.
bool has_decision_available(sys::state const& s, dcon::nation_id n) {
	auto const& con = s.container;
	// As the command that takes a decision evaluates it: the nation in the primary and this slots, no
	// from slot.
	int32_t const slot = n.index();
	// Only existence matters, so the downward walk does not affect the answer. With no decisions
	// the test fails before i can wrap below zero.
	for(uint32_t i = con.decision_size(); i-- > 0;) {
		auto const d = dcon::decision_id::from_index(int32_t(i));
		// A decision with hidden notifications is skipped even when the nation could take it, so
		// false does not prove that nothing can be taken.
		if(con.decision.hide_notification.get(d))
			continue;
		auto const potential = con.decision.potential[d];
		if(potential && !trigger::evaluate(s, potential, slot, slot, -1))
			continue;
		auto const allow = con.decision.allow[d];
		if(allow && !trigger::evaluate(s, allow, slot, slot, -1))
			continue;
		return true;
	}
	return false;
}

namespace {

// The test only ever sees filled option slots; empty ones are passed over, and an empty issue list
// gives false.
template<typename Issues, typename Test>
bool some_option_passes(sys::state const& s, Issues const& issues, Test&& can_enact) {
	auto const& con = s.container;
	for(auto const i : issues)
		for(auto const o : con.issue.options[i])
			if(o && can_enact(o))
				return true;
	return false;
}
template<typename Test>
bool some_reform_passes(sys::state const& s, std::vector<dcon::reform_id> const& reforms, Test&& can_enact) {
	auto const& con = s.container;
	for(auto const r : reforms)
		for(auto const o : con.reform.options[r])
			if(o && can_enact(o))
				return true;
	return false;
}

} // namespace

bool has_political_reform_available(sys::state const& s, dcon::nation_id n) {
	return some_option_passes(s, s.culture_definitions.political_issues,
		[&](dcon::issue_option_id o) { return politics::can_enact_political_reform(s, n, o); });
}

bool has_social_reform_available(sys::state const& s, dcon::nation_id n) {
	return some_option_passes(s, s.culture_definitions.social_issues,
		[&](dcon::issue_option_id o) { return politics::can_enact_social_reform(s, n, o); });
}

bool has_reform_available(sys::state const& s, dcon::nation_id n) {
	auto const& con = s.container;
	// A nation without a recorded change has no delay to wait out. Otherwise, a delay setting of 6
	// gives 180 days: a change on day 1000 blocks through day 1179, and day 1180 is open again.
	// The political and social checks above do not test this delay themselves.
	if(auto const last = con.nation.last_issue_or_reform_change[n]; last) {
		if(s.current_date < last + int32_t(30.0f * s.defines.min_delay_between_reforms))
			return false;
	}
	// Civilized nations are judged by issues, all others by military and economic reforms; the two
	// sets are never mixed.
	if(con.nation.is_civilized.get(n))
		return has_political_reform_available(s, n) || has_social_reform_available(s, n);
	return some_reform_passes(s, s.culture_definitions.military_issues,
			   [&](dcon::reform_option_id o) { return politics::can_enact_military_reform(s, n, o); }) ||
		some_reform_passes(s, s.culture_definitions.economic_issues,
			[&](dcon::reform_option_id o) { return politics::can_enact_economic_reform(s, n, o); });
}

// Appends to the list without clearing it, so entries already there stay, and a nation holding no
// identity adds nothing.
void get_active_political_parties(sys::state const& s, dcon::nation_id n, std::vector<dcon::political_party_id>& list) {
	auto const& con = s.container;
	auto const holder = con.identity_holder_of_nation(n);
	if(!holder)
		return;
	dcon::national_identity_id const identity(holder);
	auto const first = con.national_identity.political_party_first[identity];
	if(!first)
		return;
	// An identity's parties have consecutive ids: first index 40 with a count of 3 covers 40, 41
	// and 42.
	int32_t const count = int32_t(con.national_identity.political_party_count[identity]);
	for(int32_t i = 0; i < count; ++i) {
		auto const p = dcon::political_party_id::from_index(first.index() + i);
		if(politics::political_party_is_active(s, n, p))
			list.push_back(p);
	}
}

} // namespace nations
