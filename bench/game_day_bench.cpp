// Days per second of the whole game day on the generated full-size world at 1, 2, 4 and 8 workers,
// the share of the day's time per step, and one day against one streaming pass over the state's hot
// columns (the pops' numbers, the provinces' and nations' daily values, the regiments) as a plain
// scalar loop on the same data in the same run. Each worker count builds the same world and plays the
// same days; the save bytes after the last day must be the same for every worker count, or the
// program stops. The played runs give the first nation a local player: the rules then post their
// messages with their bodies, and the ring is emptied after each day as the interface empties it.
// The runs after a year play the same days from the state a year of play on eight workers left: by
// then many more of the market's turns are worked out again at their place, one after another.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "bench/built_world.hpp"
#include "core/state.hpp"
#include "simulation/game_day.hpp"
#include "platform/parallel.hpp"
#include "serialization/sections.hpp"

namespace {

using clock_type = std::chrono::steady_clock;

constexpr int32_t days = 62; // every row of the day-of-month table twice, and two firsts of the month

std::unique_ptr<sys::state> make_world() {
	static bench::generated_folder const folder("game_day_bench");
	return bench::build_world(folder.path);
}

std::vector<uint8_t> save_bytes(sys::state& s) {
	std::vector<uint8_t> out(size_t(sys::sizeof_save_section(s).total));
	sys::write_save_section(out.data(), s);
	return out;
}

// The baseline: one pass reading every float of the hot columns once, summed in a plain loop.
float streaming_pass(sys::state const& s) {
	auto const& c = s.container;
	float sum = 0.0f;
	for(uint32_t i = 0; i < c.pop_size(); ++i) {
		auto const p = dcon::pop_id::from_index(i);
		sum += c.pop.size[p] + c.pop.savings[p] + c.pop.consciousness[p] + c.pop.militancy[p] + c.pop.literacy[p] +
			c.pop.employment[p] + c.pop.life_needs_satisfaction[p] + c.pop.everyday_needs_satisfaction[p] +
			c.pop.luxury_needs_satisfaction[p];
	}
	for(uint32_t i = 0; i < c.province_size(); ++i) {
		auto const p = dcon::province_id::from_index(i);
		sum += c.province.nationalism[p] + c.province.daily_net_migration[p] + c.province.daily_net_immigration[p];
	}
	for(uint32_t i = 0; i < c.nation_size(); ++i) {
		auto const n = dcon::nation_id::from_index(i);
		sum += c.nation.research_points[n] + c.nation.administrative_efficiency[n];
	}
	for(uint32_t i = 0; i < c.regiment_size(); ++i) {
		auto const r = dcon::regiment_id::from_index(i);
		sum += c.regiment.strength[r] + c.regiment.org[r];
	}
	return sum;
}

// The process's user and system seconds so far.
struct cpu_seconds {
	double user = 0.0, system = 0.0;
};
cpu_seconds cpu_now() {
	rusage u{};
	getrusage(RUSAGE_SELF, &u);
	auto seconds = [](timeval t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
	return {seconds(u.ru_utime), seconds(u.ru_stime)};
}

// One day's steps in order, as single_game_tick runs them, each step's seconds added to its place in
// step_seconds (when given).
void play_day(sys::state& s, std::span<sys::day_step const> steps, double* step_seconds) {
	s.current_date += 1;
	auto const dv = sys::calendar_of(s);
	for(size_t k = 0; k < steps.size(); ++k) {
		auto const t0 = clock_type::now();
		if(sys::is_due(steps[k].when, dv))
			steps[k].run(s, dv);
		if(step_seconds)
			step_seconds[k] += std::chrono::duration<double>(clock_type::now() - t0).count();
	}
}

// The world after a year of play on eight workers, untimed.
std::unique_ptr<sys::state> make_world_after_a_year() {
	auto world = make_world();
	parallel::set_worker_count(8);
	{
		parallel::ready_workers const ready;
		auto const steps = sys::game_day_steps();
		for(int32_t d = 0; d < 365; ++d) {
			play_day(*world, steps, nullptr);
			notification::message m;
			while(world->notification_queue.pop(m)) {
			}
		}
	}
	parallel::set_worker_count(0);
	return world;
}

std::vector<uint8_t>& first_result(bool played, bool after_a_year) {
	static std::vector<uint8_t> bytes[4];
	return bytes[(played ? 1 : 0) + (after_a_year ? 2 : 0)];
}

void play_days(benchmark::State& st, bool after_a_year) {
	uint32_t const workers = uint32_t(st.range(0));
	bool const played = st.range(1) != 0;
	for(auto _ : st) {
		auto world = after_a_year ? make_world_after_a_year() : make_world();
		auto& s = *world;
		if(played)
			s.local_player_nation = dcon::nation_id::from_index(0);
		double messages = 0.0;
		parallel::set_worker_count(workers);
		auto const steps = sys::game_day_steps();
		std::vector<double> step_seconds(steps.size(), 0.0);
		double pass_seconds = 0.0;
		float sink = 0.0f;
		auto const start = clock_type::now();
		auto const cpu_start = cpu_now();
		// The workers kept ready over the days, as the game loop keeps them.
		parallel::ready_workers const ready;
		for(int32_t d = 0; d < days; ++d) {
			play_day(s, steps, step_seconds.data());
			notification::message m;
			while(s.notification_queue.pop(m))
				messages += 1.0;
			auto const p0 = clock_type::now();
			sink += streaming_pass(s);
			pass_seconds += std::chrono::duration<double>(clock_type::now() - p0).count();
		}
		double const total = std::chrono::duration<double>(clock_type::now() - start).count() - pass_seconds;
		auto const cpu_end = cpu_now();
		st.SetIterationTime(total);
		parallel::set_worker_count(0);
		benchmark::DoNotOptimize(sink);
		st.counters["days_per_second"] = double(days) / total;
		st.counters["day_over_pass"] = total / pass_seconds;
		// The kernel's share of all threads' time over the days: waiting workers that call into it show here.
		double const user = cpu_end.user - cpu_start.user, system = cpu_end.system - cpu_start.system;
		st.counters["system_share"] = user + system > 0.0 ? system / (user + system) : 0.0;
		st.counters["cpu_per_wall"] = (user + system) / (total + pass_seconds);
		st.counters["pops"] = double(s.container.pop_size());
		st.counters["messages"] = messages;
		for(size_t k = 0; k < steps.size(); ++k)
			st.counters[std::string("share ") + steps[k].name] = step_seconds[k] / total;
		auto bytes = save_bytes(s);
		auto& first = first_result(played, after_a_year);
		if(first.empty()) {
			first = std::move(bytes);
		} else if(bytes != first) {
			std::fprintf(stderr, "the game differs between worker counts\n");
			std::abort();
		}
	}
}
void game_days(benchmark::State& st) {
	play_days(st, false);
}
void game_days_after_a_year(benchmark::State& st) {
	play_days(st, true);
}
BENCHMARK(game_days)
	->ArgsProduct({{1, 2, 4, 8}, {0, 1}})
	->ArgNames({"workers", "played"})
	->Iterations(1)
	->UseManualTime()
	->Unit(benchmark::kMillisecond);
BENCHMARK(game_days_after_a_year)
	->ArgsProduct({{1, 8}, {0}})
	->ArgNames({"workers", "played"})
	->Iterations(1)
	->UseManualTime()
	->Unit(benchmark::kMillisecond);

} // namespace
