// The economy's day: preparation in parallel, sphere pooling, the ranked market pass, the world pool,
// pop payments, the per-nation settlement, world prices and the end-of-day steps.
#include "gamerules/economy/economy.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>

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

// One nation's turn in the ranked market pass.
void ranked_market_step(sys::state& ws, dcon::nation_id n, needs_index const& needs) {
	auto& c = ws.container;
	update_effective_prices(ws, n);
	float const multiplier = import_price_multiplier(ws, n);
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

	clear_national_market(ws, n, multiplier);
}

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
	for(auto n : ws.nations_by_rank) {
		if(!n)
			break;
		ranked_market_step(ws, n, needs);
	}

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
