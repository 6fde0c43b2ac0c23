// The monthly rebuild of the national and provincial modifier tables on the generated full-size world,
// against one streaming pass over the same data: every column of both tables cleared and written once,
// and every modifier record read once with its values summed into the tables. The pass computes
// nothing the game needs; it is the floor that the rebuild's memory traffic cannot go below. Both run
// at 1 and at 8 workers (only the clearing is parallel).
#include <benchmark/benchmark.h>
#include "core/make_state.hpp"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "bench/generated_world.hpp"
#include "core/state.hpp"
#include "gamerules/modifiers/modifiers.hpp"
#include "platform/parallel.hpp"
#include "scenario/build_scenario.hpp"
#include "platform/file_system.hpp"

namespace {

namespace fsys = std::filesystem;

struct built_world {
	fsys::path folder;
	std::unique_ptr<sys::state> state;

	built_world() {
		folder = bench::generate_world("modifier_rebuild_bench");
		fsys::current_path(folder);
		state = sys::make_state();
		if(!state->file_roots.add_root("."))
			std::abort();
		parsers::error_handler err;
		sys::build_scenario(*state, err, sys::year_month_day{1836, 1, 1});
		std::error_code ec;
		fsys::current_path("/", ec);
		fsys::remove_all(folder, ec);
	}
};

sys::state& world() {
	static built_world w;
	return *w.state;
}

void rebuild(benchmark::State& bs) {
	auto& ws = world();
	parallel::set_worker_count(uint32_t(bs.range(0)));
	for(auto _ : bs) {
		sys::recompute_all_national_modifiers(ws, true);
		sys::recompute_all_province_modifiers(ws, true);
		benchmark::ClobberMemory();
	}
	parallel::set_worker_count(0);
	bs.counters["nations"] = double(ws.container.nation_size());
	bs.counters["provinces"] = double(ws.container.province_size());
}

// Clears every column of both tables (one task per column, as the rebuild does), then reads every
// modifier record once and adds its national values to nation (id mod nations) and its provincial
// values to province (id mod provinces).
void streaming_pass(benchmark::State& bs) {
	auto& ws = world();
	auto& c = ws.container;
	auto& nt = c.nation.modifier_values;
	auto& pt = c.province.modifier_values;
	uint32_t const nations = c.nation_size();
	uint32_t const provinces = c.province_size();
	parallel::set_worker_count(uint32_t(bs.range(0)));
	for(auto _ : bs) {
		parallel::for_each_range(1, size_t(nt.key_count()) + 1, [&](size_t first, size_t last) {
			for(size_t s = first; s < last; ++s)
				std::memset(nt.values(uint32_t(s)) + 1, 0, size_t(nations) * sizeof(float));
		});
		parallel::for_each_range(1, size_t(pt.key_count()) + 1, [&](size_t first, size_t last) {
			for(size_t s = first; s < last; ++s)
				std::memset(pt.values(uint32_t(s)) + 1, 0, size_t(provinces) * sizeof(float));
		});
		for(uint32_t i = 0; i < c.modifier_size(); ++i) {
			auto const m = dcon::modifier_id::from_index(int32_t(i));
			auto const& nv = c.modifier.national_values[m];
			auto const& pv = c.modifier.province_values[m];
			uint32_t const n = 1 + i % nations;
			uint32_t const p = 1 + i % provinces;
			for(uint32_t k = 0; k < sys::modifier_definition_size && nv.offsets[k] != 0; ++k)
				nt.values(nv.offsets[k])[n] += nv.values[k];
			for(uint32_t k = 0; k < sys::modifier_definition_size && pv.offsets[k] != 0; ++k)
				pt.values(pv.offsets[k])[p] += pv.values[k];
		}
		benchmark::ClobberMemory();
	}
	parallel::set_worker_count(0);
}

} // namespace

BENCHMARK(rebuild)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(streaming_pass)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond)->UseRealTime();
