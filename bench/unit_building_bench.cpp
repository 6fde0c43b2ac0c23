// The large build-units window's list for one unit type on the generated full-size world: the
// places of the nation with the most provinces, grouped by continent, against a plain loop over
// the same provinces' pops reading the fields the list reads (culture, type, size).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "bench/built_world.hpp"
#include "core/state.hpp"
#include "gui/windows/units/unit_building.hpp"

namespace {

struct world {
	std::unique_ptr<sys::state> state;
	dcon::unit_type_id type;
	world() {
		static bench::generated_folder const folder("unit_building_bench");
		state = bench::build_world(folder.path);
		auto& s = *state;
		auto& c = s.container;
		size_t most = 0;
		for(auto n : c.nation_range()) {
			auto const owned = c.province_ownership_of_nation(n).size();
			if(owned > most) {
				most = owned;
				s.local_player_nation = n;
			}
		}
		type = s.military_definitions.infantry ? s.military_definitions.infantry : dcon::unit_type_id::from_value(1);
	}
};

world& shared() {
	static world w;
	return w;
}

void bm_nation_build_list(benchmark::State& st) {
	auto& w = shared();
	size_t rows = 0;
	for(auto _ : st) {
		auto const list = ui::nation_buildable_units(*w.state, w.type, false);
		rows = list.size();
		benchmark::DoNotOptimize(list.data());
	}
	st.counters["rows"] = double(rows);
	st.counters["provinces"] = double(w.state->container.province_ownership_of_nation(w.state->local_player_nation).size());
}

// The baseline: every pop of the nation's provinces, its culture, type and size read once.
void bm_plain_pop_loop(benchmark::State& st) {
	auto& w = shared();
	auto const& s = *w.state;
	auto const& c = s.container;
	for(auto _ : st) {
		uint64_t sum = 0;
		for(auto const member : c.province_ownership_of_nation(s.local_player_nation))
			for(auto const pm : c.pop_location_of_province(dcon::province_id(member))) {
				auto const p = dcon::pop_id(pm);
				sum += c.pop.culture[p].value + c.pop.poptype[p].value + (c.pop.size[p] >= s.defines.pop_min_size_for_regiment);
			}
		benchmark::DoNotOptimize(sum);
	}
}

} // namespace

BENCHMARK(bm_plain_pop_loop)->Unit(benchmark::kMicrosecond);
BENCHMARK(bm_nation_build_list)->Unit(benchmark::kMicrosecond);
