// The country windows on the generated world (arg: the world's scale in percent: 100, 200, and 560, the
// largest whose 16,800 provinces fit the container's 17,000; scale 8 would ask for 24,000) after a month of game
// days, each opened through the interface for the nation with the most pops, against the plainest code
// over the same data in the same run:
// - the diplomacy window's nation list rebuilt (gathered, sorted, rows updated) by name (key 0) and by
//   the second great power's influence (key 0x41), against std::sort of the same ids by keys made
//   before the timing, ties by id;
// - the politics window's decision list rebuilt, against one loop evaluating each decision's potential
//   and allow for the player (allow where potential holds, as the list does, and for every decision);
// - the trade window's list of the pops' needs updated while the world stays and after its change count moved,
//   against one walk over the player's pops summing
//   size times satisfaction per pop type, then each good's needs of each type weighed by those sums
//   (and every good's figure asked good by good, a walk each, for scale);
// - the goods tooltip of the good most produced, against one walk over the nations, provinces and
//   factories summing the same arrays;
// - an interface frame (update and drawing into the recording sink) with the diplomacy window open,
//   against the same frame over the map alone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/built_world.hpp"
#include "bench/ingame_world.hpp"
#include "core/settings/user_settings_file.hpp"
#include "core/state.hpp"
#include "gamerules/economy/economy.hpp"
#include "gamerules/nations/nations.hpp"
#include "graphics/draw_sink.hpp"
#include "gui/frame/frame.hpp"
#include "gui/frame/ingame_root.hpp"
#include "gui/frame/roots.hpp"
#include "gui/frame/scenes.hpp"
#include "gui/framework/container.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/interface_state.hpp"
#include "gui/framework/window_registry.hpp"
#include "gui/windows/diplomacy/diplomacy_window.hpp"
#include "gui/windows/politics/decisions.hpp"
#include "gui/windows/trade/trade_window.hpp"
#include "mapview/map_view.hpp"
#include "mapview/projections.hpp"
#include "script/trigger/eval/evaluator.hpp"
#include "simulation/game_day.hpp"
#include "parsing/interface/font_ids.hpp"
#include "text/fonts.hpp"
#include "text/layout.hpp"
#include "text/locales.hpp"
#include "text/names.hpp"
#include "text/shaping.hpp"
#include "worldgen/worldgen.hpp"
// the budget window's needs charts
#include "gamerules/provinces/provinces.hpp"
#include "gui/windows/budget/budget_window.hpp"
#include "queries/province_kinds.hpp"

namespace {

using bench::find_in;
using country_world = bench::ingame_world;

country_world& world(int64_t percent) {
	return bench::ingame_world_at("country_windows_bench", percent);
}

void count_world(benchmark::State& st, country_world& w) {
	auto const& c = w.state->container;
	st.counters["nations"] = double(c.nation_size());
	st.counters["decisions"] = double(c.decision_size());
	st.counters["pops"] = double(c.pop_size());
	st.counters["player_pops"] = double(w.player_pops);
}

// ---- the diplomacy window's nation list ----

ui::diplomacy_window& diplomacy(country_world& w) {
	auto* d = dynamic_cast<ui::diplomacy_window*>(w.open(ui::window_id::diplomacy));
	if(!d || !d->country_list)
		std::abort();
	return *d;
}

// Args: scale in percent, sort key.
void diplomacy_nation_list(benchmark::State& st) {
	auto& w = world(st.range(0));
	auto& s = *w.state;
	auto& d = diplomacy(w);
	d.filter = ui::nation_list_filter{};
	d.sort = ui::nation_sort_state{uint8_t(st.range(1)), 1};
	for(auto _ : st) {
		d.country_list->dispatch_update(s);
		benchmark::DoNotOptimize(d.country_list->items.data());
	}
	st.counters["listed"] = double(d.country_list->items.size());
	st.counters["rows"] = double(d.country_list->rows.size());
	count_world(st, w);
}
// Key 0x20 sorts by nothing: the gather and the rows alone.
BENCHMARK(diplomacy_nation_list)->ArgNames({"scale", "key"})->Args({100, 0})->Args({100, 0x41})->Args({100, 0x20})
	->Args({200, 0})->Args({200, 0x41})->Args({200, 0x20})->Args({560, 0})->Args({560, 0x41})->Args({560, 0x20})
	->Unit(benchmark::kMicrosecond);

// The same nations, their keys made before the timing: the name's place among the names (key 0), the
// second great power's influence (0x41).
void diplomacy_sort_by_precomputed_keys(benchmark::State& st) {
	auto& w = world(st.range(0));
	auto& s = *w.state;
	auto const& c = s.container;
	std::vector<dcon::nation_id> listed;
	ui::diplomacy_list_nations(s, ui::nation_list_filter{}, ui::nation_sort_state{0, 1}, listed);
	std::vector<float> key(c.nation_size() + 1, 0.0f);
	if(st.range(1) == 0) {
		for(size_t i = 0; i < listed.size(); ++i)
			key[size_t(listed[i].index())] = float(i);
	} else {
		auto const gp = nations::get_nth_great_power(s, 1);
		for(auto n : listed)
			if(auto const r = c.find_gp_relationship(n, gp))
				key[size_t(n.index())] = c.gp_relationship.influence[r];
	}
	std::sort(listed.begin(), listed.end());
	std::vector<dcon::nation_id> out;
	for(auto _ : st) {
		out = listed;
		std::sort(out.begin(), out.end(), [&](dcon::nation_id a, dcon::nation_id b) {
			float const x = key[size_t(a.index())];
			float const y = key[size_t(b.index())];
			return x != y ? x > y : a.index() < b.index();
		});
		benchmark::DoNotOptimize(out.data());
	}
	st.counters["listed"] = double(listed.size());
	count_world(st, w);
}
BENCHMARK(diplomacy_sort_by_precomputed_keys)->ArgNames({"scale", "key"})->Args({100, 0})->Args({100, 0x41})
	->Args({200, 0})->Args({200, 0x41})->Args({560, 0})->Args({560, 0x41})->Unit(benchmark::kMicrosecond);

// ---- the politics window's decision list ----

void politics_decision_list(benchmark::State& st) {
	auto& w = world(st.range(0));
	auto& s = *w.state;
	auto* window = w.open(ui::window_id::politics);
	auto* list = find_in<ui::decision_listbox>(window);
	if(!list)
		std::abort();
	for(auto _ : st) {
		list->dispatch_update(s);
		benchmark::DoNotOptimize(list->items.data());
	}
	st.counters["listed"] = double(list->items.size());
	st.counters["rows"] = double(list->rows.size());
	count_world(st, w);
}
BENCHMARK(politics_decision_list)->ArgNames({"scale"})->Arg(100)->Arg(200)->Arg(560)->Unit(benchmark::kMicrosecond);

// Args: scale, and whether allow is evaluated only where potential holds (what the list shows) or
// for every decision.
void decisions_potential_and_allow(benchmark::State& st) {
	auto& w = world(st.range(0));
	auto const& s = *w.state;
	auto const& c = s.container;
	int32_t const slot = w.player.index();
	bool const every_allow = st.range(1) != 0;
	for(auto _ : st) {
		int32_t count = 0;
		for(auto d : c.decision_range()) {
			bool shown = true;
			if(auto const p = c.decision.potential[d])
				shown = trigger::evaluate(s, p, slot, slot, -1);
			count += shown;
			if(auto const a = c.decision.allow[d]; a && (shown || every_allow))
				count += trigger::evaluate(s, a, slot, slot, -1);
		}
		benchmark::DoNotOptimize(count);
	}
	count_world(st, w);
}
BENCHMARK(decisions_potential_and_allow)->ArgNames({"scale", "every_allow"})->Args({100, 0})->Args({100, 1})
	->Args({200, 0})->Args({200, 1})->Args({560, 0})->Args({560, 1})->Unit(benchmark::kMicrosecond);

// ---- the trade window's needs of the pops ----

void trade_pop_needs_list(benchmark::State& st) {
	auto& w = world(st.range(0));
	auto& s = *w.state;
	auto* window = w.open(ui::window_id::trade);
	auto* list = find_in<ui::pop_needs_listbox>(window);
	if(!list)
		std::abort();
	bool const changed = st.range(1) != 0;
	for(auto _ : st) {
		// changed: the world's change count moves before each update, as after a day or a command;
		// otherwise the list keeps its figures, as between days.
		if(changed)
			s.game_state_changed();
		list->dispatch_update(s);
		benchmark::DoNotOptimize(list->items.data());
	}
	st.counters["goods"] = double(list->items.size());
	st.counters["rows"] = double(list->rows.size());
	count_world(st, w);
}
BENCHMARK(trade_pop_needs_list)
	->ArgNames({"scale", "changed"})
	->ArgsProduct({{100, 200, 400, 560}, {0, 1}})
	->Unit(benchmark::kMicrosecond);

void pops_needs_one_walk(benchmark::State& st) {
	auto& w = world(st.range(0));
	auto const& c = w.state->container;
	auto const n = w.player;
	uint32_t const types = c.pop_type_size();
	uint32_t const goods = c.commodity_size();
	std::vector<float> totals(size_t(types) * 3);
	std::vector<float> needs(goods);
	for(auto _ : st) {
		std::fill(totals.begin(), totals.end(), 0.0f);
		for(auto p : c.province_ownership_of_nation(n)) {
			for(auto pop : c.pop_location_of_province(dcon::province_id(p))) {
				auto const t = c.pop.poptype[pop];
				if(!t)
					continue;
				size_t const ti = size_t(t.index());
				float const size = c.pop.size[pop];
				totals[ti] += size * c.pop.life_needs_satisfaction[pop];
				totals[types + ti] += size * c.pop.everyday_needs_satisfaction[pop];
				totals[2 * types + ti] += size * c.pop.luxury_needs_satisfaction[pop];
			}
		}
		for(uint32_t i = 1; i < goods; ++i) {
			auto const k = dcon::commodity_id::from_index(int32_t(i));
			float demand = 0.0f;
			for(uint32_t j = 0; j < types; ++j) {
				auto const t = dcon::pop_type_id::from_index(int32_t(j));
				demand += c.pop_type.life_needs.get(t, k) * totals[j] + c.pop_type.everyday_needs.get(t, k) * totals[types + j] +
					c.pop_type.luxury_needs.get(t, k) * totals[2 * types + j];
			}
			needs[i] = demand * c.nation.effective_prices.get(n, k);
		}
		benchmark::DoNotOptimize(needs.data());
	}
	count_world(st, w);
}
BENCHMARK(pops_needs_one_walk)->ArgNames({"scale"})->Arg(100)->Arg(200)->Arg(400)->Arg(560)->Unit(benchmark::kMicrosecond);

// Every good's figure asked good by good, each call walking the pops again: what the list's filter
// alone cost before it walked once per update.
void pops_needs_good_by_good(benchmark::State& st) {
	auto& w = world(st.range(0));
	auto const& s = *w.state;
	uint32_t const goods = s.container.commodity_size();
	std::vector<float> needs(goods);
	for(auto _ : st) {
		for(uint32_t i = 1; i < goods; ++i)
			needs[i] = economy::pop_consumption(s, w.player, dcon::commodity_id::from_index(int32_t(i)));
		benchmark::DoNotOptimize(needs.data());
	}
	count_world(st, w);
}
BENCHMARK(pops_needs_good_by_good)->ArgNames({"scale"})->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

// ---- the goods tooltip ----

dcon::commodity_id most_produced(sys::state const& s) {
	auto const& c = s.container;
	dcon::commodity_id best;
	float most = -1.0f;
	for(uint32_t i = 1; i < c.commodity_size(); ++i) {
		auto const k = dcon::commodity_id::from_index(int32_t(i));
		if(c.commodity.total_production[k] > most) {
			most = c.commodity.total_production[k];
			best = k;
		}
	}
	return best;
}

void goods_tooltip(benchmark::State& st) {
	auto& w = world(st.range(0));
	auto& s = *w.state;
	auto const g = most_produced(s);
	text::layout_parameters p;
	p.right = 200;
	p.bottom = 30000;
	p.font_id = text::name_to_font_id(s, "arial_14");
	p.default_colour = text::text_colour::white;
	text::layout l;
	std::vector<std::pair<float, dcon::nation_id>> producers;
	for(auto _ : st) {
		text::begin_text_frame(s);
		text::multi_column_layout writer(s, l, p, 20);
		ui::goods_tooltip(s, writer, g, w.player, producers);
		benchmark::DoNotOptimize(l.chunks.size());
	}
	st.counters["chunks"] = double(l.chunks.size());
	st.counters["producers"] = double(producers.size());
	st.counters["factories"] = double(s.container.factory_size());
	count_world(st, w);
}
BENCHMARK(goods_tooltip)->ArgNames({"scale"})->Arg(100)->Arg(200)->Arg(560)->Unit(benchmark::kMicrosecond);

void goods_sums_one_walk(benchmark::State& st) {
	auto& w = world(st.range(0));
	auto const& c = w.state->container;
	auto const g = most_produced(*w.state);
	for(auto _ : st) {
		float pool = 0.0f;
		float artisans = 0.0f;
		for(auto m : c.nation_range()) {
			pool += c.nation.domestic_market_pool.get(m, g);
			artisans += c.nation.artisan_actual_production.get(m, g);
		}
		float rgo = 0.0f;
		for(auto p : c.province_range())
			if(c.province_ownership.nation[p])
				rgo += c.province.rgo_actual_production_per_good.get(p, g);
		float factories = 0.0f;
		for(auto f : c.factory_range())
			if(c.factory_type.output[c.factory.building_type[f]] == g)
				factories += c.factory.actual_production[f];
		benchmark::DoNotOptimize(pool + artisans + rgo + factories);
	}
	count_world(st, w);
}
BENCHMARK(goods_sums_one_walk)->ArgNames({"scale"})->Arg(100)->Arg(200)->Arg(560)->Unit(benchmark::kMicrosecond);

// ---- a frame with the diplomacy window ----

void frame_with(benchmark::State& st, bool diplomacy_open) {
	auto& w = world(st.range(0));
	if(diplomacy_open)
		(void)diplomacy(w);
	bench::time_frames(st, w, ui::window_id::diplomacy, diplomacy_open);
	count_world(st, w);
}
void frame_with_diplomacy_window(benchmark::State& st) {
	frame_with(st, true);
}
void frame_over_the_map_alone(benchmark::State& st) {
	frame_with(st, false);
}
BENCHMARK(frame_with_diplomacy_window)->ArgNames({"scale"})->Arg(100)->Arg(200)->Arg(560)->Unit(benchmark::kMicrosecond);
BENCHMARK(frame_over_the_map_alone)->ArgNames({"scale"})->Arg(100)->Arg(200)->Arg(560)->Unit(benchmark::kMicrosecond);

// ---- the budget window's needs charts ----
// A strata's chart (arg: scale, whether the player was given every land province of a world of its own, so that
// it holds nearly every pop, and the strata) against one plain walk over the same pops reading the pop type,
// the size and the three satisfactions, summing the sizes of the strata's pops.

country_world& chart_world(int64_t percent, bool whole) {
	if(!whole)
		return world(percent);
	auto& w = bench::ingame_world_at("country_windows_bench_whole", percent);
	auto& s = *w.state;
	auto const& c = s.container;
	for(auto p : c.province_range())
		if(provinces::is_land(s, p) && c.province_ownership.nation[p] && c.province_ownership.nation[p] != w.player)
			(void)provinces::change_province_owner(s, p, w.player);
	size_t count = 0;
	for(auto po : c.province_ownership_of_nation(w.player))
		count += c.pop_location_of_province(dcon::province_id(po)).size();
	w.player_pops = count;
	return w;
}

void budget_strata_chart(benchmark::State& st) {
	auto& w = chart_world(st.range(0), st.range(1) != 0);
	auto const& s = *w.state;
	uint8_t const strata = uint8_t(st.range(2));
	ui::strata_chart_values v;
	for(auto _ : st) {
		v = ui::strata_chart(s, w.player, strata);
		benchmark::DoNotOptimize(v);
	}
	st.counters["strata_people"] = double(v.total);
	count_world(st, w);
}

void strata_pops_plain_walk(benchmark::State& st) {
	auto& w = chart_world(st.range(0), st.range(1) != 0);
	auto const& c = w.state->container;
	uint8_t const strata = uint8_t(st.range(2));
	size_t strata_pops = 0;
	for(auto _ : st) {
		float total = 0.0f;
		float satisfaction = 0.0f;
		strata_pops = 0;
		for(auto p : c.province_ownership_of_nation(w.player)) {
			for(auto pop : c.pop_location_of_province(dcon::province_id(p))) {
				auto const t = c.pop.poptype[pop];
				if(!t || c.pop_type.strata[t] != strata)
					continue;
				total += c.pop.size[pop];
				satisfaction += c.pop.life_needs_satisfaction[pop] + c.pop.everyday_needs_satisfaction[pop] +
					c.pop.luxury_needs_satisfaction[pop];
				++strata_pops;
			}
		}
		benchmark::DoNotOptimize(total);
		benchmark::DoNotOptimize(satisfaction);
	}
	st.counters["strata_pops"] = double(strata_pops);
	count_world(st, w);
}
// Scale 5.6 is the largest (see the head). From scale 4 on the player given every land province does not
// get them, so those rows stop at scale 2.
void strata_chart_args(benchmark::internal::Benchmark* b) {
	b->ArgNames({"scale", "whole", "strata"});
	for(int64_t strata : {0, 2}) {
		for(int64_t scale : {100, 200, 400, 560})
			b->Args({scale, 0, strata});
		for(int64_t scale : {100, 200})
			b->Args({scale, 1, strata});
	}
}
BENCHMARK(budget_strata_chart)->Apply(strata_chart_args)->Unit(benchmark::kMicrosecond);
BENCHMARK(strata_pops_plain_walk)->Apply(strata_chart_args)->Unit(benchmark::kMicrosecond);

} // namespace
