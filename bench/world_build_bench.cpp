// The generated full-size world: its whole build against only lexing every file the build reads,
// the slowest steps of the build, the map thread alone, peak memory; then writing and loading its
// scenario file against zstd alone on the same bytes.
#include <benchmark/benchmark.h>
#include "core/make_state.hpp"
#include <memory>
#include <sys/resource.h>
#include <unistd.h>
#include <zstd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/state.hpp"
#include "platform/parallel.hpp"
#include "parsing/text/lexer.hpp"
#include "scenario/build_scenario.hpp"
#include "scenario/finishing.hpp"
#include "scenario/map/map_definitions.hpp"
#include "serialization/file_headers.hpp"
#include "serialization/game_files.hpp"
#include "bench/generated_world.hpp"
#include "platform/file_system.hpp"
#include "core/map_state.hpp"

namespace {

namespace fsys = std::filesystem;
using clock_type = std::chrono::steady_clock;

constexpr sys::year_month_day start_date{1836, 1, 1};

// The world is generated once into a temporary folder, which becomes the working folder (the
// builder's content root is "."), and removed at exit.
struct generated_world {
	fsys::path folder;
	std::vector<std::string> text_files; // the bytes of every file the build lexes or splits into lines
	uint64_t text_bytes = 0;

	generated_world() {
		folder = bench::generate_world("world_build_bench");
		text_files = bench::read_text_files(folder);
		for(auto const& t : text_files)
			text_bytes += t.size();
		fsys::current_path(folder);
	}
	~generated_world() {
		std::error_code ec;
		fsys::current_path("/", ec);
		fsys::remove_all(folder, ec);
	}
};

generated_world& world() {
	static generated_world w;
	return w;
}

std::unique_ptr<sys::state> built_state(parsers::error_handler& err) {
	auto s = sys::make_state();
	if(!s->file_roots.add_root("."))
		std::abort();
	sys::build_scenario(*s, err, start_date);
	return s;
}

double peak_rss_mib() {
	rusage u{};
	getrusage(RUSAGE_SELF, &u);
	return double(u.ru_maxrss) / 1024.0;
}

// The process's peak resident size counts the generation too; Linux can restart it, so the build's
// own peak is read as well (0 where that is not possible).
bool restart_peak_rss() {
	FILE* f = std::fopen("/proc/self/clear_refs", "w");
	if(!f)
		return false;
	bool const ok = std::fputs("5", f) >= 0;
	return std::fclose(f) == 0 && ok;
}
double peak_rss_since_restart_mib() {
	FILE* f = std::fopen("/proc/self/status", "r");
	if(!f)
		return 0.0;
	char line[256];
	double kib = 0.0;
	while(std::fgets(line, sizeof(line), f))
		if(std::sscanf(line, "VmHWM: %lf kB", &kib) == 1)
			break;
	std::fclose(f);
	return kib / 1024.0;
}

double lex_seconds = 0.0; // per pass, from the lexing benchmark

void lex_every_file(benchmark::State& st) {
	auto& w = world();
	double total = 0.0;
	for(auto _ : st) {
		auto const t0 = clock_type::now();
		uint64_t tokens = 0;
		for(auto const& text : w.text_files) {
			parsers::token_generator gen(text);
			while(gen.get().type != parsers::token_type::end_of_file)
				++tokens;
		}
		benchmark::DoNotOptimize(tokens);
		total += std::chrono::duration<double>(clock_type::now() - t0).count();
		st.counters["tokens"] = double(tokens);
	}
	lex_seconds = total / double(st.iterations());
	st.counters["files"] = double(w.text_files.size());
	st.counters["MB"] = double(w.text_bytes) / 1e6;
	st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(w.text_bytes));
}
BENCHMARK(lex_every_file)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The whole build, the state's creation and destruction excluded.
void build_world(benchmark::State& st) {
	world();
	bool const restarted = restart_peak_rss();
	double total = 0.0;
	for(auto _ : st) {
		st.PauseTiming();
		auto s = sys::make_state();
		parsers::error_handler err;
		if(!s->file_roots.add_root("."))
			std::abort();
		st.ResumeTiming();
		auto const t0 = clock_type::now();
		sys::build_scenario(*s, err, start_date);
		total += std::chrono::duration<double>(clock_type::now() - t0).count();
		st.PauseTiming();
		if(err.fatal)
			st.SkipWithError("the build set the fatal flag");
		st.counters["provinces"] = double(s->container.province_size());
		st.counters["pops"] = double(s->container.pop_size());
		st.counters["nations"] = double(s->container.nation_size());
		st.counters["map_pixels"] = double(s->world_map.size_x) * double(s->world_map.size_y);
		st.counters["report_bytes"] = double(err.errors().size());
		s.reset();
		st.ResumeTiming();
	}
	if(lex_seconds > 0.0)
		st.counters["x_lexing"] = total / double(st.iterations()) / lex_seconds;
	st.counters["peak_rss_MiB"] = peak_rss_mib();
	if(restarted)
		st.counters["build_peak_rss_MiB"] = peak_rss_since_restart_mib();
}
BENCHMARK(build_world)->Unit(benchmark::kMillisecond)->Iterations(5);

// Each step's time through the build's step callback; the five slowest are the counters, and every
// step of at least half a percent of the build is printed with its share.
void build_steps(benchmark::State& st) {
	world();
	std::map<std::string, double> totals;
	clock_type::time_point step_start;
	sys::build_options options;
	options.step_done = [&](std::string_view step) {
		auto const now = clock_type::now();
		totals[std::string(step)] += std::chrono::duration<double, std::milli>(now - step_start).count();
		step_start = now;
	};
	for(auto _ : st) {
		st.PauseTiming();
		auto s = sys::make_state();
		parsers::error_handler err;
		if(!s->file_roots.add_root("."))
			std::abort();
		st.ResumeTiming();
		step_start = clock_type::now();
		sys::build_scenario(*s, err, start_date, options);
		st.PauseTiming();
		s.reset();
		st.ResumeTiming();
	}
	std::vector<std::pair<double, std::string>> slowest;
	for(auto const& [name, ms] : totals)
		slowest.emplace_back(ms / double(st.iterations()), name);
	std::sort(slowest.rbegin(), slowest.rend());
	for(size_t i = 0; i < slowest.size() && i < 5; ++i)
		st.counters[std::to_string(i + 1) + " " + slowest[i].second + " ms"] = slowest[i].first;
	// Every step's share of the build, the finishing's steps each on their own, slowest first.
	double whole = 0.0;
	for(auto const& [ms, name] : slowest)
		whole += ms;
	for(auto const& [ms, name] : slowest)
		if(ms >= 0.005 * whole)
			std::printf("  %-48s %8.2f ms %5.1f %%\n", name.c_str(), ms, 100.0 * ms / whole);
}
BENCHMARK(build_steps)->Unit(benchmark::kMillisecond)->Iterations(3);

// The map thread alone (images, adjacency, rivers, borders): it runs beside the text steps, and the
// finishing step waits for it. The argument is the worker count: 1 runs its tasks one after another.
void map_thread_alone(benchmark::State& st) {
	world();
	parallel::set_worker_count(uint32_t(st.range(0)));
	for(auto _ : st) {
		st.PauseTiming();
		auto s = sys::make_state();
		parsers::error_handler err;
		if(!s->file_roots.add_root("."))
			std::abort();
		parsers::scenario_building_context context(*s);
		auto read = [](fsys::path const& p) {
			std::string bytes(fsys::file_size(p), '\0');
			FILE* f = std::fopen(p.c_str(), "rb");
			if(!f || std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size())
				std::abort();
			std::fclose(f);
			return bytes;
		};
		auto const map = read("map/default.map");
		auto const definitions = read("map/definition.csv");
		auto const adjacencies = read("map/adjacencies.csv");
		parsers::token_generator gen(map);
		parsers::parse_default_map_file(gen, err, context);
		parsers::read_province_definitions(definitions.data(), definitions.data() + definitions.size(), err, context);
		parsers::read_adjacencies(adjacencies.data(), adjacencies.data() + adjacencies.size(), err, context);
		parsers::apply_colour_aliases(context);
		st.ResumeTiming();
		{
			sys::map_image_thread thread;
			thread.start(*s, context, err);
			thread.join(err);
		}
		st.PauseTiming();
		if(err.fatal || s->world_map.size_x == 0)
			st.SkipWithError("the map was not read");
		st.counters["adjacencies"] = double(s->container.province_adjacency_size());
		s.reset();
		st.ResumeTiming();
	}
	parallel::set_worker_count(0);
}
BENCHMARK(map_thread_alone)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(5);

// One built world and its scenario file, shared by the file benchmarks.
struct built_world {
	std::unique_ptr<sys::state> state;
	std::vector<uint8_t> file;
	sys::scenario_file_parts parts;
	std::vector<std::vector<uint8_t>> frames; // each section compressed by zstd alone

	built_world() {
		world();
		parsers::error_handler err;
		state = built_state(err);
		if(err.fatal || !sys::make_scenario_file(*state, 0, 0x5F00'0000, file) ||
			!sys::parse_scenario_file(file.data(), file.size(), parts))
			std::abort();
		for(auto const* section : {&parts.scenario_section, &parts.save_section})
			frames.push_back(bench::compress_like_writer(*section));
	}
};

built_world& built() {
	static built_world b;
	return b;
}

double zstd_compress_seconds = 0.0;
double zstd_decompress_seconds = 0.0;

void zstd_compress_alone(benchmark::State& st) {
	auto& b = built();
	double total = 0.0;
	for(auto _ : st) {
		auto const t0 = clock_type::now();
		for(auto const* section : {&b.parts.scenario_section, &b.parts.save_section})
			benchmark::DoNotOptimize(bench::compress_like_writer(*section));
		total += std::chrono::duration<double>(clock_type::now() - t0).count();
	}
	zstd_compress_seconds = total / double(st.iterations());
	st.counters["raw_MB"] = double(b.parts.scenario_section.size() + b.parts.save_section.size()) / 1e6;
}
BENCHMARK(zstd_compress_alone)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void write_scenario_file(benchmark::State& st) {
	auto& b = built();
	double total = 0.0;
	std::vector<uint8_t> out;
	for(auto _ : st) {
		auto const t0 = clock_type::now();
		if(!sys::make_scenario_file(*b.state, 0, 0x5F00'0000, out))
			st.SkipWithError("the scenario file was not made");
		total += std::chrono::duration<double>(clock_type::now() - t0).count();
	}
	st.counters["file_MB"] = double(out.size()) / 1e6;
	if(zstd_compress_seconds > 0.0)
		st.counters["x_zstd"] = total / double(st.iterations()) / zstd_compress_seconds;
}
BENCHMARK(write_scenario_file)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void zstd_decompress_alone(benchmark::State& st) {
	auto& b = built();
	double total = 0.0;
	std::vector<uint8_t> out(std::max(b.parts.scenario_section.size(), b.parts.save_section.size()));
	for(auto _ : st) {
		auto const t0 = clock_type::now();
		for(auto const& frame : b.frames) {
			auto const n = ZSTD_decompress(out.data(), out.size(), frame.data(), frame.size());
			benchmark::DoNotOptimize(n);
		}
		total += std::chrono::duration<double>(clock_type::now() - t0).count();
	}
	zstd_decompress_seconds = total / double(st.iterations());
}
BENCHMARK(zstd_decompress_alone)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void load_scenario_file(benchmark::State& st) {
	auto& b = built();
	auto target = sys::make_state();
	auto scratch = sys::make_state();
	double total = 0.0;
	for(auto _ : st) {
		auto const t0 = clock_type::now();
		if(!sys::read_scenario_file(*target, b.file.data(), b.file.size(), "bench.bin", *scratch))
			st.SkipWithError("the scenario file was refused");
		total += std::chrono::duration<double>(clock_type::now() - t0).count();
	}
	if(zstd_decompress_seconds > 0.0)
		st.counters["x_zstd"] = total / double(st.iterations()) / zstd_decompress_seconds;
	st.counters["pops"] = double(target->container.pop_size());
}
BENCHMARK(load_scenario_file)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace
