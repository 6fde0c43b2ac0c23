// Movements: pops demanding an issue option or a people's independence inside their nation, rebuilt
// once a month; their support and radicalism, their collapse into militancy, and suppression.
#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "core/rng.hpp"
#include "queries/demographics.hpp"
#include "gamerules/rebels/rebels.hpp"
#include "gamerules/rebels/rebels_internal.hpp"
#include "platform/parallel.hpp"
#include "script/trigger/eval/evaluator.hpp"

namespace rebel {

namespace {

// The pop's support of the movement's goal: its share of the option, or 1 for an independence movement.
float support_of(sys::state const& s, dcon::pop_id p, dcon::movement_id m) {
	auto const& c = s.container;
	auto const o = c.movement.associated_issue_option[m];
	return o ? c.pop.demographics.get(p, demographics::pop_key(s, o)) : 1.0f;
}

// The nation's current option of the option's issue; none for an option without an issue.
dcon::issue_option_id current_option(sys::state const& s, dcon::nation_id n, dcon::issue_option_id o) {
	auto const& c = s.container;
	auto const issue = c.issue_option.parent_issue[o];
	return issue ? c.nation.issues.get(n, issue) : dcon::issue_option_id{};
}

bool adjacent(dcon::issue_option_id a, dcon::issue_option_id b) noexcept {
	return a.index() + 1 == b.index() || b.index() + 1 == a.index();
}

// A new movement within n for the option or the identity; 0, with nothing changed, when no row is free.
dcon::movement_id create_movement(sys::state& s, dcon::nation_id n, dcon::issue_option_id o,
	dcon::national_identity_id i) {
	auto& c = s.container;
	auto const m = c.create_movement();
	if(!m)
		return m;
	c.movement.associated_issue_option[m] = o;
	c.movement.associated_independence[m] = i;
	c.movement.pop_support[m] = 0.0f;
	c.movement.radicalism[m] = 0.0f;
	c.movement.transient_radicalism[m] = 0.0f;
	if(!c.try_create_movement_within(m, n)) {
		c.delete_movement(m);
		return dcon::movement_id{};
	}
	return m;
}

// Removes every member without touching the movement's support.
void clear_members(sys::state& s, dcon::movement_id m) {
	auto& c = s.container;
	for(auto members = c.pop_movement_membership_of_movement(m); !members.empty();
		members = c.pop_movement_membership_of_movement(m))
		c.pop_set_movement(members.back(), dcon::movement_id{});
}

bool identity_has_core_owned_by(sys::state const& s, dcon::national_identity_id i, dcon::nation_id n) {
	auto const& c = s.container;
	for(auto core : c.core_of_identity(i))
		if(c.province_ownership.nation[c.core.province[core]] == n)
			return true;
	return false;
}

} // namespace

dcon::movement_id get_movement_by_issue_option(sys::state const& s, dcon::nation_id n, dcon::issue_option_id o) {
	auto const& c = s.container;
	for(auto m : c.movement_within_of_nation(n))
		if(c.movement.associated_issue_option[m] == o)
			return m;
	return dcon::movement_id{};
}

dcon::movement_id get_movement_by_independence(sys::state const& s, dcon::nation_id n,
	dcon::national_identity_id i) {
	auto const& c = s.container;
	for(auto m : c.movement_within_of_nation(n))
		if(c.movement.associated_independence[m] == i)
			return m;
	return dcon::movement_id{};
}

void add_pop_to_movement(sys::state& s, dcon::pop_id p, dcon::movement_id m) {
	auto& c = s.container;
	remove_pop_from_movement(s, p);
	c.movement.pop_support[m] += c.pop.size[p] * support_of(s, p, m);
	c.pop_set_movement(p, m);
}

void remove_pop_from_movement(sys::state& s, dcon::pop_id p) {
	auto& c = s.container;
	auto const m = c.pop_get_movement(p);
	if(!m)
		return;
	c.movement.pop_support[m] -= c.pop.size[p] * support_of(s, p, m);
	c.pop_set_movement(p, dcon::movement_id{});
}

bool movement_goal_is_valid(sys::state const& s, dcon::nation_id n, dcon::issue_option_id o) {
	auto const& c = s.container;
	auto const issue = c.issue_option.parent_issue[o];
	auto const current = current_option(s, n, o);
	if(o == current)
		return false;
	if(issue && c.issue.is_next_step_only.get(issue) && !adjacent(o, current))
		return false;
	auto const allow = c.issue_option.allow[o];
	// No from slot: -1 marks it empty.
	return !allow || trigger::evaluate(s, allow, n.index(), n.index(), -1);
}

void suppress_movement(sys::state& s, dcon::nation_id, dcon::movement_id m) {
	auto& c = s.container;
	c.movement.transient_radicalism[m] += s.defines.suppression_radicalisation_hit;
	for(auto p : c.pop_movement_membership_of_movement(m))
		c.pop.consciousness[p] = 1.0f;
	clear_members(s, m);
}

namespace {

// A pop joins a movement only with at least this consciousness ...
inline constexpr float movement_consciousness = 1.5f;
// ... or at least this literacy.
inline constexpr float movement_literacy = 0.25f;
// The chance to join a movement for an issue option is the pop's inclination x its support x this.
inline constexpr float movement_join_chance = 9.0f;
// A movement whose radicalism reaches this turns into rebels.
inline constexpr float radicalism_to_rise = 100.0f;

// What a pop's monthly movement update does. It is decided from the pop's own values and membership,
// its owner's issues and the movements' goals, none of which another pop's update changes; joining a
// goal's movement finds or creates the movement when the step is taken.
struct movement_step {
	enum class kind : uint8_t { none, leave, join_option, join_identity };
	kind what = kind::none;
	dcon::issue_option_id option;
	dcon::national_identity_id identity;
};

// An issue option that a pop may demand by a movement: an option of a political or social issue
// (issue type 1 or 2), with its issue, whether that issue moves by next steps only, and the key of
// the pops' support of it.
struct joinable_option {
	dcon::issue_option_id option;
	dcon::issue_id issue;
	dcon::pop_demographic_key_key key;
	bool next_step_only = false;
};

// The joinable options in id order, the order in which a pop weighs them.
void find_joinable_options(sys::state const& s, std::vector<joinable_option>& out) {
	auto const& c = s.container;
	out.clear();
	for(auto o : c.issue_option_range()) {
		auto const issue = c.issue_option.parent_issue[o];
		if(!issue)
			continue;
		auto const issue_kind = c.issue.issue_type[issue];
		if(issue_kind != 1 && issue_kind != 2)
			continue;
		out.push_back(joinable_option{o, issue, demographics::pop_key(s, o), c.issue.is_next_step_only.get(issue)});
	}
}

movement_step decide_pop_movement(sys::state const& s, dcon::pop_id p, std::span<joinable_option const> joinable) {
	auto const& c = s.container;
	using kind = movement_step::kind;
	auto const province = c.pop_get_province(p);
	auto const owner = c.province_ownership.nation[province];
	if(!owner || (s.culture_definitions.slaves && c.pop.poptype[p] == s.culture_definitions.slaves) ||
		c.pop_get_rebel_faction(p) || c.province.is_colonial.get(province))
		return {};

	float const militancy = c.pop.militancy[p];
	auto const current_movement = c.pop_get_movement(p);
	if(militancy >= s.defines.mil_to_join_rebel)
		return movement_step{current_movement ? kind::leave : kind::none, {}, {}};
	if(current_movement) {
		auto const o = c.movement.associated_issue_option[current_movement];
		bool const leaves = o ? c.pop.demographics.get(p, demographics::pop_key(s, o)) * 100.0f <
		                            s.defines.issue_movement_leave_limit
		                      : (c.movement.associated_independence[current_movement] &&
		                            militancy < s.defines.nationalist_movement_mil_cap);
		return movement_step{leaves ? kind::leave : kind::none, {}, {}};
	}

	float const consciousness = c.pop.consciousness[p];
	float const literacy = c.pop.literacy[p];
	if(!(consciousness >= movement_consciousness || literacy >= movement_literacy))
		return {};

	dcon::issue_option_id best;
	float best_support = 0.0f;
	float const inclination = literacy * s.defines.movement_lit_factor + consciousness * s.defines.movement_con_factor;
	for(auto const& j : joinable) {
		auto const current = c.nation.issues.get(owner, j.issue);
		if(j.option == current)
			continue;
		float const support = c.pop.demographics.get(p, j.key);
		if(!(support * 100.0f >= s.defines.issue_movement_join_limit && support > best_support))
			continue;
		uint32_t const value = (8u * uint32_t(p.value)) ^ uint32_t(j.option.index());
		float const roll = float(rng::random64(s, value) & 0xFFFF) / 65536.0f;
		float const chance = inclination * support * movement_join_chance;
		if(!(chance > roll))
			continue;
		if(j.next_step_only && !adjacent(j.option, current))
			continue;
		best = j.option;
		best_support = support;
	}
	if(best)
		return movement_step{kind::join_option, best, {}};

	if(c.pop.is_primary_or_accepted_culture.get(p) || militancy < s.defines.nationalist_movement_mil_cap)
		return {};
	uint64_t const r = rng::random64(s, uint32_t(p.value)) & 0xFFFFFFFFull;
	if(((r * 10u) >> 32) >= 1u)
		return {};
	auto const culture = c.pop.culture[p];
	for(auto core : c.core_of_province(province)) {
		auto const i = c.core.identity[core];
		if(c.national_identity.primary_culture[i] == culture)
			return i ? movement_step{kind::join_identity, {}, i} : movement_step{};
	}
	return {};
}

void take_pop_movement_step(sys::state& s, dcon::pop_id p, movement_step const& step) {
	auto& c = s.container;
	auto const owner = c.province_ownership.nation[c.pop_get_province(p)];
	switch(step.what) {
	case movement_step::kind::none:
		break;
	case movement_step::kind::leave:
		remove_pop_from_movement(s, p);
		break;
	case movement_step::kind::join_option:
		if(auto const m = get_movement_by_issue_option(s, owner, step.option); m) {
			add_pop_to_movement(s, p, m);
		} else if(movement_goal_is_valid(s, owner, step.option)) {
			if(auto const created = create_movement(s, owner, step.option, dcon::national_identity_id{}); created)
				add_pop_to_movement(s, p, created);
		}
		break;
	case movement_step::kind::join_identity: {
		auto m = get_movement_by_independence(s, owner, step.identity);
		if(!m)
			m = create_movement(s, owner, dcon::issue_option_id{}, step.identity);
		if(m)
			c.pop_set_movement(p, m);
		break;
	}
	}
}

} // namespace

void update_pop_movement(sys::state& s, dcon::pop_id p) {
	thread_local std::vector<joinable_option> joinable;
	find_joinable_options(s, joinable);
	take_pop_movement_step(s, p, decide_pop_movement(s, p, joinable));
}

float nationalism_of_movement(sys::state const& s, dcon::movement_id m) {
	auto const& c = s.container;
	auto const identity = c.movement.associated_independence[m];
	if(!identity)
		return 0.0f;
	auto const n = c.movement_get_nation(m);
	float best = 0.0f;
	for(auto core : c.core_of_identity(identity)) {
		auto const p = c.core.province[core];
		if(c.province_ownership.nation[p] == n)
			best = std::max(best, c.province.nationalism[p]);
	}
	return best;
}

void update_movement_values(sys::state& s) {
	auto& c = s.container;
	for(auto m : c.movement_range())
		c.movement.pop_support[m] = 0.0f;
	for(auto p : c.pop_range())
		if(auto const m = c.pop_get_movement(p); m)
			c.movement.pop_support[m] += c.pop.size[p] * support_of(s, p, m);

	// The position of each nation's current option in its next-step-only political issues.
	auto& reform_sum = detail::scratch().nation_floats;
	reform_sum.assign(c.nation_size(), 0.0f);
	for(auto n : c.nation_range()) {
		float sum = 0.0f;
		for(auto i : c.issue_range()) {
			if(c.issue.issue_type[i] != 1 || !c.issue.is_next_step_only.get(i))
				continue;
			auto const current = c.nation.issues.get(n, i);
			auto const first = c.issue.options[i][0];
			if(current && first)
				sum += float(current.index() - first.index());
		}
		reform_sum[size_t(n.index())] = sum;
	}

	auto const& d = s.defines;
	for(auto m : c.movement_range()) {
		auto const n = c.movement_get_nation(m);
		if(!n) {
			c.movement.radicalism[m] = 0.0f;
			continue;
		}
		auto const culture = c.nation.primary_culture[n];
		float const culture_radicalism = culture ? float(c.culture.radicalism[culture]) : 0.0f;
		float const population = c.nation.non_colonial_population[n];
		// Without non-colonial population the support counts nothing.
		float const support_term =
			population > 0.0f ? d.population_movement_radical_factor * c.movement.pop_support[m] / population : 0.0f;
		c.movement.radicalism[m] = std::max(0.0f, d.movement_radicalism_base + c.movement.transient_radicalism[m] +
			d.movement_radicalism_passed_reform_effect * reform_sum[size_t(n.index())] + culture_radicalism +
			d.movement_radicalism_nationalism_factor * nationalism_of_movement(s, m) + support_term);
	}
}

void update_movements(sys::state& s) {
	auto& c = s.container;
	// No pop's step changes what another's is decided from, so the steps are decided in parallel and
	// taken in pop order.
	thread_local std::vector<movement_step> steps_of_thread;
	auto& steps = steps_of_thread; // the workers fill the calling thread's list
	steps.resize(c.pop_size());
	// The options are found once for every pop.
	thread_local std::vector<joinable_option> joinable_of_thread;
	auto& joinable = joinable_of_thread;
	find_joinable_options(s, joinable);
	parallel::for_each_range(0, steps.size(), [&](size_t first, size_t last) {
		for(size_t i = first; i < last; ++i)
			steps[i] = decide_pop_movement(s, dcon::pop_id::from_index(int32_t(i)), joinable);
	});
	for(size_t i = 0; i < steps.size(); ++i)
		if(steps[i].what != movement_step::kind::none)
			take_pop_movement_step(s, dcon::pop_id::from_index(int32_t(i)), steps[i]);

	for(uint32_t i = c.movement_size(); i-- > 0;) {
		auto const m = dcon::movement_id::from_index(int32_t(i));
		auto const n = c.movement_get_nation(m);
		auto const o = c.movement.associated_issue_option[m];
		auto const identity = c.movement.associated_independence[m];
		bool const stays = n && (o ? movement_goal_is_valid(s, n, o)
		                           : (identity && identity_has_core_owned_by(s, identity, n)));
		if(!stays)
			c.delete_movement(m);
	}

	update_movement_values(s);

	for(uint32_t i = c.movement_size(); i-- > 0;) {
		auto const m = dcon::movement_id::from_index(int32_t(i));
		if(c.movement.radicalism[m] < radicalism_to_rise)
			continue;
		for(auto p : c.pop_movement_membership_of_movement(m))
			c.pop.militancy[p] = std::max(c.pop.militancy[p], s.defines.mil_on_reb_move);
		c.delete_movement(m);
	}
}

} // namespace rebel
