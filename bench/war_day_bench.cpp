// Days per second of the war rules' day (tests/support/war_day.hpp) on the generated full-size world
// with forty wars, a few hundred armies marching into enemy land, and the battles and sieges they
// meet, at one worker and at eight. Each run builds the same world and plays the same year; the
// save bytes after the last day must be the same for both worker counts, or the program stops.
#include <benchmark/benchmark.h>
#include "core/make_state.hpp"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "bench/generated_world.hpp"
#include "core/state.hpp"
#include "scenario/refresh.hpp"
#include "gamerules/provinces/paths.hpp"
#include "platform/parallel.hpp"
#include "scenario/build_scenario.hpp"
#include "serialization/sections.hpp"
#include "tests/support/war_day.hpp"
#include "platform/file_system.hpp"

namespace {

namespace fsys = std::filesystem;

constexpr int32_t wars = 40;
constexpr int32_t attacking_armies_per_war = 6;
constexpr int32_t defending_armies_per_war = 3;
constexpr int32_t regiments_per_army = 6;
constexpr int32_t days = 365;

// The generated world's folder, written once and removed when the program ends.
struct generated_folder {
	fsys::path path = bench::generate_world("war_day_bench");
	~generated_folder() {
		std::error_code ec;
		fsys::remove_all(path, ec);
	}
};
fsys::path const& world_folder() {
	static generated_folder const folder;
	return folder.path;
}

// The generated world with its refresh, then the wars and the armies: each attacker's armies are
// ordered along a land path to a province of its enemy; each defender's stand in its own land.
std::unique_ptr<sys::state> make_world(uint32_t& armies) {
	fsys::current_path(world_folder());
	auto state = sys::make_state();
	if(!state->file_roots.add_root("."))
		std::abort();
	parsers::error_handler err;
	sys::build_scenario(*state, err, sys::year_month_day{1836, 1, 1});
	if(err.fatal)
		std::abort();
	auto& ws = *state;
	auto& c = ws.container;
	sys::fill_unsaved_data(ws);
	ws.game_seed = 0x5EEDu;
	if(c.cb_type_size() == 0)
		std::abort();
	auto const cb = dcon::cb_type_id::from_index(0);

	std::vector<dcon::nation_id> landed;
	for(auto n : c.nation_range())
		if(c.nation_is_valid(n) && !c.province_ownership_of_nation(n).empty())
			landed.push_back(n);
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
			auto const reg = military::create_regiment(ws, n, r == 0 ? artillery : infantry);
			if(!reg)
				std::abort();
			c.regiment.strength[reg] = 1.0f;
			c.regiment.org[reg] = 30.0f;
			c.regiment_set_army(reg, a);
		}
		++armies;
		return a;
	};

	provinces::path_buffers buffers;
	int32_t made = 0;
	for(int32_t tries = 0; made < wars && tries < 10000; ++tries) {
		auto const attacker = landed[next() % landed.size()];
		auto const defender = landed[next() % landed.size()];
		if(attacker == defender || military::are_at_war(ws, attacker, defender))
			continue;
		auto const mine = c.province_ownership_of_nation(attacker);
		auto const theirs = c.province_ownership_of_nation(defender);
		auto const from = mine[next() % mine.size()];
		auto const to = theirs[next() % theirs.size()];
		auto const probe = provinces::make_land_path(buffers, ws, from, to, attacker, dcon::army_id{});
		if(probe.empty() || probe.size() > 12)
			continue;
		if(!military::create_war(ws, attacker, defender, cb, {}, {}, {}))
			break;
		++made;
		for(int32_t k = 0; k < attacking_armies_per_war; ++k) {
			auto const a = add_army(attacker, from);
			auto const path = provinces::make_land_path(buffers, ws, from, to, attacker, a);
			c.army.path.assign(a, path);
			if(!path.empty())
				c.army.arrival_time[a] = military::army_arrival_time(ws, a, path.back());
		}
		for(int32_t k = 0; k < defending_armies_per_war; ++k)
			(void)add_army(defender, theirs[next() % theirs.size()]);
	}
	military::update_recruitable_regiments(ws);
	military::update_active_regiments(ws);
	return state;
}

std::vector<uint8_t> save_bytes(sys::state& s) {
	std::vector<uint8_t> out(size_t(sys::sizeof_save_section(s).total));
	sys::write_save_section(out.data(), s);
	return out;
}

void war_days(benchmark::State& st) {
	static std::vector<uint8_t> first_result;
	uint32_t const workers = uint32_t(st.range(0));
	for(auto _ : st) {
		uint32_t armies = 0;
		auto world = make_world(armies);
		parallel::set_worker_count(workers);
		uint32_t battle_days = 0;
		auto const start = std::chrono::steady_clock::now();
		for(int32_t d = 0; d < days; ++d) {
			test_support::war_day(*world);
			battle_days += world->container.land_battle_size() + world->container.naval_battle_size();
		}
		auto const seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
		st.SetIterationTime(seconds);
		parallel::set_worker_count(0);
		st.counters["armies"] = double(armies);
		st.counters["battle_days"] = double(battle_days);
		uint32_t occupied = 0;
		for(auto p : world->container.province_range())
			occupied += world->container.province_control.nation[p] != world->container.province_ownership.nation[p] ? 1u : 0u;
		st.counters["occupied"] = double(occupied);
		st.counters["days_per_second"] = double(days) / seconds;
		auto bytes = save_bytes(*world);
		if(first_result.empty()) {
			first_result = std::move(bytes);
		} else if(bytes != first_result) {
			std::fprintf(stderr, "the game differs between worker counts\n");
			std::abort();
		}
	}
}
BENCHMARK(war_days)->Arg(1)->Arg(8)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
