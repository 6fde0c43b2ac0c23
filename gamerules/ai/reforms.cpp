// The computer players' choice of laws.
#include "gamerules/ai/reforms.hpp"

#include <algorithm>
#include <vector>

#include "gamerules/culture/reforms.hpp"
#include "gamerules/politics/politics.hpp"
#include "queries/demographics.hpp"
#include "platform/assertion.hpp"
#include "platform/parallel.hpp"
#include "script/trigger/eval/evaluator.hpp"

namespace ai {

namespace {

// A reform option scores each pop's support for it times its size times this.
inline constexpr float support_per_pop = 0.001f;

// The nation's pops in ascending id, so that support sums add up in the same order on every machine
// however the province and pop lists were built. Kept with its capacity from month to month.
thread_local std::vector<dcon::pop_id> nation_pops;

// The reform rules' check for an issue option of the political or social kind; other kinds fail.
bool may_enact(sys::state const& ws, dcon::nation_id n, dcon::issue_option_id o) {
	auto const& con = ws.container;
	auto const issue = con.issue_option.parent_issue[o];
	if(!issue)
		return false;
	switch(culture::issue_category(con.issue.issue_type[issue])) {
	case culture::issue_category::political:
		return politics::can_enact_political_reform(ws, n, o);
	case culture::issue_category::social:
		return politics::can_enact_social_reform(ws, n, o);
	default:
		return false;
	}
}

// The option demanded by n's strongest movement (the first of equals); none without such a movement.
dcon::issue_option_id strongest_movement_option(sys::state const& ws, dcon::nation_id n) {
	auto const& con = ws.container;
	dcon::issue_option_id best;
	float best_support = 0.0f;
	for(auto row : con.movement_within_of_nation(n)) {
		dcon::movement_id const m(row);
		auto const o = con.movement.associated_issue_option[m];
		float const support = con.movement.pop_support[m];
		if(o && support > 0.0f && (!best || support > best_support)) {
			best = o;
			best_support = support;
		}
	}
	return best;
}

void collect_pops(sys::state const& ws, dcon::nation_id n) {
	auto const& con = ws.container;
	nation_pops.clear();
	for(auto p : con.province_ownership_of_nation(n))
		for(auto q : con.pop_location_of_province(dcon::province_id(p)))
			nation_pops.push_back(dcon::pop_id(q));
	std::sort(nation_pops.begin(), nation_pops.end(),
		[](dcon::pop_id a, dcon::pop_id b) { return a.index() < b.index(); });
}

// What a computer nation would enact this month, found from the state as it stands: reads only.
struct reform_choice {
	dcon::issue_option_id issue;
	dcon::reform_option_id reform;
};

dcon::issue_option_id choose_issue(sys::state const& ws, dcon::nation_id n) {
	auto const& con = ws.container;
	if(auto const demanded = strongest_movement_option(ws, n); demanded && may_enact(ws, n, demanded))
		return demanded;
	collect_pops(ws, n);
	dcon::issue_option_id best;
	float best_score = 0.0f;
	for(auto o : con.issue_option_range()) {
		if(!may_enact(ws, n, o))
			continue;
		auto const key = demographics::pop_key(ws, o);
		float score = 0.0f;
		for(auto const p : nation_pops)
			score += con.pop.size[p] * support_per_pop * con.pop.demographics.get(p, key);
		if(score > best_score) {
			best = o;
			best_score = score;
		}
	}
	return best;
}

dcon::reform_option_id choose_reform(sys::state const& ws, dcon::nation_id n) {
	auto const& con = ws.container;
	float const economic = politics::get_economic_reform_multiplier(ws, n);
	float const military = politics::get_military_reform_multiplier(ws, n);
	dcon::reform_option_id best;
	float best_price = 0.0f;
	for(auto r : con.reform_option_range()) {
		auto const parent = con.reform_option.parent_reform[r];
		if(!parent)
			continue;
		auto const current = con.nation.reforms.get(n, parent);
		if(r.index() <= current.index())
			continue;
		if(con.reform.is_next_step_only.get(parent) && r.index() != current.index() + 1)
			continue;
		if(auto const allow = con.reform_option.allow[r]; allow && !trigger::evaluate(ws, allow, n.index(), n.index(), -1))
			continue;
		bool const is_military = culture::issue_category(con.reform.reform_type[parent]) == culture::issue_category::military;
		float const price = (is_military ? military : economic) * float(con.reform_option.technology_cost[r]);
		if(!best || price < best_price) {
			best = r;
			best_price = price;
		}
	}
	if(best && best_price <= con.nation.research_points[n])
		return best;
	return dcon::reform_option_id{};
}

reform_choice choose(sys::state const& ws, dcon::nation_id n) {
	auto const& con = ws.container;
	if(con.nation.is_player_controlled.get(n) || con.nation.owned_province_count[n] == 0)
		return reform_choice{};
	if(con.nation.is_civilized.get(n))
		return reform_choice{choose_issue(ws, n), dcon::reform_option_id{}};
	return reform_choice{dcon::issue_option_id{}, choose_reform(ws, n)};
}

// Enacts the choice, if any; whether anything was enacted.
bool enact(sys::state& ws, dcon::nation_id n, reform_choice const& choice) {
	if(choice.issue)
		culture::enact_issue_option(ws, n, choice.issue);
	else if(choice.reform)
		culture::enact_reform_option(ws, n, choice.reform);
	else
		return false;
	return true;
}

// The nations whose choices are found ahead at once after an enactment; a run without one doubles it.
constexpr size_t first_run_ahead = 16;

} // namespace

// A nation's choice reads the state that the enactments before it left, and most nations enact
// nothing: the choices of a run of nations ahead are found at once from the state as it stands, then
// taken in turn up to the first that enacts, after which the rest of the run is dropped. The choices
// taken are those of one nation after another.
void update_reforms(sys::state& ws) {
	// The calling thread's list, named by reference: the tasks fill it from other threads.
	thread_local std::vector<reform_choice> ahead_of_thread;
	auto& ahead = ahead_of_thread;
	size_t run = first_run_ahead;
	for(size_t next = 0; next < ws.container.nation_size();) {
		size_t const count = std::min(run, size_t(ws.container.nation_size()) - next);
		ahead.resize(count);
		sys::state const& now = ws;
		parallel::for_each_range(0, count, [&](size_t first, size_t last) {
			for(size_t k = first; k < last; ++k)
				ahead[k] = choose(now, dcon::nation_id::from_index(int32_t(next + k)));
		});
		size_t k = 0;
		bool enacted = false;
		while(k < count && !enacted) {
			enacted = enact(ws, dcon::nation_id::from_index(int32_t(next + k)), ahead[k]);
			++k;
		}
		next += k;
		run = enacted ? std::max(first_run_ahead, run / 2) : run * 2;
	}
}

} // namespace ai
