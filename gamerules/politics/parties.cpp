// The party in power and the government type: which parties may stand, putting one in power (with the
// pops' reaction when it is appointed), forcing an ideology on a nation, and changing its government.
#include <algorithm>

#include "core/state.hpp"
#include "gamerules/culture/reforms.hpp"
#include "gamerules/economy/budget.hpp"
#include "gamerules/modifiers/modifiers.hpp"
#include "gamerules/politics/politics.hpp"
#include "gamerules/politics/politics_internal.hpp"
#include "queries/demographics.hpp"
#include "script/trigger/eval/evaluator.hpp"

namespace politics {

namespace {

// The anger of a ruling party change grows by this share of the define for each reform step away from the first
// options.
inline constexpr float angry_per_reform_step = 0.1f;

} // namespace

// The dates form a half-open span: a party may stand on its start date but no longer on its end
// date, and a missing date leaves that side open. The condition is evaluated last, and only when
// both dates pass.
bool political_party_is_active(sys::state const& s, dcon::nation_id n, dcon::political_party_id p) {
	auto const& c = s.container;
	auto const start = c.political_party.start_date[p];
	if(start && start > s.current_date)
		return false;
	auto const end = c.political_party.end_date[p];
	if(end && end <= s.current_date)
		return false;
	auto const condition = c.political_party.trigger[p];
	return !condition || trigger::evaluate(s, condition, n.index(), n.index(), -1);
}

// Only the change of power itself happens here: no pop reacts and ruling_party_last_appointed
// stays as it is. appoint_ruling_party adds both, while the forced changes below call this
// directly. A null nation or party changes nothing.
void set_ruling_party(sys::state& s, dcon::nation_id n, dcon::political_party_id p) {
	auto& c = s.container;
	if(!n || !p)
		return;
	c.nation.ruling_party[n] = p;
	// The positions are written straight into the nation's issues, without the option effects that
	// set_issue_option would run.
	for(auto const i : s.culture_definitions.party_issues)
		c.nation.issues.get(n, i) = c.political_party.party_issues.get(p, i);
	// These updates must follow the loop above, since they have to see the new party's positions.
	// The factory test below likewise reads combined_issue_rules only after them.
	culture::update_nation_issue_rules(s, n);
	sys::recompute_national_modifiers(s, n);
	economy::bound_budget_settings(s, n);
	// Under rules without factory_priority no factory may keep a priority, so both flags are
	// cleared in every province the nation owns. Otherwise a setting made under the previous party
	// would stay in force.
	if((c.nation.combined_issue_rules[n] & culture::issue_rule::factory_priority) == 0) {
		for(auto r : c.province_ownership_of_nation(n))
			for(auto f : c.factory_location_of_province(dcon::province_id(r))) {
				c.factory.priority_low.set(dcon::factory_id(f), false);
				c.factory.priority_high.set(dcon::factory_id(f), false);
			}
	}
}

// The militancy has to be worked out before set_ruling_party is called, because that call
// overwrites the old party and the party issues. Only the party leaving and the party arriving are
// compared, not the nation's current party issues.
void appoint_ruling_party(sys::state& s, dcon::nation_id n, dcon::political_party_id p) {
	auto& c = s.container;
	if(!n || !p)
		return;
	auto const& cd = s.culture_definitions;
	// How far the nation's laws stand from their first options makes a displaced party's voters angrier.
	int32_t steps = 0;
	// Steps are differences of raw option ids, which relies on an issue's options having
	// consecutive ids: with first option 10 and option 12 in force, the issue adds 2.
	auto count_steps = [&](std::vector<dcon::issue_id> const& issues) {
		for(auto const i : issues)
			steps += int32_t(c.nation.issues.get(n, i).value) - int32_t(c.issue.options[i][0].value);
	};
	count_steps(cd.political_issues);
	count_steps(cd.social_issues);
	// With 5 steps the factor is 5 * 0.1 + 1 = 1.5, so a displaced party's supporters react with
	// one and a half times the define. The happy change does not depend on the steps.
	float const angry = (float(steps) * angry_per_reform_step + 1.0f) * s.defines.ruling_party_angry_change;
	float const happy = s.defines.ruling_party_happy_change;

	// A nation without a party in power has no old positions: only the new party's supporters react.
	auto const q = c.nation.ruling_party[n];
	for(auto const i : cd.party_issues) {
		auto const old_position = q ? c.political_party.party_issues.get(q, i) : dcon::issue_option_id{};
		auto const new_position = c.political_party.party_issues.get(p, i);
		// A position that both parties share, or that both lack, moves no pop.
		if(old_position == new_position)
			continue;
		auto const old_key = demographics::pop_key(s, old_position);
		auto const new_key = demographics::pop_key(s, new_position);
		for(auto r : c.province_ownership_of_nation(n))
			for(auto x : c.pop_location_of_province(dcon::province_id(r))) {
				dcon::pop_id const pop(x);
				// The key made from a missing position is never used to read: the share is taken
				// as 0 instead.
				float const against = old_position ? c.pop.demographics.get(pop, old_key) : 0.0f;
				float const for_new = new_position ? c.pop.demographics.get(pop, new_key) : 0.0f;
				// Each pop reacts in proportion to its support: with angry 1.5, happy -1, 0.4 of
				// the pop behind the old position and 0.2 behind the new, militancy changes by 0.6
				// - 0.2 = 0.4.
				c.pop.militancy[pop] += angry * against + happy * for_new;
			}
	}
	auto const old_ideology = q ? c.political_party.ideology[q] : dcon::ideology_id{};
	auto const new_ideology = c.political_party.ideology[p];
	// The ideology counts as one more position, weighed with the same two factors, and is passed
	// over when both parties share it.
	if(old_ideology != new_ideology) {
		auto const old_key = demographics::pop_key(s, old_ideology);
		auto const new_key = demographics::pop_key(s, new_ideology);
		for(auto r : c.province_ownership_of_nation(n))
			for(auto x : c.pop_location_of_province(dcon::province_id(r))) {
				dcon::pop_id const pop(x);
				float const against = old_ideology ? c.pop.demographics.get(pop, old_key) : 0.0f;
				float const for_new = new_ideology ? c.pop.demographics.get(pop, new_key) : 0.0f;
				c.pop.militancy[pop] = std::clamp(c.pop.militancy[pop] + angry * against + happy * for_new, 0.0f, 10.0f);
			}
	}
	c.nation.ruling_party_last_appointed[n] = s.current_date;
	set_ruling_party(s, n, p);
}

// The stored party order decides between several parties of the same ideology. The government type
// is not consulted, unlike in change_government_type, and without an active match the current
// party stays.
void force_ruling_party_ideology(sys::state& s, dcon::nation_id n, dcon::ideology_id g) {
	if(!n)
		return;
	auto const parties = detail::parties_of(s, n);
	for(int32_t i = 0; i < parties.count; ++i) {
		auto const p = parties[i];
		if(s.container.political_party.ideology[p] == g && political_party_is_active(s, n, p)) {
			set_ruling_party(s, n, p);
			return;
		}
	}
}

void force_nation_ideology(sys::state& s, dcon::nation_id n, dcon::ideology_id g) {
	auto& c = s.container;
	if(!n)
		return;
	// The smaller of the two counts bounds the loop, so that neither an ideology without a stored
	// share nor a share without an ideology is touched.
	uint32_t const shares = std::min(c.ideology_size(), c.nation.upper_house.key_count());
	for(uint32_t i = 0; i < shares; ++i)
		c.nation.upper_house.get(n, dcon::ideology_id::from_index(int32_t(i))) = 0.0f;
	// Shares are percentages, so 100 after the clearing above is the whole house. A null or
	// out-of-range ideology leaves every share at 0.
	if(g && uint32_t(g.index()) < shares)
		c.nation.upper_house.get(n, g) = 100.0f;
	force_ruling_party_ideology(s, n, g);
}

void change_government_type(sys::state& s, dcon::nation_id n, dcon::government_type_id t) {
	auto& c = s.container;
	if(!n || c.nation.government_type[n] == t)
		return;
	// The new type is stored before the steps below, since update_nation_color reads it back from
	// the nation.
	c.nation.government_type[n] = t;
	auto const ruling = c.nation.ruling_party[n];
	auto const ruling_ideology = ruling ? c.political_party.ideology[ruling] : dcon::ideology_id{};
	// A ruling party whose ideology the new type allows stays in power, even if it is no longer
	// active. A nation with no ruling party, or with one that has no ideology, looks for a new
	// one.
	if(!ruling_ideology || !detail::allows(s, t, ruling_ideology)) {
		auto const parties = detail::parties_of(s, n);
		for(int32_t i = 0; i < parties.count; ++i) {
			auto const p = parties[i];
			auto const ideology = c.political_party.ideology[p];
			// The mask test comes before the activity test, which may have to evaluate a
			// condition. The first match in stored order wins, and if none matches, the old party
			// remains.
			if(ideology && detail::allows(s, t, ideology) && political_party_is_active(s, n, p)) {
				set_ruling_party(s, n, p);
				break;
			}
		}
	}
	c.nation.election_ends[n] = sys::date{};
	recalculate_upper_house(s, n);
	update_nation_color(s, n);
}

void update_nation_color(sys::state& s, dcon::nation_id n) {
	auto& c = s.container;
	if(!n)
		return;
	auto const holder = c.identity_holder_of_nation(n);
	if(holder) {
		dcon::national_identity_id const identity(holder);
		auto const t = c.nation.government_type[n];
		// Without a government type the identity's plain colour is used.
		c.nation.color[n] = t ? c.national_identity.government_color.get(identity, t) : c.national_identity.color[identity];
	}
	// The release order makes the colour written above visible to a thread that reads the flag
	// with acquire. The flag is raised even when the nation holds no identity and its colour was
	// left alone.
	s.map_labels_dirty.store(1, std::memory_order_release);
}

} // namespace politics
