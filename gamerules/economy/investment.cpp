// Private investment: the pool of capitalists' and aristocrats' money pays the pop projects' goods,
// and what is left at the end of the day starts new projects (factory upgrades, new factories, a
// railroad) before it is discarded.
#include "gamerules/economy/budget.hpp"

#include "core/rng.hpp"
#include "gamerules/ai/factories.hpp"
#include "gamerules/culture/reforms.hpp"
#include "gamerules/economy/construction_internal.hpp"
#include "gamerules/provinces/eligibility.hpp"
#include "queries/economy_queries.hpp"
#include "queries/state_queries.hpp"

#include <algorithm>
#include <vector>

namespace economy {

using namespace detail;

namespace {

// The pops upgrade only a factory that runs at least at this production scale ...
inline constexpr float upgrade_least_scale = 0.9985f;
// ... with at least this share of its primary workers employed.
inline constexpr float upgrade_least_employment = 0.9985f;
// The pops start a new factory only while the constructions running and started today cost at most
// this share of the private investment pool.
inline constexpr float new_factory_pool_share = 0.01f;

// Projects start on the game thread only; the candidate list is reused from day to day.
thread_local std::vector<dcon::state_instance_id> candidate_states;
// Passed as a span to the second start_pop_projects, so it must not be resized or refilled while
// that call runs.
thread_local std::vector<dcon::factory_type_id> wanted_factory_types;

bool has_free_state_construction_row(sys::state const& ws) noexcept {
	return ws.container.state_building_construction_size() < dcon::detail::state_building_construction_kind::capacity;
}
bool has_free_province_construction_row(sys::state const& ws) noexcept {
	return ws.container.province_building_construction_size() <
		dcon::detail::province_building_construction_kind::capacity;
}

// Upgrades and new factories count alike, so either kind of running construction of a type blocks
// another pop project of that type in the state.
bool state_has_construction_of(sys::state const& ws, dcon::state_instance_id s, dcon::factory_type_id t) noexcept {
	auto const& c = ws.container;
	for(auto sc : c.state_building_construction_of_state(s))
		if(c.state_building_construction.type[sc] == t)
			return true;
	return false;
}

// Returns false, with no project made, when the table is full or the row can't be created. The
// caller relies on this to add a new factory's cost only if it really started.
bool start_state_project(sys::state& ws, dcon::state_instance_id s, dcon::nation_id n, dcon::factory_type_id t,
	bool upgrade) {
	if(!has_free_state_construction_row(ws))
		return false;
	auto& c = ws.container;
	auto const sc = c.create_state_building_construction(s, n);
	if(!sc)
		return false;
	c.state_building_construction.type[sc] = t;
	c.state_building_construction.is_pop_project.set(sc, true);
	c.state_building_construction.is_upgrade.set(sc, upgrade);
	return true;
}

// The capital province decides for the whole state, whatever its other provinces are.
bool capital_is_colonial(sys::state const& ws, dcon::state_instance_id s) noexcept {
	return ws.container.province.is_colonial.get(ws.container.state_instance.capital[s]);
}

// Levels of railroad n may still add in p.
int32_t railroad_headroom(sys::state const& ws, dcon::nation_id n, dcon::province_id p) noexcept {
	auto const& c = ws.container;
	auto const key = dcon::province_building_type_key::from_index(int32_t(province_building_type::railroad));
	// If either column has no entry for railroads, the headroom is zero and the province never
	// qualifies.
	if(key.value > c.nation.max_building_level.key_count() || key.value > c.province.building_level.key_count())
		return 0;
	float const adjustment = c.province.modifier_values.get(p,
		dcon::provincial_modifier_value_key(uint8_t(sys::provincial_mod_offsets::min_build_railroad)));
	// A national maximum of 4, a modifier of 1 and a present level of 2 leave room for 1 more. The
	// result can be negative, so the caller tests for more than zero.
	return int32_t(c.nation.max_building_level.get(n, key)) - to_int32(adjustment) -
		int32_t(c.province.building_level.get(p, key));
}

// The nation must both own and control the province, with no siege progress in it, and no railroad
// may already be under way there.
bool railroad_qualifies(sys::state const& ws, dcon::nation_id n, dcon::province_id p) noexcept {
	auto const& c = ws.container;
	return c.province_control.nation[p] == n && c.province_ownership.nation[p] == n &&
		c.province.siege_progress[p] <= 0.0f && railroad_headroom(ws, n, p) > 0 && !provinces::has_railroad_being_built(ws, p);
}

// The railroad of n's pops: in the state whose qualifying provinces hold the most factory levels,
// the last qualifying province with factories, else the first qualifying one.
void start_railroad_project(sys::state& ws, dcon::nation_id n) {
	auto& c = ws.container;
	dcon::province_id best;
	// Starting below zero lets a province be chosen even when no state has factories, since a sum
	// of 0 still beats -1.
	int32_t best_sum = -1;
	for(auto ownership : c.state_ownership_of_nation(n)) {
		auto const s = dcon::state_instance_id(ownership);
		if(capital_is_colonial(ws, s))
			continue;
		auto const members = c.abstract_state_membership_of_state(c.state_instance.definition[s]);
		int32_t sum = 0;
		for(auto m : members) {
			auto const p = dcon::province_id(m);
			if(!railroad_qualifies(ws, n, p))
				continue;
			for(auto f : c.factory_location_of_province(p))
				sum += int32_t(c.factory.level[dcon::factory_id(f)]);
			// The sum keeps running across the state's provinces. With levels 2, 0 and 3 it goes
			// 2, 2, 5, so the first province is picked, the second changes nothing and the third
			// replaces the first. The strict comparison means a later state that only equals the
			// best sum doesn't displace it.
			if(sum > best_sum) {
				best_sum = sum;
				best = p;
			}
		}
		for(auto m : members) {
			auto const p = dcon::province_id(m);
			if(railroad_qualifies(ws, n, p) && sum > best_sum) {
				best_sum = sum;
				best = p;
			}
		}
	}
	if(!best || !has_free_province_construction_row(ws))
		return;
	auto const bc = c.create_province_building_construction(best, n);
	if(!bc)
		return;
	c.province_building_construction.type[bc] = uint8_t(province_building_type::railroad);
	c.province_building_construction.is_pop_project.set(bc, true);
}

} // namespace

float spend_private_investment(sys::state& ws, dcon::nation_id n) {
	auto& c = ws.container;
	uint32_t const goods = c.commodity_size();
	float cost = 0.0f;
	for(uint32_t i = 1; i < goods; ++i) {
		auto const g = dcon::commodity_id::from_index(int32_t(i));
		cost += c.nation.private_construction_demand.get(n, g) * c.nation.effective_prices.get(n, g);
	}
	float& pool = c.nation.private_investment[n];
	// The share has to be taken before the pool is lowered below, because pool is a reference to
	// the stored value. A cost of 200 against a pool of 50 gives a share of 0.25 and empties the
	// pool; a cost of 50 against 200 gives 1 and leaves 150. A zero cost takes the first branch,
	// so it is never a divisor.
	float const share = cost <= pool ? 1.0f : pool / cost;
	c.nation.private_investment_effective_fraction[n] = share;
	pool = std::max(pool - cost, 0.0f);
	return share;
}

void start_pop_projects(sys::state& ws, dcon::nation_id n) {
	// The new factories' types are those the computer players find worth building; only pops that
	// may build factories ask for them.
	auto& wanted = wanted_factory_types;
	wanted.clear();
	if((ws.container.nation.combined_issue_rules[n] & culture::issue_rule::pop_build_factory) != 0)
		ai::get_desired_factory_types(ws, n, wanted);
	// Called even when the list is empty, because the pool must still be discarded and pops that
	// may only expand can still start upgrades.
	start_pop_projects(ws, n, wanted);
}

void start_pop_projects(sys::state& ws, dcon::nation_id n, std::span<dcon::factory_type_id const> wanted_types) {
	auto& c = ws.container;
	// The pool is copied and then zeroed ahead of every early return, so the money is gone whether
	// or not a project starts. All later limits use the copy.
	float const pool = c.nation.private_investment[n];
	c.nation.private_investment[n] = 0.0f;

	uint32_t const goods = c.commodity_size();
	float running = 0.0f;
	for(uint32_t i = 1; i < goods; ++i) {
		auto const g = dcon::commodity_id::from_index(int32_t(i));
		// Running projects are valued at the general current price, while the factories started
		// below are valued at the nation's own effective prices.
		running += c.nation.private_construction_demand.get(n, g) * c.commodity.current_price[g];
	}
	uint32_t const rules = c.nation.combined_issue_rules[n];
	bool const may_build = (rules & culture::issue_rule::pop_build_factory) != 0;
	bool const may_expand = (rules & culture::issue_rule::pop_expand_factory) != 0;
	// An empty pool fails this test even with nothing running, since 0 < 0 is false.
	if(!(running < pool) || !c.nation.is_civilized.get(n) || !(may_build || may_expand))
		return;

	auto& states = candidate_states;
	states.clear();
	for(auto ownership : c.state_ownership_of_nation(n)) {
		auto const s = dcon::state_instance_id(ownership);
		if(!capital_is_colonial(ws, s))
			states.push_back(s);
	}
	auto const total = demographics::key(demographics::total);
	// The most populous states come first, which matters because each new factory uses up part of
	// the allowance shared with the states after it. Equal populations fall back to the index, so
	// the order is fully determined.
	std::sort(states.begin(), states.end(), [&](dcon::state_instance_id a, dcon::state_instance_id b) {
		float const pa = c.state_instance.demographics.get(a, total);
		float const pb = c.state_instance.demographics.get(b, total);
		if(pa != pb)
			return pa > pb;
		return a.index() < b.index();
	});

	auto const workers = ws.culture_definitions.primary_factory_worker;
	int32_t const factory_limit = to_int32(ws.defines.factories_per_state);
	float started = 0.0f; // value of the new factories started today
	for(auto s : states) {
		if(workers) {
			float const size = size_of(ws, s, workers);
			// A state whose primary workers all have jobs gets neither an upgrade nor a new
			// factory. The size test is needed because a state without such workers would
			// otherwise pass as fully employed, 0 being >= 0.
			if(size > 0.0f && employed_of(ws, s, workers) >= size)
				continue;
		}

		int32_t factories = 0;
		dcon::factory_id best;
		float best_value = 0.0f;
		(void)provinces::any_owned_province(ws, s, [&](dcon::province_id p) {
			for(auto fl : c.factory_location_of_province(p)) {
				auto const f = dcon::factory_id(fl);
				// Counted before the expansion check, since the limit on new factories needs the
				// number even when the pops may not expand.
				++factories;
				if(!may_expand)
					continue;
				auto const type = c.factory.building_type[f];
				if(!(c.factory.production_scale[f] >= upgrade_least_scale) || !(c.factory.primary_employment[f] >= upgrade_least_employment) ||
					c.factory.level[f] == 255 || state_has_construction_of(ws, s, type))
					continue;
				// Profit is compared per level: 300 at level 3 gives 100 and beats 150 at level 2,
				// which gives 75. The first candidate is taken whatever its profit, and the test
				// after the walk then demands more than 1 per level.
				float const value = c.factory.full_profit[f] / float(c.factory.level[f]);
				if(!best || value > best_value) {
					best = f;
					best_value = value;
				}
			}
			return false;
		});
		// Upgrades are neither held to the pool share nor added to started.
		if(best && best_value > 1.0f)
			(void)start_state_project(ws, s, n, c.factory.building_type[best], true);

		// An upgrade started just above already counts as a construction here, so a state gets an
		// upgrade or a new factory on one day, not both. With a pool of 100000, new factories stop
		// once running and started together exceed 1000; the test comes before the next cost is
		// added, so the last one may overshoot. The check for an empty list also protects the
		// modulo below from dividing by zero.
		if(!c.state_building_construction_of_state(s).empty() || !(running + started <= new_factory_pool_share * pool) ||
			factories >= factory_limit || !may_build || wanted_types.empty())
			continue;
		// Within one nation, different states give different values: nation 3 and state 70 give
		// 192 ^ 70 = 134.
		uint32_t const value = (uint32_t(n.index()) * 64u) ^ uint32_t(s.index());
		uint64_t const r = rng::random64(ws, value);
		// One type is drawn per state. If it turns out not to fit, the state goes without a new
		// factory today instead of drawing again.
		auto const type = wanted_types[size_t(r % uint64_t(wanted_types.size()))];
		if(!type || (c.factory_type.is_coastal.get(type) && !provinces::state_is_coastal(ws, s)))
			continue;
		if(state_has_construction_of(ws, s, type) || state_has_factory_of_type(ws, s, type))
			continue;
		if(!start_state_project(ws, s, n, type, false))
			continue;
		auto const& cost = c.factory_type.construction_costs[type];
		for(uint32_t j = 0; j < commodity_set::set_size; ++j) {
			uint8_t const raw = cost.commodity_type[j];
			// Zero marks an unused slot and a value above the commodity count has no good behind
			// it. The raw value is already a one-based id, so it is used directly below and not
			// passed through from_index.
			if(raw == 0 || raw > goods)
				continue;
			auto const g = dcon::commodity_id(dcon::commodity_id::value_base_t(raw));
			started += c.nation.effective_prices.get(n, g) * cost.commodity_amounts[j];
		}
	}

	// At most one railroad per nation and call. It isn't weighed against the pool share, but it
	// does need running costs below the pool, as the early return above has already ensured.
	if(may_build)
		start_railroad_project(ws, n);
}

// Has to run after the day's spend_private_investment, which pays from the pool that this empties.
void update_pop_projects(sys::state& ws) {
	for(auto n : ws.container.nation_range())
		start_pop_projects(ws, n);
}

} // namespace economy
