// The production window, the ledger and the population window on the generated world (arg: the world's
// scale in percent, 100 and 200) after a month of game days, each opened through the interface for the
// nation with the most pops, against the plainest code over the same data in the same run:
// - the production window's refresh with every state shown, against the factory count of each of those
//   states; "deselect all" (one toggle and one refresh per good shown), against one refresh;
// - the ledger's nation page (1) and factory page (10) rebuilt (gathered, sorted, every shown row given
//   its item), against the same rows given the gathered items unsorted; the goods price page (11),
//   against copying its 256 prices of every good;
// - an interface frame (update and drawing into the recording sink) with the population window open,
//   against the same frame over the map alone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

#include "bench/ingame_world.hpp"
#include "gamerules/economy/production.hpp"
#include "gamerules/provinces/provinces.hpp"
#include "queries/province_kinds.hpp"
#include "gui/frame/frame.hpp"
#include "gui/templates/listbox.hpp"
#include "gui/windows/ledger/ledger_graphs.hpp"
#include "gui/windows/ledger/ledger_window.hpp"
#include "gui/windows/population/population_window.hpp"
#include "gui/windows/production/production_header.hpp"
#include "gui/windows/production/production_window.hpp"
#include "text/layout.hpp"
#include "text/shaping.hpp"

namespace {

bench::ingame_world& world(int64_t percent) {
	return bench::ingame_world_at("national_windows_bench", percent);
}

// A world of its own whose player was then given every land province: the ledger's factory page lists
// the player's factories, and no nation of the generated world holds more than a few.
bench::ingame_world& whole_world(int64_t percent) {
	auto& w = bench::ingame_world_at("national_windows_bench_whole", percent);
	auto& s = *w.state;
	auto& c = s.container;
	for(auto p : c.province_range())
		if(provinces::is_land(s, p) && c.province_ownership.nation[p] && c.province_ownership.nation[p] != w.player)
			(void)provinces::change_province_owner(s, p, w.player);
	return w;
}

void count_world(benchmark::State& st, bench::ingame_world& w) {
	auto const& c = w.state->container;
	st.counters["nations"] = double(c.nation_size());
	st.counters["factories"] = double(c.factory_size());
	st.counters["player_pops"] = double(w.player_pops);
}

// Every element of the subtree that the test accepts, depth first.
void find_all(ui::element* e, std::function<bool(ui::element*)> const& accept, std::vector<ui::element*>& out) {
	if(!e)
		return;
	if(accept(e))
		out.push_back(e);
	if(auto* c = dynamic_cast<ui::container*>(e))
		for(auto& child : c->children)
			find_all(child.get(), accept, out);
}

// ---- the production window ----

ui::production_window& production(bench::ingame_world& w) {
	auto* p = dynamic_cast<ui::production_window*>(w.open(ui::window_id::production));
	if(!p || !p->state_list)
		std::abort();
	if(p->current_tab != ui::production_tab::factories)
		p->show_tab(*w.state, ui::production_tab::factories);
	p->show_empty_states = true;
	p->goods_filter.assign(p->goods_filter.size(), true);
	p->dispatch_update(*w.state);
	return *p;
}

ui::goods_selection_button& selection_button(ui::production_window& p, bool show) {
	std::vector<ui::element*> found;
	find_all(&p, [show](ui::element* e) {
		auto* b = dynamic_cast<ui::goods_selection_button*>(e);
		return b && b->show == show;
	}, found);
	if(found.empty())
		std::abort();
	return *static_cast<ui::goods_selection_button*>(found.front());
}

void production_refresh(benchmark::State& st) {
	auto& w = world(st.range(0));
	auto& s = *w.state;
	auto& p = production(w);
	for(auto _ : st) {
		p.dispatch_update(s);
		benchmark::DoNotOptimize(p.state_list->items.data());
	}
	st.counters["states"] = double(p.state_list->items.size());
	count_world(st, w);
}
BENCHMARK(production_refresh)->ArgNames({"scale"})->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

// The states the refresh lists, gathered before the timing: their factory counts.
void production_state_factory_counts(benchmark::State& st) {
	auto& w = world(st.range(0));
	auto& s = *w.state;
	auto const states = production(w).state_list->items;
	for(auto _ : st) {
		int32_t total = 0;
		for(auto si : states)
			total += economy::state_factory_count(s, si);
		benchmark::DoNotOptimize(total);
	}
	st.counters["states"] = double(states.size());
	count_world(st, w);
}
BENCHMARK(production_state_factory_counts)->ArgNames({"scale"})->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

// Every good shown before each press (select all, outside the timing).
void production_deselect_all(benchmark::State& st) {
	auto& w = world(st.range(0));
	auto& s = *w.state;
	auto& p = production(w);
	auto& deselect = selection_button(p, false);
	auto& select = selection_button(p, true);
	size_t goods = 0;
	for(auto _ : st) {
		st.PauseTiming();
		select.button_action(s);
		goods = size_t(std::count(p.goods_filter.begin(), p.goods_filter.end(), true));
		st.ResumeTiming();
		deselect.button_action(s);
		benchmark::ClobberMemory();
	}
	if(std::count(p.goods_filter.begin(), p.goods_filter.end(), true) != 0)
		st.SkipWithError("deselect all left a good shown");
	select.button_action(s);
	st.counters["goods"] = double(goods);
	st.counters["states"] = double(p.state_list->items.size());
	count_world(st, w);
}
BENCHMARK(production_deselect_all)->ArgNames({"scale"})->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

// ---- the ledger ----

ui::ledger_window& ledger(bench::ingame_world& w, uint8_t page) {
	// Opening the ledger while it is shown would hide it.
	auto* shown = ui::window_of(*w.state, ui::window_id::ledger);
	auto* l = dynamic_cast<ui::ledger_window*>(shown && shown->is_visible() ? shown : w.open(ui::window_id::ledger));
	if(!l)
		std::abort();
	l->page = page;
	l->sort = ui::ledger_page{0, ui::ledger_sort_kind::keyless, false};
	l->goods_visible.assign(w.state->container.commodity_size(), true);
	l->dispatch_update(*w.state);
	return *l;
}

template<typename Item>
std::vector<ui::listbox_row<Item>*> rows_of(ui::element* table) {
	std::vector<ui::element*> found;
	find_all(table, [](ui::element* e) { return dynamic_cast<ui::listbox_row<Item>*>(e) != nullptr; }, found);
	std::vector<ui::listbox_row<Item>*> rows;
	for(auto* e : found)
		rows.push_back(static_cast<ui::listbox_row<Item>*>(e));
	return rows;
}

// Arg 2 selects the page: 1 the nations, 10 the factories. The rows forget their items before each
// update, so that every shown row is built again, as when the page is opened or its order changes.
template<typename Item>
void ledger_table_page(benchmark::State& st, uint8_t page) {
	auto& w = page == 10 ? whole_world(st.range(0)) : world(st.range(0));
	auto& s = *w.state;
	auto& l = ledger(w, page);
	auto* table = l.tables[page - 1];
	if(!table)
		std::abort();
	auto const rows = rows_of<Item>(table);
	for(auto _ : st) {
		for(auto* r : rows)
			r->content = Item{};
		table->on_update(s);
		benchmark::ClobberMemory();
	}
	st.counters["rows"] = double(rows.size());
	count_world(st, w);
}
void ledger_nation_page(benchmark::State& st) {
	ledger_table_page<dcon::nation_id>(st, 1);
}
void ledger_factory_page(benchmark::State& st) {
	ledger_table_page<dcon::factory_id>(st, 10);
}
BENCHMARK(ledger_nation_page)->ArgNames({"scale"})->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(ledger_factory_page)->ArgNames({"scale"})->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

// The same gathering and rows, without the sort: each shown row sent the next item in id order.
template<typename Item, typename Gather>
void ledger_rows_unsorted(benchmark::State& st, uint8_t page, Gather gather) {
	auto& w = page == 10 ? whole_world(st.range(0)) : world(st.range(0));
	auto& s = *w.state;
	auto& l = ledger(w, page);
	auto* table = l.tables[page - 1];
	if(!table)
		std::abort();
	auto const rows = rows_of<Item>(table);
	std::vector<Item> items;
	for(auto _ : st) {
		for(auto* r : rows)
			r->content = Item{};
		gather(s, items);
		for(size_t k = 0; k < rows.size(); ++k) {
			if(k >= items.size()) {
				rows[k]->set_visible(s, false);
				continue;
			}
			(void)ui::send_row_content(s, rows[k], items[k]);
			rows[k]->dispatch_update(s);
		}
		benchmark::ClobberMemory();
	}
	st.counters["items"] = double(items.size());
	st.counters["rows"] = double(rows.size());
	count_world(st, w);
}
void ledger_nation_rows_unsorted(benchmark::State& st) {
	ledger_rows_unsorted<dcon::nation_id>(st, 1, &ui::ledger_nations);
}
void ledger_factory_rows_unsorted(benchmark::State& st) {
	ledger_rows_unsorted<dcon::factory_id>(st, 10, &ui::ledger_factories);
}
BENCHMARK(ledger_nation_rows_unsorted)->ArgNames({"scale"})->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(ledger_factory_rows_unsorted)->ArgNames({"scale"})->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

void ledger_goods_page(benchmark::State& st) {
	auto& w = world(st.range(0));
	auto& s = *w.state;
	auto& l = ledger(w, 11);
	auto* graphs = dynamic_cast<ui::ledger_goods_graphs*>(l.goods_graphs);
	if(!graphs)
		std::abort();
	for(auto _ : st) {
		graphs->on_update(s);
		benchmark::DoNotOptimize(graphs->maximum);
	}
	if(!(graphs->maximum > 0.0f))
		st.SkipWithError("the goods page shows no price");
	st.counters["graphs"] = double(graphs->graphs.size());
	st.counters["goods"] = double(s.container.commodity_size());
}
BENCHMARK(ledger_goods_page)->ArgNames({"scale"})->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

void ledger_goods_price_copy(benchmark::State& st) {
	auto& w = world(st.range(0));
	auto& s = *w.state;
	auto const& record = s.container.commodity.price_record;
	uint32_t const points = ui::ledger_goods_graphs::points;
	uint32_t const goods = s.container.commodity_size();
	std::vector<float> values(size_t(goods) * points);
	for(auto _ : st) {
		uint32_t const date = s.current_date.value;
		for(uint32_t i = 0; i < goods; ++i) {
			auto const k = dcon::commodity_id::from_index(int32_t(i));
			for(uint32_t j = 0; j < points; ++j) {
				uint32_t const slot = ui::price_record_slot(date, points, j);
				values[size_t(i) * points + j] =
					slot < record.key_count() ? record.get(k, dcon::price_record_slot_key::from_index(int32_t(slot))) : 0.0f;
			}
		}
		benchmark::DoNotOptimize(values.data());
	}
	st.counters["goods"] = double(goods);
}
BENCHMARK(ledger_goods_price_copy)->ArgNames({"scale"})->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

// ---- a frame with the population window ----

void frame_with(benchmark::State& st, bool population_open) {
	auto& w = world(st.range(0));
	for(auto id : {ui::window_id::production, ui::window_id::ledger})
		if(auto* e = ui::window_of(*w.state, id))
			e->set_visible(*w.state, false);
	bench::time_frames(st, w, ui::window_id::population, population_open);
	count_world(st, w);
}
void frame_with_population_window(benchmark::State& st) {
	frame_with(st, true);
}
void frame_over_the_map_alone(benchmark::State& st) {
	frame_with(st, false);
}
BENCHMARK(frame_with_population_window)->ArgNames({"scale"})->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(frame_over_the_map_alone)->ArgNames({"scale"})->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

} // namespace
