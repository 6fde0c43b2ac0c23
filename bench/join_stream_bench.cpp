// Joining a running game of the generated full-size world: the host's stream (the save section at
// zstd level 22 behind its two size words, and the state checksum) against zstd alone at the same
// level on the same section, and the client's load of the stream (checks, decompression into a new
// buffer, the section read into a scratch state, the state replaced and refreshed) against zstd
// decompression alone of the same frame, at one worker and at eight. The stream's size is reported.
// The host's time is the level-22 compression all but a few per cent: one-shot, as the baseline, and
// in pieces on several threads as the host makes it now, stage by stage, with zstd's multithreaded
// mode at other job sizes and overlaps beside it.
#include <benchmark/benchmark.h>
#include "core/make_state.hpp"
#include <zstd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "bench/generated_world.hpp"
#include "core/state.hpp"
#include "scenario/refresh.hpp"
#include "network/save_stream.hpp"
#include "platform/parallel.hpp"
#include "scenario/build_scenario.hpp"
#include "serialization/bytecode_validation.hpp"
#include "serialization/compressed_section.hpp"
#include "serialization/record_validation.hpp"
#include "serialization/sections.hpp"
#include "platform/file_system.hpp"
#include "core/network/network_state.hpp"

namespace {

namespace fsys = std::filesystem;

struct built_world {
	fsys::path folder;
	std::unique_ptr<sys::state> host;
	std::unique_ptr<sys::state> client;
	std::vector<uint8_t> section;
	std::vector<uint8_t> stream;

	std::unique_ptr<sys::state> build() {
		auto s = sys::make_state();
		if(!s->file_roots.add_root("."))
			std::abort();
		parsers::error_handler err;
		sys::build_scenario(*s, err, sys::year_month_day{ 1836, 1, 1 });
		if(err.fatal)
			std::abort();
		sys::fill_unsaved_data(*s);
		return s;
	}

	built_world() {
		folder = bench::generate_world("join_stream_bench");
		fsys::current_path(folder);
		host = build();
		client = build();
		host->network_mode = sys::network_mode_type::host;
		client->network_mode = sys::network_mode_type::client;
		section.resize(size_t(sys::sizeof_save_section(*host).total));
		section.resize(size_t(sys::write_save_section(section.data(), *host) - section.data()));
		if(!network::prepare_save_for_transfer(*host))
			std::abort();
		auto const& nd = host->network_data;
		stream.assign(nd.current_save_buffer.begin(), nd.current_save_buffer.begin() + nd.current_save_length);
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

// A saved value of the host's state flipped between two values, so that each preparation meets a
// section other than the last one and compresses it.
void change_saved_state(sys::state& s) {
	auto& tax = s.container.nation.poor_tax[dcon::nation_id::from_value(1)];
	tax = int8_t(tax ^ 1);
}

// The host's stream on Arg 0 workers: Arg 1 = 1 for a state changed since the last stream (every
// join into a running game), 0 for an unchanged one (a second join while paused).
void BM_host_prepares_stream(benchmark::State& st) {
	auto& b = built();
	parallel::set_worker_count(uint32_t(st.range(0)));
	bool const changed = st.range(1) != 0;
	for(auto _ : st) {
		if(changed) {
			st.PauseTiming();
			change_saved_state(*b.host);
			st.ResumeTiming();
		}
		if(!network::prepare_save_for_transfer(*b.host))
			std::abort();
	}
	parallel::set_worker_count(0);
	st.counters["stream_bytes"] = double(b.host->network_data.current_save_length);
	st.counters["section_bytes"] = double(b.section.size());
}

// What a join into a running game costs the host beyond the stream: the checks of its state that
// every load makes (the bytecode stores and the records), and the whole resync (the stream, then
// the host's own state read back from it).
void BM_host_checks_state(benchmark::State& st) {
	auto& b = built();
	for(auto _ : st) {
		auto checked = bytecode::validate_stores(*b.host);
		if(checked.valid)
			checked = records::validate_records(*b.host);
		if(!checked.valid)
			std::abort();
	}
}

void BM_host_resyncs(benchmark::State& st) {
	auto& b = built();
	parallel::set_worker_count(8);
	for(auto _ : st) {
		st.PauseTiming();
		change_saved_state(*b.host);
		st.ResumeTiming();
		network::resync_clients(*b.host);
		if(b.host->network_data.current_save_length == 0)
			std::abort();
	}
	parallel::set_worker_count(0);
}

void BM_zstd_level_22_alone(benchmark::State& st) {
	auto& b = built();
	std::vector<uint8_t> out(ZSTD_compressBound(b.section.size()));
	for(auto _ : st) {
		auto const n = ZSTD_compress(out.data(), out.size(), b.section.data(), b.section.size(), 22);
		benchmark::DoNotOptimize(n);
	}
}

// zstd's multithreaded mode at level 22, for comparison: with its own job size and overlap (Arg 1:
// 0) the level's overlap covers the whole window, so the section is one job and the frame is the
// one-shot frame, no faster; with jobs of 2^Arg1 bytes and an overlap of 2^-(9-Arg2) of the window
// (Arg 2: 1 = none) the jobs run in parallel but the frame differs from the one-shot frame. The
// counter `identical` says whether the frame is the one-shot frame byte for byte.
void BM_zstd_level_22_multithreaded(benchmark::State& st) {
	auto& b = built();
	auto const workers = int(st.range(0));
	auto const job_log = int(st.range(1));
	auto const overlap_log = int(st.range(2));
	std::vector<uint8_t> reference(ZSTD_compressBound(b.section.size()));
	reference.resize(ZSTD_compress(reference.data(), reference.size(), b.section.data(), b.section.size(), 22));
	std::vector<uint8_t> out(ZSTD_compressBound(b.section.size()));
	size_t n = 0;
	for(auto _ : st) {
		ZSTD_CCtx* c = ZSTD_createCCtx();
		ZSTD_CCtx_setParameter(c, ZSTD_c_compressionLevel, 22);
		ZSTD_CCtx_setParameter(c, ZSTD_c_nbWorkers, workers);
		if(job_log > 0) {
			ZSTD_CCtx_setParameter(c, ZSTD_c_jobSize, 1 << job_log);
			ZSTD_CCtx_setParameter(c, ZSTD_c_overlapLog, overlap_log);
		}
		n = ZSTD_compress2(c, out.data(), out.size(), b.section.data(), b.section.size());
		ZSTD_freeCCtx(c);
		if(ZSTD_isError(n))
			std::abort();
	}
	st.counters["frame_bytes"] = double(n);
	st.counters["identical"] = double(n == reference.size() && std::memcmp(out.data(), reference.data(), n) == 0);
}

// The host's side of a join into a running game, stage by stage, as the join runs them: the checks
// of its state, the save section written, its state checksum, the section compressed at level 22
// (Arg 0: one-shot, the frame of one thread; Arg 0 = n > 0: in pieces on n threads), the stream read
// back (checked and decompressed while the section is followed) and the host's state replaced from
// it. Each counter is one stage's milliseconds; the iteration's time is their sum.
void BM_host_join_stages(benchmark::State& st) {
	auto& b = built();
	auto& s = *b.host;
	auto const threads = uint32_t(st.range(0));
	using clock = std::chrono::steady_clock;
	double checks = 0, write = 0, checksum = 0, compress = 0, read_back = 0, replace = 0;
	size_t stream_bytes = 0;
	auto since = [](clock::time_point& t) {
		auto const now = clock::now();
		double const ms = std::chrono::duration<double, std::milli>(now - t).count();
		t = now;
		return ms;
	};
	std::vector<uint8_t> section;
	std::vector<uint8_t> stream;
	for(auto _ : st) {
		auto t = clock::now();
		auto checked = bytecode::validate_stores(s);
		if(checked.valid)
			checked = records::validate_records(s);
		if(!checked.valid)
			std::abort();
		checks += since(t);
		auto const local = s.local_player_nation;
		s.local_player_nation = dcon::nation_id{};
		section.resize(size_t(sys::sizeof_save_section(s).total));
		section.resize(size_t(sys::write_save_section(section.data(), s) - section.data()));
		write += since(t);
		auto const sum = network::state_checksum(s);
		benchmark::DoNotOptimize(sum);
		s.local_player_nation = local;
		checksum += since(t);
		stream.resize(size_t(sys::compressed_section_bound(section.size())));
		auto const* end = threads == 0 ? sys::write_compressed_section(stream.data(), section.data(), section.size(), 22)
			: sys::write_compressed_section_in_pieces(stream.data(), section.data(), section.size(), 22, threads);
		if(!end)
			std::abort();
		stream_bytes = size_t(end - stream.data());
		compress += since(t);
		std::vector<uint8_t> back;
		if(!network::decode_save_stream(stream.data(), stream_bytes, back, &s) || back != section)
			std::abort();
		read_back += since(t);
		if(!network::replace_state_from_section(s, back.data(), back.size()))
			std::abort();
		replace += since(t);
	}
	auto const n = double(st.iterations());
	st.counters["checks_ms"] = checks / n;
	st.counters["write_ms"] = write / n;
	st.counters["checksum_ms"] = checksum / n;
	st.counters["compress_ms"] = compress / n;
	st.counters["read_back_ms"] = read_back / n;
	st.counters["replace_ms"] = replace / n;
	st.counters["stream_bytes"] = double(stream_bytes);
}

// The cost per doubling of the section: its first half and the whole at level 22, one-shot (Arg 1:
// 0) and in pieces on eight threads (Arg 1: 8). Arg 0 is the share compressed, in halves.
void BM_section_compression_by_size(benchmark::State& st) {
	auto& b = built();
	size_t const size = b.section.size() * size_t(st.range(0)) / 2;
	auto const threads = uint32_t(st.range(1));
	std::vector<uint8_t> out(size_t(sys::compressed_section_bound(size)));
	uint8_t const* end = nullptr;
	for(auto _ : st) {
		end = threads == 0 ? sys::write_compressed_section(out.data(), b.section.data(), size, 22)
			: sys::write_compressed_section_in_pieces(out.data(), b.section.data(), size, 22, threads);
		if(!end)
			std::abort();
	}
	st.counters["raw_bytes"] = double(size);
	st.counters["stream_bytes"] = double(end - out.data());
}

// Each iteration times the client's load and zstd's decompression of the same frame into a kept
// buffer, so that `x_zstd` is a ratio of one process and one machine state.
void BM_client_loads_stream(benchmark::State& st) {
	auto& b = built();
	parallel::set_worker_count(uint32_t(st.range(0)));
	std::vector<uint8_t> out(b.section.size());
	double ours = 0.0;
	double zstd = 0.0;
	using clock = std::chrono::steady_clock;
	for(auto _ : st) {
		b.client->network_data.save_data = b.stream;
		auto const t0 = clock::now();
		if(!network::client_load_received_save(*b.client))
			std::abort();
		auto const t1 = clock::now();
		benchmark::DoNotOptimize(ZSTD_decompress(out.data(), out.size(), b.stream.data() + 8, b.stream.size() - 8));
		auto const t2 = clock::now();
		ours += std::chrono::duration<double>(t1 - t0).count();
		zstd += std::chrono::duration<double>(t2 - t1).count();
	}
	st.counters["x_zstd"] = ours / zstd;
	parallel::set_worker_count(0);
	if(network::state_checksum(*b.client) != b.host->network_data.current_save_checksum)
		std::abort(); // the load must give the host's state
}

void BM_zstd_decompress_alone(benchmark::State& st) {
	auto& b = built();
	std::vector<uint8_t> out(b.section.size());
	for(auto _ : st) {
		auto const n = ZSTD_decompress(out.data(), out.size(), b.stream.data() + 8, b.stream.size() - 8);
		benchmark::DoNotOptimize(n);
	}
}

BENCHMARK(BM_host_prepares_stream)->Args({ 1, 1 })->Args({ 8, 1 })->Args({ 8, 0 })->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_host_checks_state)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_host_resyncs)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_zstd_level_22_alone)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_zstd_level_22_multithreaded)
	->Args({ 4, 0, 0 })
	->Args({ 4, 22, 3 })
	->Args({ 8, 19, 1 })
	->Args({ 8, 20, 1 })
	->Args({ 14, 20, 1 })
	->Args({ 8, 20, 4 })
	->Args({ 8, 21, 1 })
	->Args({ 8, 21, 4 })
	->Args({ 8, 22, 1 })
	->Unit(benchmark::kMillisecond)
	->Iterations(1);
BENCHMARK(BM_host_join_stages)->Arg(0)->Arg(1)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_section_compression_by_size)
	->Args({ 1, 0 })
	->Args({ 2, 0 })
	->Args({ 1, 8 })
	->Args({ 2, 8 })
	->Unit(benchmark::kMillisecond)
	->Iterations(1);
BENCHMARK(BM_client_loads_stream)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_zstd_decompress_alone)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
