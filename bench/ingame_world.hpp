// The generated world (at a scale in percent of the full size) after a month of game days, with the
// in-game interface built for the nation with the most pops, its windows opened through the
// registry and drawn into a recording sink: the world the window benchmarks share.
#pragma once
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/built_world.hpp"
#include "core/settings/user_settings_file.hpp"
#include "core/state.hpp"
#include "graphics/draw_sink.hpp"
#include "gui/elements/default_factory.hpp"
#include "gui/frame/frame.hpp"
#include "gui/frame/ingame_root.hpp"
#include "gui/frame/roots.hpp"
#include "gui/frame/scenes.hpp"
#include "gui/framework/container.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/interface_state.hpp"
#include "gui/framework/window_registry.hpp"
#include "mapview/map_view.hpp"
#include "mapview/projections.hpp"
#include "simulation/game_day.hpp"
#include "text/locales.hpp"
#include "text/shaping.hpp"
#include "worldgen/worldgen.hpp"

namespace bench {

inline uint32_t no_texture(sys::state&, dcon::texture_id t, bool) {
	return 1000u + t.value;
}

inline std::filesystem::path generated_at(std::string const& prefix, int32_t percent) {
	std::string pattern = "/tmp/" + prefix + "_" + std::to_string(percent) + "_XXXXXX";
	if(!mkdtemp(pattern.data()))
		std::abort();
	std::string error;
	if(!worldgen::generate(worldgen::options{ 1, double(percent) / 100.0 }, pattern, error)) {
		std::fprintf(stderr, "%s\n", error.c_str());
		std::abort();
	}
	return pattern;
}

// The first element of the subtree of the type, depth first.
template<typename T>
T* find_in(ui::element* e) {
	if(!e)
		return nullptr;
	if(auto* t = dynamic_cast<T*>(e))
		return t;
	if(auto* c = dynamic_cast<ui::container*>(e))
		for(auto& child : c->children)
			if(auto* t = find_in<T>(child.get()))
				return t;
	return nullptr;
}

struct ingame_world {
	std::filesystem::path folder;
	std::unique_ptr<sys::state> state;
	dcon::nation_id player;
	size_t player_pops = 0;
	double seconds_to_build = 0.0;
	double days_seconds = 0.0;
	ogl::recording_sink sink;

	ingame_world(std::string const& prefix, int32_t percent) {
		auto const start = std::chrono::steady_clock::now();
		folder = generated_at(prefix, percent);
		state = bench::build_world(folder);
		auto& s = *state;
		// A month of game days, so that the economy's figures (pools, production, needs) are filled.
		auto const steps = sys::game_day_steps();
		for(int32_t d = 0; d < 31; ++d) {
			s.current_date += 1;
			auto const dv = sys::calendar_of(s);
			for(auto const& step : steps)
				if(sys::is_due(step.when, dv))
					step.run(s, dv);
		}
		days_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
		// The program's fonts, found below the world's folder.
		std::error_code ec;
		std::filesystem::create_directory_symlink(ENGINE_BUILD_ASSETS_DIR, folder / "assets", ec);
		ui::load_user_settings(s);
		text::start_locale(s);
		ui::fill_definitions_by_name(s);
		ui::install_default_factory(s);
		ui::make_interface_roots(s);
		auto const& c = s.container;
		for(auto n : c.nation_range()) {
			size_t count = 0;
			for(auto po : c.province_ownership_of_nation(n))
				count += c.pop_location_of_province(dcon::province_id(po)).size();
			if(count > player_pops) {
				player_pops = count;
				player = n;
			}
		}
		s.local_player_nation = player;
		s.ui_data.textures.handle = &no_texture;
		s.window_size.x_size = 1280;
		s.window_size.y_size = 720;
		s.map_view.map_data.visible_provinces.assign(c.province_size() + 1, true);
		if(auto const capital = c.nation.capital[player])
			map::center_map_on_province(s, capital);
		ui::build_ingame_ui(s);
		ui::switch_scene(s, ui::scene_id::in_game);
		auto& root = *s.ui_data.root;
		root.base_data.size_x = 1280;
		root.base_data.size_y = 720;
		s.mouse_state.mouse_x = 1270;
		s.mouse_state.mouse_y = 710;
		sink.install(s);
		seconds_to_build = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
		std::fprintf(stderr, "world %d%%: generated, built and a month run in %.1f s (%.1f s to the month's end)\n", percent,
			seconds_to_build, days_seconds);
	}
	~ingame_world() {
		sink.uninstall(); // it reads the state it was installed in
		state.reset();
		std::error_code ec;
		std::filesystem::remove_all(folder, ec);
	}
	ui::element* open(ui::window_id id) {
		ui::hide_group(*state, ui::row_of(id).group);
		auto* w = ui::open_window(*state, id);
		if(!w || !w->is_visible())
			std::abort();
		return w;
	}
};

// Times interface frames (the update and the drawing into the sink) with the window open, or with
// its group hidden: the window's own cost is the difference.
inline void time_frames(benchmark::State& st, ingame_world& w, ui::window_id id, bool open) {
	auto& s = *w.state;
	if(open)
		(void)w.open(id);
	else
		ui::hide_group(s, ui::row_of(id).group);
	auto const now = std::chrono::steady_clock::now();
	ui::on_frame_ui(s, now);
	for(auto _ : st) {
		w.sink.clear();
		text::begin_text_frame(s);
		ui::on_frame_ui(s, now);
		benchmark::ClobberMemory();
	}
	auto* e = ui::window_of(s, id);
	if((e && e->is_visible()) != open)
		st.SkipWithError(open ? "the window did not stay open" : "the window is open");
	st.counters["draws"] = double(w.sink.records().size());
}

// One world per prefix and scale, made on first use and kept for the program's run.
inline ingame_world& ingame_world_at(std::string const& prefix, int64_t percent) {
	static std::map<std::pair<std::string, int64_t>, std::unique_ptr<ingame_world>> built;
	auto& w = built[{prefix, percent}];
	if(!w)
		w = std::make_unique<ingame_world>(prefix, int32_t(percent));
	return *w;
}

} // namespace bench
