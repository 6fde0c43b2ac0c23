// The daily movement and siege steps on the generated full-size world with a few hundred armies:
// the movement step with every marching army taking a step, against a plain walk that only takes
// each army's next province off its path and moves it there; the siege step at one worker and at
// eight, against a plain serial pass that only sums the strength of the idle armies of every land
// province.
#include <benchmark/benchmark.h>
#include "core/make_state.hpp"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "bench/generated_world.hpp"
#include "core/state.hpp"
#include "gamerules/military/movement.hpp"
#include "gamerules/military/units.hpp"
#include "gamerules/provinces/paths.hpp"
#include "platform/parallel.hpp"
#include "scenario/build_scenario.hpp"
#include "platform/file_system.hpp"

namespace {

namespace fsys = std::filesystem;

constexpr int32_t marching_armies = 400;
constexpr int32_t besieging_armies = 300;
constexpr int32_t regiments_per_army = 4;

struct march {
	dcon::army_id army;
	std::vector<dcon::province_id> there; // stored paths (target first)
	std::vector<dcon::province_id> back;
	dcon::province_id origin;
	dcon::province_id target;
};

// The generated world, built once, with globe positions, unit statistics, marching armies that walk
// between two provinces of their nation, and besieging armies standing idle in enemy provinces.
struct world {
	fsys::path folder;
	std::unique_ptr<sys::state> state;
	std::vector<march> marches;
	uint32_t land = 0;

	world() {
		folder = bench::generate_world("movement_bench");
		fsys::current_path(folder);
		state = sys::make_state();
		if(!state->file_roots.add_root("."))
			std::abort();
		parsers::error_handler err;
		sys::build_scenario(*state, err, sys::year_month_day{1836, 1, 1});
		if(err.fatal)
			std::abort();
		auto& ws = *state;
		auto& c = ws.container;
		provinces::compute_globe_positions(ws);
		military::reset_unit_stats(ws);
		military::apply_base_unit_stats(ws);
		land = ws.province_definitions.first_sea_province ? uint32_t(ws.province_definitions.first_sea_province.index())
														  : c.province_size();

		std::vector<dcon::province_id> owned;
		for(uint32_t i = 0; i < land; ++i) {
			auto const p = dcon::province_id::from_index(int32_t(i));
			if(c.province_ownership.nation[p])
				owned.push_back(p);
		}
		if(owned.size() < 2)
			std::abort();
		uint64_t x = 0x9E3779B97F4A7C15ull;
		auto const next = [&] {
			x ^= x << 13;
			x ^= x >> 7;
			x ^= x << 17;
			return uint32_t(x >> 16);
		};
		auto const infantry = ws.military_definitions.infantry;
		auto const artillery = ws.military_definitions.artillery ? ws.military_definitions.artillery : infantry;
		auto const add_army = [&](dcon::nation_id n, dcon::province_id p) {
			auto const a = c.create_army();
			c.army_control_set_controller(a, n);
			c.army_set_location(a, p);
			for(int32_t r = 0; r < regiments_per_army; ++r) {
				auto const reg = c.create_regiment();
				c.regiment.type[reg] = r == 0 ? artillery : infantry;
				c.regiment.strength[reg] = 1.0f;
				c.regiment_set_army(reg, a);
			}
			return a;
		};

		// Besieging armies: pairs of nations at war, armies of the first in provinces of the second.
		constexpr int32_t wars = 50;
		for(int32_t i = 0; i < wars; ++i) {
			auto const defender = c.province_ownership.nation[owned[next() % owned.size()]];
			auto const attacker = c.province_ownership.nation[owned[next() % owned.size()]];
			if(attacker == defender)
				continue;
			auto const w = c.create_war();
			if(!w)
				break;
			c.war_participant.is_attacker.set(c.create_war_participant(w, attacker), true);
			c.war_participant.is_attacker.set(c.create_war_participant(w, defender), false);
			auto const theirs = c.province_ownership_of_nation(defender);
			for(int32_t k = 0; k < besieging_armies / wars; ++k)
				(void)add_army(attacker, theirs[next() % theirs.size()]);
		}

		// Marching armies of nations at peace: a province of the nation and another of it that a land
		// path reaches.
		provinces::path_buffers buffers;
		for(int32_t tries = 0; int32_t(marches.size()) < marching_armies && tries < 100000; ++tries) {
			auto const origin = owned[next() % owned.size()];
			auto const n = c.province_ownership.nation[origin];
			if(!c.war_participant_of_nation(n).empty())
				continue;
			auto const mine = c.province_ownership_of_nation(n);
			auto const target = mine[next() % mine.size()];
			if(target == origin)
				continue;
			auto const there = provinces::make_land_path(buffers, ws, origin, target, n, dcon::army_id{});
			if(there.size() < 2)
				continue;
			march m;
			m.there.assign(there.begin(), there.end());
			auto const back = provinces::make_land_path(buffers, ws, target, origin, n, dcon::army_id{});
			if(back.empty())
				continue;
			m.back.assign(back.begin(), back.end());
			m.origin = origin;
			m.target = target;
			m.army = add_army(n, origin);
			marches.push_back(std::move(m));
		}

		reset_marches();
	}
	~world() {
		std::error_code ec;
		fsys::current_path("/", ec);
		fsys::remove_all(folder, ec);
	}

	// Every marching army is due today; one that reached an end of its road turns around.
	void reset_marches() {
		auto& c = state->container;
		for(auto& m : marches) {
			if(c.army.path.size(m.army) == 0) {
				bool const at_target = c.army_location.location[m.army] == m.target;
				auto const& road = at_target ? m.back : m.there;
				c.army.path.assign(m.army, road);
			}
			c.army.arrival_time[m.army] = state->current_date;
		}
	}
	void reset_sieges() {
		auto& c = state->container;
		for(uint32_t i = 0; i < land; ++i)
			c.province.siege_progress[dcon::province_id::from_index(int32_t(i))] = 0.0f;
	}
};

world& shared_world() {
	static world w;
	return w;
}

void daily_movement(benchmark::State& st) {
	auto& w = shared_world();
	auto& ws = *w.state;
	for(auto _ : st) {
		st.PauseTiming();
		w.reset_marches();
		st.ResumeTiming();
		military::update_movement(ws);
	}
	st.counters["armies"] = double(w.marches.size());
}
BENCHMARK(daily_movement)->Unit(benchmark::kMicrosecond);

// The plain walk: each army due today takes the last province off its path and stands there, due again
// tomorrow; no access, transport, arrival, retreat or merge.
void plain_walk(benchmark::State& st) {
	auto& w = shared_world();
	auto& ws = *w.state;
	auto& c = ws.container;
	for(auto _ : st) {
		st.PauseTiming();
		w.reset_marches();
		st.ResumeTiming();
		for(uint32_t i = 0; i < c.army_size(); ++i) {
			auto const a = dcon::army_id::from_index(int32_t(i));
			if(c.army.arrival_time[a] != ws.current_date)
				continue;
			auto const steps = c.army.path.get(a);
			if(steps.empty())
				continue;
			auto const to = steps.back();
			c.army.path.resize(a, uint32_t(steps.size() - 1));
			c.army_set_location(a, to);
			c.army.arrival_time[a] = ws.current_date + 1;
		}
	}
}
BENCHMARK(plain_walk)->Unit(benchmark::kMicrosecond);

void daily_sieges(benchmark::State& st) {
	auto& w = shared_world();
	auto& ws = *w.state;
	parallel::set_worker_count(uint32_t(st.range(0)));
	for(auto _ : st) {
		st.PauseTiming();
		w.reset_sieges();
		st.ResumeTiming();
		military::update_sieges(ws);
	}
	parallel::set_worker_count(0);
	st.counters["land_provinces"] = double(w.land);
}
BENCHMARK(daily_sieges)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond);

// The plain pass: per land province, the strength of the idle armies standing there, serially.
void plain_province_strengths(benchmark::State& st) {
	auto& w = shared_world();
	auto const& c = w.state->container;
	for(auto _ : st) {
		float total = 0.0f;
		for(uint32_t i = 0; i < w.land; ++i) {
			auto const p = dcon::province_id::from_index(int32_t(i));
			for(auto a : c.army_location_of_location(p)) {
				if(c.army.arrival_time[a])
					continue;
				for(auto r : c.army_membership_of_army(a))
					total += c.regiment.strength[r];
			}
		}
		benchmark::DoNotOptimize(total);
	}
}
BENCHMARK(plain_province_strengths)->Unit(benchmark::kMicrosecond);

} // namespace
