// The top bar's update on the generated full-size world (its values, commodity lists and eleven
// alerts, the colonial alert walking every state definition), against the plainest loop over the
// same rule questions: each decision's two conditions and one colony test per state definition.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "bench/built_world.hpp"
#include "core/settings/user_settings_file.hpp"
#include "core/state.hpp"
#include "gamerules/provinces/provinces.hpp"
#include "gui/frame/roots.hpp"
#include "gui/frame/scenes.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/window_registry.hpp"
#include "gui/windows/topbar/topbar_window.hpp"
#include "script/trigger/eval/evaluator.hpp"
#include "text/locales.hpp"

namespace {

struct topbar_world {
	bench::generated_folder folder{"bramo_topbar_bench"};
	std::unique_ptr<sys::state> state;
	ui::element* bar = nullptr;
	dcon::nation_id player;

	topbar_world() {
		state = bench::build_world(folder.path);
		auto& s = *state;
		ui::load_user_settings(s);
		text::start_locale(s);
		ui::fill_definitions_by_name(s);
		ui::make_interface_roots(s);
		s.ui_data.root->base_data.size_x = 1920;
		s.ui_data.root->base_data.size_y = 1080;
		// The first nation with provinces plays.
		for(uint32_t i = 0; i < s.container.nation_size() && !player; ++i) {
			dcon::nation_id const n(uint16_t(i + 1));
			if(!s.container.province_ownership_of_nation(n).empty())
				player = n;
		}
		s.local_player_nation = player;
		ui::switch_scene(s, ui::scene_id::in_game);
		bar = ui::make_window(s, ui::window_id::topbar, *s.ui_data.root, true);
		if(!bar)
			std::abort();
	}
};

topbar_world& world() {
	static topbar_world w;
	return w;
}

void BM_topbar_update(benchmark::State& st) {
	auto& w = world();
	for(auto _ : st)
		w.bar->dispatch_update(*w.state);
}
BENCHMARK(BM_topbar_update)->Unit(benchmark::kMicrosecond);

// The rule questions alone: every decision's potential and allow for the player, and whether it
// may start a colony in each state definition.
void BM_baseline_decisions_and_colonies(benchmark::State& st) {
	auto& w = world();
	auto const& s = *w.state;
	auto const& c = s.container;
	int32_t const slot = w.player.index();
	for(auto _ : st) {
		int32_t count = 0;
		for(uint32_t i = 0; i < c.decision_size(); ++i) {
			auto const d = dcon::decision_id::from_index(int32_t(i));
			if(auto const p = c.decision.potential[d])
				count += trigger::evaluate(s, p, slot, slot, -1);
			if(auto const a = c.decision.allow[d])
				count += trigger::evaluate(s, a, slot, slot, -1);
		}
		for(uint32_t i = 0; i < c.state_definition_size(); ++i)
			count += provinces::can_start_colony(s, w.player, dcon::state_definition_id(uint16_t(i + 1)));
		benchmark::DoNotOptimize(count);
	}
}
BENCHMARK(BM_baseline_decisions_and_colonies)->Unit(benchmark::kMicrosecond);

} // namespace
