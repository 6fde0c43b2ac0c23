// The development start's added work on the generated full-size world: the content stamp and its
// digest, against the scenario read that follows it in every start.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "bench/generated_world.hpp"
#include "core/make_state.hpp"
#include "core/state.hpp"
#include "platform/file_system.hpp"
#include "scenario/build_scenario.hpp"
#include "serialization/checksum.hpp"
#include "serialization/game_files.hpp"

namespace {

namespace fsys = std::filesystem;
using clock_type = std::chrono::steady_clock;

struct built_world {
	fsys::path folder;
	std::vector<uint8_t> scenario_file;

	built_world() {
		folder = bench::generate_world("development_start_bench");
		fsys::current_path(folder);
		auto state = sys::make_state();
		if(!state->file_roots.add_root("."))
			std::abort();
		parsers::error_handler err;
		sys::build_scenario(*state, err, sys::year_month_day{ 1836, 1, 1 });
		if(err.fatal || !sys::make_scenario_file(*state, 0, 0x5F00'0000, scenario_file))
			std::abort();
	}
	~built_world() {
		std::error_code ec;
		fsys::current_path("/", ec);
		fsys::remove_all(folder, ec);
	}
};

built_world& built() {
	static built_world b;
	return b;
}

template<typename F>
double seconds_of(F&& f) {
	auto const t0 = clock_type::now();
	f();
	return std::chrono::duration<double>(clock_type::now() - t0).count();
}

// Each iteration times the stamp with its digest and the scenario read, so that their ratio is
// of one process and one machine state.
void content_stamp_against_scenario_read(benchmark::State& st) {
	auto& b = built();
	auto target = sys::make_state();
	auto scratch = sys::make_state();
	fs::file_system files;
	if(!files.add_root("."))
		std::abort();
	double stamp = 0.0;
	double read = 0.0;
	size_t stamp_bytes = 0;
	for(auto _ : st) {
		stamp += seconds_of([&] {
			auto const text = fs::content_stamp(files);
			stamp_bytes = text.size();
			benchmark::DoNotOptimize(sys::blake2b_512(text.data(), text.size()));
		});
		read += seconds_of([&] {
			if(!sys::read_scenario_file(*target, b.scenario_file.data(), b.scenario_file.size(), "bench.bin", *scratch))
				std::abort();
		});
	}
	st.counters["stamp_ms"] = benchmark::Counter(stamp * 1e3, benchmark::Counter::kAvgIterations);
	st.counters["read_ms"] = benchmark::Counter(read * 1e3, benchmark::Counter::kAvgIterations);
	st.counters["stamp_per_read"] = stamp / read;
	st.counters["stamp_kB"] = double(stamp_bytes) / 1e3;
}
BENCHMARK(content_stamp_against_scenario_read)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
