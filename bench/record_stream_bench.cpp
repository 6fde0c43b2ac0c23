// Writing and reading the save-mask record stream of a populated container, against zstd alone.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>
#include <zstd.h>

#include "core/data_container.hpp"
#include "serialization/container_stream.hpp"
#include "tests/serialization/stream_fixture.hpp"

namespace {

struct world {
	std::unique_ptr<dcon::data_container> game = std::make_unique<dcon::data_container>();
	std::unique_ptr<dcon::data_container> target = std::make_unique<dcon::data_container>();
	dcon::property_mask scenario, save;
	std::vector<uint8_t> save_bytes;
	std::vector<uint8_t> compressed;

	world() {
		dcon::make_scenario_mask(scenario);
		dcon::make_save_mask(save);
		// Tens of thousands of rows in the larger kinds, holding what a save holds (mostly zeros and
		// small numbers), so that zstd compresses it about as much as a real save.
		stream_test::populate(*game, 3, 30000, 40, stream_test::content::realistic);
		save_bytes = stream_test::write_stream(*game, save);
		// A first read gives the target's arrays their widths; the timed reads then load a save over
		// a loaded game, as a game load or a rejoin does.
		if(!stream_test::read_stream(*target, stream_test::write_stream(*game, scenario), scenario, false) ||
			!stream_test::read_stream(*target, save_bytes, save, true))
			std::abort();
		compressed.resize(ZSTD_compressBound(save_bytes.size()));
		compressed.resize(ZSTD_compress(compressed.data(), compressed.size(), save_bytes.data(), save_bytes.size(), 0));
	}
};

world& the_world() {
	static world w;
	return w;
}

template<typename F>
double seconds_per_run(F&& f) {
	auto start = std::chrono::steady_clock::now();
	for(int i = 0; i < 5; ++i)
		f();
	return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / 5;
}

void record_stream_write(benchmark::State& st) {
	auto& w = the_world();
	std::vector<uint8_t> out;
	for(auto _ : st) {
		out.resize(size_t(dcon::serialize_size(*w.game, w.save)));
		uint8_t* cursor = out.data();
		dcon::serialize(*w.game, cursor, w.save);
		benchmark::DoNotOptimize(cursor);
	}
	std::vector<uint8_t> scratch(ZSTD_compressBound(w.save_bytes.size()));
	double zstd = seconds_per_run([&] {
		benchmark::DoNotOptimize(ZSTD_compress(scratch.data(), scratch.size(), w.save_bytes.data(), w.save_bytes.size(), 0));
	});
	double ours = seconds_per_run([&] {
		out.resize(size_t(dcon::serialize_size(*w.game, w.save)));
		uint8_t* cursor = out.data();
		dcon::serialize(*w.game, cursor, w.save);
	});
	st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(w.save_bytes.size()));
	st.counters["stream_bytes"] = double(w.save_bytes.size());
	st.counters["zstd_ratio"] = double(w.save_bytes.size()) / double(w.compressed.size());
	st.counters["time_vs_zstd_compress"] = ours / zstd;
}
BENCHMARK(record_stream_write)->Unit(benchmark::kMillisecond);

void record_stream_read(benchmark::State& st) {
	auto& w = the_world();
	auto options = stream_test::section_options(*w.target, w.save, true);
	auto read_once = [&] {
		dcon::property_mask read;
		uint8_t const* cursor = w.save_bytes.data();
		benchmark::DoNotOptimize(dcon::deserialize(*w.target, cursor, cursor + w.save_bytes.size(), read, options));
	};
	for(auto _ : st)
		read_once();
	std::vector<uint8_t> scratch(w.save_bytes.size());
	double zstd = seconds_per_run([&] {
		benchmark::DoNotOptimize(ZSTD_decompress(scratch.data(), scratch.size(), w.compressed.data(), w.compressed.size()));
	});
	double ours = seconds_per_run(read_once);
	st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(w.save_bytes.size()));
	st.counters["time_vs_zstd_decompress"] = ours / zstd;
}
BENCHMARK(record_stream_read)->Unit(benchmark::kMillisecond);

} // namespace
