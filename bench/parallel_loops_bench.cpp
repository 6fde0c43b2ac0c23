// Short parallel loops with serial work between them, as the game day runs them: each round does a
// stretch of serial work, then a loop of 64 pieces of 10 microseconds on eight workers. The time of
// the loops alone is reported, with the workers kept ready and without (the plain pool, which lets
// idle workers sleep), for serial stretches of 0 to 2,000 microseconds, with the process's user and
// system CPU time per round: what the waiting workers burn, in user space and in the kernel.
//
// And what a step pays for the lines of the step before, the machine's limit for the day's loops:
// threads write their shares of a 2 MB array (about the pops' hot columns), then each reads or writes
// a share, its own or its neighbour's, round after round. Per thread and float: the writes of its own
// share (after a neighbour read it, its lines lie in another core's cache) and the second phase, each
// also over the same rounds of one thread alone on one share of its own (`_over_alone`).
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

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

// Many short loops one after another in a ready stretch, as the day's steps start them: a loop of
// 16 items, a range of 64 cut into pieces, and a loop of 4 items each starting a loop of 4 nested in
// it, every item about a microsecond of arithmetic. Reported per loop on eight workers, beside the
// same items run in a plain loop on this thread in the same run (`alone_us`): what a loop costs to
// hand over and to end is most of a short one.
uint64_t item_work(uint64_t seed) noexcept {
	uint64_t x = seed | 1;
	for(int32_t i = 0; i < 600; ++i)
		x = x * 6364136223846793005ull + 1442695040888963407ull;
	return x;
}

void short_loops_in_a_stretch(benchmark::State& st) {
	int64_t const kind = st.range(0);
	constexpr int32_t loops = 2000;
	size_t const items = kind == 1 ? 64 : 16;
	std::atomic<uint64_t> sink{0};
	auto one_loop = [&](int32_t round) {
		if(kind == 0) {
			parallel::for_each_in_order(items, [&](size_t i) { sink.fetch_add(item_work(uint64_t(round) * 64 + i), std::memory_order_relaxed); });
		} else if(kind == 1) {
			parallel::for_each_range(0, items, [&](size_t first, size_t last) {
				uint64_t sum = 0;
				for(size_t i = first; i < last; ++i)
					sum += item_work(uint64_t(round) * 64 + i);
				sink.fetch_add(sum, std::memory_order_relaxed);
			});
		} else {
			parallel::for_each_in_order(4, [&](size_t outer) {
				parallel::for_each_in_order(4, [&](size_t i) {
					sink.fetch_add(item_work(uint64_t(round) * 64 + outer * 4 + i), std::memory_order_relaxed);
				});
			});
		}
	};
	// The same items on this thread, in a plain loop.
	auto const alone_start = clock_type::now();
	uint64_t alone = 0;
	for(int32_t round = 0; round < loops; ++round)
		for(size_t i = 0; i < items; ++i)
			alone += item_work(uint64_t(round) * 64 + i);
	double const alone_seconds = std::chrono::duration<double>(clock_type::now() - alone_start).count();
	benchmark::DoNotOptimize(alone);
	parallel::set_worker_count(8);
	for(auto _ : st) {
		parallel::ready_workers const keep;
		auto const start = clock_type::now();
		for(int32_t round = 0; round < loops; ++round)
			one_loop(round);
		st.SetIterationTime(std::chrono::duration<double>(clock_type::now() - start).count() / loops);
	}
	parallel::set_worker_count(0);
	benchmark::DoNotOptimize(sink.load());
	st.counters["alone_us"] = alone_seconds / loops * 1e6;
	st.counters["kind"] = double(kind); // 0 items in order, 1 a range, 2 nested loops
}
BENCHMARK(short_loops_in_a_stretch)->Arg(0)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(5);

// A barrier the threads spin at: the phases are short, as the day's steps are.
class spin_barrier {
public:
	explicit spin_barrier(uint32_t threads) noexcept : count(threads) { }
	void arrive_and_wait() noexcept {
		uint32_t const phase = passed.load(std::memory_order_acquire);
		if(arrived.fetch_add(1, std::memory_order_acq_rel) + 1 == count) {
			arrived.store(0, std::memory_order_relaxed);
			passed.store(phase + 1, std::memory_order_release);
			return;
		}
		while(passed.load(std::memory_order_acquire) == phase) {
		}
	}

private:
	uint32_t const count;
	std::atomic<uint32_t> arrived{0};
	std::atomic<uint32_t> passed{0};
};

enum class second_phase : int64_t { own_lines, reads_another_threads, writes_another_threads };

constexpr int32_t line_rounds = 200;

// One thread's rounds: it writes `own`, waits for the others, then reads or writes `next` (its own
// share or another's) and waits again. Its seconds in the writes and in the second phase.
struct phase_seconds {
	double first = 0.0, second = 0.0;
};
phase_seconds run_rounds(float* own, float const* next_read, float* next_write, size_t share, spin_barrier& barrier,
	float& sink) {
	phase_seconds out;
	for(int32_t round = 0; round < line_rounds; ++round) {
		auto const t0 = clock_type::now();
		for(size_t i = 0; i < share; ++i)
			own[i] = own[i] * 0.999f + 1.0f;
		auto const t1 = clock_type::now();
		barrier.arrive_and_wait();
		auto const t2 = clock_type::now();
		if(next_write) {
			for(size_t i = 0; i < share; ++i)
				next_write[i] = next_write[i] * 0.999f + 1.0f;
		} else {
			// Eight sums, so that the adds' latency does not bound the walk.
			float sum[8] = {};
			for(size_t i = 0; i + 8 <= share; i += 8)
				for(size_t k = 0; k < 8; ++k)
					sum[k] += next_read[i + k];
			for(float x : sum)
				sink += x;
		}
		auto const t3 = clock_type::now();
		barrier.arrive_and_wait();
		out.first += std::chrono::duration<double>(t1 - t0).count();
		out.second += std::chrono::duration<double>(t3 - t2).count();
	}
	return out;
}

void lines_between_threads(benchmark::State& st) {
	uint32_t const threads = uint32_t(st.range(0));
	auto const second = second_phase(st.range(1));
	constexpr size_t floats = size_t(1) << 19; // 2 MB
	size_t const share = floats / threads;
	bool const writes = second == second_phase::writes_another_threads;
	std::vector<float> values(floats, 1.0f);
	std::vector<phase_seconds> seconds(threads);
	std::vector<float> sinks(size_t(threads) * 16);
	phase_seconds together, alone;
	for(auto _ : st) {
		// The baseline: one thread alone, the same rounds over one share of its own.
		std::vector<float> own(share, 1.0f);
		spin_barrier single(1);
		auto const a = run_rounds(own.data(), own.data(), writes ? own.data() : nullptr, share, single, sinks[0]);
		alone.first += a.first;
		alone.second += a.second;
		spin_barrier barrier(threads);
		auto work = [&](uint32_t t) {
			uint32_t const other = second == second_phase::own_lines ? t : (t + 1) % threads;
			float* const next = values.data() + share * other;
			seconds[t] = run_rounds(values.data() + share * t, next, writes ? next : nullptr, share, barrier, sinks[size_t(t) * 16]);
		};
		std::vector<std::thread> others;
		for(uint32_t t = 1; t < threads; ++t)
			others.emplace_back(work, t);
		work(0);
		for(auto& thread : others)
			thread.join();
		for(auto const& x : seconds) {
			together.first += x.first;
			together.second += x.second;
		}
	}
	benchmark::DoNotOptimize(sinks.data());
	double const per_float = 1e9 / (double(st.iterations()) * line_rounds * double(share));
	st.counters["threads"] = threads;
	st.counters["first_write_ns_per_float"] = together.first * per_float / threads;
	st.counters["second_phase_ns_per_float"] = together.second * per_float / threads;
	st.counters["first_write_over_alone"] = together.first / threads / alone.first;
	st.counters["second_phase_over_alone"] = together.second / threads / alone.second;
}
BENCHMARK(lines_between_threads)
	->ArgsProduct({{1, 8}, {int64_t(second_phase::own_lines), int64_t(second_phase::reads_another_threads),
		int64_t(second_phase::writes_another_threads)}})
	->Unit(benchmark::kMillisecond)
	->Iterations(3);

} // namespace
