// The map modes' colour fill on the generated full-size world: political, culture, income, colonial
// and migration (its first computation of the day and the kept sums), against the floor of one loop
// that writes each province's owner colour into both layers.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/built_world.hpp"
#include "core/interface/interface_records.hpp"
#include "mapview/map_modes/map_modes.hpp"
#include "mapview/province_colors.hpp"

namespace {

struct modes_world {
	bench::generated_folder folder{"map_modes_bench"};
	std::unique_ptr<sys::state> state = bench::build_world(folder.path);
	modes_world() {
		auto& s = *state;
		// A player for the colonial mode, and some movement for the migration mode.
		if(!s.nations_by_rank.empty())
			s.local_player_nation = s.nations_by_rank[0];
		int32_t i = 0;
		for(auto p : s.container.province_range())
			s.container.province.daily_net_immigration[p] = float((i++ % 7) - 3);
	}
};

modes_world& world() {
	static modes_world w;
	return w;
}

void BM_owner_color_floor(benchmark::State& b) {
	auto& s = *world().state;
	auto const& c = s.container;
	std::vector<uint32_t> colors;
	for(auto _ : b) {
		uint32_t const w = map::province_colors::layer_width(c.province_size());
		colors.assign(size_t(w) * 2, 0u);
		for(auto p : c.province_range()) {
			auto const o = c.province_ownership.nation[p];
			uint32_t const color = o ? c.nation.color[o] : 0xFFFFFFu;
			colors[p.value] = color;
			colors[w + p.value] = color;
		}
		benchmark::DoNotOptimize(colors.data());
	}
	b.counters["provinces"] = double(c.province_size());
}
BENCHMARK(BM_owner_color_floor)->Unit(benchmark::kMicrosecond);

void BM_fill(benchmark::State& b) {
	auto& s = *world().state;
	uint8_t const mode = uint8_t(b.range(0));
	std::vector<uint32_t> colors;
	for(auto _ : b) {
		bool const filled = map::fill_province_colors(s, mode, colors);
		benchmark::DoNotOptimize(filled);
		benchmark::DoNotOptimize(colors.data());
	}
}
BENCHMARK(BM_fill)->Arg(2)->Arg(13)->Arg(26)->Arg(7)->Unit(benchmark::kMicrosecond);

// Mode 18 without a selection: every iteration a new day (the sums recomputed), then the same day.
void BM_fill_migration_first(benchmark::State& b) {
	auto& s = *world().state;
	std::vector<uint32_t> colors;
	for(auto _ : b) {
		s.ui_date = s.ui_date + 1;
		bool const filled = map::fill_province_colors(s, 18, colors);
		benchmark::DoNotOptimize(filled);
		benchmark::DoNotOptimize(colors.data());
	}
}
BENCHMARK(BM_fill_migration_first)->Unit(benchmark::kMicrosecond);

void BM_fill_migration_kept(benchmark::State& b) {
	auto& s = *world().state;
	std::vector<uint32_t> colors;
	(void)map::fill_province_colors(s, 18, colors);
	for(auto _ : b) {
		bool const filled = map::fill_province_colors(s, 18, colors);
		benchmark::DoNotOptimize(filled);
		benchmark::DoNotOptimize(colors.data());
	}
}
BENCHMARK(BM_fill_migration_kept)->Unit(benchmark::kMicrosecond);

} // namespace
