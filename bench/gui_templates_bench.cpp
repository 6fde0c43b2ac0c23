// The interface templates, each against the plainest loop doing the same data work in the same run:
// a list's row refresh (unchanged, all changed, one wheel step) against comparing the visible items
// with a copy; a pie chart's update against sorting its entries alone; the culture chart of every
// province of the generated world against reading the same demographics; the technology scan of
// every invention's limit for every technology against a flat walk over the same words; the
// population sort by size and by nationality against sorting the keys themselves; and the frame of
// the running program at 1280 x 720 with a window of the templates open, against the same program's
// frame without the window and a frame that only clears (the frame case needs a display: run under
// xvfb-run -a).
#include <benchmark/benchmark.h>

#include <GL/glew.h>
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "bench/built_world.hpp"
#include "core/interface/gui_element_definition.hpp"
#include "core/make_state.hpp"
#include "core/state.hpp"
#include "commands/commands.hpp"
#include "engine/startup.hpp"
#include "engine/windowed_start.hpp"
#include "graphics/window_loop.hpp"
#include "gui/elements/default_factory.hpp"
#include "gui/framework/factory.hpp"
#include "gui/elements/texts.hpp"
#include "core/settings/user_settings_file.hpp"
#include "gui/frame/roots.hpp"
#include "gui/framework/interface_state.hpp"
#include "gui/templates/condition_walks.hpp"
#include "gui/templates/listbox.hpp"
#include "gui/templates/piechart.hpp"
#include "gui/templates/sort_orders.hpp"
#include "parsing/context/building_context.hpp"
#include "parsing/interface/gfx_files.hpp"
#include "parsing/interface/gui_files.hpp"
#include "queries/demographics.hpp"
#include "script/trigger/codes.hpp"
#include "network/notices.hpp"
#include "script/trigger/eval/evaluator.hpp"
#include "text/locales.hpp"
#include "text/names.hpp"
#include "tests/support/templates_window.hpp"

// Every allocation of the program is counted, so a case can report how many it makes per call. (The
// compiler sees the free of the replaced operator delete as paired with an operator new it inlined.)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
std::atomic<uint64_t> allocations{0};
}
void* operator new(std::size_t n) {
	allocations.fetch_add(1, std::memory_order_relaxed);
	if(void* p = std::malloc(n ? n : 1))
		return p;
	throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
	allocations.fetch_add(1, std::memory_order_relaxed);
	if(void* p = std::malloc(n ? n : 1))
		return p;
	throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
	std::free(p);
}
void operator delete[](void* p) noexcept {
	std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
	std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
	std::free(p);
}

namespace {

// ---------------------------------------------------------------------------------------------
// Lists

constexpr char const* row_definition = R"(guiTypes = {
	windowType = {
		name = "bench_list_entry"
		position = { x = 0 y = 0 }
		size = { x = 200 y = 20 }
	}
})";
constexpr int32_t row_height = 20;

std::string read_text(std::string const& path) {
	std::ifstream in(path, std::ios::binary);
	if(!in) {
		std::fprintf(stderr, "cannot read %s\n", path.c_str());
		std::abort();
	}
	std::ostringstream s;
	s << in.rdbuf();
	return s.str();
}

// A state with the fixture world's sprites and GUI definitions (the list slider among them) and
// the benchmark's row.
std::unique_ptr<sys::state> interface_state() {
	auto state = sys::make_state();
	parsers::error_handler err{"bench"};
	parsers::state_text_keys keys(*state);
	parsers::building_gfx_context context(keys, state->ui_definitions);
	std::string const folder = std::string(ENGINE_FIXTURE_WORLD) + "/interface/";
	for(auto name : {"mini.gfx", "tree.gfx"}) {
		auto const text = read_text(folder + name);
		parsers::token_generator gen(text);
		parsers::parse_gfx_file(gen, err, context);
	}
	for(auto name : {"mini.gui", "tree.gui", "ui_kinds.gui"}) {
		auto const text = read_text(folder + name);
		parsers::token_generator gen(text);
		parsers::parse_gui_file(gen, err, context);
	}
	parsers::token_generator gen(row_definition);
	parsers::parse_gui_file(gen, err, context);
	if(!err.errors().empty()) {
		std::fprintf(stderr, "%s\n", err.errors().c_str());
		std::abort();
	}
	ui::fill_definitions_by_name(*state);
	ui::install_default_factory(*state);
	ui::make_interface_roots(*state);
	return state;
}

using int_row = ui::listbox_row<int32_t>;
struct int_list : ui::listbox<int_row, int32_t> {
	std::string_view row_definition_name() override {
		return "bench_list_entry";
	}
};

// A list of `rows` rows over `items` items, made and shown once.
std::unique_ptr<int_list> make_list(sys::state& state, int32_t rows, int32_t items) {
	auto list = std::make_unique<int_list>();
	list->base_data = ui::make_element_definition(ui::element_kind::listbox);
	list->base_data.size_x = 220;
	list->base_data.size_y = int16_t(rows * row_height);
	for(int32_t i = 0; i < items; ++i)
		list->items.push_back(i);
	list->on_create(state);
	if(int32_t(list->rows.size()) != rows || !list->slider) {
		std::fprintf(stderr, "the list made %zu rows, not %d\n", list->rows.size(), rows);
		std::abort();
	}
	return list;
}

enum class list_change : int64_t { unchanged = 0, all_changed = 1, wheel_step = 2 };

void report_rows(benchmark::State& bs, int64_t rows) {
	bs.SetItemsProcessed(int64_t(bs.iterations()) * rows);
	bs.counters["rows"] = double(rows);
}

// update_rows: args (change, rows, items).
void BM_listbox_update_rows(benchmark::State& bs) {
	auto const change = list_change(bs.range(0));
	int32_t const rows = int32_t(bs.range(1));
	int32_t const items = int32_t(bs.range(2));
	auto state = interface_state();
	auto list = make_list(*state, rows, items);
	std::vector<int32_t> other(list->items.size());
	for(size_t i = 0; i < other.size(); ++i)
		other[i] = int32_t(i) + items;
	float wheel = -1.0f;
	list->update_rows(*state);
	uint64_t const before = allocations.load(std::memory_order_relaxed);
	for(auto _ : bs) {
		switch(change) {
		case list_change::unchanged:
			list->update_rows(*state);
			break;
		case list_change::all_changed:
			list->items.swap(other);
			list->update_rows(*state);
			break;
		case list_change::wheel_step:
			// Down and up in turn: every row shows another item each time.
			(void)list->on_scroll(*state, 0, 0, wheel, sys::key_modifiers{});
			wheel = -wheel;
			break;
		}
	}
	uint64_t const made = allocations.load(std::memory_order_relaxed) - before;
	bs.counters["allocs_per_call"] = benchmark::Counter(double(made), benchmark::Counter::kAvgIterations);
	benchmark::DoNotOptimize(list->rows.front()->content);
	report_rows(bs, rows);
}
BENCHMARK(BM_listbox_update_rows)
		->ArgNames({"change", "rows", "items"})
		->Args({0, 30, 2000})
		->Args({0, 60, 4000})
		->Args({1, 30, 2000})
		->Args({1, 60, 4000})
		->Args({2, 30, 2000})
		->Args({2, 60, 4000});

// Baseline: the visible items compared with a copy of what the rows hold, copied where they differ.
void BM_listbox_baseline_compare(benchmark::State& bs) {
	auto const change = list_change(bs.range(0));
	int32_t const rows = int32_t(bs.range(1));
	int32_t const items = int32_t(bs.range(2));
	auto shown = std::vector<int32_t>(size_t(items));
	auto other = std::vector<int32_t>(size_t(items));
	for(int32_t i = 0; i < items; ++i) {
		shown[size_t(i)] = i;
		other[size_t(i)] = i + items;
	}
	std::vector<int32_t> held(shown.begin(), shown.begin() + rows);
	int32_t first = 0;
	int32_t step = 1;
	for(auto _ : bs) {
		if(change == list_change::all_changed)
			shown.swap(other);
		else if(change == list_change::wheel_step) {
			first += step;
			step = -step;
		}
		benchmark::DoNotOptimize(shown.data());
		for(int32_t k = 0; k < rows; ++k) {
			int32_t const v = shown[size_t(first + k)];
			if(held[size_t(k)] != v)
				held[size_t(k)] = v;
		}
		benchmark::ClobberMemory();
	}
	benchmark::DoNotOptimize(held.data());
	report_rows(bs, rows);
}
BENCHMARK(BM_listbox_baseline_compare)
		->ArgNames({"change", "rows", "items"})
		->Args({0, 30, 2000})
		->Args({0, 60, 4000})
		->Args({1, 30, 2000})
		->Args({1, 60, 4000})
		->Args({2, 30, 2000})
		->Args({2, 60, 4000});

// ---------------------------------------------------------------------------------------------
// Pie charts

using option_chart = ui::piechart<dcon::issue_option_id>;

// Amounts for n keys from a fixed sequence (some equal, so the id tie-break is used).
std::vector<option_chart::entry> chart_entries(int32_t n) {
	std::vector<option_chart::entry> r;
	uint32_t x = 0x2545F491u;
	for(int32_t i = 0; i < n; ++i) {
		x = x * 1664525u + 1013904223u;
		float const value = float((x >> 8) % 5000u) * 0.25f;
		r.push_back(option_chart::entry{value, dcon::issue_option_id::from_index(i), 0});
	}
	return r;
}

// update_chart on n fresh entries: arg n.
void BM_piechart_update_chart(benchmark::State& bs) {
	int32_t const n = int32_t(bs.range(0));
	auto state = sys::make_state();
	auto const fresh = chart_entries(n);
	option_chart chart;
	chart.entries.reserve(fresh.size());
	for(auto _ : bs) {
		chart.entries.assign(fresh.begin(), fresh.end());
		chart.update_chart(*state);
		benchmark::DoNotOptimize(chart.texture.data.data());
	}
	bs.SetItemsProcessed(int64_t(bs.iterations()) * n);
}
BENCHMARK(BM_piechart_update_chart)->Arg(30)->Arg(1000)->Arg(2000);

// Baseline: the same copy and a std::sort of the entries alone, with the chart's order.
void BM_piechart_baseline_sort(benchmark::State& bs) {
	int32_t const n = int32_t(bs.range(0));
	auto const fresh = chart_entries(n);
	std::vector<option_chart::entry> entries;
	entries.reserve(fresh.size());
	for(auto _ : bs) {
		entries.assign(fresh.begin(), fresh.end());
		std::sort(entries.begin(), entries.end(), [](option_chart::entry const& a, option_chart::entry const& b) {
			if(a.value != b.value)
				return a.value > b.value;
			return a.key.index() < b.key.index();
		});
		benchmark::DoNotOptimize(entries.data());
	}
	bs.SetItemsProcessed(int64_t(bs.iterations()) * n);
}
BENCHMARK(BM_piechart_baseline_sort)->Arg(30)->Arg(1000)->Arg(2000);

// ---------------------------------------------------------------------------------------------
// The generated world

struct world_data {
	bench::generated_folder folder{"gui_templates_bench"};
	std::unique_ptr<sys::state> state = bench::build_world(folder.path);
};
world_data& world() {
	static world_data w;
	return w;
}

// The chart's parent: answers the province it is set to.
struct province_window : ui::window {
	dcon::province_id province;
	ui::message_result on_message(sys::state&, ui::typed_payload& payload) override {
		if(payload.holds<dcon::province_id>()) {
			payload.assign<dcon::province_id>(dcon::province_id(province));
			return ui::message_result::consumed;
		}
		return ui::message_result::unseen;
	}
};

// The culture chart's on_update for every province in turn.
void BM_culture_chart_every_province(benchmark::State& bs) {
	auto& s = *world().state;
	province_window window;
	ui::province_culture_piechart chart;
	chart.parent = &window;
	int64_t slices = 0;
	for(auto _ : bs) {
		for(auto p : s.container.province_range()) {
			window.province = p;
			chart.on_update(s);
			slices += int64_t(chart.entries.size());
		}
		benchmark::DoNotOptimize(chart.texture.data.data());
	}
	chart.parent = nullptr;
	bs.SetItemsProcessed(int64_t(bs.iterations()) * int64_t(s.container.province_size()));
	bs.counters["cultures"] = double(s.container.culture_size());
	bs.counters["entries_per_province"] = benchmark::Counter(double(slices) / double(s.container.province_size()),
			benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_culture_chart_every_province)->Unit(benchmark::kMicrosecond);

// Baseline: for every province, each culture's demographic read and the positive ones kept.
void BM_culture_chart_baseline_reads(benchmark::State& bs) {
	auto& s = *world().state;
	auto const& c = s.container;
	std::vector<std::pair<float, dcon::culture_id>> kept;
	kept.reserve(c.culture_size());
	int64_t slices = 0;
	for(auto _ : bs) {
		for(auto p : c.province_range()) {
			kept.clear();
			for(auto k : c.culture_range()) {
				float const v = c.province.demographics.get(p, demographics::to_key(s, k));
				if(v > 0.0f)
					kept.emplace_back(v, k);
			}
			slices += int64_t(kept.size());
			benchmark::DoNotOptimize(kept.data());
		}
	}
	bs.SetItemsProcessed(int64_t(bs.iterations()) * int64_t(c.province_size()));
	bs.counters["entries_per_province"] = benchmark::Counter(double(slices) / double(c.province_size()),
			benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_culture_chart_baseline_reads)->Unit(benchmark::kMicrosecond);

// The invention limits' first words (inventions without a limit left out).
std::vector<uint16_t const*> invention_limits(sys::state const& s) {
	std::vector<uint16_t const*> r;
	for(auto i : s.container.invention_range())
		if(auto const limit = s.container.invention.limit[i])
			r.push_back(trigger::condition_node(s, limit));
	return r;
}

// A flat walk over one element by node lengths: into a scope's members, over a leaf; counts the
// technology tests of `sought`.
int32_t flat_walk(uint16_t const* p, uint16_t sought) {
	uint16_t const* const end = p + trigger::node_length(p);
	int32_t hits = 0;
	while(p < end) {
		uint16_t const code = p[0] & trigger::code_mask;
		if(code >= trigger::first_scope_code) {
			p += trigger::scope_has_parameter(p[0]) ? 3 : 2;
		} else {
			hits += code == trigger::codes::invention_technology_nation && p[1] == sought;
			p += trigger::node_length(p);
		}
	}
	return hits;
}

void report_walks(benchmark::State& bs, sys::state const& s, size_t limits, int64_t words) {
	int64_t const pairs = int64_t(limits) * int64_t(s.container.technology_size());
	bs.SetItemsProcessed(int64_t(bs.iterations()) * pairs);
	bs.counters["limits"] = double(limits);
	bs.counters["technologies"] = double(s.container.technology_size());
	bs.counters["words_per_limit"] = double(words) / double(limits ? limits : 1);
}

int64_t total_words(std::vector<uint16_t const*> const& limits) {
	int64_t w = 0;
	for(auto* p : limits)
		w += trigger::node_length(p);
	return w;
}

// scan_trigger_for_technology over every limit for every technology.
void BM_scan_trigger_for_technology(benchmark::State& bs) {
	auto& s = *world().state;
	auto const limits = invention_limits(s);
	int64_t found_total = 0;
	for(auto _ : bs) {
		int64_t found = 0;
		for(auto t : s.container.technology_range()) {
			for(auto* limit : limits) {
				uint8_t hit = 0;
				(void)ui::scan_trigger_for_technology(limit, ui::technology_search_state{&t, &hit});
				found += hit;
			}
		}
		found_total = found;
		benchmark::DoNotOptimize(found);
	}
	report_walks(bs, s, limits.size(), total_words(limits));
	bs.counters["found"] = double(found_total);
}
BENCHMARK(BM_scan_trigger_for_technology)->Unit(benchmark::kMicrosecond);

// Baseline: the flat node-length walk over the same words for the same pairs.
void BM_scan_baseline_flat_walk(benchmark::State& bs) {
	auto& s = *world().state;
	auto const limits = invention_limits(s);
	int64_t found_total = 0;
	for(auto _ : bs) {
		int64_t found = 0;
		for(auto t : s.container.technology_range())
			for(auto* limit : limits)
				found += flat_walk(limit, t.value) > 0;
		found_total = found;
		benchmark::DoNotOptimize(found);
	}
	report_walks(bs, s, limits.size(), total_words(limits));
	bs.counters["found"] = double(found_total);
}
BENCHMARK(BM_scan_baseline_flat_walk)->Unit(benchmark::kMicrosecond);

// The first 1/part of the pops, in id order.
std::vector<dcon::pop_id> all_pops(sys::state const& s, int32_t part) {
	std::vector<dcon::pop_id> r;
	for(auto p : s.container.pop_range())
		r.push_back(p);
	r.resize(r.size() / size_t(part));
	return r;
}

// sort_pop_list ascending: args (the key: 0 size, 2 nationality; the part of the pops: 1 all, 2 half).
void BM_sort_pop_list(benchmark::State& bs) {
	auto& s = *world().state;
	auto const key = ui::pop_sort_key(bs.range(0));
	auto const fresh = all_pops(s, int32_t(bs.range(1)));
	std::vector<dcon::pop_id> pops;
	pops.reserve(fresh.size());
	for(auto _ : bs) {
		pops.assign(fresh.begin(), fresh.end());
		ui::sort_pop_list(s, pops, key, true);
		benchmark::DoNotOptimize(pops.data());
	}
	bs.SetItemsProcessed(int64_t(bs.iterations()) * int64_t(fresh.size()));
	bs.counters["pops"] = double(fresh.size());
}
BENCHMARK(BM_sort_pop_list)
		->ArgNames({"key", "part"})
		->Args({0, 2})
		->Args({0, 1})
		->Args({2, 2})
		->Args({2, 1})
		->Unit(benchmark::kMillisecond);

// Baseline: std::stable_sort of the raw keys themselves, sizes for key 0, the culture name ranks for
// key 2 (ranked once, outside the timing); args as above.
void BM_sort_pop_baseline_raw_keys(benchmark::State& bs) {
	auto& s = *world().state;
	auto const& c = s.container;
	auto const key = ui::pop_sort_key(bs.range(0));
	auto const pops = all_pops(s, int32_t(bs.range(1)));
	if(key == ui::pop_sort_key::size) {
		std::vector<float> fresh;
		for(auto p : pops)
			fresh.push_back(c.pop.size[p]);
		std::vector<float> keys;
		keys.reserve(fresh.size());
		for(auto _ : bs) {
			keys.assign(fresh.begin(), fresh.end());
			std::stable_sort(keys.begin(), keys.end());
			benchmark::DoNotOptimize(keys.data());
		}
	} else {
		// The ranks of the cultures' names, as the sort makes them.
		std::vector<std::string> names;
		for(auto k : c.culture_range())
			names.push_back(text::key_to_plain_string(s, c.culture.name[k]));
		std::vector<uint32_t> order(names.size());
		for(uint32_t i = 0; i < order.size(); ++i)
			order[i] = i;
		std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
			return names[a] != names[b] ? names[a] < names[b] : a < b;
		});
		std::vector<uint32_t> rank(names.size(), 0);
		for(size_t k = 1; k < order.size(); ++k)
			rank[order[k]] = rank[order[k - 1]] + (names[order[k]] != names[order[k - 1]] ? 1 : 0);
		std::vector<uint32_t> fresh;
		for(auto p : pops) {
			auto const culture = c.pop.culture[p];
			fresh.push_back(culture ? rank[size_t(culture.index())] + 1 : 0);
		}
		std::vector<uint32_t> keys;
		keys.reserve(fresh.size());
		for(auto _ : bs) {
			keys.assign(fresh.begin(), fresh.end());
			std::stable_sort(keys.begin(), keys.end());
			benchmark::DoNotOptimize(keys.data());
		}
	}
	bs.SetItemsProcessed(int64_t(bs.iterations()) * int64_t(pops.size()));
	bs.counters["pops"] = double(pops.size());
}
BENCHMARK(BM_sort_pop_baseline_raw_keys)
		->ArgNames({"key", "part"})
		->Args({0, 2})
		->Args({0, 1})
		->Args({2, 2})
		->Args({2, 1})
		->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------------------------------------
// The frame of the running program

// A nation list and a culture chart in a window of the fixture's templates file, as the windowed
// test makes them.
using test_support::templates::templates_window;

// The seconds from one frame's start to the next (the frame, the swap and the waiting events), and
// of the frame handler alone (what the interface and the map hand the GL).
struct frame_times {
	std::vector<double> clear_only;
	std::vector<double> without_window;
	std::vector<double> with_window;
	std::vector<double> clear_only_handler;
	std::vector<double> without_window_handler;
	std::vector<double> with_window_handler;
	std::string failure;
};

constexpr int frames_per_phase = 200;
constexpr int warm_up_frames = 30;

// First frames that only clear; then, in the started game with the window made, frames of the
// program's own frame in turn with the window shown and hidden (its hidden flag alone, so nothing
// else changes), so both see the same game, map and machine load.
enum class phase { start, in_game, clear_only, game, done };
struct frame_run {
	phase at = phase::start;
	int frames_in_phase = 0;
	int waited = 0;
	std::chrono::steady_clock::time_point last;
	std::vector<double>* last_frames = nullptr; // where the interval that ends now goes
	frame_times* out = nullptr;
	templates_window* window = nullptr;
	void (*real_frame)(sys::state&) = nullptr;
} run;

void next_phase(phase p) {
	run.at = p;
	run.frames_in_phase = 0;
}

void stop(char const* failure) {
	if(failure)
		run.out->failure = failure;
	next_phase(phase::done);
	::window::request_close();
}

void clear_frame(sys::state& s) {
	glBindFramebuffer(GL_FRAMEBUFFER, 0);
	glViewport(0, 0, s.window_size.x_size, s.window_size.y_size);
	glClearColor(engine::frame_clear_colour[0], engine::frame_clear_colour[1], engine::frame_clear_colour[2], 1.0f);
	glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void timed_frame(sys::state& s) {
	auto const now = std::chrono::steady_clock::now();
	if(run.last_frames)
		run.last_frames->push_back(std::chrono::duration<double>(now - run.last).count());
	run.last = now;
	run.last_frames = nullptr;
	std::vector<double>* handler = nullptr;
	bool const timed = run.frames_in_phase >= warm_up_frames;
	switch(run.at) {
	case phase::start:
		run.real_frame(s);
		command::add_to_command_queue(s, command::make_record(command::command_type::notify_start_game, s.local_player_nation));
		run.at = phase::in_game;
		return;
	case phase::in_game:
		run.real_frame(s);
		if(s.current_scene.installed_id == ui::scene_id::in_game && s.ui_data.root)
			next_phase(phase::clear_only);
		else if(++run.waited > 600)
			stop("the game did not start");
		return;
	case phase::clear_only:
		clear_frame(s);
		if(timed) {
			run.last_frames = &run.out->clear_only;
			handler = &run.out->clear_only_handler;
		}
		break;
	case phase::game: {
		if(!run.window) {
			auto made = ui::make_element_by_name<templates_window>(s, "templates_window");
			if(!made || !made->list || !made->chart)
				return stop("no templates_window with a list and a chart");
			made->province = dcon::province_id::from_value(3); // Coldmere, as in the windowed test
			run.window = made.get();
			s.ui_data.root->add_child_to_front(std::move(made));
			run.window->dispatch_update(s);
			// What the windowed test sees: rows showing nations and a chart with slices.
			bool rows_shown = false;
			for(auto* row : run.window->list->rows)
				rows_shown = rows_shown || (row->is_visible() && row->content);
			if(!rows_shown || run.window->chart->entries.empty())
				return stop("the window shows no rows or no chart");
		}
		bool const shown = run.frames_in_phase % 2 == 0;
		if(shown)
			run.window->flags = uint8_t(run.window->flags & ~ui::element::is_invisible_mask);
		else
			run.window->flags = uint8_t(run.window->flags | ui::element::is_invisible_mask);
		run.real_frame(s);
		if(timed) {
			run.last_frames = shown ? &run.out->with_window : &run.out->without_window;
			handler = shown ? &run.out->with_window_handler : &run.out->without_window_handler;
		}
		break;
	}
	case phase::done:
		return;
	}
	if(handler)
		handler->push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - now).count());
	++run.frames_in_phase;
	if(run.at == phase::clear_only && run.frames_in_phase >= warm_up_frames + frames_per_phase)
		next_phase(phase::game);
	else if(run.at == phase::game && run.frames_in_phase >= warm_up_frames + 2 * frames_per_phase + 1)
		stop(nullptr);
}

// The fixture scenario built into a scratch home, loaded as the program loads it, and run in a
// 1280 x 720 window through the program's own frame, once for the whole program.
frame_times const& measured_frames() {
	static frame_times const times = [] {
		frame_times t;
		if(!window::start_video()) {
			t.failure = "no display (run under xvfb-run -a)";
			return t;
		}
		window::stop_video();
		std::string pattern = "/tmp/gui_templates_bench_home_XXXXXX";
		if(!mkdtemp(pattern.data())) {
			t.failure = "no scratch folder";
			return t;
		}
		std::filesystem::path const home = pattern;
		setenv("HOME", home.c_str(), 1);
		setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
		setenv("XDG_DOCUMENTS_DIR", (home / "docs").c_str(), 1);
		auto const cwd = std::filesystem::current_path();
		auto const fixture = std::filesystem::path(ENGINE_FIXTURE_WORLD);
		std::filesystem::current_path(fixture);
		engine::problem_report report;
		auto const built = engine::build_scenarios(engine::build_mod_path({}), false, report);
		auto s = sys::make_state();
		if(!engine::load_scenario(*s, built.scenario_file)) {
			t.failure = "the fixture scenario did not load";
		} else {
			ui::load_user_settings(*s);
			text::start_locale(*s);
			ui::fill_definitions_by_name(*s);
			ui::install_default_factory(*s);
			command::install_notice_rows();
			if(!s->file_roots.set_assets_folder(ENGINE_BUILD_ASSETS_DIR)) {
				t.failure = "no assets folder";
			} else {
				s->local_player_nation = s->nations_by_rank.empty() ? dcon::nation_id{} : s->nations_by_rank.front();
				auto h = engine::frame_handlers();
				run = frame_run{};
				run.out = &t;
				run.real_frame = h.on_frame;
				h.on_frame = &timed_frame;
				::window::creation_settings settings;
				settings.width = 1280;
				settings.height = 720;
				settings.show_state = 0;
				if(engine::run_windowed(*s, settings, h) != 0)
					t.failure = "the window could not be made";
				else if(t.failure.empty() && (t.with_window.size() < size_t(frames_per_phase) ||
																 t.without_window.size() < size_t(frames_per_phase)))
					t.failure = "the window closed early";
			}
		}
		s.reset();
		std::filesystem::current_path(cwd);
		std::error_code ec;
		std::filesystem::remove_all(home, ec);
		return t;
	}();
	return times;
}

double median_ms(std::vector<double> v) {
	if(v.empty())
		return 0.0;
	std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
	return v[v.size() / 2] * 1000.0;
}

// Reports the measured frames one per iteration, with the medians of the frames and of the handler.
void report_frames(benchmark::State& bs, std::vector<double> const& times, std::vector<double> const& handler) {
	auto const& t = measured_frames();
	if(!t.failure.empty()) {
		bs.SkipWithError(t.failure.c_str());
		return;
	}
	size_t i = 0;
	for(auto _ : bs) {
		bs.SetIterationTime(times[i % times.size()]);
		++i;
	}
	bs.counters["median_ms"] = median_ms(times);
	bs.counters["handler_median_ms"] = median_ms(handler);
}

void BM_frame_with_templates_window(benchmark::State& bs) {
	auto const& t = measured_frames();
	report_frames(bs, t.with_window, t.with_window_handler);
}
BENCHMARK(BM_frame_with_templates_window)->Iterations(frames_per_phase)->UseManualTime()->Unit(benchmark::kMillisecond);

// Baseline: the same program's frame in the same game with the window hidden (the frames between).
void BM_frame_without_window(benchmark::State& bs) {
	auto const& t = measured_frames();
	report_frames(bs, t.without_window, t.without_window_handler);
}
BENCHMARK(BM_frame_without_window)->Iterations(frames_per_phase)->UseManualTime()->Unit(benchmark::kMillisecond);

// Baseline: a frame that only clears, then the loop's swap.
void BM_frame_clear_and_swap(benchmark::State& bs) {
	auto const& t = measured_frames();
	report_frames(bs, t.clear_only, t.clear_only_handler);
}
BENCHMARK(BM_frame_clear_and_swap)->Iterations(frames_per_phase)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
