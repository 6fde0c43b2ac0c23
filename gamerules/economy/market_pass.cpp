// The ranked market pass: every nation's turn worked out at once, then kept or worked out again in
// rank order as its prices hold or not, each market cleared at its place.
#include "gamerules/economy/economy.hpp"

#include <cstring>
#include <vector>

#include "gamerules/military/units.hpp"
#include "gamerules/economy/production_internal.hpp"
#include "parsing/definitions/modifier_keys.hpp"
#include "platform/parallel.hpp"

namespace economy {

namespace {

using nmod = sys::national_mod_offsets;

using production_detail::national_value;

uint32_t active_invention_count(sys::state const& ws, dcon::nation_id n) noexcept {
	auto const& c = ws.container;
	uint32_t count = 0;
	uint32_t const inventions = c.invention_size();
	for(uint32_t i = 0; i < inventions; ++i)
		count += c.nation.active_inventions.get(n, dcon::invention_id::from_index(int32_t(i))) ? 1u : 0u;
	return count;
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
	std::vector<uint32_t> position_of;                             // by nation index; `unranked` for none
	static constexpr uint32_t unranked = ~0u;

	// Keeps what the turns change in place, whole columns at a time.
	void keep(sys::state& ws) {
		auto& c = ws.container;
		uint32_t const slots = c.nation_size();
		uint32_t const commodities = c.commodity_size();
		auto copy = [](std::vector<float>& to, float const* from, size_t count) { to.assign(from, from + count); };
		demand.resize(size_t(commodities) * slots);
		for(uint32_t i = 0; i < commodities; ++i)
			std::memcpy(demand.data() + size_t(i) * slots, c.nation.real_demand.values(i + 1) + 1, slots * sizeof(float));
		copy(life, c.pop.life_needs_satisfaction.rows(), c.pop_size());
		copy(everyday, c.pop.everyday_needs_satisfaction.rows(), c.pop_size());
		copy(luxury, c.pop.luxury_needs_satisfaction.rows(), c.pop_size());
		copy(scale, c.factory.production_scale.rows(), c.factory_size());
		copy(investment, c.nation.private_investment.rows(), slots);
		if(commodities > 0)
			copy(treasury, c.nation.stockpiles.values(money.value) + 1, slots);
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
		production_detail::work_out_market_turn(ws, ranked[position], needs);
		production_detail::held_category_additions = nullptr;
	}

	uint32_t run(sys::state& ws, needs_index const& needs) {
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
		uint32_t worked_again = 0;

		keep(ws);
		// The turns go by nation id, in whole cache lines of nation rows, so that no two tasks write
		// the same line of the nations' columns.
		position_of.assign(c.nation_size(), unranked);
		for(size_t i = 0; i < count; ++i)
			position_of[ranked[i].index()] = uint32_t(i);
		parallel::for_each_block_range(0, c.nation_size(), parallel::ids_per_line, [&](size_t first, size_t last) {
			for(size_t n = first; n < last; ++n)
				if(position_of[n] != unranked)
					work_out(ws, position_of[n], needs);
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
		return worked_again;
	}
};

} // namespace

// The part of a nation's turn in the ranked market pass before its market clears: its effective
// prices, needs costs, production, consumption and spending. Other nations' work reaches it only
// through the prices (the pools they left); it writes only the nation's own rows, its pops and
// factories, and the world's demand by category.
void production_detail::work_out_market_turn(sys::state& ws, dcon::nation_id n, needs_index const& needs) {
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

uint32_t production_detail::run_ranked_market_pass(sys::state& ws, needs_index const& needs) {
	thread_local market_pass pass;
	return pass.run(ws, needs);
}

} // namespace economy
