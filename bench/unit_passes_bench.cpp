// The unit passes of the game day on a large world: the derived military numbers refreshed daily,
// organisation recovery and the damage step, and the monthly attrition over every land province, at
// one worker and at eight.
#include <benchmark/benchmark.h>
#include "core/make_state.hpp"

#include <memory>

#include "core/container_sizing.hpp"
#include "core/state.hpp"
#include "gamerules/military/units.hpp"
#include "platform/parallel.hpp"

namespace {

constexpr int32_t nations = 200;
constexpr int32_t provinces = 12000;
constexpr int32_t pops_per_province = 20;
constexpr int32_t armies = 7500;
constexpr int32_t regiments_per_army = 4;
constexpr int32_t navies = 2000;
constexpr int32_t ships_per_navy = 5;

// The member initializer makes the state before the constructor body runs, so the body can fill ws
// directly. Creation order matters, since later rows refer to earlier ones by index: nations come
// before provinces, and provinces before armies.
struct world {
	std::unique_ptr<sys::state> ws = sys::make_state();

	world() {
		auto& c = ws->container;
		// A xorshift generator with a fixed seed, so each run builds the same world. The seed must
		// not be zero, because xorshift would then return zero forever.
		uint64_t x = 0x2545F4914F6CDD1Dull;
		auto next = [&]() {
			x ^= x << 13;
			x ^= x >> 7;
			x ^= x << 17;
			return uint32_t(x >> 20);
		};
		(void)c.create_culture();
		for(int i = 0; i < 3; ++i)
			c.pop_type.strata[c.create_pop_type()] = uint8_t(i);
		ws->culture_definitions.soldiers = dcon::pop_type_id::from_index(0);
		auto& defs = ws->military_definitions.unit_definitions;
		defs.resize(5);
		for(size_t t = 0; t < defs.size(); ++t) {
			// Types 0 and 2 are land units, while 1, 3 and 4 are not, and only 3 is a capital
			// ship. Types 0 and 1 become the army and navy base types below.
			defs[t].is_land = t != 1 && t < 3;
			defs[t].capital = t == 3;
			defs[t].defence_or_hull = float(t + 1);
			defs[t].attack_or_gun_power = float(t + 2);
			defs[t].discipline_or_evasion = 1.0f;
			defs[t].supply_consumption_score = int32_t(t);
		}
		ws->military_definitions.army_base_type = dcon::unit_type_id::from_index(0);
		ws->military_definitions.navy_base_type = dcon::unit_type_id::from_index(1);
		for(int i = 0; i < nations; ++i) {
			auto const n = c.create_nation();
			c.nation.effective_land_spending[n] = 1.0f;
			c.nation.effective_naval_spending[n] = 1.0f;
		}
		dcon::size_all_arrays(*ws);
		for(int i = 0; i < provinces; ++i) {
			auto const p = c.create_province();
			auto const n = dcon::nation_id::from_index(int32_t(next() % nations));
			c.province_ownership_set_nation(p, n);
			// Owner and controller are the same nation, so no province starts occupied.
			c.province_control_set_nation(p, n);
			c.province.is_owner_core.set(p, next() % 4 != 0);
			c.province.is_coast.set(p, next() % 3 == 0);
			for(int k = 0; k < pops_per_province; ++k) {
				auto const pop = c.create_pop();
				c.pop_set_province(pop, p);
				// About a third of the pops get index 0, the soldiers type set above. Sizes run
				// from 500 to 20499.
				c.pop.poptype[pop] = dcon::pop_type_id::from_index(int32_t(next() % 3));
				c.pop.size[pop] = float(500 + next() % 20000);
			}
		}
		// Links the provinces in one chain, 0-1, 1-2 and so on. Stopping at i + 1 keeps the last
		// index at 11999.
		for(int i = 0; i + 1 < provinces; ++i)
			(void)c.create_province_adjacency(dcon::province_id::from_index(i), dcon::province_id::from_index(i + 1));
		for(int i = 0; i < armies; ++i) {
			auto const a = c.create_army();
			c.army_control_set_controller(a, dcon::nation_id::from_index(int32_t(next() % nations)));
			// The location is drawn independently of the controller, so most armies stand on
			// another nation's land.
			c.army_set_location(a, dcon::province_id::from_index(int32_t(next() % provinces)));
			for(int r = 0; r < regiments_per_army; ++r) {
				auto const reg = c.create_regiment();
				c.regiment.type[reg] = dcon::unit_type_id::from_index(2);
				c.regiment.strength[reg] = 1.0f;
				c.regiment.org[reg] = 0.5f;
				c.regiment_set_army(reg, a);
			}
		}
		for(int i = 0; i < navies; ++i) {
			auto const v = c.create_navy();
			c.navy_control_set_controller(v, dcon::nation_id::from_index(int32_t(next() % nations)));
			for(int s = 0; s < ships_per_navy; ++s) {
				auto const ship = c.create_ship();
				// Five ships alternate 3, 4, 3, 4, 3, giving each navy three capital ships and two
				// others.
				c.ship.type[ship] = dcon::unit_type_id::from_index(3 + s % 2);
				c.ship_set_navy(ship, v);
			}
		}
		military::reset_unit_stats(*ws);
		military::apply_base_unit_stats(*ws);
	}
};

// Built on the first call, which comes before that benchmark's timed loop. The benchmarks share
// this one state, so changes made by one are seen by the next.
world& shared_world() {
	static world w;
	return w;
}

void daily_refresh(benchmark::State& st) {
	auto& ws = *shared_world().ws;
	parallel::set_worker_count(uint32_t(st.range(0)));
	for(auto _ : st) {
		military::update_recruitable_regiments(ws);
		military::update_active_regiments(ws);
		military::update_land_unit_scores(ws);
		military::update_capital_ship_scores(ws);
		military::update_naval_supply_points(ws);
		benchmark::DoNotOptimize(ws.container.nation.recruitable_regiments[dcon::nation_id::from_index(0)]);
	}
	// Keeps the 1 or 8 workers set above from carrying over into the next benchmark.
	parallel::set_worker_count(0);
}
BENCHMARK(daily_refresh)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond);

// Sets no worker count of its own. Nothing is put back between iterations, so each starts from the
// regiments the last one left.
void daily_org_and_damage(benchmark::State& st) {
	auto& ws = *shared_world().ws;
	for(auto _ : st) {
		military::recover_org(ws);
		military::apply_regiment_damage(ws);
	}
}
BENCHMARK(daily_org_and_damage)->Unit(benchmark::kMicrosecond);

void monthly_attrition(benchmark::State& st) {
	auto& ws = *shared_world().ws;
	parallel::set_worker_count(uint32_t(st.range(0)));
	for(auto _ : st) {
		military::apply_attrition_to_all_provinces(ws);
		// Strength and pending damage are restored off the clock, so losses do not pile up across
		// iterations and the restoring loop is not measured.
		st.PauseTiming();
		for(auto r : ws.container.regiment_range()) {
			ws.container.regiment.strength[r] = 1.0f;
			ws.container.regiment.pending_damage[r] = 0.0f;
		}
		st.ResumeTiming();
	}
	parallel::set_worker_count(0);
}
BENCHMARK(monthly_attrition)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond);

} // namespace
