// The population window's update of its pop list (gather by selection and filter, then the sort by
// nationality name and by militancy; the full sort, and the window's kept order updated with nothing
// changed or after a game day) and its six distribution sums, on the generated full-size
// world: for its largest nation, and for one nation given every land province; against a loop
// over the same pops reading size, and one pass summing sizes per culture.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/built_world.hpp"
#include "gamerules/provinces/provinces.hpp"
#include "gui/templates/sort_orders.hpp"
#include "gui/windows/population/pop_distributions.hpp"
#include "gui/windows/population/population_window.hpp"
#include "queries/province_kinds.hpp"
#include "simulation/game_day.hpp"

namespace {

struct worlds {
	bench::generated_folder folder{"bench_population"};
	std::unique_ptr<sys::state> state = bench::build_world(folder.path);
	dcon::nation_id largest;
	dcon::nation_id everything;
	std::unique_ptr<sys::state> whole = bench::build_world(folder.path);
	// The same as whole, for the runs with game days between updates, so that the others read the
	// world as built.
	std::unique_ptr<sys::state> moving = bench::build_world(folder.path);
	dcon::nation_id moving_nation;
	worlds() {
		largest = largest_nation(*state);
		everything = give_every_land_province(*whole);
		moving_nation = give_every_land_province(*moving);
	}
	// Every land province to the largest nation: one nation holds every pop of the world.
	static dcon::nation_id give_every_land_province(sys::state& s) {
		auto const n = largest_nation(s);
		auto& c = s.container;
		for(auto p : c.province_range()) {
			if(provinces::is_land(s, p) && c.province_ownership.nation[p] && c.province_ownership.nation[p] != n)
				(void)provinces::change_province_owner(s, p, n);
		}
		return n;
	}
	static dcon::nation_id largest_nation(sys::state const& s) {
		auto const& c = s.container;
		std::vector<int32_t> pops(c.nation_size() + 1, 0);
		for(auto p : c.pop_range()) {
			auto const owner = c.province_ownership.nation[c.pop_get_province(p)];
			if(owner)
				++pops[size_t(owner.index())];
		}
		dcon::nation_id best;
		int32_t most = -1;
		for(auto n : c.nation_range()) {
			if(pops[size_t(n.index())] > most) {
				most = pops[size_t(n.index())];
				best = n;
			}
		}
		return best;
	}
};
worlds& world() {
	static worlds w;
	return w;
}

// The window's state, without its elements: every pop type shown, the nation selected.
void set_up(ui::population_window& w, sys::state const& s, dcon::nation_id n) {
	w.type_filter.assign(s.container.pop_type_size(), true);
	w.selection = ui::pop_left_side_data{uint16_t(n.value), ui::pop_left_side_data::nation};
}

// Args: world (0 the largest nation, 1 the nation holding every pop), key (2 nationality, 5 militancy).
void BM_population_gather_and_sort(benchmark::State& bs) {
	auto& w = world();
	auto& s = bs.range(0) == 0 ? *w.state : *w.whole;
	auto const n = bs.range(0) == 0 ? w.largest : w.everything;
	ui::population_window window;
	set_up(window, s, n);
	std::vector<dcon::pop_id> pops;
	for(auto _ : bs) {
		window.gather_pop_list(s, pops);
		ui::sort_pop_list(s, pops, ui::pop_sort_key(bs.range(1)), true);
		benchmark::DoNotOptimize(pops.data());
	}
	bs.counters["pops"] = double(pops.size());
}
BENCHMARK(BM_population_gather_and_sort)
	->ArgNames({"world", "key"})
	->Args({0, 2})
	->Args({0, 5})
	->Args({1, 2})
	->Args({1, 5})
	->Unit(benchmark::kMillisecond);

// Baseline: the same pops, gathered once outside the timing, their sizes summed.
void BM_population_baseline_sizes(benchmark::State& bs) {
	auto& w = world();
	auto& s = bs.range(0) == 0 ? *w.state : *w.whole;
	auto const n = bs.range(0) == 0 ? w.largest : w.everything;
	ui::population_window window;
	set_up(window, s, n);
	std::vector<dcon::pop_id> pops;
	window.gather_pop_list(s, pops);
	for(auto _ : bs) {
		float sum = 0.0f;
		for(auto p : pops)
			sum += s.container.pop.size[p];
		benchmark::DoNotOptimize(sum);
	}
	bs.counters["pops"] = double(pops.size());
}
BENCHMARK(BM_population_baseline_sizes)->ArgNames({"world"})->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The six distribution sums over the nation's listed pops (arg world as above) against one pass
// summing sizes per culture.
void BM_population_distributions(benchmark::State& bs) {
	auto& w = world();
	auto& s = bs.range(0) == 0 ? *w.state : *w.whole;
	auto const n = bs.range(0) == 0 ? w.largest : w.everything;
	ui::population_window window;
	set_up(window, s, n);
	std::vector<dcon::pop_id> pops;
	window.gather_pop_list(s, pops);
	std::vector<float> totals;
	for(auto _ : bs) {
		ui::sum_contributions<dcon::pop_type_id>(s, pops, totals);
		ui::sum_contributions<dcon::religion_id>(s, pops, totals);
		ui::sum_contributions<dcon::ideology_id>(s, pops, totals);
		ui::sum_contributions<dcon::culture_id>(s, pops, totals);
		ui::sum_contributions<dcon::issue_option_id>(s, pops, totals);
		ui::sum_contributions<dcon::political_party_id>(s, pops, totals);
		benchmark::DoNotOptimize(totals.data());
	}
	bs.counters["pops"] = double(pops.size());
}
BENCHMARK(BM_population_distributions)->ArgNames({"world"})->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_population_distributions_baseline(benchmark::State& bs) {
	auto& w = world();
	auto& s = bs.range(0) == 0 ? *w.state : *w.whole;
	auto const n = bs.range(0) == 0 ? w.largest : w.everything;
	ui::population_window window;
	set_up(window, s, n);
	std::vector<dcon::pop_id> pops;
	window.gather_pop_list(s, pops);
	std::vector<float> totals(s.container.culture_size(), 0.0f);
	for(auto _ : bs) {
		std::fill(totals.begin(), totals.end(), 0.0f);
		for(auto p : pops)
			totals[size_t(s.container.pop.culture[p].index())] += s.container.pop.size[p];
		benchmark::DoNotOptimize(totals.data());
	}
	bs.counters["pops"] = double(pops.size());
}
BENCHMARK(BM_population_distributions_baseline)->ArgNames({"world"})->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The gather alone, on the nation holding every pop.
void BM_population_gather(benchmark::State& bs) {
	auto& w = world();
	auto& s = *w.whole;
	ui::population_window window;
	set_up(window, s, w.everything);
	std::vector<dcon::pop_id> gathered;
	for(auto _ : bs) {
		window.gather_pop_list(s, gathered);
		benchmark::DoNotOptimize(gathered.data());
	}
}
BENCHMARK(BM_population_gather)->Unit(benchmark::kMillisecond);

// The window's pop list update (ui::population_window::update_pop_list: the kept gather and order).
// Args: world (0 the largest nation, 1 the nation holding every pop), key (2 nationality,
// 5 militancy), change between updates, outside the timing (0 nothing; 1 the change count raised
// with nothing else changed, as after a command that moves no pop; 2 a game day, on a copy of the
// world of every pop that only these runs move), kept (1 the window's update; 0 the gather and full
// sort, over the same days).
void BM_population_pop_list_update(benchmark::State& bs) {
	auto& w = world();
	auto const change = bs.range(2);
	auto& s = bs.range(0) == 0 ? *w.state : (change == 2 ? *w.moving : *w.whole);
	auto const n = bs.range(0) == 0 ? w.largest : (change == 2 ? w.moving_nation : w.everything);
	ui::population_window window;
	set_up(window, s, n);
	window.sort_key = ui::pop_sort_key(bs.range(1));
	bool const kept = bs.range(3) != 0;
	std::vector<dcon::pop_id> pops;
	window.update_pop_list(s, pops);
	for(auto _ : bs) {
		if(change != 0) {
			bs.PauseTiming();
			if(change == 2)
				sys::single_game_tick(s);
			else
				s.game_state_changed();
			bs.ResumeTiming();
		}
		if(kept) {
			window.update_pop_list(s, pops);
		} else {
			window.gather_pop_list(s, pops);
			ui::sort_pop_list(s, pops, window.sort_key, true);
		}
		benchmark::DoNotOptimize(pops.data());
	}
	bs.counters["pops"] = double(pops.size());
}
BENCHMARK(BM_population_pop_list_update)
	->ArgNames({"world", "key", "change", "kept"})
	->Args({1, 2, 0, 1})
	->Args({1, 5, 0, 1})
	->Args({1, 2, 1, 1})
	->Args({1, 5, 1, 1})
	->Args({0, 2, 0, 1})
	->Args({0, 2, 1, 1})
	->Args({0, 5, 1, 1})
	->Unit(benchmark::kMillisecond);
BENCHMARK(BM_population_pop_list_update)
	->ArgNames({"world", "key", "change", "kept"})
	->Args({1, 2, 2, 1})
	->Args({1, 2, 2, 0})
	->Args({1, 5, 2, 1})
	->Args({1, 5, 2, 0})
	->Iterations(40)
	->Unit(benchmark::kMillisecond);

} // namespace
