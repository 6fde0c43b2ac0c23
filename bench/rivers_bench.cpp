// The river meshes of the generated full-size world: tracing and strips, against one pass that
// counts the river pixels of the same classes.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/built_world.hpp"
#include "map/map_images.hpp"
#include "map/map_loading.hpp"
#include "map/rivers.hpp"

namespace {

struct river_world {
	bench::generated_folder folder{"rivers_bench"};
	std::unique_ptr<sys::state> state = bench::build_world(folder.path);
	std::vector<uint8_t> classes;

	river_world() {
		map::colour_to_province_map const colours;
		map::loading_context ctx(*state, colours);
		classes = map::load_river_classes(state->world_map, ctx);
	}
};

river_world& world() {
	static river_world w;
	return w;
}

void BM_make_river_meshes(benchmark::State& b) {
	auto& w = world();
	map::world_map d;
	auto const& built = w.state->world_map;
	d.size_x = built.size_x;
	d.size_y = built.size_y;
	d.terrain_id_by_pixel = built.terrain_id_by_pixel;
	for(auto _ : b) {
		d.river_vertices.clear();
		d.river_starts.clear();
		d.river_counts.clear();
		map::make_river_meshes(d, w.classes);
		benchmark::DoNotOptimize(d.river_vertices.data());
	}
	b.counters["rivers"] = double(d.river_starts.size());
	b.counters["vertices"] = double(d.river_vertices.size());
}
BENCHMARK(BM_make_river_meshes)->Unit(benchmark::kMillisecond);

// The floor: one read of every pixel's class.
void BM_count_river_pixels(benchmark::State& b) {
	auto const& classes = world().classes;
	for(auto _ : b) {
		size_t n = 0;
		for(uint8_t c : classes)
			n += c < 16;
		benchmark::DoNotOptimize(n);
	}
}
BENCHMARK(BM_count_river_pixels)->Unit(benchmark::kMillisecond);

} // namespace
