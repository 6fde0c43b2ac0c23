// A small hand-built world for the demographic sums: four nations, twelve land provinces and two sea
// provinces in four state definitions, five state instance slots (one freed, one unowned), three pop
// types (strata 0, 1, 2; the last never unemployed), four cultures, three religions, three ideologies,
// three issues (party, political, social) with six options, and three movements (political, social,
// independence). Pops are drawn from a seed by a small local generator, so every seed is a new world.
#pragma once
#include <algorithm>
#include "core/make_state.hpp"
#include <cstdint>
#include <memory>
#include <vector>

#include "core/container_sizing.hpp"
#include "core/state.hpp"
#include "queries/demographics.hpp"
#include "tests/support/ids.hpp"

namespace population_test {

inline constexpr int32_t nation_count = 4;
inline constexpr int32_t land_count = 12;
inline constexpr int32_t province_count = 14;
inline constexpr int32_t state_count = 5;

using test_ids::nth;
using test_ids::prov;
using test_ids::nation;
using test_ids::state;

// splitmix64: test data only.
struct generator {
	uint64_t x;
	uint64_t next() {
		uint64_t z = (x += 0x9E3779B97F4A7C15ull);
		z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
		z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
		return z ^ (z >> 31);
	}
	int32_t below(int32_t n) {
		return int32_t(next() % uint64_t(n));
	}
	// A float with a few significant bits, in [0, scale).
	float unit(float scale) {
		return float(below(1024)) / 1024.0f * scale;
	}
};

struct world {
	std::unique_ptr<sys::state> owner = sys::make_state();
	sys::state& s = *owner;
	dcon::data_container& c = s.container;

	world() {
		for(int32_t i = 0; i < 3; ++i)
			(void)c.create_pop_type();
		for(int32_t i = 0; i < 4; ++i)
			(void)c.create_culture();
		for(int32_t i = 0; i < 3; ++i)
			(void)c.create_religion();
		for(int32_t i = 0; i < 3; ++i)
			(void)c.create_ideology();
		for(int32_t i = 0; i < 3; ++i)
			(void)c.create_issue();
		for(int32_t i = 0; i < 6; ++i)
			(void)c.create_issue_option();
		for(int32_t i = 0; i < 3; ++i)
			(void)c.create_movement();
		for(int32_t i = 0; i < nation_count; ++i)
			(void)c.create_nation();
		for(int32_t i = 0; i < province_count; ++i)
			(void)c.create_province();
		for(int32_t i = 0; i < 4; ++i)
			(void)c.create_state_definition();
		for(int32_t i = 0; i < state_count; ++i)
			(void)c.create_state_instance();
		s.province_definitions.first_sea_province = prov(land_count);

		for(int32_t t = 0; t < 3; ++t)
			c.pop_type.strata[nth<dcon::pop_type_id>(t)] = uint8_t(t);
		c.pop_type.has_unemployment.set(nth<dcon::pop_type_id>(0), true);
		c.pop_type.has_unemployment.set(nth<dcon::pop_type_id>(1), true);

		// Issue 0 party (option 0), issue 1 political (options 1, 2), issue 2 social (options 3, 4, 5).
		int32_t const parent[6] = { 0, 1, 1, 2, 2, 2 };
		for(int32_t o = 0; o < 6; ++o)
			c.issue_option.parent_issue[nth<dcon::issue_option_id>(o)] = nth<dcon::issue_id>(parent[o]);
		for(int32_t i = 0; i < 3; ++i)
			c.issue.issue_type[nth<dcon::issue_id>(i)] = uint8_t(i);
		c.movement.associated_issue_option[nth<dcon::movement_id>(0)] = nth<dcon::issue_option_id>(2);
		c.movement.associated_issue_option[nth<dcon::movement_id>(1)] = nth<dcon::issue_option_id>(4);

		// Provinces 0-2 in state 0 (nation 0), 3-5 state 1 and 6-8 state 2 (nation 1), 9 state 4 (no
		// owner); province 11 belongs to no state. State slot 3 is freed, though province 10 still
		// names it.
		for(int32_t p = 0; p < land_count; ++p)
			c.province_set_state(prov(p), nth<dcon::state_definition_id>(std::min(p / 3, 3)));
		int32_t const membership[land_count] = { 0, 0, 0, 1, 1, 1, 2, 2, 2, 4, 3, -1 };
		for(int32_t p = 0; p < land_count; ++p)
			if(membership[p] >= 0)
				c.province.state_membership[prov(p)] = state(membership[p]);
		c.state_instance_set_nation(state(0), nation(0));
		c.state_instance_set_nation(state(1), nation(1));
		c.state_instance_set_nation(state(2), nation(1));
		c.state_instance_set_nation(state(3), nation(2));
		c.delete_state_instance(state(3));
		for(int32_t p = 0; p < 9; ++p)
			c.province_ownership_set_nation(prov(p), nation(p < 3 ? 0 : 1));
		c.province.is_colonial.set(prov(5), true);
		for(int32_t si = 0; si < 3; ++si)
			c.state_instance.capital[state(si)] = prov(si * 3);
		dcon::size_all_arrays(s);
	}

	// Pops drawn from the seed: every column the sums read, shares and movements included. Land
	// provinces, one sea province (12; 13 stays empty) and no province at all all occur.
	void add_random_pops(uint64_t seed, int32_t count) {
		generator g{ seed };
		uint32_t const shares = demographics::pop_demographics_size(s);
		for(int32_t i = 0; i < count; ++i) {
			auto const p = c.create_pop();
			int32_t const where = g.below(16);
			if(where < 13)
				c.pop_set_province(p, prov(where));
			c.pop.poptype[p] = nth<dcon::pop_type_id>(g.below(3));
			c.pop.culture[p] = nth<dcon::culture_id>(g.below(4));
			c.pop.religion[p] = nth<dcon::religion_id>(g.below(3));
			float const size = 1.0f + float(g.below(5000));
			c.pop.size[p] = size;
			c.pop.employment[p] = g.unit(size);
			c.pop.militancy[p] = g.unit(10.0f);
			c.pop.consciousness[p] = g.unit(10.0f);
			c.pop.literacy[p] = g.unit(1.0f);
			c.pop.life_needs_satisfaction[p] = g.unit(1.0f);
			c.pop.everyday_needs_satisfaction[p] = g.unit(1.0f);
			c.pop.luxury_needs_satisfaction[p] = g.unit(1.0f);
			for(uint32_t k = 1; k <= shares; ++k)
				c.pop.demographics.values(k)[p.value] = g.unit(1.0f);
			int32_t const m = g.below(4);
			if(m < 3)
				c.pop_set_movement(p, nth<dcon::movement_id>(m));
		}
		// The arrays grew with the pops.
		dcon::size_all_arrays(s);
	}

	// Moves every third pop to another province drawn from the seed (or to none): the provinces' lists
	// of pops lose their id order, as the game's moves leave them.
	void move_some_pops(uint64_t seed) {
		generator g{ seed };
		for(uint32_t i = 0; i < c.pop_size(); i += 3) {
			int32_t const where = g.below(14);
			c.pop_set_province(dcon::pop_id::from_index(int32_t(i)), where < 13 ? prov(where) : dcon::province_id{});
		}
	}

	// Stale values everywhere, so that a value the sums fail to clear shows.
	void fill_with_garbage() {
		uint32_t const keys = c.province.demographics.key_count();
		for(uint32_t k = 1; k <= keys; ++k) {
			std::fill_n(c.province.demographics.values(k) + 1, province_count, -77.0f);
			std::fill_n(c.state_instance.demographics.values(k) + 1, state_count, -77.0f);
			std::fill_n(c.nation.demographics.values(k) + 1, nation_count, -77.0f);
		}
	}
};

} // namespace population_test
