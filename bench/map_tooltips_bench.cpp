// The map's tooltips on the generated full-size world: the province tooltip of the political and
// the culture modes, 400 wide, against laying out the province's name alone (it is rebuilt every
// frame); the migration estimate recomputed on the pool, by worker count, against one serial pass
// of the emigration estimate over every pop.
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/built_world.hpp"
#include "core/interface/interface_members.hpp"
#include "core/interface/interface_records.hpp"
#include "core/map_state.hpp"
#include "gamerules/population/pop_moves.hpp"
#include "mapview/map_tooltips/migration_tooltip.hpp"
#include "mapview/map_tooltips/province_tooltip.hpp"
#include "parsing/interface/font_ids.hpp"
#include "platform/parallel.hpp"
#include "queries/province_kinds.hpp"
#include "text/fonts.hpp"
#include "text/layout.hpp"
#include "text/lines.hpp"
#include "text/shaping.hpp"

namespace {

namespace fsys = std::filesystem;

struct tooltip_world {
	std::unique_ptr<sys::state> state;
	fsys::path fonts;
	text::font_id body = 0;
	std::vector<dcon::province_id> provinces; // owned land, spread over the map
	dcon::nation_id largest;                  // the nation with the most pops

	tooltip_world() {
		static bench::generated_folder const folder("map_tooltips_bench");
		state = bench::build_world(folder.path);
		fonts = fsys::temp_directory_path() / ("tooltip_bench_" + std::to_string(getpid()));
		fsys::create_directories(fonts);
		std::error_code ec;
		fsys::create_directory_symlink(ENGINE_BUILD_ASSETS_DIR, fonts / "assets", ec);
		(void)chdir(fonts.c_str());
		(void)state->file_roots.add_root(".");
		state->user_settings.use_classic_fonts = 0;
		auto& loc = state->container.locale;
		auto const l = state->container.create_locale();
		auto set = [&](auto& column, std::string_view s) {
			column.assign(l, std::span<uint8_t const>(reinterpret_cast<uint8_t const*>(s.data()), s.size()));
		};
		set(loc.locale_name, "en-US");
		set(loc.body_font, "DejaVuSans.ttf");
		set(loc.header_font, "DejaVuSerif.ttf");
		set(loc.map_font, "DejaVuSans-Bold.ttf");
		text::load_locale_fonts(*state, l);
		body = text::name_to_font_id(*state, "arial_14");
		state->current_scene.id = ui::scene_id::in_game;

		auto const& c = state->container;
		for(auto p : c.province_range())
			if(provinces::is_land(*state, p) && c.province_ownership.nation[p] && p.index() % 16 == 0)
				provinces.push_back(p);
		size_t most = 0;
		for(auto n : c.nation_range()) {
			size_t pops = 0;
			for(auto po : c.province_ownership_of_nation(n))
				pops += c.pop_location_of_province(dcon::province_id(po)).size();
			if(pops > most) {
				most = pops;
				largest = n;
			}
		}
		state->local_player_nation = largest;
	}
	~tooltip_world() {
		std::error_code ec;
		fsys::remove_all(fonts, ec);
	}
};

tooltip_world& world() {
	static tooltip_world w;
	return w;
}

text::layout_parameters tooltip_parameters(tooltip_world const& w) {
	text::layout_parameters p;
	p.right = 400;
	p.bottom = 30000;
	p.font_id = w.body;
	p.default_colour = text::text_colour::white;
	return p;
}

// The tooltip of each chosen province, or its name alone (mode 0 here).
void province_tooltips(benchmark::State& st) {
	auto& w = world();
	auto& s = *w.state;
	auto const mode = uint8_t(st.range(0));
	s.map_view.active_map_mode = map::mode(mode);
	text::layout l;
	size_t chunks = 0;
	for(auto _ : st) {
		text::begin_text_frame(s);
		for(auto p : w.provinces) {
			l = text::layout{};
			text::multi_column_layout writer(s, l, tooltip_parameters(w), 20);
			if(mode == 0) {
				auto b = text::open_layout_box(writer, 0);
				text::add_key_text_to_box(s, writer, b, s.container.province.name[p]);
				writer.close_box(b);
			} else {
				map::province_tooltip(s, writer, p);
			}
			chunks += l.chunks.size();
		}
		benchmark::DoNotOptimize(chunks);
	}
	st.counters["per_tooltip"] = benchmark::Counter(double(w.provinces.size()),
		benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
	st.counters["chunks"] = double(chunks) / double(st.iterations() * w.provinces.size());
}
BENCHMARK(province_tooltips)->ArgName("mode")->Arg(0)->Arg(2)->Arg(13)->Unit(benchmark::kMicrosecond);

// The estimate for the nation with the most pops, recomputed each time (a new load), at the
// given worker count.
void migration_recompute(benchmark::State& st) {
	auto& w = world();
	auto& s = *w.state;
	parallel::set_worker_count(uint32_t(st.range(0)));
	size_t entries = 0;
	for(auto _ : st) {
		s.load_generation.fetch_add(1, std::memory_order_relaxed);
		entries += map::migration_estimate_for(s, w.largest).entries.size();
	}
	benchmark::DoNotOptimize(entries);
	st.counters["workers"] = double(parallel::worker_count());
	parallel::set_worker_count(0);
}
BENCHMARK(migration_recompute)->ArgName("workers")->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

// The baseline: one serial pass of the emigration estimate over every pop of the world.
void serial_emigration_pass(benchmark::State& st) {
	auto& w = world();
	auto const& s = *w.state;
	auto const& c = s.container;
	for(auto _ : st) {
		float total = 0.0f;
		for(auto p : c.pop_range())
			total += demographics::get_estimated_emigration(s, p);
		benchmark::DoNotOptimize(total);
	}
	st.counters["pops"] = double(c.pop_size());
}
BENCHMARK(serial_emigration_pass)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
