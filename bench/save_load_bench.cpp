// Save and scenario files of the generated full-size world against zstd alone on the same section
// bytes: loading a save and a scenario file against decompressing their sections, writing a save
// and a scenario file against compressing them. Loads go over a loaded game with a kept scratch
// state, as a game load does; the save load is also timed stage by stage.
#include <benchmark/benchmark.h>
#include "core/make_state.hpp"
#include <unistd.h>
#include <zstd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/state.hpp"
#include "scenario/build_scenario.hpp"
#include "serialization/file_headers.hpp"
#include "serialization/game_files.hpp"
#include "serialization/sections.hpp"
#include "bench/generated_world.hpp"
#include "platform/file_system.hpp"

namespace {

namespace fsys = std::filesystem;
using clock_type = std::chrono::steady_clock;

// The generated world, built once; its scenario file and a save of it, and each section
// compressed by zstd alone as the writer compresses (default level, content checksum).
struct built_world {
	fsys::path folder;
	std::unique_ptr<sys::state> state;
	std::vector<uint8_t> scenario_file;
	std::vector<uint8_t> save_file;
	std::vector<uint8_t> scenario_section;
	std::vector<uint8_t> save_section;
	std::vector<uint8_t> scenario_frame;
	std::vector<uint8_t> save_frame;

	built_world() {
		folder = bench::generate_world("save_load_bench");
		fsys::current_path(folder);
		state = sys::make_state();
		if(!state->file_roots.add_root("."))
			std::abort();
		parsers::error_handler err;
		sys::build_scenario(*state, err, sys::year_month_day{ 1836, 1, 1 });
		sys::scenario_file_parts parts;
		sys::save_header h;
		if(err.fatal || !sys::make_scenario_file(*state, 0, 0x5F00'0000, scenario_file)
			|| !sys::parse_scenario_file(scenario_file.data(), scenario_file.size(), parts)
			|| !sys::make_save_file(*state, "bench", 0x5F00'0000, save_file))
			std::abort();
		sys::checksum_key key;
		std::memcpy(key.data, state->scenario_checksum.data(), 64);
		if(!sys::parse_save_file(save_file.data(), save_file.size(), key, h, save_section))
			std::abort();
		scenario_section = std::move(parts.scenario_section);
		scenario_frame = bench::compress_like_writer(scenario_section);
		save_frame = bench::compress_like_writer(save_section);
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

// zstd alone: decompressing into a buffer it reuses, compressing with a reused context into a
// reused buffer of the bound, as the writer's settings compress.
double zstd_decompress(std::vector<uint8_t> const& frame, std::vector<uint8_t>& out) {
	return seconds_of([&] { benchmark::DoNotOptimize(ZSTD_decompress(out.data(), out.size(), frame.data(), frame.size())); });
}
double zstd_compress(std::vector<uint8_t> const& raw, std::vector<uint8_t>& out) {
	static ZSTD_CCtx* const c = [] {
		auto r = ZSTD_createCCtx();
		ZSTD_CCtx_setParameter(r, ZSTD_c_compressionLevel, 0);
		ZSTD_CCtx_setParameter(r, ZSTD_c_checksumFlag, 1);
		return r;
	}();
	if(out.size() < ZSTD_compressBound(raw.size()))
		out.resize(ZSTD_compressBound(raw.size()));
	return seconds_of([&] { benchmark::DoNotOptimize(ZSTD_compress2(c, out.data(), out.size(), raw.data(), raw.size())); });
}

// Each iteration times ours and zstd's on the same bytes, so the ratio is of one process and one
// machine state.
void load_save(benchmark::State& st) {
	auto& b = built();
	auto target = sys::make_state();
	auto scratch = sys::make_state();
	if(!sys::read_scenario_file(*target, b.scenario_file.data(), b.scenario_file.size(), "bench.bin", *scratch))
		std::abort();
	std::vector<uint8_t> out(b.save_section.size());
	double ours = 0.0;
	double zstd = 0.0;
	for(auto _ : st) {
		ours += seconds_of([&] {
			if(!sys::read_save_file(*target, b.save_file.data(), b.save_file.size(), "bench.bin", *scratch))
				std::abort();
		});
		zstd += zstd_decompress(b.save_frame, out);
	}
	st.counters["raw_MB"] = double(b.save_section.size()) / 1e6;
	st.counters["x_zstd"] = ours / zstd;
}
BENCHMARK(load_save)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The save load stage by stage, as read_save_file runs them: the section decompressed and followed
// by its scan, read into the scratch state and checked there, then moved into the state. Each
// counter is one stage's milliseconds; zstd_ms is the plain decompression of the same frame.
void load_save_stages(benchmark::State& st) {
	auto& b = built();
	auto target = sys::make_state();
	auto scratch = sys::make_state();
	if(!sys::read_scenario_file(*target, b.scenario_file.data(), b.scenario_file.size(), "bench.bin", *scratch))
		std::abort();
	sys::checksum_key key;
	std::memcpy(key.data, target->scenario_checksum.data(), 64);
	std::vector<uint8_t> section;
	std::vector<uint8_t> out(b.save_section.size());
	double decompress = 0.0;
	double accept = 0.0;
	double apply = 0.0;
	double zstd = 0.0;
	for(auto _ : st) {
		sys::save_header h;
		dcon::property_mask read;
		decompress += seconds_of([&] {
			sys::section_scan scan{ *scratch, false };
			auto const check = scan.check();
			if(!sys::parse_save_file(b.save_file.data(), b.save_file.size(), key, h, section, &check))
				std::abort();
		});
		accept += seconds_of([&] {
			if(!sys::accept_save_section(*target, *scratch, section.data(), section.size(), read))
				std::abort();
		});
		apply += seconds_of([&] { sys::apply_accepted_save(*target, *scratch, read); });
		zstd += zstd_decompress(b.save_frame, out);
	}
	double const n = double(st.iterations()) / 1000.0;
	st.counters["decompress_ms"] = decompress / n;
	st.counters["accept_ms"] = accept / n;
	st.counters["apply_ms"] = apply / n;
	st.counters["zstd_ms"] = zstd / n;
}
BENCHMARK(load_save_stages)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void load_scenario(benchmark::State& st) {
	auto& b = built();
	auto target = sys::make_state();
	auto scratch = sys::make_state();
	std::vector<uint8_t> out(std::max(b.scenario_section.size(), b.save_section.size()));
	double ours = 0.0;
	double zstd = 0.0;
	for(auto _ : st) {
		ours += seconds_of([&] {
			if(!sys::read_scenario_file(*target, b.scenario_file.data(), b.scenario_file.size(), "bench.bin", *scratch))
				std::abort();
		});
		zstd += zstd_decompress(b.scenario_frame, out) + zstd_decompress(b.save_frame, out);
	}
	st.counters["raw_MB"] = double(b.scenario_section.size() + b.save_section.size()) / 1e6;
	st.counters["x_zstd"] = ours / zstd;
}
BENCHMARK(load_scenario)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void write_save(benchmark::State& st) {
	auto& b = built();
	std::vector<uint8_t> file;
	std::vector<uint8_t> out;
	double ours = 0.0;
	double zstd = 0.0;
	for(auto _ : st) {
		ours += seconds_of([&] {
			if(!sys::make_save_file(*b.state, "bench", 0x5F00'0000, file))
				std::abort();
		});
		zstd += zstd_compress(b.save_section, out);
	}
	st.counters["file_MB"] = double(file.size()) / 1e6;
	st.counters["x_zstd"] = ours / zstd;
}
BENCHMARK(write_save)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void write_scenario(benchmark::State& st) {
	auto& b = built();
	std::vector<uint8_t> file;
	std::vector<uint8_t> out;
	double ours = 0.0;
	double zstd = 0.0;
	for(auto _ : st) {
		ours += seconds_of([&] {
			if(!sys::make_scenario_file(*b.state, 0, 0x5F00'0000, file))
				std::abort();
		});
		zstd += zstd_compress(b.scenario_section, out) + zstd_compress(b.save_section, out);
	}
	st.counters["file_MB"] = double(file.size()) / 1e6;
	st.counters["x_zstd"] = ours / zstd;
}
BENCHMARK(write_scenario)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
