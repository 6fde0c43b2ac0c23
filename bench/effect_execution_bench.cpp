// The effect interpreter on the generated full-size world.
//
// Event effects: the compiled immediate effect and option effects of every national and provincial
// event of the world (the generated events write their effects in their options), run one after
// another on its state (a national event for the nations in turn as main and this, a provincial
// event for the provinces in turn with the owner as this), counted in nodes run per second. Effects
// that reach a code still without its function are left out (counted). The state is not restored
// between rounds: later rounds run on what earlier ones changed.
//
// A nation-wide pop scope: `any_pop = { militancy = 0.001 }` on the nation with the most pops,
// against a plain loop that applies the same clamped change to the same pops through a list of
// their ids taken once (no scope, no candidate list, no limit, no dispatch): the ratio of the two
// times is what the interpreter's walk costs per pop.
#include <benchmark/benchmark.h>
#include "core/make_state.hpp"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "bench/generated_world.hpp"
#include "core/state.hpp"
#include "scenario/build_scenario.hpp"
#include "script/effect/codes.hpp"
#include "gamerules/effects/interpreter.hpp"
#include "script/effect/store.hpp"
#include "serialization/bytecode_validation.hpp"
#include "platform/file_system.hpp"

namespace {

namespace fsys = std::filesystem;

struct built_world {
	std::unique_ptr<sys::state> state;

	built_world() {
		auto const folder = bench::generate_world("effect_execution_bench");
		fsys::current_path(folder);
		state = sys::make_state();
		if(!state->file_roots.add_root("."))
			std::abort();
		parsers::error_handler err;
		sys::build_scenario(*state, err, sys::year_month_day{1836, 1, 1});
		// The world's scripts pass the load-time check, slot kinds included, as its scenario file would.
		if(auto const checked = bytecode::validate_stores(*state); !checked.valid) {
			std::fprintf(stderr, "the generated world's stores are refused: %s\n", checked.report.c_str());
			std::abort();
		}
		std::error_code ec;
		fsys::current_path("/", ec);
		fsys::remove_all(folder, ec);
	}
};

sys::state& world() {
	static built_world w;
	return *w.state;
}

// The nodes of an effect (scopes and plain codes alike), or 0 when one of its codes has no function.
uint32_t node_count(sys::state const& s, dcon::effect_key key) {
	auto const& d = s.effect_data;
	struct open_scope {
		size_t end;
		bool chance_words;
	};
	std::vector<open_scope> open;
	size_t pos = size_t(s.effect_data_indices[key.value]);
	uint32_t nodes = 0;
	do {
		while(!open.empty() && pos == open.back().end) {
			open.pop_back();
			if(open.empty())
				return nodes;
		}
		if(!open.empty() && open.back().chance_words)
			++pos;
		uint16_t const code = d[pos] & effect::code_mask;
		if(!effect::code_is_built(code))
			return 0;
		++nodes;
		if(code < effect::first_scope_code) {
			if(open.empty())
				return nodes;
			pos += 1 + size_t(effect::data_sizes[code]);
			continue;
		}
		bool const list = code == effect::random_list_scope;
		open.push_back({pos + 1 + d[pos + 1], list});
		pos += list ? 3 : 2 + size_t(effect::scope_extra_header_words(d[pos]));
	} while(!open.empty());
	return nodes;
}

struct event_run {
	dcon::effect_key key;
	bool national;
	uint32_t event_index;
};

void event_effects(benchmark::State& bs) {
	auto& ws = world();
	auto& c = ws.container;
	std::vector<event_run> runs;
	uint64_t nodes = 0;
	uint32_t left_out = 0;
	auto const take = [&](dcon::effect_key key, bool national, uint32_t i) {
		if(!key)
			return;
		uint32_t const n = node_count(ws, key);
		if(n == 0) {
			++left_out;
			return;
		}
		nodes += n;
		runs.push_back({key, national, i});
	};
	for(uint32_t i = 0; i < c.national_event_size(); ++i) {
		auto const e = dcon::national_event_id::from_index(int32_t(i));
		take(c.national_event.immediate_effect[e], true, i);
		for(auto const& o : c.national_event.options[e])
			take(o.effect, true, i);
	}
	for(uint32_t i = 0; i < c.provincial_event_size(); ++i) {
		auto const e = dcon::provincial_event_id::from_index(int32_t(i));
		take(c.provincial_event.immediate_effect[e], false, i);
		for(auto const& o : c.provincial_event.options[e])
			take(o.effect, false, i);
	}
	if(runs.empty()) {
		bs.SkipWithError("no event has an effect that runs");
		return;
	}
	uint32_t const nations = c.nation_size();
	uint32_t const provinces = ws.province_definitions.first_sea_province.index();
	uint32_t round = 0;
	for(auto _ : bs) {
		uint32_t k = round++;
		for(auto const& r : runs) {
			++k;
			if(r.national) {
				int32_t const n = int32_t(k % nations);
				(void)effect::execute(ws, r.key, n, n, -1, uint32_t(k), r.event_index);
			} else {
				auto const p = dcon::province_id::from_index(int32_t(k % std::max(provinces, 1u)));
				auto const owner = c.province_ownership.nation[p];
				(void)effect::execute(ws, r.key, p.index(), owner ? owner.index() : -1, -1, uint32_t(k), r.event_index);
			}
		}
	}
	bs.counters["nodes"] = benchmark::Counter(double(nodes), benchmark::Counter::kIsIterationInvariantRate);
	bs.counters["effects"] = double(runs.size());
	bs.counters["left_out"] = double(left_out);
}

// The nation with the most pops, and its pops in the order the scope walks them.
struct large_nation {
	dcon::nation_id nation;
	std::vector<dcon::pop_id> pops;
};
large_nation find_large_nation(sys::state const& ws) {
	auto const& c = ws.container;
	large_nation best;
	for(uint32_t i = 0; i < c.nation_size(); ++i) {
		auto const n = dcon::nation_id::from_index(int32_t(i));
		std::vector<dcon::pop_id> pops;
		for(auto p : c.province_ownership_of_nation(n))
			for(auto q : c.pop_location_of_province(p))
				pops.push_back(q);
		if(pops.size() > best.pops.size())
			best = {n, std::move(pops)};
	}
	return best;
}

constexpr float change = 0.001f;

void pop_scope_effect(benchmark::State& bs) {
	auto& ws = world();
	auto const large = find_large_nation(ws);
	uint32_t const bits = std::bit_cast<uint32_t>(change);
	auto const key = sys::commit_effect_data(ws, {effect::x_pop_scope_nation, 4, effect::militancy_pop, uint16_t(bits & 0xFFFF),
		uint16_t(bits >> 16)});
	for(auto _ : bs) {
		(void)effect::execute(ws, key, large.nation.index(), large.nation.index(), -1, 0, 0);
		benchmark::ClobberMemory();
	}
	bs.counters["pops"] = benchmark::Counter(double(large.pops.size()), benchmark::Counter::kIsIterationInvariantRate);
}

void pop_plain_loop(benchmark::State& bs) {
	auto& ws = world();
	auto const large = find_large_nation(ws);
	auto& militancy = ws.container.pop.militancy;
	for(auto _ : bs) {
		for(auto q : large.pops)
			militancy[q] = std::clamp(militancy[q] + change, 0.0f, 10.0f);
		benchmark::ClobberMemory();
	}
	bs.counters["pops"] = benchmark::Counter(double(large.pops.size()), benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace

BENCHMARK(event_effects)->Unit(benchmark::kMillisecond);
BENCHMARK(pop_scope_effect)->Unit(benchmark::kMicrosecond);
BENCHMARK(pop_plain_loop)->Unit(benchmark::kMicrosecond);
