// The six daily steps that apply the pops' planned movements on the generated full-size world, the new
// pops they need made in one batch against the plain order (each row finds or makes its pop, one row
// after the other), at 1 and 8 workers. Two copies of the world play the same days in step, one per
// order, the days' other steps run untimed; the orders give the same game, so the save bytes of the
// two copies after the last day must be the same, or the program stops.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

#include "bench/built_world.hpp"
#include "core/state.hpp"
#include "gamerules/population/pop_day.hpp"
#include "platform/parallel.hpp"
#include "serialization/sections.hpp"
#include "simulation/game_day.hpp"

namespace {

using clock_type = std::chrono::steady_clock;
using demographics::move_order;

constexpr int32_t days = 62;

std::unique_ptr<sys::state> make_world() {
	static bench::generated_folder const folder("pop_moves_bench");
	return bench::build_world(folder.path);
}

std::vector<uint8_t> save_bytes(sys::state& s) {
	std::vector<uint8_t> out(size_t(sys::sizeof_save_section(s).total));
	sys::write_save_section(out.data(), s);
	return out;
}

// The slice of the work of offset k on the day, as the day's schedule takes it.
uint32_t slice_of(sys::day_values const& dv, uint32_t k) {
	return (uint32_t(dv.day) + k) % uint32_t(dv.days_in_month);
}

// Runs the step when it is one of the six apply steps, in the given order: whether it was.
bool apply_step(sys::state& s, std::string_view name, sys::day_values const& dv, move_order order) {
	auto& plans = s.pop_movement_plans;
	uint32_t const d = uint32_t(dv.days_in_month);
	if(name == "promotions")
		demographics::apply_promotion(s, plans.promotion, slice_of(dv, 6), d, order);
	else if(name == "assimilation" && s.defines.bramo_nurture_religion_assimilation == 0.0f)
		demographics::apply_assimilation_with_religion(s, plans.assimilation, slice_of(dv, 7), d, order);
	else if(name == "assimilation")
		demographics::apply_assimilation(s, plans.assimilation, slice_of(dv, 7), d, order);
	else if(name == "internal migration")
		demographics::apply_migration(s, plans.internal_migration, slice_of(dv, 8), d, order);
	else if(name == "colonial migration")
		demographics::apply_migration(s, plans.colonial_migration, slice_of(dv, 9), d, order);
	else if(name == "emigration")
		demographics::apply_emigration(s, plans.emigration, slice_of(dv, 10), d, order);
	else if(name == "conversion")
		demographics::apply_conversion(s, plans.conversion, slice_of(dv, 11), d, order);
	else
		return false;
	return true;
}

void pop_moves(benchmark::State& st) {
	uint32_t const workers = uint32_t(st.range(0));
	for(auto _ : st) {
		std::unique_ptr<sys::state> worlds[2] = { make_world(), make_world() };
		move_order const orders[2] = { move_order::batched, move_order::one_by_one };
		double seconds[2] = { 0.0, 0.0 };
		double pops_made = 0.0;
		parallel::set_worker_count(workers);
		auto const steps = sys::game_day_steps();
		{
			parallel::ready_workers const ready;
			for(int32_t day = 0; day < days; ++day) {
				for(int32_t k = 0; k < 2; ++k) {
					// Each order goes first on every other day.
					int32_t const w = (day + k) % 2;
					auto& s = *worlds[w];
					s.current_date += 1;
					auto const dv = sys::calendar_of(s);
					uint32_t const pops_before = s.container.pop_size();
					for(auto const& step : steps) {
						if(!sys::is_due(step.when, dv))
							continue;
						auto const t0 = clock_type::now();
						if(apply_step(s, step.name, dv, orders[w]))
							seconds[w] += std::chrono::duration<double>(clock_type::now() - t0).count();
						else
							step.run(s, dv);
						// The last of the six: the pops they made today (none is removed before it).
						if(w == 0 && std::string_view(step.name) == "conversion")
							pops_made += double(s.container.pop_size()) - double(pops_before);
					}
					notification::message m;
					while(s.notification_queue.pop(m)) {
					}
				}
			}
		}
		parallel::set_worker_count(0);
		if(save_bytes(*worlds[0]) != save_bytes(*worlds[1])) {
			std::fprintf(stderr, "the batched moves give another game than the plain order\n");
			std::abort();
		}
		st.SetIterationTime(seconds[0]);
		st.counters["batched_ms_per_day"] = seconds[0] * 1e3 / days;
		st.counters["plain_ms_per_day"] = seconds[1] * 1e3 / days;
		st.counters["plain_over_batched"] = seconds[1] / seconds[0];
		st.counters["pops_made_per_day"] = pops_made / days;
	}
}
BENCHMARK(pop_moves)->Arg(1)->Arg(8)->ArgNames({"workers"})->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
