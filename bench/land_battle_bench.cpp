// The daily land combat of 64 battles of 45 regiments a side on lines 30 wide: the daily pass at one
// worker and at eight, against the same steps run one after the other on the calling thread. The
// nations' tactics and discipline are so high that no regiment breaks, so every day costs the same.
#include <benchmark/benchmark.h>
#include "core/make_state.hpp"

#include <cstdint>
#include <memory>

#include "core/container_sizing.hpp"
#include "core/state.hpp"
#include "gamerules/military/land_battles.hpp"
#include "parsing/definitions/modifier_keys.hpp"
#include "platform/parallel.hpp"

namespace {

constexpr int32_t battles = 64;
constexpr int32_t regiments_per_side = 45;

struct world {
	std::unique_ptr<sys::state> ws = sys::make_state();

	world() {
		auto& c = ws->container;
		auto& md = ws->military_definitions;
		md.unit_definitions.resize(3);
		md.unit_definitions[0].type = military::unit_type::infantry;
		md.unit_definitions[1].type = military::unit_type::cavalry;
		md.unit_definitions[1].maneuver = 2.0f;
		md.unit_definitions[2].type = military::unit_type::support;
		for(int i = 0; i < 2; ++i)
			(void)c.create_leader_trait();
		md.no_personality = dcon::leader_trait_id::from_index(0);
		md.no_background = dcon::leader_trait_id::from_index(1);
		for(int i = 0; i < 2; ++i)
			(void)c.create_nation();
		for(int i = 0; i < battles + 1; ++i)
			(void)c.create_province();
		ws->province_definitions.first_sea_province = dcon::province_id::from_index(battles);
		ws->current_date = sys::date(uint32_t(1000));
		ws->defines.base_combat_width = 30.0f;
		dcon::size_all_arrays(*ws);

		auto const w = c.create_war();
		c.war_participant.is_attacker.set(c.create_war_participant(w, dcon::nation_id::from_index(0)), true);
		c.war_participant.is_attacker.set(c.create_war_participant(w, dcon::nation_id::from_index(1)), false);
		for(int32_t n = 0; n < 2; ++n) {
			auto const nid = dcon::nation_id::from_index(n);
			for(int32_t t = 0; t < 3; ++t) {
				auto& s = c.nation.unit_stats.get(nid, dcon::unit_type_id::from_index(t));
				s.attack_or_gun_power = float(2 + t);
				s.support = 1.0f;
				s.discipline_or_evasion = 1.0e6f;
			}
			c.nation.modifier_values.get(nid, dcon::national_modifier_value_key(uint8_t(sys::national_mod_offsets::military_tactics))) =
				1.0e6f;
		}
		for(int32_t p = 0; p < battles; ++p) {
			auto const province = dcon::province_id::from_index(p);
			c.province_ownership_set_nation(province, dcon::nation_id::from_index(1));
			c.province_control_set_nation(province, dcon::nation_id::from_index(1));
			auto const defender = side(1, province, p);
			auto const attacker = side(0, province, p + 1);
			(void)defender;
			military::army_arrives_in_province(*ws, attacker, province, military::crossing_type::none);
		}
		// The first day places the lines.
		military::update_land_combat(*ws);
		ws->current_date += 1;
	}

	dcon::army_id side(int32_t n, dcon::province_id p, int32_t seed) {
		auto& c = ws->container;
		auto const a = c.create_army();
		c.army_control_set_controller(a, dcon::nation_id::from_index(n));
		c.army_set_location(a, p);
		for(int32_t i = 0; i < regiments_per_side; ++i) {
			auto const r = c.create_regiment();
			c.regiment.type[r] = dcon::unit_type_id::from_index((i + seed) % 7 == 0 ? 2 : (i + seed) % 5 == 0 ? 1 : 0);
			c.regiment.strength[r] = 1.0f;
			c.regiment.org[r] = 30.0f;
			c.regiment_set_army(r, a);
		}
		return a;
	}
};

world& shared_world() {
	static world w;
	return w;
}

// The daily pass: every battle's step on the parallel facility, then the (empty) walk of endings.
void land_combat_day(benchmark::State& st) {
	auto& ws = *shared_world().ws;
	parallel::set_worker_count(uint32_t(st.range(0)));
	for(auto _ : st) {
		military::update_land_combat(ws);
		benchmark::DoNotOptimize(ws.container.land_battle.attacker_casualties[dcon::land_battle_id::from_index(0)]);
	}
	parallel::set_worker_count(0);
}
BENCHMARK(land_combat_day)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond);

// Baseline: the same daily steps, one battle after the other on the calling thread.
void land_combat_day_serial(benchmark::State& st) {
	auto& ws = *shared_world().ws;
	for(auto _ : st) {
		for(uint32_t i = 0; i < ws.container.land_battle_size(); ++i) {
			auto const b = dcon::land_battle_id::from_index(int32_t(i));
			if(ws.container.land_battle_is_valid(b))
				benchmark::DoNotOptimize(military::land_battle_daily_step(ws, b));
		}
	}
}
BENCHMARK(land_combat_day_serial)->Unit(benchmark::kMicrosecond);

} // namespace
