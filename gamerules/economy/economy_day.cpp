// The economy's day: preparation in parallel, sphere pooling, the ranked market pass, the world pool,
// pop payments, the per-nation settlement, world prices and the end-of-day steps.
#include "gamerules/economy/economy.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "gamerules/military/units.hpp"
#include "gamerules/nations/nations.hpp"
#include "gamerules/economy/production_internal.hpp"
#include "parsing/definitions/modifier_keys.hpp"
#include "platform/parallel.hpp"

namespace economy {

namespace {

using nmod = sys::national_mod_offsets;

using production_detail::national_value;

// Zeroes every nation slot's cells of an array property (all keys).
template<typename column>
void zero_all_slots(column& values, uint32_t slots) noexcept {
	for(uint32_t k = 1; k <= values.key_count(); ++k)
		std::memset(static_cast<void*>(values.values(k) + 1), 0, size_t(slots) * sizeof(float));
}

uint32_t active_invention_count(sys::state const& ws, dcon::nation_id n) noexcept {
	auto const& c = ws.container;
	uint32_t count = 0;
	uint32_t const inventions = c.invention_size();
	for(uint32_t i = 0; i < inventions; ++i)
		count += c.nation.active_inventions.get(n, dcon::invention_id::from_index(int32_t(i))) ? 1u : 0u;
	return count;
}

// Sphere leaders take their share of their members' domestic pools, then the members keep the rest.
void pool_spheres(sys::state& ws) {
	auto& c = ws.container;
	uint32_t const commodities = c.commodity_size();
	for(auto gp : ws.nations_by_rank) {
		if(!gp)
			break;
		if(!c.nation.is_great_power.get(gp))
			continue;
		for(auto r : c.gp_relationship_of_great_power(gp)) {
			if((c.gp_relationship.status[r] & nations::influence::level_mask) != nations::influence::level_in_sphere)
				continue;
			auto const member = c.gp_relationship.influence_target[r];
			float const share = sphere_leader_share(ws, gp, member);
			for(uint32_t i = 0; i < commodities; ++i) {
				auto const k = dcon::commodity_id::from_index(int32_t(i));
				c.nation.domestic_market_pool.get(gp, k) += share * c.nation.domestic_market_pool.get(member, k);
			}
		}
	}
	for(auto n : ws.nations_by_rank) {
		if(!n)
			break;
		auto const leader = c.nation.in_sphere_of[n];
		if(!leader)
			continue;
		float const keep = 1.0f - sphere_leader_share(ws, leader, n);
		for(uint32_t i = 0; i < commodities; ++i)
			c.nation.domestic_market_pool.get(n, dcon::commodity_id::from_index(int32_t(i))) *= keep;
	}
}

// The part of a nation's turn in the ranked market pass before its market clears: its effective
// prices, needs costs, production, consumption and spending. Other nations' work reaches it only
// through the prices (the pools they left); it writes only the nation's own rows, its pops and
// factories, and the world's demand by category.
void work_out_turn(sys::state& ws, dcon::nation_id n, needs_index const& needs) {
	auto& c = ws.container;
	update_effective_prices(ws, n);
	float const goods_factor = national_value(ws, n, nmod::goods_demand) + ws.defines.base_goods_demand;
	float const invention_factor = 1.0f + float(active_invention_count(ws, n)) * ws.defines.invention_impact_on_demand;
	populate_needs_costs(ws, n, goods_factor, invention_factor, needs);

	float const mobilization = c.nation.is_mobilized.get(n) ? military::mobilization_impact(ws, n) : 1.0f;
	float const wage = pop_min_wage_factor(ws, n, national_value(ws, n, nmod::minimum_wage));

	uint32_t const commodities = c.commodity_size();
	for(uint32_t i = 0; i < commodities; ++i) {
		auto const k = dcon::commodity_id::from_index(int32_t(i));
		c.nation.real_demand.get(n, k) = 0.0f;
		c.nation.intermediate_demand.get(n, k) = 0.0f;
	}

	update_artisan_production(ws, n, mobilization);
	for(auto p : c.province_ownership_of_nation(n)) {
		bool const occupied = c.province_control.nation[p] != n;
		auto const s = c.province.state_membership[p];
		for(auto f : c.factory_location_of_province(p))
			update_single_factory(ws, f, n, p, s, mobilization, wage, occupied);
	}

	update_pop_consumption(ws, n, goods_factor, invention_factor, needs);

	float const paid = pay_government_spending(ws, n);
	float const private_paid = spend_private_investment(ws, n);
	add_government_demand(ws, n, paid, private_paid);
}

// The ranked market pass: nation by nation in rank order, each works out its demand at prices set by
// the pools the nations above it left, then clears its market against those pools. The prices rarely
// depend on the other nations' clearing, so every turn is first worked out at once, from the pools as
// the pass finds them. Then, in rank order, a turn whose prices come out bit for bit the same at its
// place keeps that work and clears its market; any other turn is put back as the day found it and
// worked out again. The result is that of taking the turns one by one, for any number of workers.
struct market_pass {
	std::vector<dcon::nation_id> ranked;
	// What working out a turn changes in place, as the day found it.
	std::vector<float> demand;     // commodity index × nation slot: the real demand
	std::vector<float> life;       // by pop index: the needs satisfactions
	std::vector<float> everyday;
	std::vector<float> luxury;
	std::vector<float> scale;      // by factory index: the production scale
	std::vector<float> investment; // by nation index: the private investment pool
	std::vector<float> treasury;   // by nation index
	std::vector<production_detail::category_additions> additions; // by rank position
	uint32_t worked_again = 0;

	// Keeps what the turns change in place, whole columns at a time.
	void keep(sys::state& ws) {
		auto& c = ws.container;
		uint32_t const slots = c.nation_size();
		uint32_t const commodities = c.commodity_size();
		auto copy = [](std::vector<float>& to, float const* from, size_t count) { to.assign(from, from + count); };
		auto demand_task = [&]() {
			demand.resize(size_t(commodities) * slots);
			for(uint32_t i = 0; i < commodities; ++i)
				std::memcpy(demand.data() + size_t(i) * slots, c.nation.real_demand.values(i + 1) + 1, slots * sizeof(float));
		};
		auto life_task = [&]() { copy(life, c.pop.life_needs_satisfaction.rows(), c.pop_size()); };
		auto everyday_task = [&]() { copy(everyday, c.pop.everyday_needs_satisfaction.rows(), c.pop_size()); };
		auto luxury_task = [&]() { copy(luxury, c.pop.luxury_needs_satisfaction.rows(), c.pop_size()); };
		auto rest_task = [&]() {
			copy(scale, c.factory.production_scale.rows(), c.factory_size());
			copy(investment, c.nation.private_investment.rows(), slots);
			if(commodities > 0)
				copy(treasury, c.nation.stockpiles.values(money.value) + 1, slots);
		};
		parallel::invoke({demand_task, life_task, everyday_task, luxury_task, rest_task});
	}

	void put_back(sys::state& ws, dcon::nation_id n) const {
		auto& c = ws.container;
		uint32_t const slots = c.nation_size();
		uint32_t const commodities = c.commodity_size();
		for(uint32_t i = 0; i < commodities; ++i)
			c.nation.real_demand.get(n, dcon::commodity_id::from_index(int32_t(i))) = demand[size_t(i) * slots + n.index()];
		for(auto p : c.province_ownership_of_nation(n)) {
			for(auto pop : c.pop_location_of_province(p)) {
				c.pop.life_needs_satisfaction[pop] = life[pop.index()];
				c.pop.everyday_needs_satisfaction[pop] = everyday[pop.index()];
				c.pop.luxury_needs_satisfaction[pop] = luxury[pop.index()];
			}
			for(auto f : c.factory_location_of_province(p))
				c.factory.production_scale[f] = scale[f.index()];
		}
		c.nation.private_investment[n] = investment[n.index()];
		if(commodities > 0)
			c.nation.stockpiles.get(n, money) = treasury[n.index()];
		for(auto t : c.pop_type_range()) {
			c.nation.life_needs_costs.get(n, t) = 0.0f;
			c.nation.everyday_needs_costs.get(n, t) = 0.0f;
			c.nation.luxury_needs_costs.get(n, t) = 0.0f;
		}
	}

	// Works out the turn at the given position, its category additions held in its own list.
	void work_out(sys::state& ws, size_t position, needs_index const& needs) {
		auto& held = additions[position];
		held.clear();
		production_detail::held_category_additions = &held;
		work_out_turn(ws, ranked[position], needs);
		production_detail::held_category_additions = nullptr;
	}

	void run(sys::state& ws, needs_index const& needs) {
		auto& c = ws.container;
		ranked.clear();
		for(auto n : ws.nations_by_rank) {
			if(!n)
				break;
			ranked.push_back(n);
		}
		size_t const count = ranked.size();
		if(additions.size() < count)
			additions.resize(count);
		worked_again = 0;

		keep(ws);
		parallel::for_each_range(0, count, [&](size_t first, size_t last) {
			for(size_t i = first; i < last; ++i)
				work_out(ws, i, needs);
		});

		auto& sums = c.commodity.demand_by_category;
		uint32_t const slots = c.nation_size();
		for(size_t i = 0; i < count; ++i) {
			auto const n = ranked[i];
			if(!production_detail::effective_prices_hold(ws, n, demand.data() + n.index(), slots)) {
				put_back(ws, n);
				work_out(ws, i, needs);
				++worked_again;
			}
			additions[i].apply_to(sums);
			clear_national_market(ws, n, import_price_multiplier(ws, n));
		}
	}
};

} // namespace

void daily_preparation_task(sys::state& ws, uint32_t index) {
	auto& c = ws.container;
	uint32_t const slots = c.nation_size();
	switch(index) {
	case 0:
		populate_army_demand(ws);
		break;
	case 1:
		populate_navy_demand(ws);
		break;
	case 2:
		populate_construction_demand(ws);
		break;
	case 3:
		populate_private_construction_demand(ws);
		break;
	case 4:
		for(auto f : c.factory_range())
			update_factory_triggered_modifiers(ws, f);
		break;
	case 5:
		zero_all_slots(c.nation.everyday_needs_costs, slots);
		break;
	case 6:
		zero_all_slots(c.nation.luxury_needs_costs, slots);
		break;
	case 7:
		zero_all_slots(c.nation.life_needs_costs, slots);
		break;
	case 8:
		std::memset(static_cast<void*>(c.nation.subsidies_spending.rows()), 0, size_t(slots) * sizeof(float));
		break;
	case 9:
		if(c.commodity_size() > 0) {
			for(uint32_t i = 0; i < slots; ++i) {
				auto const n = dcon::nation_id::from_index(int32_t(i));
				c.nation.last_treasury[n] = c.nation.stockpiles.get(n, money);
			}
		}
		break;
	default:
		break;
	}
}

void daily_update(sys::state& ws, bool presimulation) {
	(void)presimulation;
	auto& c = ws.container;

	auto task = [&ws](uint32_t i) { return [&ws, i]() { daily_preparation_task(ws, i); }; };
	auto t0 = task(0), t1 = task(1), t2 = task(2), t3 = task(3), t4 = task(4);
	auto t5 = task(5), t6 = task(6), t7 = task(7), t8 = task(8), t9 = task(9);
	parallel::invoke({t0, t1, t2, t3, t4, t5, t6, t7, t8, t9});

	uint32_t const commodities = c.commodity_size();
	auto& categories = c.commodity.demand_by_category;
	for(uint32_t k = 1; k <= categories.key_count(); ++k)
		std::memset(static_cast<void*>(categories.values(k) + 1), 0, size_t(commodities) * sizeof(float));

	update_rgo_production(ws);
	pool_spheres(ws);

	thread_local needs_index needs;
	needs.build(ws);
	thread_local market_pass pass;
	pass.run(ws, needs);

	for(uint32_t i = 0; i < commodities; ++i)
		update_global_market_pool(ws, dcon::commodity_id::from_index(int32_t(i)));

	pay_government_incomes(ws);

	uint32_t const slots = c.nation_size();
	auto settle = [&](size_t first, size_t last) {
		for(size_t i = first; i < last; ++i)
			update_nation_economy(ws, dcon::nation_id::from_index(int32_t(i)));
	};
	if(slots == 1)
		settle(0, 1);
	else if(slots > 1)
		parallel::for_each_range(0, slots, settle);

	auto price = [&](size_t first, size_t last) {
		for(size_t i = first; i < last; ++i)
			update_commodity_price(ws, dcon::commodity_id::from_index(int32_t(i)));
	};
	if(commodities == 1)
		price(0, 1);
	else if(commodities > 1)
		parallel::for_each_range(0, commodities, price);

	if(ws.console_cheats.economy_dump) {
		float totals[demand_category_count] = {};
		for(uint32_t i = 0; i < commodities; ++i)
			append_economy_dump(ws, dcon::commodity_id::from_index(int32_t(i)), totals);
		auto& cheats = ws.console_cheats;
		for(float v : totals) {
			char buffer[64];
			int const length = std::snprintf(buffer, sizeof(buffer), "%f,", double(v));
			if(length > 0)
				cheats.demand_by_category_dump_text.append(buffer, size_t(std::min(length, int(sizeof(buffer) - 1))));
		}
		cheats.prices_dump_text += '\n';
		cheats.demand_dump_text += '\n';
		cheats.supply_dump_text += '\n';
		cheats.demand_by_category_dump_text += '\n';
	}

	update_war_subsidies_and_reparations(ws);
	update_bankruptcies(ws);

	ws.economy_factor = 0.55f;

	resolve_constructions(ws);

	update_pop_projects(ws);
}

} // namespace economy
