// The map-image passes on a full-size synthetic province map (5616 x 2808, Voronoi-like regions),
// against plain passes over the same pixels.
#include <benchmark/benchmark.h>
#include "core/make_state.hpp"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "core/colors.hpp"
#include "core/state.hpp"
#include "map/adjacency.hpp"
#include "map/borders.hpp"
#include "map/map_images.hpp"
#include "map/map_loading.hpp"
#include "core/world_map.hpp"

namespace {

constexpr uint32_t width = 5616;
constexpr uint32_t height = 2808;
constexpr uint32_t cell = 100; // one region seed per cell, jittered

// Each province needs its own colour, since the colour table is keyed by it. The low byte goes
// into the first component and the rest into the second: province 1653, the highest here, gives
// 117, 6, 77. Pixels and table both go through this function, so they agree.
uint32_t colour_of(uint32_t province) {
	return sys::pack_color(int32_t(province & 0xFF), int32_t(province >> 8), 77);
}

struct world {
	std::unique_ptr<sys::state> state = sys::make_state();
	map::colour_to_province_map colours;
	std::vector<uint8_t> rgba;
	uint32_t province_count = 0;

	world() {
		// Rounding up covers the partial cells at the right and bottom edges: 57 columns by 29
		// rows, so 1653 provinces. Seeds of edge cells may lie outside the image.
		uint32_t const cx = (width + cell - 1) / cell;
		uint32_t const cy = (height + cell - 1) / cell;
		province_count = cx * cy;
		std::vector<int32_t> seed_x(province_count), seed_y(province_count);
		// The fixed start value gives the same map on every run, so timings stay comparable. The
		// shift drops the low bits, which repeat with short periods in a generator of this kind.
		uint32_t lcg = 12345;
		auto next = [&] {
			lcg = lcg * 1664525u + 1013904223u;
			return lcg >> 8;
		};
		for(uint32_t j = 0; j < cy; ++j)
			for(uint32_t i = 0; i < cx; ++i) {
				seed_x[j * cx + i] = int32_t(i * cell + next() % cell);
				seed_y[j * cx + i] = int32_t(j * cell + next() % cell);
			}
		rgba.resize(size_t(width) * height * 4);
		for(uint32_t y = 0; y < height; ++y) {
			for(uint32_t x = 0; x < width; ++x) {
				int32_t const ci = int32_t(x / cell), cj = int32_t(y / cell);
				int64_t best = INT64_MAX;
				uint32_t owner = 0;
				// Only the seeds of the pixel's own cell and its neighbours compete, which bounds
				// the work to nine distances a pixel. Squared distances are enough for the
				// comparison, and on a tie the seed visited first wins.
				for(int32_t dj = -1; dj <= 1; ++dj)
					for(int32_t di = -1; di <= 1; ++di) {
						int32_t const i = ci + di, j = cj + dj;
						if(i < 0 || j < 0 || i >= int32_t(cx) || j >= int32_t(cy))
							continue;
						uint32_t const s = uint32_t(j) * cx + uint32_t(i);
						int64_t const dx = seed_x[s] - int32_t(x), dy = seed_y[s] - int32_t(y);
						if(dx * dx + dy * dy < best) {
							best = dx * dx + dy * dy;
							// Province values start at 1, as in the loop that fills the colour
							// table. They run row by row, so the highest ones, the sea, lie
							// together at the bottom of the image and a coast exists.
							owner = s + 1;
						}
					}
				uint32_t const c = colour_of(owner);
				uint8_t* p = rgba.data() + (size_t(y) * width + x) * 4;
				p[0] = uint8_t(c), p[1] = uint8_t(c >> 8), p[2] = uint8_t(c >> 16), p[3] = 255;
			}
		}
		(void)state->container.province_resize(province_count);
		// The last fifth of the provinces are sea.
		state->province_definitions.first_sea_province = dcon::province_id::from_value(province_count * 4 / 5);
		for(uint32_t p = 1; p <= province_count; ++p)
			colours[colour_of(p)] = dcon::province_id::from_value(p);
	}

	// A decoded image over a copy of the pixels (freed by the decoder's free, which is free()).
	ogl::decoded_image image() const {
		ogl::decoded_image im;
		auto* px = static_cast<uint8_t*>(std::malloc(rgba.size()));
		std::memcpy(px, rgba.data(), rgba.size());
		im.data.reset(px);
		im.width = int32_t(width);
		im.height = int32_t(height);
		return im;
	}
};

// Built on the first call and then shared. The benchmarks call it before their timed loops, so the
// construction is not measured.
world& shared_world() {
	static world w;
	return w;
}

// Returned mutable because borders_and_coasts empties and refills its vertex lists; the province
// map is loaded once.
map::world_map& loaded_map() {
	static map::world_map d = [] {
		auto& w = shared_world();
		map::world_map out;
		out.size_x = width;
		out.size_y = height;
		map::loading_context ctx(*w.state, w.colours);
		ctx.png_map_images = true;
		map::load_province_map(out, ctx, w.image());
		return out;
	}();
	return d;
}

void province_id_pass(benchmark::State& st) {
	auto& w = shared_world();
	// The copy of about 63 MB is made once, outside the timing, and the pass writes to a map of
	// its own, leaving the shared one untouched.
	auto const image = w.image();
	map::world_map d;
	d.size_x = width;
	d.size_y = height;
	map::loading_context ctx(*w.state, w.colours);
	ctx.png_map_images = true;
	for(auto _ : st) {
		map::load_province_map(d, ctx, image);
		benchmark::DoNotOptimize(d.province_id_map.data());
	}
	// The cast comes first so that the product is 64-bit: at 15,769,728 pixels a pass, 32 bits
	// would overflow from iteration 273.
	st.SetItemsProcessed(int64_t(st.iterations()) * width * height);
}
BENCHMARK(province_id_pass)->Unit(benchmark::kMillisecond);

void adjacency_scan(benchmark::State& st) {
	auto& w = shared_world();
	auto& d = loaded_map();
	map::load_report report;
	for(auto _ : st) {
		benchmark::DoNotOptimize(map::find_adjacencies(d, *w.state, report));
	}
	st.SetItemsProcessed(int64_t(st.iterations()) * width * height);
}
BENCHMARK(adjacency_scan)->Unit(benchmark::kMillisecond);

void borders_and_coasts(benchmark::State& st) {
	auto& w = shared_world();
	auto& d = loaded_map();
	// Adjacencies are found once before the loop, so their cost is not timed and this benchmark
	// does not depend on adjacency_scan having run.
	map::load_report report;
	(void)map::find_adjacencies(d, *w.state, report);
	for(auto _ : st) {
		// Emptied so that no iteration starts with the output of the one before; both edge sets
		// below are likewise new each time, and their construction is part of the measured time.
		d.coastal_vertices.clear();
		d.coastal_starts.clear();
		d.coastal_counts.clear();
		d.border_vertices.clear();
		map::edge_set coast(width, height);
		map::make_coastline_meshes(d, *w.state, coast);
		map::edge_set visited(width, height);
		map::make_province_borders(d, *w.state, visited);
		benchmark::DoNotOptimize(d.border_vertices.data());
	}
	st.SetItemsProcessed(int64_t(st.iterations()) * width * height);
}
BENCHMARK(borders_and_coasts)->Unit(benchmark::kMillisecond);

// Baselines: copying the RGBA pixels, and one pass reading every pixel's packed colour.
void baseline_memcpy(benchmark::State& st) {
	auto& w = shared_world();
	// Allocated and zeroed before the loop, so the timing covers the copy alone.
	std::vector<uint8_t> out(w.rgba.size());
	for(auto _ : st) {
		std::memcpy(out.data(), w.rgba.data(), w.rgba.size());
		benchmark::DoNotOptimize(out.data());
	}
	st.SetItemsProcessed(int64_t(st.iterations()) * width * height);
}
BENCHMARK(baseline_memcpy)->Unit(benchmark::kMillisecond);

void baseline_one_pass(benchmark::State& st) {
	auto& w = shared_world();
	std::vector<uint16_t> out(size_t(width) * height);
	for(auto _ : st) {
		uint8_t const* p = w.rgba.data();
		// The XOR only forces two reads and one 16-bit store per pixel; the result is not a
		// province id.
		for(size_t i = 0; i < out.size(); ++i)
			out[i] = uint16_t(p[i * 4] ^ p[i * 4 + 1]);
		benchmark::DoNotOptimize(out.data());
	}
	st.SetItemsProcessed(int64_t(st.iterations()) * width * height);
}
BENCHMARK(baseline_one_pass)->Unit(benchmark::kMillisecond);

} // namespace
