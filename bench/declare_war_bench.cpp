// The declare-war dialog's goal list on the generated full-size world: the casus belli types one
// nation may use against every other nation, against the plainest loop asking only the types'
// conditions for the same pairs in the same run.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/built_world.hpp"
#include "core/state.hpp"
#include "gamerules/military/wars.hpp"
#include "gui/windows/diplomacy/declare_war_dialog.hpp"

namespace {

struct war_world {
	bench::generated_folder folder{"declare_war_bench"};
	std::unique_ptr<sys::state> state = bench::build_world(folder.path);
	std::vector<dcon::nation_id> nations;

	war_world() {
		auto& c = state->container;
		for(uint32_t i = 0; i < c.nation_size(); ++i) {
			auto const n = dcon::nation_id::from_index(int32_t(i));
			if(c.nation_is_valid(n) && c.nation.owned_province_count[n] != 0)
				nations.push_back(n);
		}
		state->local_player_nation = nations.front();
	}
};

war_world& world() {
	static war_world w;
	return w;
}

void goal_list_against_every_nation(benchmark::State& st) {
	auto& w = world();
	auto& s = *w.state;
	std::vector<dcon::cb_type_id> items;
	int64_t listed = 0;
	for(auto _ : st) {
		listed = 0;
		for(auto t : w.nations) {
			ui::war_goal_choices(s, s.local_player_nation, t, items);
			listed += int64_t(items.size());
		}
		benchmark::DoNotOptimize(listed);
	}
	st.counters["nations"] = double(w.nations.size());
	st.counters["cb_types"] = double(s.container.cb_type_size());
	st.counters["listed"] = double(listed);
}
BENCHMARK(goal_list_against_every_nation)->Unit(benchmark::kMicrosecond);

void conditions_alone_against_every_nation(benchmark::State& st) {
	auto& w = world();
	auto& s = *w.state;
	for(auto _ : st) {
		int64_t met = 0;
		for(auto t : w.nations)
			for(auto const c : s.container.cb_type_range())
				met += military::cb_conditions_satisfied(s, s.local_player_nation, t, c) ? 1 : 0;
		benchmark::DoNotOptimize(met);
	}
}
BENCHMARK(conditions_alone_against_every_nation)->Unit(benchmark::kMicrosecond);

} // namespace
