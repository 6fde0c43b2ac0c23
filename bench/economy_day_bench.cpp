// The economy's day on the generated full-size world at one worker and at eight, against one
// streaming pass over the columns the day reads (pops, the nations' per-good and per-type arrays,
// factories and the provinces' RGO columns), a plain scalar loop on the same data. After the timed
// days, both worker counts must have left the same prices, pools and savings, or the program stops.
#include <benchmark/benchmark.h>

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/built_world.hpp"
#include "core/state.hpp"
#include "scenario/refresh.hpp"
#include "gamerules/economy/economy.hpp"
#include "gamerules/population/demographics.hpp"
#include "platform/parallel.hpp"

namespace {


// The generated world, built and refreshed, with its demographic sums and its economy started.
std::unique_ptr<sys::state> make_world() {
	static bench::generated_folder const folder("economy_day_bench");
	auto state = bench::build_world(folder.path);
	demographics::regenerate_from_pop_data(*state);
	economy::regenerate_unsaved_values(*state);
	return state;
}

std::vector<uint32_t> economy_bits(sys::state& ws) {
	auto& c = ws.container;
	std::vector<uint32_t> bits;
	for(auto pop : c.pop_range())
		bits.push_back(std::bit_cast<uint32_t>(c.pop.savings[pop]));
	for(auto k : c.commodity_range()) {
		bits.push_back(std::bit_cast<uint32_t>(c.commodity.current_price[k]));
		bits.push_back(std::bit_cast<uint32_t>(c.commodity.global_market_pool[k]));
	}
	return bits;
}

void economy_day(benchmark::State& st) {
	static std::vector<uint32_t> first_result;
	uint32_t const workers = uint32_t(st.range(0));
	auto world = make_world();
	parallel::set_worker_count(workers);
	int32_t days = 0;
	for(auto _ : st) {
		economy::daily_update(*world, true);
		world->current_date += 1;
		++days;
	}
	parallel::set_worker_count(0);
	st.counters["pops"] = double(world->container.pop_size());
	st.counters["nations"] = double(world->container.nation_size());
	st.counters["factories"] = double(world->container.factory_size());
	st.counters["days"] = double(days);
	// Compare the same number of days: replay on a fresh world when the runs differ in length.
	static int32_t first_days = 0;
	if(first_result.empty()) {
		first_result = economy_bits(*world);
		first_days = days;
	} else {
		auto again = make_world();
		parallel::set_worker_count(workers);
		for(int32_t d = 0; d < first_days; ++d) {
			economy::daily_update(*again, true);
			again->current_date += 1;
		}
		parallel::set_worker_count(0);
		if(economy_bits(*again) != first_result) {
			std::fprintf(stderr, "the economy differs between worker counts\n");
			std::abort();
		}
	}
}
BENCHMARK(economy_day)->Arg(1)->Arg(8)->Iterations(60)->Unit(benchmark::kMillisecond);

// One scalar pass that reads every column the day reads once.
void streaming_pass(benchmark::State& st) {
	auto world = make_world();
	auto const& c = world->container;
	for(auto _ : st) {
		float sum = 0.0f;
		for(auto pop : c.pop_range()) {
			sum += c.pop.size[pop] + c.pop.savings[pop] + c.pop.employment[pop] + c.pop.life_needs_satisfaction[pop] +
				c.pop.everyday_needs_satisfaction[pop] + c.pop.luxury_needs_satisfaction[pop];
			sum += float(c.pop.poptype[pop].value) + float(c.pop_location.province[pop].value);
		}
		uint32_t const nations = c.nation_size();
		for(auto k : c.commodity_range()) {
			sum += c.commodity.current_price[k] + c.commodity.global_market_pool[k] + c.commodity.total_production[k];
			for(uint32_t i = 0; i < nations; ++i) {
				auto const n = dcon::nation_id::from_index(int32_t(i));
				sum += c.nation.effective_prices.get(n, k) + c.nation.domestic_market_pool.get(n, k) +
					c.nation.real_demand.get(n, k) + c.nation.demand_satisfaction.get(n, k) + c.nation.stockpiles.get(n, k) +
					c.nation.life_needs_weights.get(n, k) + c.nation.everyday_needs_weights.get(n, k) +
					c.nation.luxury_needs_weights.get(n, k) + c.nation.army_demand.get(n, k) + c.nation.navy_demand.get(n, k) +
					c.nation.construction_demand.get(n, k) + c.nation.artisan_distribution.get(n, k);
			}
			for(auto t : c.pop_type_range())
				sum += c.pop_type.life_needs.get(t, k) + c.pop_type.everyday_needs.get(t, k) + c.pop_type.luxury_needs.get(t, k);
		}
		for(auto t : c.pop_type_range())
			for(uint32_t i = 0; i < nations; ++i) {
				auto const n = dcon::nation_id::from_index(int32_t(i));
				sum += c.nation.life_needs_costs.get(n, t) + c.nation.everyday_needs_costs.get(n, t) +
					c.nation.luxury_needs_costs.get(n, t);
			}
		for(auto f : c.factory_range())
			sum += c.factory.production_scale[f] + c.factory.primary_employment[f] + c.factory.secondary_employment[f] +
				c.factory.full_profit[f] + c.factory.actual_production[f] + float(c.factory.level[f]);
		for(auto p : c.province_range()) {
			sum += c.province.rgo_size[p] + c.province.rgo_full_profit[p];
			for(auto k : c.commodity_range())
				sum += c.province.rgo_employment_per_good.get(p, k) + c.province.rgo_actual_production_per_good.get(p, k);
		}
		benchmark::DoNotOptimize(sum);
	}
	st.counters["pops"] = double(c.pop_size());
}
BENCHMARK(streaming_pass)->Iterations(60)->Unit(benchmark::kMillisecond);

} // namespace
