// Short parallel loops with serial work between them, as the game day runs them: each round does a
// stretch of serial work, then a loop of 64 pieces of 10 microseconds on eight workers. The time of
// the loops alone is reported, with the workers kept ready and without (the plain pool, which lets
// idle workers sleep), for serial stretches of 0 to 2,000 microseconds.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

#include "platform/parallel.hpp"

namespace {

using clock_type = std::chrono::steady_clock;

void busy_for(double microseconds) {
	auto const start = clock_type::now();
	while(std::chrono::duration<double, std::micro>(clock_type::now() - start).count() < microseconds) {
	}
}

void loops_after_serial_work(benchmark::State& st) {
	double const gap = double(st.range(0));
	bool const ready = st.range(1) != 0;
	parallel::set_worker_count(8);
	for(auto _ : st) {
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
	}
	parallel::set_worker_count(0);
	st.counters["serial_us"] = gap;
	st.counters["ready"] = ready ? 1.0 : 0.0;
}
BENCHMARK(loops_after_serial_work)
	->ArgsProduct({{0, 100, 500, 2000}, {0, 1}})
	->UseManualTime()
	->Unit(benchmark::kMicrosecond)
	->Iterations(3);

} // namespace
