// Short parallel loops with serial work between them, as the game day runs them: each round does a
// stretch of serial work, then a loop of 64 pieces of 10 microseconds on eight workers. The time of
// the loops alone is reported, with the workers kept ready and without (the plain pool, which lets
// idle workers sleep), for serial stretches of 0 to 2,000 microseconds, with the process's user and
// system CPU time per round: what the waiting workers burn, in user space and in the kernel.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

#include <sys/resource.h>

#include "platform/parallel.hpp"

namespace {

using clock_type = std::chrono::steady_clock;

void busy_for(double microseconds) {
	auto const start = clock_type::now();
	while(std::chrono::duration<double, std::micro>(clock_type::now() - start).count() < microseconds) {
	}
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

void loops_after_serial_work(benchmark::State& st) {
	double const gap = double(st.range(0));
	bool const ready = st.range(1) != 0;
	parallel::set_worker_count(8);
	double user = 0.0, system = 0.0;
	int32_t iterations = 0;
	for(auto _ : st) {
		auto const cpu_start = cpu_now();
		double loop_seconds = 0.0;
		auto rounds = [&] {
			for(int32_t round = 0; round < 100; ++round) {
				busy_for(gap);
				auto const start = clock_type::now();
				parallel::for_each_range(0, 64, [](size_t first, size_t last) {
					for(size_t i = first; i < last; ++i)
						busy_for(10.0);
				});
				loop_seconds += std::chrono::duration<double>(clock_type::now() - start).count();
			}
		};
		if(ready) {
			// One stretch over all rounds, as one game day is one stretch over its steps.
			parallel::ready_workers const keep;
			rounds();
		} else {
			rounds();
		}
		st.SetIterationTime(loop_seconds / 100.0);
		auto const cpu_end = cpu_now();
		user += cpu_end.user - cpu_start.user;
		system += cpu_end.system - cpu_start.system;
		++iterations;
	}
	parallel::set_worker_count(0);
	st.counters["serial_us"] = gap;
	st.counters["ready"] = ready ? 1.0 : 0.0;
	// Per round, in microseconds: the serial work and the loop's own 640 us of work are in both.
	st.counters["user_us_per_round"] = user / (100.0 * iterations) * 1e6;
	st.counters["system_us_per_round"] = system / (100.0 * iterations) * 1e6;
}
BENCHMARK(loops_after_serial_work)
	->ArgsProduct({{0, 100, 500, 2000}, {0, 1}})
	->UseManualTime()
	->Unit(benchmark::kMicrosecond)
	->Iterations(3);

} // namespace
