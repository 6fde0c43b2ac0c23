// The eight path searches on the generated full-size world, at one thread and with eight threads
// searching at once, against a plain breadth-first search over the same adjacencies on the same
// pairs; then the cost of a search as the path length doubles.
#include <benchmark/benchmark.h>
#include "core/make_state.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "core/state.hpp"
#include "gamerules/provinces/paths.hpp"
#include "scenario/build_scenario.hpp"
#include "bench/generated_world.hpp"
#include "platform/file_system.hpp"
#include "core/map_state.hpp"

namespace {

namespace fsys = std::filesystem;

constexpr uint8_t impassable = 8;

// The plain breadth-first search: the first path in hops from the origin to a goal over every passable
// adjacency, with its own kept buffers (a stamp per province, a queue) so that it allocates nothing.
struct breadth_first {
	std::vector<uint32_t> seen; // search stamp << 16 | predecessor
	std::vector<uint16_t> queue;
	uint32_t stamp = 0;

	template<typename Goal>
	size_t search_to(sys::state const& ws, dcon::province_id origin, Goal&& goal) {
		auto const& con = ws.container;
		if(seen.size() < con.province_size() + 1)
			seen.assign(con.province_size() + 1, 0);
		if(++stamp > 0xFFFF) {
			std::fill(seen.begin(), seen.end(), 0u);
			stamp = 1;
		}
		queue.clear();
		queue.push_back(origin.value);
		seen[origin.value] = stamp << 16;
		for(size_t next = 0; next < queue.size(); ++next) {
			uint16_t const q = queue[next];
			for(auto adj : con.province_adjacency_of_connected_provinces(dcon::province_id(q))) {
				if(con.province_adjacency.type[adj] & impassable)
					continue;
				auto const ends = con.province_adjacency.connected_provinces[adj];
				uint16_t const r = ends[0].value == q ? ends[1].value : ends[0].value;
				if((seen[r] >> 16) == stamp)
					continue;
				seen[r] = (stamp << 16) | q;
				if(goal(r)) {
					size_t steps = 0;
					for(uint16_t p = r; p != origin.value; p = uint16_t(seen[p]))
						++steps;
					return steps;
				}
				queue.push_back(r);
			}
		}
		return 0;
	}
	size_t search(sys::state const& ws, dcon::province_id origin, dcon::province_id target) {
		return origin == target ? 0 : search_to(ws, origin, [&](uint16_t r) { return r == target.value; });
	}
};

struct pair_t {
	dcon::province_id origin;
	dcon::province_id target;
	dcon::nation_id nation;
};

// The generated world, built once, with globe positions and adjacency distances filled; the pairs of
// land provinces (origin owned) that a path joins, and the sea provinces with a port within reach.
struct world {
	fsys::path folder;
	std::unique_ptr<sys::state> state;
	std::vector<pair_t> land_pairs;
	std::vector<pair_t> sea_pairs;
	// Per doubling of length: pairs whose breadth-first path has 2, 4, ... 32 steps.
	std::vector<std::vector<pair_t>> by_length;

	world() {
		folder = bench::generate_world("path_search_bench");
		fsys::current_path(folder);
		state = sys::make_state();
		if(!state->file_roots.add_root("."))
			std::abort();
		parsers::error_handler err;
		sys::build_scenario(*state, err, sys::year_month_day{1836, 1, 1});
		if(err.fatal || state->world_map.size_x == 0)
			std::abort();
		provinces::compute_globe_positions(*state);
		pick_pairs();
	}
	~world() {
		std::error_code ec;
		fsys::current_path("/", ec);
		fsys::remove_all(folder, ec);
	}

	void pick_pairs() {
		auto const& ws = *state;
		auto const& con = ws.container;
		uint16_t const first_sea = ws.province_definitions.first_sea_province.value;
		std::vector<dcon::province_id> owned_land, sea;
		for(auto p : con.province_range()) {
			if(p.value >= first_sea)
				sea.push_back(p);
			else if(con.province_ownership.nation[p])
				owned_land.push_back(p);
		}
		if(owned_land.empty() || sea.empty())
			std::abort();
		breadth_first bfs;
		uint64_t x = 0x9E3779B97F4A7C15ull;
		auto const next = [&] {
			x ^= x << 13;
			x ^= x >> 7;
			x ^= x << 17;
			return x;
		};
		// Land pairs: two provinces of one owner that a path over land joins, as an army's orders mostly are.
		for(int32_t tries = 0; land_pairs.size() < 256 && tries < 100000; ++tries) {
			auto const o = owned_land[next() % owned_land.size()];
			auto const owner = con.province_ownership.nation[o];
			auto const owned = con.province_ownership_of_nation(owner);
			dcon::province_id const t = owned[next() % owned.size()];
			if(o != t && !provinces::make_unowned_land_path(ws, o, t).empty())
				land_pairs.push_back({o, t, owner});
		}
		// Naval pairs: a sea province to a port; the nation is the port's owner (for the retreats).
		std::vector<dcon::province_id> ports;
		for(auto p : owned_land)
			if(con.province.port_to[p])
				ports.push_back(p);
		for(int32_t tries = 0; sea_pairs.size() < 256 && tries < 100000; ++tries) {
			auto const o = sea[next() % sea.size()];
			auto const t = ports[next() % ports.size()];
			if(bfs.search(ws, o, t) != 0)
				sea_pairs.push_back({o, t, con.province_ownership.nation[t]});
		}
		// Doubling lengths: from each origin, the owned land province of lowest id that lies exactly that
		// many hops away.
		std::vector<int32_t> hops(con.province_size() + 1);
		std::vector<uint16_t> queue;
		for(int32_t steps = 2; steps <= 32; steps *= 2) {
			std::vector<pair_t> bucket;
			for(int32_t tries = 0; bucket.size() < 64 && tries < 2000; ++tries) {
				auto const o = owned_land[next() % owned_land.size()];
				std::fill(hops.begin(), hops.end(), -1);
				queue.assign(1, o.value);
				hops[o.value] = 0;
				for(size_t k = 0; k < queue.size(); ++k)
					for(auto adj : con.province_adjacency_of_connected_provinces(dcon::province_id(queue[k]))) {
						auto const ends = con.province_adjacency.connected_provinces[adj];
						uint16_t const r = ends[0].value == queue[k] ? ends[1].value : ends[0].value;
						if((con.province_adjacency.type[adj] & impassable) || hops[r] >= 0)
							continue;
						hops[r] = hops[queue[k]] + 1;
						queue.push_back(r);
					}
				for(auto t : owned_land)
					if(hops[t.value] == steps) {
						bucket.push_back({o, t, con.province_ownership.nation[o]});
						break;
					}
			}
			by_length.push_back(std::move(bucket));
		}
	}
};

world& the_world() {
	static world w;
	return w;
}

enum class kind : int64_t {
	land,
	safe_land,
	unowned_land,
	naval,
	naval_retreat,
	land_retreat,
	land_to_coast,
	unrestricted_to_coast,
};

size_t run_search(provinces::path_buffers& b, sys::state const& ws, kind k, pair_t const& p) {
	switch(k) {
	case kind::land:
		return provinces::make_land_path(b, ws, p.origin, p.target, p.nation, dcon::army_id{}).size();
	case kind::safe_land:
		return provinces::make_safe_land_path(b, ws, p.origin, p.target, p.nation).size();
	case kind::unowned_land:
		return provinces::make_unowned_land_path(b, ws, p.origin, p.target).size();
	case kind::naval:
		return provinces::make_naval_path(b, ws, p.origin, p.target).size();
	case kind::naval_retreat:
		return provinces::make_naval_retreat_path(b, ws, p.nation, p.origin).size();
	case kind::land_retreat:
		return provinces::make_land_retreat_path(b, ws, p.nation, p.origin).size();
	case kind::land_to_coast:
		return provinces::make_land_path_to_nearest_coast(b, ws, p.nation, p.origin).size();
	case kind::unrestricted_to_coast:
		return provinces::make_unrestricted_path_to_nearest_coast(b, ws, p.origin).size();
	}
	return 0;
}

// The breadth-first search that stands against each kind, on the same input: to the target for the
// searches between two provinces, to the nearest coast, port or other province of the nation for the
// others.
size_t run_baseline(breadth_first& bfs, sys::state const& ws, kind k, pair_t const& p) {
	auto const& con = ws.container;
	uint16_t const first_sea = ws.province_definitions.first_sea_province.value;
	switch(k) {
	case kind::naval_retreat:
		return bfs.search_to(ws, p.origin, [&](uint16_t r) {
			dcon::province_id const q(r);
			return r < first_sea && con.province.port_to[q] && con.province_control.nation[q] == p.nation;
		});
	case kind::land_retreat:
		return bfs.search_to(ws, p.origin, [&](uint16_t r) { return con.province_control.nation[dcon::province_id(r)] == p.nation; });
	case kind::land_to_coast:
	case kind::unrestricted_to_coast:
		return bfs.search_to(ws, p.origin, [&](uint16_t r) { return con.province.is_coast.get(dcon::province_id(r)); });
	default:
		return bfs.search(ws, p.origin, p.target);
	}
}

// Seconds per breadth-first search, by kind, at one thread and at eight (the first thread's).
double baseline_seconds[8][2] = {};

std::vector<pair_t> const& inputs_of(world const& w, kind k) {
	return k == kind::naval || k == kind::naval_retreat ? w.sea_pairs : w.land_pairs;
}

// Each thread walks the same inputs from its own starting point, with its own buffers.
void breadth_first_baseline(benchmark::State& st) {
	auto& w = the_world();
	auto const k = kind(st.range(0));
	auto const& pairs = inputs_of(w, k);
	breadth_first bfs;
	size_t i = size_t(st.thread_index()) * 37;
	size_t steps = 0;
	auto const t0 = std::chrono::steady_clock::now();
	for(auto _ : st)
		steps += run_baseline(bfs, *w.state, k, pairs[i++ % pairs.size()]);
	double const seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
	benchmark::DoNotOptimize(steps);
	if(st.thread_index() == 0 && st.iterations() > 0)
		baseline_seconds[st.range(0)][st.threads() == 1 ? 0 : 1] = seconds / double(st.iterations());
	st.SetItemsProcessed(int64_t(st.iterations()));
	st.counters["steps"] = benchmark::Counter(double(steps) / double(st.iterations()), benchmark::Counter::kAvgThreads);
}

void searches(benchmark::State& st) {
	auto& w = the_world();
	auto const k = kind(st.range(0));
	auto const& pairs = inputs_of(w, k);
	provinces::path_buffers b;
	size_t i = size_t(st.thread_index()) * 37;
	size_t steps = 0;
	size_t found = 0;
	auto const t0 = std::chrono::steady_clock::now();
	for(auto _ : st) {
		size_t const n = run_search(b, *w.state, k, pairs[i++ % pairs.size()]);
		steps += n;
		found += n != 0;
	}
	double const seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
	double const n = double(st.iterations());
	double const plain = baseline_seconds[st.range(0)][st.threads() == 1 ? 0 : 1];
	st.SetItemsProcessed(int64_t(st.iterations()));
	st.counters["steps"] = benchmark::Counter(double(steps) / n, benchmark::Counter::kAvgThreads);
	st.counters["found"] = benchmark::Counter(double(found) / n, benchmark::Counter::kAvgThreads);
	// Time per search over the breadth-first search's time on the same inputs and thread count.
	st.counters["x_bfs"] = benchmark::Counter(plain > 0.0 ? seconds / n / plain : 0.0, benchmark::Counter::kAvgThreads);
}

// One guided land search (without access rules) per pair of a length bucket; time per search and per
// step of the path, against the breadth-first search on the same pairs.
void by_path_length(benchmark::State& st) {
	auto& w = the_world();
	auto const& pairs = w.by_length[size_t(st.range(0))];
	if(pairs.empty()) {
		st.SkipWithError("no pairs of this length");
		return;
	}
	provinces::path_buffers b;
	breadth_first bfs;
	// The work of a search: the provinces it reaches (opened or closed), averaged over the pairs.
	double reached = 0.0;
	for(auto const& p : pairs) {
		(void)provinces::make_unowned_land_path(b, *w.state, p.origin, p.target);
		for(uint32_t q = 1; q <= w.state->container.province_size(); ++q)
			reached += b.predecessor(uint16_t(q)) != 0 ? 1.0 : 0.0;
	}
	reached /= double(pairs.size());
	size_t i = 0;
	size_t steps = 0;
	double ours = 0.0, plain = 0.0;
	using clock = std::chrono::steady_clock;
	for(auto _ : st) {
		auto const& p = pairs[i++ % pairs.size()];
		auto const t0 = clock::now();
		steps += provinces::make_unowned_land_path(b, *w.state, p.origin, p.target).size();
		auto const t1 = clock::now();
		benchmark::DoNotOptimize(bfs.search(*w.state, p.origin, p.target));
		auto const t2 = clock::now();
		ours += std::chrono::duration<double>(t1 - t0).count();
		plain += std::chrono::duration<double>(t2 - t1).count();
	}
	double const n = double(st.iterations());
	st.counters["reached"] = reached;
	st.counters["ns_per_reached"] = ours / n / reached * 1e9;
	st.counters["bfs_steps"] = double(2 << st.range(0));
	st.counters["steps"] = double(steps) / n;
	st.counters["us_per_search"] = ours / n * 1e6;
	st.counters["ns_per_step"] = steps ? ours / double(steps) * 1e9 : 0.0;
	st.counters["x_bfs"] = ours / plain;
}

} // namespace

BENCHMARK(breadth_first_baseline)->ArgName("kind")->DenseRange(0, 7)->Threads(1)->Threads(8)->UseRealTime()->MinTime(1.0);
BENCHMARK(searches)->ArgName("kind")->DenseRange(0, 7)->Threads(1)->Threads(8)->UseRealTime()->MinTime(1.0);
BENCHMARK(by_path_length)->ArgName("log2_steps_minus_1")->DenseRange(0, 4)->MinTime(1.0);
