// The economy's starting values for a new game, and the unsaved values rebuilt after every load.
#include "gamerules/economy/economy.hpp"
#include "gamerules/economy/starting_treasury.hpp"

#include <cmath>

#include "queries/demographics.hpp"
#include "queries/province_kinds.hpp"

namespace economy {

namespace {

// A land province's RGO size is its workers counted in whole blocks of this many ...
inline constexpr float rgo_size_block = 40000.0f;
// ... plus this share of the blocks again, rounded down ...
inline constexpr float rgo_size_extra_blocks = 0.5f;
// ... and at least this.
inline constexpr float least_rgo_size = 0.001f;
// A great power starts with a treasury of (the great nations count - its rank) x this + the base.
inline constexpr float great_power_treasury_per_rank = 20.0f;
inline constexpr float great_power_treasury_base = 100.0f;

// Calls set_key_count only on a mismatch, so a column that already has the right count is left
// alone, contents included.
template<typename column>
void size_keys(column& values, uint32_t count) noexcept {
	if(values.key_count() != count)
		values.set_key_count(count);
}

// The RGO base size of a land province from its workers: whole blocks of 40000 plus half as many.
float starting_rgo_size(sys::state const& ws, dcon::province_id p) noexcept {
	// Slaves are added on their own because the loop below takes only the types flagged as paid
	// workers; with no slave type defined they count as zero.
	auto const& c = ws.container;
	auto const& values = c.province.demographics;
	auto size_of = [&](dcon::pop_type_id t) {
		auto const k = demographics::to_key(ws, t);
		// Key values are one-based, hence <= rather than <; a key past the column's end reads as
		// zero workers.
		return k.value <= values.key_count() ? values.get(p, k) : 0.0f;
	};
	float workers = ws.culture_definitions.slaves ? size_of(ws.culture_definitions.slaves) : 0.0f;
	for(auto t : c.pop_type_range())
		if(c.pop_type.is_paid_rgo_worker.get(t))
			workers += size_of(t);
	// For 90000 workers, 2.25 blocks round up to 3, half of that rounds down to 1, and the size is
	// 4 x 40000 = 160000. A single worker gives one block and no extra, so 40000.
	float const blocks = std::ceil(workers / rgo_size_block);
	float const half = std::floor(blocks * rgo_size_extra_blocks);
	float const size = (blocks + half) * rgo_size_block;
	return size > least_rgo_size ? size : least_rgo_size;
}

} // namespace

// Safe to repeat over the same definitions: the worker list is cleared first, the need bits are
// only ever set, the columns are resized only on a mismatch, and the key factories are reset
// before being filled.
void regenerate_unsaved_values(sys::state& ws) {
	auto& c = ws.container;
	auto& workers = ws.culture_definitions.rgo_workers;
	workers.clear();
	for(auto t : c.pop_type_range())
		if(c.pop_type.is_paid_rgo_worker.get(t))
			workers.push_back(t);

	auto const slaves = ws.culture_definitions.slaves;
	uint32_t const commodities = c.commodity_size();
	// Index 0 is left out, so that commodity gets no need bit here.
	for(uint32_t i = 1; i < commodities; ++i) {
		auto const k = dcon::commodity_id::from_index(int32_t(i));
		for(auto t : c.pop_type_range()) {
			// A good that only slaves need therefore stays unmarked.
			if(t == slaves)
				continue;
			if(c.pop_type.life_needs.get(t, k) > 0.0f)
				c.commodity.is_life_need.set(k, true);
			if(c.pop_type.everyday_needs.get(t, k) > 0.0f)
				c.commodity.is_everyday_need.set(k, true);
			if(c.pop_type.luxury_needs.get(t, k) > 0.0f)
				c.commodity.is_luxury_need.set(k, true);
		}
	}

	// This must come before initialize resets the demand figures, since its loop there runs up to
	// this column's key_count.
	size_keys(c.commodity.demand_by_category, demand_category_count);
	size_keys(c.nation.intermediate_demand, commodities);
	size_keys(c.nation.life_needs_costs, c.pop_type_size());
	size_keys(c.nation.everyday_needs_costs, c.pop_type_size());
	size_keys(c.nation.luxury_needs_costs, c.pop_type_size());
	size_keys(c.province.rgo_actual_production_per_good, commodities);

	// The loop over factory types writes only to goods that some type makes, so the reset is what
	// leaves the others with a null key factory.
	for(uint32_t i = 0; i < commodities; ++i)
		c.commodity.key_factory[dcon::commodity_id::from_index(int32_t(i))] = dcon::factory_type_id{};
	for(auto f : c.factory_type_range()) {
		auto const output = c.factory_type.output[f];
		// When several factory types make the same good, the last one in the range wins.
		if(output)
			c.commodity.key_factory[output] = f;
	}
}

void initialize(sys::state& ws) {
	auto& c = ws.container;
	// The need bits and key factories decide which goods enter the needs weights below; they are
	// unsaved, so they are made here before the refresh makes them again.
	regenerate_unsaved_values(ws);

	initialize_artisan_distribution(ws);

	uint32_t const commodities = c.commodity_size();
	auto const& categories = c.commodity.demand_by_category;
	auto const& records = c.commodity.price_record;
	for(uint32_t i = 0; i < commodities; ++i) {
		auto const k = dcon::commodity_id::from_index(int32_t(i));
		float const cost = c.commodity.cost[k];
		c.commodity.current_price[k] = cost;
		c.commodity.total_consumption[k] = 0.0f;
		c.commodity.total_production[k] = 0.0f;
		c.commodity.total_real_demand[k] = 0.0f;
		for(uint32_t j = 0; j < categories.key_count(); ++j)
			c.commodity.demand_by_category.get(k, dcon::demand_category_key::from_index(int32_t(j))) = 0.0f;
		// The whole price history is filled with the base cost, so it starts flat and agrees with
		// current_price.
		for(uint32_t j = 0; j < records.key_count(); ++j)
			c.commodity.price_record.get(k, dcon::price_record_slot_key::from_index(int32_t(j))) = cost;
	}

	float const scaling = ws.defines.zv_needs_scaling_factor;
	for(auto pop : c.pop_range()) {
		c.pop.life_needs_satisfaction[pop] = 1.0f;
		c.pop.everyday_needs_satisfaction[pop] = 1.0f;
		c.pop.luxury_needs_satisfaction[pop] = 1.0f;
		// Savings grow in proportion to pop size, so the scaling factor has to be non-zero.
		c.pop.savings[pop] = c.pop.size[pop] / scaling;
	}

	for(auto f : c.factory_range())
		c.factory.production_scale[f] = 1.0f;

	for(auto p : c.province_range()) {
		// Stopping instead of skipping relies on the land provinces all coming before the first
		// sea province; a land province placed later would get no size, nor any employment in the
		// second pass below.
		if(provinces::is_sea(ws, p))
			break;
		c.province.rgo_size[p] = starting_rgo_size(ws, p);
	}

	for(auto n : c.nation_range()) {
		if(!c.nation_is_valid(n))
			continue;
		initialize_needs_weights(ws, n);
		c.nation.administrative_spending[n] = 50;
		c.nation.military_spending[n] = 25;
		c.nation.education_spending[n] = 25;
		c.nation.social_spending[n] = 25;
		c.nation.land_spending[n] = 25;
		c.nation.naval_spending[n] = 25;
		c.nation.construction_spending[n] = 25;
		c.nation.overseas_spending[n] = 25;
		c.nation.poor_tax[n] = 75;
		c.nation.middle_tax[n] = 75;
		c.nation.rich_tax[n] = 75;
		c.nation.spending_level[n] = 1.0f;
		for(uint32_t i = 0; i < commodities; ++i)
			c.nation.demand_satisfaction.get(n, dcon::commodity_id::from_index(int32_t(i))) = 1.0f;
	}

	// A second pass, so that employment is worked out when the land provinces have their RGO sizes
	// and the valid nations their starting spending, taxes and demand satisfaction.
	for(auto p : c.province_range()) {
		if(provinces::is_sea(ws, p))
			break;
		update_province_rgo_employment(ws, p);
	}
	for(auto s : c.state_instance_range())
		if(c.state_instance_is_valid(s))
			update_state_factory_employment(ws, s);
	populate_army_demand(ws);
	populate_navy_demand(ws);
	populate_construction_demand(ws);

	for(auto n : c.nation_range())
		if(c.nation_is_valid(n))
			update_effective_prices(ws, n);
}

void give_great_powers_starting_treasury(sys::state& ws) {
	auto& c = ws.container;
	// Without commodities there is no money stockpile to write to.
	if(c.commodity_size() == 0)
		return;
	for(auto const& g : ws.great_powers) {
		if(!c.nation_is_valid(g.nation))
			continue;
		// The stockpile is overwritten, not added to. With a great nations count of 8, rank 3
		// gives (8 - 3) x 20 + 100 = 200, and rank 8 gives just the base of 100.
		c.nation.stockpiles.get(g.nation, money) =
			(ws.defines.great_nations_count - float(c.nation.rank[g.nation])) * great_power_treasury_per_rank + great_power_treasury_base;
	}
}

} // namespace economy
