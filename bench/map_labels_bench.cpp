// The map labels of the generated full-size world in the cubic mode: the whole rebuild, against
// shaping the same label texts alone and against the block search alone. Then the texture order of
// the quads, as the stable sort it is and as the exchange sort it replaces, as the quads double.
#include <benchmark/benchmark.h>

#include <hb.h>

#include <span>
#include <string>
#include <vector>

#include "bench/built_world.hpp"
#include "core/interface/interface_members.hpp"
#include "core/interface/interface_records.hpp"
#include "mapview/label_meshes.hpp"
#include "mapview/map_labels.hpp"
#include "text/fonts.hpp"
#include "text/shaping.hpp"

namespace {

void assign_bytes(auto& property, dcon::locale_id l, std::string_view text) {
	property.assign(l, std::span<uint8_t const>(reinterpret_cast<uint8_t const*>(text.data()), text.size()));
}

struct label_world {
	bench::generated_folder folder{"map_labels_bench"};
	std::unique_ptr<sys::state> state = bench::build_world(folder.path);
	std::vector<std::string> texts;
	label_world() {
		auto& s = *state;
		auto& c = s.container;
		if(!s.file_roots.set_assets_folder(ENGINE_BUILD_ASSETS_DIR))
			std::abort();
		auto const l = c.create_locale();
		assign_bytes(c.locale.locale_name, l, "en-US");
		assign_bytes(c.locale.body_font, l, "DejaVuSans.ttf");
		assign_bytes(c.locale.header_font, l, "DejaVuSerif.ttf");
		assign_bytes(c.locale.map_font, l, "DejaVuSans-Bold.ttf");
		c.locale.hb_script[l] = uint32_t(hb_script_from_string("Latn", 4));
		text::load_locale_fonts(s, l);
		if(!text::get_font(s, text::font_kind::map).hb_font)
			std::abort();
		s.user_settings.map_label = 3;
		map::region_set regions;
		for(auto const& g : map::find_label_groups(s)) {
			regions.add(g.regions);
			if(auto t = map::label_text(s, g, regions); !t.empty())
				texts.push_back(std::move(t));
			regions.remove(g.regions);
		}
		// The glyphs' tiles are made once, before any timing.
		map::update_map_labels(s, s.map_view.map_data);
	}
};

// A rebuild comes rarely, long after the shaped runs of its texts left the cache: both timed loops
// start from an empty cache.
void forget_shaped_runs(sys::state& s) {
	if(auto& m = text::fonts(s); m.shaped_runs)
		m.shaped_runs->clear();
}

label_world& world() {
	static label_world w;
	return w;
}

void BM_update_map_labels(benchmark::State& b) {
	auto& s = *world().state;
	for(auto _ : b) {
		forget_shaped_runs(s);
		map::update_map_labels(s, s.map_view.map_data);
		benchmark::DoNotOptimize(s.map_view.map_data.map_label_vertices.data());
	}
	b.counters["labels"] = double(world().texts.size());
	b.counters["quads"] = double(s.map_view.map_data.map_label_textures.size());
}
BENCHMARK(BM_update_map_labels)->Unit(benchmark::kMillisecond);

// Baseline: only the shaping of the texts the rebuild shapes.
void BM_shape_label_texts(benchmark::State& b) {
	auto& s = *world().state;
	auto& font = text::get_font(s, text::font_kind::map);
	text::glyph_run run;
	for(auto _ : b) {
		forget_shaped_runs(s);
		size_t glyphs = 0;
		for(auto const& t : world().texts) {
			text::shape_bidi_runs(font, s, text::font_kind::map, run, t);
			glyphs += run.size();
		}
		benchmark::DoNotOptimize(glyphs);
	}
}
BENCHMARK(BM_shape_label_texts)->Unit(benchmark::kMillisecond);

// Baseline: only the search for the blocks (the region graph and the breadth-first walk).
void BM_label_group_search(benchmark::State& b) {
	auto& s = *world().state;
	for(auto _ : b) {
		auto const groups = map::find_label_groups(s);
		benchmark::DoNotOptimize(groups.data());
	}
	b.counters["blocks"] = double(map::find_label_groups(s).size());
}
BENCHMARK(BM_label_group_search)->Unit(benchmark::kMillisecond);

// Quads on 16 atlas pages in a scattered order, six vertices each.
void make_quads(size_t n, std::vector<map::text_line_vertex>& v, std::vector<uint32_t>& t) {
	v.assign(n * 6, map::text_line_vertex{});
	t.resize(n);
	uint32_t r = 99;
	for(size_t i = 0; i < n; ++i) {
		r = r * 1103515245u + 12345u;
		t[i] = 1 + ((r >> 16) & 15);
		v[i * 6].size = float(i);
	}
}

void BM_sort_label_quads(benchmark::State& b) {
	std::vector<map::text_line_vertex> v;
	std::vector<uint32_t> t;
	for(auto _ : b) {
		b.PauseTiming();
		make_quads(size_t(b.range(0)), v, t);
		b.ResumeTiming();
		map::sort_label_quads(v, t);
		benchmark::DoNotOptimize(v.data());
	}
}
BENCHMARK(BM_sort_label_quads)->RangeMultiplier(2)->Range(1024, 16384)->Unit(benchmark::kMicrosecond);

// The exchange sort: neighbours swap, with their six vertices, while the later has the larger texture.
void BM_exchange_sort_label_quads(benchmark::State& b) {
	std::vector<map::text_line_vertex> v;
	std::vector<uint32_t> t;
	for(auto _ : b) {
		b.PauseTiming();
		make_quads(size_t(b.range(0)), v, t);
		b.ResumeTiming();
		for(size_t pass = 0; pass < t.size(); ++pass) {
			bool swapped = false;
			for(size_t i = 0; i + 1 < t.size(); ++i) {
				if(t[i] < t[i + 1]) {
					std::swap(t[i], t[i + 1]);
					for(size_t k = 0; k < 6; ++k)
						std::swap(v[i * 6 + k], v[(i + 1) * 6 + k]);
					swapped = true;
				}
			}
			if(!swapped)
				break;
		}
		benchmark::DoNotOptimize(v.data());
	}
}
BENCHMARK(BM_exchange_sort_label_quads)->RangeMultiplier(2)->Range(1024, 16384)->Unit(benchmark::kMicrosecond);

} // namespace
