// The parallel unit passes give the same bytes with one worker and with four.
#include <gtest/gtest.h>
#include <memory>

#include <cstring>
#include <vector>

#include "gamerules/military/units.hpp"
#include "platform/parallel.hpp"
#include "tests/gamerules/military/units_fixture.hpp"

namespace military_parallel_test {

namespace {

using namespace units_test;
using nmod = sys::national_mod_offsets;
using pmod = sys::provincial_mod_offsets;

// The fixture world and 60 more nations of four provinces each, with soldiers, armies that
// outgrow their supply in some provinces, navies and officers.
std::unique_ptr<sys::state> make_large_world() {
	auto ws = make_world();
	auto& c = ws->container;
	ws->province_definitions.first_sea_province = dcon::province_id{}; // every province is land here
	for(int32_t n = 0; n < 60; ++n) {
		auto const nid = c.create_nation();
		c.nation.primary_culture[nid] = nth<dcon::culture_id>(0);
		c.nation.effective_land_spending[nid] = 1.0f;
		// The remainders by 7, 3 and 5 repeat together only after 105 nations, so no two of these
		// 60 share all three modifier values.
		national(*ws, nid, nmod::land_attack_modifier) = float(n % 7) * 0.25f;
		national(*ws, nid, nmod::naval_defense_modifier) = float(n % 3);
		national(*ws, nid, nmod::leadership) = float(n % 5) * 0.3f;
		c.nation.demographics.get(nid, dcon::demographic_key_key::from_index(0)) = float(1000 + n * 37);
		c.nation.active_unit.set(nid, unit(cavalry), n % 2 == 0);
		for(int32_t k = 0; k < 4; ++k) {
			auto const p = c.create_province();
			c.province_ownership_set_nation(p, nid);
			c.province_control_set_nation(p, nid);
			c.province.is_owner_core.set(p, k != 3);
			c.province.is_coast.set(p, k == 0);
			// The limit runs through -0.5, 0.5, 1.5 and 2.5, so a negative limit occurs too:
			// nation 0 has -0.5 in its first province and 2.5 in its fourth.
			provincial(*ws, p, pmod::supply_limit) = float((n + k) % 4) - 0.5f;
			for(int32_t q = 0; q < 3; ++q) {
				auto const pop = c.create_pop();
				c.pop_set_province(pop, p);
				c.pop.poptype[pop] = pop_type(q == 2 ? farmers : soldiers);
				// Sizes go from 700 to 11632 in steps of 911. For n = 0 and k = 0 the three pops
				// have 700, 1611 and 2522.
				c.pop.size[pop] = float(700 + 911 * ((n * 7 + k * 3 + q) % 13));
			}
			auto const a = c.create_army();
			c.army_control_set_controller(a, nid);
			c.army_set_location(a, p);
			// Armies have zero to five regiments, with strengths from 0.3 up to 0.7. Where n + k
			// is a multiple of 6 the army stays empty.
			for(int32_t r = 0; r < (n + k) % 6; ++r) {
				auto const reg = c.create_regiment();
				c.regiment.type[reg] = unit(infantry);
				c.regiment.strength[reg] = 0.3f + 0.1f * float(r);
				c.regiment_set_army(reg, a);
			}
		}
		// The count is written by hand and must match the number of provinces made in the loop
		// above.
		c.nation.owned_province_count[nid] = 4;
		auto const v = c.create_navy();
		c.navy_control_set_controller(v, nid);
		// Every fourth nation, from n = 0 on, keeps a navy without ships.
		for(int32_t s = 0; s < n % 4; ++s) {
			auto const ship = c.create_ship();
			c.ship.type[ship] = unit(s % 2 == 0 ? battleship : frigate);
			c.ship_set_navy(ship, v);
		}
	}
	return ws;
}

template<typename T>
void append(std::vector<uint8_t>& out, T const& v) {
	// Raw bytes make the comparison exact: floats that differ only in their last bit count as
	// different. T must be trivially copyable and free of padding.
	uint8_t bytes[sizeof(T)];
	std::memcpy(bytes, &v, sizeof(T));
	out.insert(out.end(), bytes, bytes + sizeof(T));
}

std::vector<uint8_t> run_passes(uint32_t workers) {
	parallel::set_worker_count(workers);
	// The passes change the state, so each run builds its own world from the same fixed formulas.
	auto ws = make_large_world();
	military::reset_unit_stats(*ws);
	military::apply_base_unit_stats(*ws);
	military::update_recruitable_regiments(*ws);
	military::update_active_regiments(*ws);
	military::update_land_unit_scores(*ws);
	military::update_capital_ship_scores(*ws);
	military::update_naval_supply_points(*ws);
	military::update_leaders(*ws);
	military::apply_attrition_to_all_provinces(*ws);
	parallel::set_worker_count(0);

	auto const& c = ws->container;
	std::vector<uint8_t> out;
	// Values are appended without separators. Both runs walk the same ranges in the same order, so
	// equal positions hold the same field of the same object.
	for(auto n : c.nation_range()) {
		append(out, c.nation.recruitable_regiments[n]);
		append(out, c.nation.active_regiments[n]);
		append(out, c.nation.averge_land_unit_score[n]);
		append(out, c.nation.capital_ship_score[n]);
		append(out, c.nation.naval_supply_points[n]);
		append(out, c.nation.used_naval_supply_points[n]);
		append(out, c.nation.leadership_points[n]);
	}
	for(auto r : c.regiment_range()) {
		append(out, c.regiment.strength[r]);
		append(out, c.regiment.pending_damage[r]);
	}
	return out;
}

TEST(units_parallel, one_and_four_workers_give_the_same_bytes) {
	auto const one = run_passes(1);
	auto const four = run_passes(4);
	// Two empty results would also compare equal, so this guards the check below.
	ASSERT_FALSE(one.empty());
	EXPECT_EQ(one, four);
	// The passes did something: some regiment suffered attrition.
	auto ws = make_large_world();
	military::apply_attrition_to_all_provinces(*ws);
	int32_t attrited = 0;
	for(auto r : ws->container.regiment_range())
		attrited += ws->container.regiment.pending_damage[r] > 0.0f;
	EXPECT_GT(attrited, 0);
}

} // namespace

} // namespace military_parallel_test
