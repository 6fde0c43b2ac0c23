// The console's event graph dump on the generated full-size world: the option edges (each event
// against the option nodes right after it) against the effect walk over every node's bytecode.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "bench/generated_world.hpp"
#include "console/event_graph.hpp"
#include "core/make_state.hpp"
#include "core/state.hpp"
#include "scenario/build_scenario.hpp"

namespace {

namespace fsys = std::filesystem;

struct built_world {
	std::unique_ptr<sys::state> state;
	std::vector<console::event_graph_node> nodes;

	built_world() {
		auto const folder = bench::generate_world("console_graph_bench");
		fsys::current_path(folder);
		state = sys::make_state();
		if(!state->file_roots.add_root("."))
			std::abort();
		parsers::error_handler err;
		sys::build_scenario(*state, err, sys::year_month_day{1836, 1, 1});
		std::error_code ec;
		fsys::current_path("/", ec);
		fsys::remove_all(folder, ec);
		nodes = console::event_graph_nodes(*state);
		std::string out;
		console::add_effect_edges(*state, nodes, out);
	}
};

built_world& world() {
	static built_world w;
	return w;
}

// Baseline: phase 1, the walk of every node's effect.
void effect_edges(benchmark::State& st) {
	auto& w = world();
	auto nodes = console::event_graph_nodes(*w.state);
	std::string out;
	for(auto _ : st) {
		for(auto& n : nodes)
			n.edges = 0;
		out.clear();
		console::add_effect_edges(*w.state, nodes, out);
		benchmark::DoNotOptimize(out.data());
	}
	st.counters["nodes"] = double(nodes.size());
	st.counters["bytes"] = double(out.size());
}
BENCHMARK(effect_edges)->Unit(benchmark::kMicrosecond);

// Phase 2 over the nodes phase 1 left.
void option_edges(benchmark::State& st) {
	auto& w = world();
	auto nodes = w.nodes;
	std::string out;
	for(auto _ : st) {
		out.clear();
		console::add_option_edges(nodes, out);
		benchmark::DoNotOptimize(out.data());
	}
	st.counters["nodes"] = double(nodes.size());
	st.counters["bytes"] = double(out.size());
}
BENCHMARK(option_edges)->Unit(benchmark::kMicrosecond);

} // namespace
