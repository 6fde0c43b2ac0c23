// National focuses: how many a nation may use and uses, where a focus may go, and whether a promotion
// focus has done its job.
#include "gamerules/nations/nations.hpp"
#include "gamerules/nations/focus_refusal.hpp"
#include "queries/demographics.hpp"
#include "script/trigger/eval/evaluator.hpp"
#include "gamerules/narrowing.hpp"

#include <algorithm>

namespace nations {

namespace {

// A soldier promotion focus is over its limit in a state whose soldiers are more than this share of its people.
inline constexpr float soldier_focus_share = 0.05f;

} // namespace

int32_t max_national_focuses(sys::state const& s, dcon::nation_id n) {
	auto const& con = s.container;
	auto const primary = con.nation.primary_culture[n];
	float people = primary ? con.nation.demographics.get(n, demographics::to_key(s, primary)) : 0.0f;
	for(auto c : con.culture_range()) {
		if(c != primary && con.nation.accepted_cultures.get(n, c))
			people += con.nation.demographics.get(n, demographics::to_key(s, c));
	}
	int32_t const by_tech = narrowing::to_int32(1.0f + national_modifier(s, n, sys::national_mod_offsets::max_national_focus));
	int32_t const by_people = narrowing::to_int32(people / s.defines.national_focus_divider);
	return std::max(1, std::min(by_tech, by_people));
}

int32_t national_focuses_in_use(sys::state const& s, dcon::nation_id n) {
	auto const& con = s.container;
	int32_t used = con.nation_get_state(n) ? 1 : 0;
	for(auto st : con.state_ownership_of_nation(n)) {
		if(con.state_instance.owner_focus[st])
			++used;
	}
	return used;
}

focus_refusal national_focus_refusal(sys::state const& s, dcon::nation_id n, dcon::state_instance_id st,
	dcon::national_focus_id f) {
	auto const& con = s.container;
	if(!f)
		return focus_refusal::none;
	auto const owner = con.state_ownership.nation[st];
	auto const flashpoint = s.national_definitions.flashpoint_focus;
	if(n != owner) {
		if(f != flashpoint || !flashpoint)
			return focus_refusal::not_owner;
		if(nation_accepts_culture(s, owner, con.nation.primary_culture[n]))
			return focus_refusal::culture_accepted;
		auto const identity = con.identity_holder_of_nation(n);
		if(!identity || con.national_identity.is_not_releasable.get(identity))
			return focus_refusal::not_releasable;
		// Great and secondary powers do not stir trouble abroad.
		if(rank_within_colonial_rank(s, con.nation.rank[n]))
			return focus_refusal::ranked_power;
		if(con.flashpoint_focus_of_state(st))
			return focus_refusal::flashpoint_taken;
		for(auto p : con.abstract_state_membership_of_state(con.state_instance.definition[st])) {
			if(con.province_ownership.nation[p] == owner && con.find_core(p, identity))
				return focus_refusal::none;
		}
		return focus_refusal::no_core_held;
	}
	if(f == flashpoint)
		return focus_refusal::flashpoint_at_home;
	if(auto const ideology = con.national_focus.ideology[f]; ideology) {
		if(!con.ideology.enabled.get(ideology))
			return focus_refusal::ideology_disabled;
		if(con.ideology.is_civilized_only.get(ideology) && !con.nation.is_civilized.get(n))
			return focus_refusal::ideology_civilized_only;
	}
	auto const limit = con.national_focus.limit[f];
	if(!limit || trigger::evaluate(s, limit, con.state_instance.capital[st].index(), n.index(), -1))
		return focus_refusal::none;
	return focus_refusal::limit_unmet;
}

bool can_set_national_focus(sys::state const& s, dcon::nation_id n, dcon::state_instance_id st, dcon::national_focus_id f) {
	return national_focus_refusal(s, n, st, f) == focus_refusal::none;
}

bool promotion_focus_over_limit(sys::state const& s, dcon::state_instance_id st, dcon::national_focus_id f) {
	auto const& con = s.container;
	auto const t = con.national_focus.promotion_type[f];
	if(!t)
		return false;
	auto const& defs = s.culture_definitions;
	// An empty state has no share of anything, so it is over no limit.
	float const total = con.state_instance.demographics.get(st, demographics::key(demographics::total));
	if(!(total > 0.0f))
		return false;
	float const share = con.state_instance.demographics.get(st, demographics::to_key(s, t)) / total;
	if(t == defs.clergy)
		return share > s.defines.max_clergy_for_literacy;
	if(t == defs.soldiers)
		return share > soldier_focus_share;
	// The factory worker types compare with the primary workers' share of a factory's workforce, and
	// bureaucrats with provinces::state_admin_efficiency; both join here once those exist.
	return false;
}

} // namespace nations
