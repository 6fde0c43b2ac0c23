// The map's unit icons on the generated full-size world (the five kinds for every province), each
// against the plainest code doing the same work in the same run:
// - the units root's update after a game update against a walk over the provinces reading their
//   armies and navies and summing the regiments' and ships' strengths; the same pair on the worlds
//   of a quarter, half, twice and four times the size (the time per doubling); the same update
//   after every unit's strength changed (no icon can keep its reading); the root's walk of every icon (what it
//   does after its children change) and a plain container walking the same icons (the update before
//   the root indexed them);
// - one frame's icon placement and drawing into the recording sink for the N shown icons against N
//   `map::map_to_screen` calls for their anchors;
// - an in-game interface frame (recording sink, no GL) with the largest army's window open, over the
//   map at the units' zoom, against the same frame with nothing selected.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/built_world.hpp"
#include "core/state.hpp"
#include "graphics/draw_sink.hpp"
#include "graphics/window_loop.hpp"
#include "gui/elements/default_factory.hpp"
#include "gui/frame/frame.hpp"
#include "gui/frame/ingame_root.hpp"
#include "gui/frame/roots.hpp"
#include "gui/frame/scenes.hpp"
#include "gui/frame/selection.hpp"
#include "gui/framework/container.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/interface_state.hpp"
#include "gui/framework/window_registry.hpp"
#include "gui/windows/military/unit_map_icons.hpp"
#include "mapview/map_view.hpp"
#include "mapview/projections.hpp"
#include "text/shaping.hpp"
#include "worldgen/worldgen.hpp"

namespace {

uint32_t no_texture(sys::state&, dcon::texture_id t, bool) {
	return 1000u + t.value;
}

// The generated world of a scale in its own folder, removed at the end.
std::filesystem::path generated_at(int32_t percent) {
	if(percent == 100)
		return bench::generate_world("military_windows_bench");
	std::string pattern = "/tmp/military_windows_bench_" + std::to_string(percent) + "_XXXXXX";
	if(!mkdtemp(pattern.data()))
		std::abort();
	std::string error;
	if(!worldgen::generate(worldgen::options{ 1, double(percent) / 100.0 }, pattern, error))
		std::abort();
	return pattern;
}

struct icon_world {
	std::filesystem::path folder;
	std::unique_ptr<sys::state> state;
	dcon::army_id largest;

	explicit icon_world(int32_t percent) : folder(generated_at(percent)), state(bench::build_world(folder)) {
		auto& s = *state;
		ui::fill_definitions_by_name(s);
		ui::install_default_factory(s);
		ui::make_interface_roots(s);
		// The player: the nation with the most armies.
		auto& c = s.container;
		uint32_t best = 0;
		for(uint32_t i = 0; i < c.nation_size(); ++i) {
			auto const n = dcon::nation_id::from_index(int32_t(i));
			uint32_t const armies = uint32_t(c.army_control_of_controller(n).size());
			if(armies > best) {
				best = armies;
				s.local_player_nation = n;
			}
		}
		size_t most = 0;
		for(auto l : c.army_control_of_controller(s.local_player_nation)) {
			auto const a = dcon::army_id(l);
			if(c.army_membership_of_army(a).size() > most) {
				most = c.army_membership_of_army(a).size();
				largest = a;
			}
		}
		ui::make_unit_map_icons(s);
		if(!s.ui_data.units_root || !s.ui_data.units_root->child_at(0))
			std::abort(); // no icons: the interface files lack their definitions
	}
	~icon_world() {
		state.reset();
		std::error_code ec;
		std::filesystem::remove_all(folder, ec);
	}
	ui::unit_icons_root& root() {
		return *static_cast<ui::unit_icons_root*>(state->ui_data.units_root.get());
	}
};

icon_world& world(int32_t percent = 100) {
	static std::map<int32_t, std::unique_ptr<icon_world>> built;
	auto& w = built[percent];
	if(!w)
		w = std::make_unique<icon_world>(percent);
	return *w;
}

void count_icons(benchmark::State& st, icon_world& w) {
	st.counters["icons"] = double(w.root().children.size());
	st.counters["shown"] = double(w.root().live_children().size());
	st.counters["provinces"] = double(w.state->container.province_size());
	st.counters["armies"] = double(w.state->container.army_size());
	st.counters["regiments"] = double(w.state->container.regiment_size());
}

void units_root_update(benchmark::State& st) {
	auto& w = world(int32_t(st.range(0)));
	auto& s = *w.state;
	for(auto _ : st)
		w.root().dispatch_update(s);
	count_icons(st, w);
}
BENCHMARK(units_root_update)->Arg(400)->Arg(200)->Arg(100)->Arg(50)->Arg(25)->Unit(benchmark::kMicrosecond);

// The same after a game update that changed every regiment's and ship's strength a little, so that
// every shown unit icon gives its children new figures (the nudge, over every regiment and ship, is
// timed with it).
void units_root_update_with_every_unit_changed(benchmark::State& st) {
	auto& w = world(int32_t(st.range(0)));
	auto& s = *w.state;
	auto& c = s.container;
	float step = 1.0e-4f;
	for(auto _ : st) {
		step = -step;
		for(uint32_t i = 0; i < c.regiment_size(); ++i)
			c.regiment.strength[dcon::regiment_id::from_index(int32_t(i))] += step;
		for(uint32_t i = 0; i < c.ship_size(); ++i)
			c.ship.strength[dcon::ship_id::from_index(int32_t(i))] += step;
		w.root().dispatch_update(s);
	}
	count_icons(st, w);
}
BENCHMARK(units_root_update_with_every_unit_changed)->Arg(400)->Arg(200)->Arg(100)->Unit(benchmark::kMicrosecond);

void plain_province_loop(benchmark::State& st) {
	auto& w = world(int32_t(st.range(0)));
	auto const& c = w.state->container;
	for(auto _ : st) {
		double sum = 0.0;
		for(uint32_t i = 0; i < c.province_size(); ++i) {
			auto const p = dcon::province_id::from_index(int32_t(i));
			for(auto a : c.army_location_of_location(p))
				for(auto r : c.army_membership_of_army(dcon::army_id(a)))
					sum += c.regiment.strength[dcon::regiment_id(r)];
			for(auto v : c.navy_location_of_location(p))
				for(auto m : c.navy_membership_of_navy(dcon::navy_id(v)))
					sum += c.ship.strength[dcon::ship_id(m)];
		}
		benchmark::DoNotOptimize(sum);
	}
	count_icons(st, w);
}
BENCHMARK(plain_province_loop)->Arg(400)->Arg(200)->Arg(100)->Arg(50)->Arg(25)->Unit(benchmark::kMicrosecond);

// The walk of every icon with the index rebuilt: what the root does once its children changed.
void units_root_walk_of_every_icon(benchmark::State& st) {
	auto& w = world();
	auto& s = *w.state;
	for(auto _ : st) {
		w.root().invalidate();
		w.root().dispatch_update(s);
	}
	count_icons(st, w);
}
BENCHMARK(units_root_walk_of_every_icon)->Unit(benchmark::kMicrosecond);

// The same icons made a second time into a plain container, updated by walking every one: the
// units root's update as it was before it indexed its icons.
void plain_container_of_the_icons(benchmark::State& st) {
	auto& w = world();
	auto& s = *w.state;
	ui::container plain;
	std::vector<ui::owned_element> made;
	for(auto const& row : ui::map_icon_rows()) {
		if(row.root != ui::icon_root::units)
			continue;
		if(auto const d = ui::definition_or_report(s, row.gui_name))
			for(auto const p : ui::icon_provinces_of(s, row.provinces))
				made.push_back(row.make(s, d, p));
	}
	ui::add_children_to_front(plain, std::move(made));
	plain.dispatch_update(s);
	for(auto _ : st)
		plain.dispatch_update(s);
	st.counters["icons"] = double(plain.children.size());
}
BENCHMARK(plain_container_of_the_icons)->Unit(benchmark::kMicrosecond);

// The camera at the units' zoom over the largest army, the window 1280 x 720, every province seen.
void place_camera(icon_world& w) {
	auto& s = *w.state;
	s.ui_data.textures.handle = &no_texture;
	s.window_size.x_size = 1280;
	s.window_size.y_size = 720;
	s.map_view.zoom = 8.0f;
	s.map_view.map_data.visible_provinces.assign(s.container.province_size() + 1, true);
	map::center_map_on_province(s, s.container.army_get_location(w.largest));
}

void icon_placement(benchmark::State& st) {
	auto& w = world();
	auto& s = *w.state;
	place_camera(w);
	ogl::recording_sink sink;
	sink.install(s);
	int64_t drawn = 0;
	for(auto _ : st) {
		sink.clear();
		w.root().dispatch_render(s, 0, 0);
		benchmark::ClobberMemory();
	}
	for(auto const i : w.root().live_children())
		if(auto* icon = dynamic_cast<ui::province_map_icon*>(w.root().children[i].get()); icon && icon->drawn)
			++drawn;
	st.counters["drawn"] = double(drawn);
	st.counters["draws"] = double(sink.records().size());
	count_icons(st, w);
}
BENCHMARK(icon_placement)->Unit(benchmark::kMicrosecond);

void map_to_screen_for_shown_icons(benchmark::State& st) {
	auto& w = world();
	auto& s = *w.state;
	place_camera(w);
	std::vector<glm::vec2> at;
	for(auto const i : w.root().live_children())
		if(auto* icon = dynamic_cast<ui::province_map_icon*>(w.root().children[i].get())) {
			auto const a = icon->anchor(s);
			at.emplace_back(a.x / float(s.world_map.size_x), 1.0f - a.y / float(s.world_map.size_y));
		}
	glm::vec2 const size(1280.0f, 720.0f);
	for(auto _ : st) {
		int32_t on_screen = 0;
		for(auto const& p : at) {
			glm::vec2 out;
			on_screen += map::map_to_screen(s, p, size, out) ? 1 : 0;
			benchmark::DoNotOptimize(out);
		}
		benchmark::DoNotOptimize(on_screen);
	}
	st.counters["calls"] = double(at.size());
}
BENCHMARK(map_to_screen_for_shown_icons)->Unit(benchmark::kMicrosecond);

// An in-game frame over the map at the units' zoom, with the largest army's window open or nothing
// selected.
struct ingame_frame {
	ogl::recording_sink sink;
	explicit ingame_frame(icon_world& w) {
		auto& s = *w.state;
		place_camera(w);
		// The in-game build makes the icons afresh.
		w.root().children.clear();
		ui::build_ingame_ui(s);
		ui::switch_scene(s, ui::scene_id::in_game);
		auto& root = *s.ui_data.root;
		root.base_data.size_x = 1280;
		root.base_data.size_y = 720;
		s.mouse_state.mouse_x = 1270;
		s.mouse_state.mouse_y = 10;
		sink.install(s);
	}
};

void frame_with(benchmark::State& st, bool army_open) {
	auto& w = world();
	auto& s = *w.state;
	static ingame_frame frame(w);
	s.selected_armies.clear();
	s.selected_navies.clear();
	if(army_open)
		ui::select_army(s, w.largest);
	ui::ingame_on_selection_update(s);
	auto const now = std::chrono::steady_clock::now();
	ui::on_frame_ui(s, now);
	for(auto _ : st) {
		frame.sink.clear();
		text::begin_text_frame(s);
		ui::on_frame_ui(s, now);
		benchmark::ClobberMemory();
	}
	auto* army = ui::window_of(s, ui::window_id::army_status);
	bool const open = army && army->is_visible();
	if(open != army_open)
		st.SkipWithError(army_open ? "the army window did not open" : "the army window is open");
	st.counters["draws"] = double(frame.sink.records().size());
	st.counters["regiments"] = double(s.container.army_membership_of_army(w.largest).size());
}
void frame_with_army_window(benchmark::State& st) {
	frame_with(st, true);
}
void frame_over_the_map_alone(benchmark::State& st) {
	frame_with(st, false);
}
BENCHMARK(frame_with_army_window)->Unit(benchmark::kMicrosecond);
BENCHMARK(frame_over_the_map_alone)->Unit(benchmark::kMicrosecond);

} // namespace
