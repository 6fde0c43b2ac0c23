// The railroad network on the generated full-size world with a railroad in every land province: the
// whole rebuild, the lines alone (what the frame reads under the hold), its chain pass as a loop and as the recursive walk it replaces, and one read of
// every adjacency as the floor.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "bench/built_world.hpp"
#include "core/interface/interface_records.hpp"
#include "gamerules/provinces/province_support.hpp"
#include "mapview/railroads.hpp"
#include "tests/mapview/railroad_chain_reference.hpp"
#include "queries/province_kinds.hpp"

namespace {

struct railroad_world {
	bench::generated_folder folder{"map_view_bench"};
	std::unique_ptr<sys::state> state = bench::build_world(folder.path);
	railroad_world() {
		auto& s = *state;
		for(auto p : s.container.province_range())
			if(provinces::is_land(s, p))
				provinces::set_building_level(s, p, economy::province_building_type::railroad, 1);
	}
};

railroad_world& world() {
	static railroad_world w;
	return w;
}


template<typename extend>
size_t chain_pass(sys::state const& s, extend&& step) {
	map::railroad_walk walk{std::vector<uint8_t>(s.container.province_size(), 0),
		std::vector<uint8_t>(s.container.province_adjacency_size(), 0)};
	std::vector<dcon::province_id> chain;
	size_t total = 0;
	for(auto p : s.container.province_range()) {
		chain.clear();
		if(step(s, walk, chain, p))
			total += chain.size();
	}
	return total;
}

void BM_update_railroads(benchmark::State& b) {
	auto& s = *world().state;
	for(auto _ : b) {
		map::update_railroads(s.map_view.map_data, s);
		benchmark::DoNotOptimize(s.map_view.map_data.railroad_vertices.data());
	}
	b.counters["lines"] = double(s.map_view.map_data.railroad_starts.size());
}
BENCHMARK(BM_update_railroads)->Unit(benchmark::kMillisecond);

// The part of the rebuild the frame does while it holds the game: the lines, without their strips.
void BM_collect_railroad_lines(benchmark::State& b) {
	auto& s = *world().state;
	for(auto _ : b) {
		map::collect_railroad_lines(s.map_view.map_data, s);
		benchmark::DoNotOptimize(s.map_view.map_data.railroad_points.data());
	}
	b.counters["lines"] = double(s.map_view.map_data.railroad_line_firsts.size());
}
BENCHMARK(BM_collect_railroad_lines)->Unit(benchmark::kMillisecond);

void BM_chains_loop(benchmark::State& b) {
	auto& s = *world().state;
	for(auto _ : b)
		benchmark::DoNotOptimize(chain_pass(s, map::extend_railroad_chain));
}
BENCHMARK(BM_chains_loop)->Unit(benchmark::kMillisecond);

void BM_chains_recursive(benchmark::State& b) {
	auto& s = *world().state;
	if(chain_pass(s, map::extend_railroad_chain) != chain_pass(s, map_test::recursive_extend))
		b.SkipWithError("the two walks differ");
	for(auto _ : b)
		benchmark::DoNotOptimize(chain_pass(s, map_test::recursive_extend));
}
BENCHMARK(BM_chains_recursive)->Unit(benchmark::kMillisecond);

// The floor: one read of every province's adjacencies and their distances.
void BM_read_every_adjacency(benchmark::State& b) {
	auto& s = *world().state;
	for(auto _ : b) {
		float sum = 0.0f;
		for(auto p : s.container.province_range())
			for(auto j : s.container.province_adjacency_of_connected_provinces(p))
				sum += s.container.province_adjacency.distance[j];
		benchmark::DoNotOptimize(sum);
	}
}
BENCHMARK(BM_read_every_adjacency)->Unit(benchmark::kMillisecond);

} // namespace
