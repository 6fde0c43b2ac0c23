// The game day per pop on the generated full-size world whose pop types are weighed as a large mod
// weighs them (some 13,500 condition-weighted blocks) against the plain generated world's, in the
// same run at the same worker count, the two played side by side; and the ideology and issue weights
// on the mod-shaped world, evaluated once per group of pops against once per pop.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/built_world.hpp"
#include "bench/side_by_side.hpp"
#include "core/state.hpp"
#include "gamerules/culture/reforms.hpp"
#include "gamerules/population/demographics.hpp"
#include "platform/parallel.hpp"
#include "simulation/game_day.hpp"

namespace {

using clock_type = std::chrono::steady_clock;

constexpr int32_t days = 31;

struct world_folder {
	std::filesystem::path path;
	explicit world_folder(bool mod_shaped) {
		std::string pattern = std::string("/tmp/mod_pops_bench_") + (mod_shaped ? "mod" : "plain") + "_XXXXXX";
		if(!mkdtemp(pattern.data()))
			std::abort();
		path = pattern;
		std::string error;
		worldgen::options o;
		o.seed = 1;
		o.mod_shaped_pops = mod_shaped;
		if(!worldgen::generate(o, path, error)) {
			std::fprintf(stderr, "%s\n", error.c_str());
			std::abort();
		}
	}
	~world_folder() {
		std::error_code ec;
		std::filesystem::remove_all(path, ec);
	}
};

world_folder const& folder(bool mod_shaped) {
	static world_folder const plain(false);
	static world_folder const mod(true);
	return mod_shaped ? mod : plain;
}

// The day per pop of the mod-shaped world over the plain world's, in the same run: the two worlds
// play the same days side by side, in turns of eight days.
void mod_day_per_pop(benchmark::State& st) {
	parallel::set_worker_count(uint32_t(st.range(0)));
	for(auto _ : st) {
		auto plain_world = bench::build_world(folder(false).path);
		auto mod_world = bench::build_world(folder(true).path);
		sys::state* const worlds[2] = {plain_world.get(), mod_world.get()};
		parallel::ready_workers const ready;
		auto const t = bench::play_side_by_side(worlds, days, 8);
		double const plain_pops = double(plain_world->container.pop_size());
		double const mod_pops = double(mod_world->container.pop_size());
		double const plain = t.seconds[0] / double(t.timed_days) / plain_pops;
		double const mod = t.seconds[1] / double(t.timed_days) / mod_pops;
		st.SetIterationTime(t.seconds[1]);
		st.counters["plain_ns_per_pop"] = plain * 1e9;
		st.counters["mod_ns_per_pop"] = mod * 1e9;
		st.counters["mod_over_plain"] = mod / plain;
		st.counters["pops"] = mod_pops;
	}
	parallel::set_worker_count(0);
}
BENCHMARK(mod_day_per_pop)->Arg(1)->Arg(8)->ArgName("workers")->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Where the mod-shaped world's day goes: each task of the day's first section (the weights and the
// movement plans) timed on its own before the day is played, and each step of the day, as ns per pop
// of a day, for both worlds, at one worker and at eight.
void mod_day_tasks(benchmark::State& st) {
	parallel::set_worker_count(uint32_t(st.range(0)));
	auto const sections = sys::game_day_sections();
	auto const tasks = sections.front().tasks;
	for(auto _ : st) {
		for(bool const mod_shaped : {false, true}) {
			auto world = bench::build_world(folder(mod_shaped).path);
			auto& s = *world;
			auto const steps = sys::game_day_steps();
			parallel::ready_workers const ready;
			std::vector<double> seconds(tasks.size(), 0.0);
			std::vector<double> step_seconds(steps.size(), 0.0);
			for(int32_t d = 0; d < days; ++d) {
				s.current_date += 1;
				auto const dv = sys::calendar_of(s);
				for(size_t t = 0; t < tasks.size(); ++t) {
					auto const t0 = clock_type::now();
					tasks[t].run(s, dv);
					seconds[t] += std::chrono::duration<double>(clock_type::now() - t0).count();
				}
				for(size_t k = 0; k < steps.size(); ++k) {
					if(!sys::is_due(steps[k].when, dv))
						continue;
					auto const t0 = clock_type::now();
					steps[k].run(s, dv);
					step_seconds[k] += std::chrono::duration<double>(clock_type::now() - t0).count();
				}
				notification::message m;
				while(s.notification_queue.pop(m)) {
				}
			}
			double const per = 1e9 / double(days) / double(s.container.pop_size());
			for(size_t t = 0; t < tasks.size(); ++t)
				st.counters[std::string(mod_shaped ? "mod " : "plain ") + tasks[t].name] = seconds[t] * per;
			for(size_t k = 0; k < steps.size(); ++k)
				st.counters[std::string(mod_shaped ? "mod step " : "plain step ") + steps[k].name] = step_seconds[k] * per;
		}
	}
	parallel::set_worker_count(0);
}
BENCHMARK(mod_day_tasks)->Arg(1)->Arg(8)->ArgName("workers")->Iterations(1)->Unit(benchmark::kMillisecond);

// One pass of the ideology and issue weights over every slice, grouped (1) or per pop (0).
void mod_support_weights(benchmark::State& st) {
	auto const how = st.range(0) ? demographics::pop_weighing::grouped : demographics::pop_weighing::per_pop;
	parallel::set_worker_count(uint32_t(st.range(1)));
	auto world = bench::build_world(folder(true).path);
	auto& s = *world;
	constexpr uint32_t slices = 8;
	for(auto _ : st) {
		for(uint32_t k = 0; k < slices; ++k) {
			demographics::update_ideology_weights(s, k, slices, how);
			demographics::update_issue_weights(s, k, slices, how);
		}
	}
	st.counters["pops"] = double(s.container.pop_size());
	parallel::set_worker_count(0);
}
BENCHMARK(mod_support_weights)
	->ArgsProduct({{0, 1}, {1, 8}})
	->ArgNames({"grouped", "workers"})
	->Unit(benchmark::kMillisecond);

// The starting opinions of every pop, as the build gives them, grouped (1) or per pop (0), on the
// plain world and on the mod-shaped one; the shares the pass reads stay as the build left them.
void starting_opinions(benchmark::State& st) {
	auto const how = st.range(0) ? demographics::pop_weighing::grouped : demographics::pop_weighing::per_pop;
	parallel::set_worker_count(uint32_t(st.range(2)));
	auto world = bench::build_world(folder(st.range(1) != 0).path);
	auto& s = *world;
	for(auto _ : st)
		culture::init_pop_ideology_and_issue_support(s, how);
	st.counters["pops"] = double(s.container.pop_size());
	parallel::set_worker_count(0);
}
BENCHMARK(starting_opinions)
	->ArgsProduct({{0, 1}, {0, 1}, {1, 8}})
	->ArgNames({"grouped", "mod", "workers"})
	->Unit(benchmark::kMillisecond);

} // namespace
