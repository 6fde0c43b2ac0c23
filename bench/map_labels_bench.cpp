// The map labels of the generated full-size world in the cubic mode after one province changed hands:
// the whole rebuild against the rebuild of the changed blocks only (and its part without the quads),
// and against shaping the same label texts alone and the block search alone. Then the texture order
// of the quads, as the stable sort it is and as the exchange sort it replaces, as the quads double.
#include <benchmark/benchmark.h>

#include <hb.h>

#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "bench/built_world.hpp"
#include "core/interface/interface_members.hpp"
#include "core/interface/interface_records.hpp"
#include "mapview/label_meshes.hpp"
#include "gamerules/provinces/provinces.hpp"
#include "mapview/map_labels.hpp"
#include "queries/province_kinds.hpp"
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

// One province on a border between two nations, which the two rebuilds below hand back and forth.
struct border_province {
	dcon::province_id province;
	dcon::nation_id owners[2];
};
border_province find_border_province(sys::state const& s) {
	auto const& c = s.container;
	uint32_t const land = provinces::land_province_count(s);
	for(uint32_t i = 0; i < land; ++i) {
		auto const p = dcon::province_id::from_index(i);
		auto const owner = c.province_ownership.nation[p];
		if(!owner || c.nation.owned_province_count[owner] < 2)
			continue;
		for(auto j : c.province_adjacency_of_connected_provinces(p)) {
			for(int32_t k = 0; k < 2; ++k) {
				auto const q = c.province_adjacency_get_connected_provinces(j, k);
				if(q && q != p && provinces::is_land(s, q))
					if(auto const other = c.province_ownership.nation[q]; other && other != owner)
						return {p, {owner, other}};
			}
		}
	}
	std::abort();
}

// Before each timed rebuild (untimed): the province changes hands, as on a day with one conquest.
void change_one_owner(sys::state& s, border_province const& b, int64_t round) {
	if(!provinces::change_province_owner(s, b.province, b.owners[round & 1 ? 0 : 1]))
		std::abort();
	provinces::update_connected_regions(s);
}

// The full rebuild after one change of owner: every label shaped and placed.
void BM_update_map_labels(benchmark::State& b) {
	auto& s = *world().state;
	auto const border = find_border_province(s);
	int64_t round = 0;
	for(auto _ : b) {
		b.PauseTiming();
		change_one_owner(s, border, round++);
		forget_shaped_runs(s);
		b.ResumeTiming();
		map::rebuild_all_map_labels(s, s.map_view.map_data);
		benchmark::DoNotOptimize(s.map_view.map_data.map_label_vertices.data());
	}
	b.counters["labels"] = double(world().texts.size());
	b.counters["quads"] = double(s.map_view.map_data.map_label_textures.size());
}
BENCHMARK(BM_update_map_labels)->Unit(benchmark::kMillisecond);

// The same change with the rebuild the interface makes: only the blocks that changed are shaped and
// placed again.
void BM_update_map_labels_after_one_change(benchmark::State& b) {
	auto& s = *world().state;
	auto const border = find_border_province(s);
	map::rebuild_all_map_labels(s, s.map_view.map_data);
	int64_t round = 0;
	for(auto _ : b) {
		b.PauseTiming();
		change_one_owner(s, border, round++);
		forget_shaped_runs(s);
		b.ResumeTiming();
		map::update_map_labels(s, s.map_view.map_data);
		benchmark::DoNotOptimize(s.map_view.map_data.map_label_vertices.data());
	}
	b.counters["quads"] = double(s.map_view.map_data.map_label_textures.size());
}
BENCHMARK(BM_update_map_labels_after_one_change)->Unit(benchmark::kMillisecond);

// The part of that rebuild the frame does while it holds the game: blocks, texts and curves, without
// the quads.
void BM_collect_map_labels_after_one_change(benchmark::State& b) {
	auto& s = *world().state;
	auto const border = find_border_province(s);
	map::rebuild_all_map_labels(s, s.map_view.map_data);
	int64_t round = 0;
	for(auto _ : b) {
		b.PauseTiming();
		change_one_owner(s, border, round++);
		forget_shaped_runs(s);
		b.ResumeTiming();
		map::collect_map_labels(s, s.map_view.map_data);
		benchmark::DoNotOptimize(s.map_view.map_data.label_sources.get());
	}
}
BENCHMARK(BM_collect_map_labels_after_one_change)->Unit(benchmark::kMillisecond);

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
