// The map's unit icons on the generated full-size world (the five kinds for every province) against
// the plainest loop doing the same data work in the same run: the units root's update after a game
// update against a walk over the provinces reading their armies and navies and summing the
// regiments' and ships' strengths.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "bench/built_world.hpp"
#include "core/state.hpp"
#include "gui/frame/roots.hpp"
#include "gui/framework/container.hpp"
#include "gui/framework/factory.hpp"
#include "gui/windows/military/unit_map_icons.hpp"

namespace {

struct icon_world {
	bench::generated_folder folder{"military_windows_bench"};
	std::unique_ptr<sys::state> state = bench::build_world(folder.path);

	icon_world() {
		auto& s = *state;
		ui::fill_definitions_by_name(s);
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
		ui::make_unit_map_icons(s);
		if(!s.ui_data.units_root || !s.ui_data.units_root->child_at(0))
			std::abort(); // no icons: the interface files lack their definitions
	}
};

icon_world& world() {
	static icon_world w;
	return w;
}

void units_root_update(benchmark::State& st) {
	auto& s = *world().state;
	for(auto _ : st)
		s.ui_data.units_root->dispatch_update(s);
	int64_t icons = 0;
	for(int32_t i = 0; s.ui_data.units_root->child_at(i); ++i)
		++icons;
	st.counters["icons"] = double(icons);
}
BENCHMARK(units_root_update)->Unit(benchmark::kMicrosecond);

void plain_province_loop(benchmark::State& st) {
	auto& s = *world().state;
	auto const& c = s.container;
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
}
BENCHMARK(plain_province_loop)->Unit(benchmark::kMicrosecond);

} // namespace
