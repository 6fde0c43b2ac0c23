// The daily naval combat step with forty (and four hundred) battles of twenty-four ships each, at one
// worker (the plain serial loop over the battles) and at eight. The ships close in and fire every day; their guns are
// too weak to sink anything, so every iteration measures the same steady day of fighting.
#include <benchmark/benchmark.h>
#include "core/make_state.hpp"

#include <memory>

#include "core/container_sizing.hpp"
#include "core/state.hpp"
#include "gamerules/military/naval_battles.hpp"
#include "platform/parallel.hpp"

namespace {

constexpr int32_t ships_per_side = 12;

struct world {
	std::unique_ptr<sys::state> ws = sys::make_state();

	explicit world(int32_t battles) {
		auto& c = ws->container;
		auto& defs = ws->military_definitions.unit_definitions;
		defs.resize(3);
		defs[0].is_land = false;
		defs[0].type = military::unit_type::big_ship;
		defs[1].is_land = false;
		defs[1].type = military::unit_type::light_ship;
		defs[2].is_land = false;
		defs[2].type = military::unit_type::transport;
		auto const a = c.create_nation();
		auto const d = c.create_nation();
		auto const sea = c.create_province();
		ws->province_definitions.first_sea_province = sea;
		ws->current_date = sys::date(100u);
		dcon::size_all_arrays(*ws);
		for(auto n : {a, d}) {
			for(int32_t t = 0; t < 3; ++t) {
				auto& st = c.nation.unit_stats.get(n, dcon::unit_type_id::from_index(t));
				st.maximum_speed = 0.1f;
				st.defence_or_hull = 20.0f;
				st.attack_or_gun_power = 1e-6f;
				st.siege_or_torpedo_attack = 1e-6f;
				st.reconnaissance_or_fire_range = 0.2f;
			}
		}
		auto const w = c.create_war();
		c.war_participant.is_attacker.set(c.create_war_participant(w, a), true);
		(void)c.create_war_participant(w, d);
		c.war.primary_attacker[w] = a;
		c.war.primary_defender[w] = d;

		for(int32_t i = 0; i < battles; ++i) {
			auto const b = c.create_naval_battle();
			c.naval_battle.war_attacker_is_attacker.set(b, true);
			c.naval_battle.start_date[b] = ws->current_date;
			c.naval_battle.dice_rolls[b] = uint8_t(0x55);
			c.naval_battle_set_war(b, w);
			c.naval_battle_set_location(b, sea);
			for(auto n : {a, d}) {
				auto const v = c.create_navy();
				c.navy_control_set_controller(v, n);
				c.navy_set_location(v, sea);
				for(int32_t s = 0; s < ships_per_side; ++s) {
					auto const ship = c.create_ship();
					c.ship.type[ship] = dcon::unit_type_id::from_index(s % 3);
					c.ship.strength[ship] = 1.0f;
					c.ship.org[ship] = 1.0f;
					c.ship_set_navy(ship, v);
				}
				military::add_navy_to_battle(*ws, v, b, n == a ? military::war_role::attacker : military::war_role::defender);
			}
		}
		// A few days bring the ships into range.
		for(int32_t day = 0; day < 10; ++day) {
			military::update_naval_combat(*ws);
			ws->current_date += 1;
		}
	}
};

world& shared_world(int64_t battles) {
	static world tens(40);
	static world hundreds(400);
	return battles == 40 ? tens : hundreds;
}

// Arguments: workers, battles.
void naval_combat_day(benchmark::State& st) {
	auto& ws = *shared_world(st.range(1)).ws;
	parallel::set_worker_count(uint32_t(st.range(0)));
	for(auto _ : st) {
		military::update_naval_combat(ws);
		benchmark::DoNotOptimize(ws.container.ship.org[dcon::ship_id::from_index(0)]);
	}
	parallel::set_worker_count(0);
	st.counters["battles"] = double(ws.container.naval_battle_size());
}
BENCHMARK(naval_combat_day)->Args({1, 40})->Args({8, 40})->Args({1, 400})->Args({8, 400})->Unit(benchmark::kMicrosecond);

} // namespace
