// A small closed market filled by hand: three nations (the third owns nothing), six land provinces in
// three states and a sea, money and four goods, and pop types of every stratum with the designated
// factory, RGO, owner and artisan types. Every number a test reads is set here or in the test.
#pragma once
#include <cstdint>
#include "core/make_state.hpp"
#include <cstring>
#include <memory>
#include <vector>

#include "core/container_sizing.hpp"
#include "core/state.hpp"
#include "queries/demographics.hpp"
#include "parsing/definitions/modifier_keys.hpp"
#include "tests/support/ids.hpp"

namespace market_test {

using test_ids::nth;
using test_ids::nation;
using test_ids::prov;
using test_ids::good;
using test_ids::pop_type;
using test_ids::state;

// Goods (index 0 is money).
inline constexpr int32_t money = 0;
inline constexpr int32_t grain = 1; // farm good
inline constexpr int32_t iron = 2;  // mine good
inline constexpr int32_t cloth = 3; // factory good, locked until its factory type is unlocked
inline constexpr int32_t wine = 4;  // luxury good
inline constexpr int32_t commodity_count = 5;

// Pop types.
inline constexpr int32_t farmers = 0;     // poor, paid RGO worker
inline constexpr int32_t laborers = 1;    // poor, paid RGO worker
inline constexpr int32_t craftsmen = 2;   // poor, primary factory worker
inline constexpr int32_t clerks = 3;      // middle, secondary factory worker
inline constexpr int32_t capitalists = 4; // rich
inline constexpr int32_t aristocrats = 5; // rich, the RGO owners
inline constexpr int32_t artisans = 6;    // middle
inline constexpr int32_t bureaucrats = 7; // middle, paid from administration
inline constexpr int32_t slaves = 8;      // poor
inline constexpr int32_t pop_type_count = 9;

inline constexpr int32_t nation_count = 3;   // nation 2 owns nothing
inline constexpr int32_t province_count = 7; // 0-5 land, 6 sea
inline constexpr int32_t first_sea = 6;

inline float& national(sys::state& ws, dcon::nation_id n, sys::national_mod_offsets m) {
	return ws.container.nation.modifier_values.get(n, dcon::national_modifier_value_key(uint8_t(m)));
}
inline float& treasury(sys::state& ws, dcon::nation_id n) {
	return ws.container.nation.stockpiles.get(n, good(money));
}

inline dcon::pop_id add_pop(sys::state& ws, int32_t p, int32_t type, float size, float savings = 0.0f) {
	auto& c = ws.container;
	auto const pop = c.create_pop();
	c.pop_set_province(pop, prov(p));
	c.pop.poptype[pop] = pop_type(type);
	c.pop.size[pop] = size;
	c.pop.savings[pop] = savings;
	return pop;
}

// The demographic rows the economy reads (sizes and employed counts by pop type, totals), summed from
// the pops for provinces, states and nations.
inline void sum_pop_types(sys::state& ws) {
	auto& c = ws.container;
	auto clear = [](auto& values, uint32_t rows) {
		for(uint32_t k = 1; k <= values.key_count(); ++k)
			std::memset(static_cast<void*>(values.values(k) + 1), 0, size_t(rows) * sizeof(float));
	};
	clear(c.province.demographics, c.province_size());
	clear(c.state_instance.demographics, c.state_instance_size());
	clear(c.nation.demographics, c.nation_size());
	for(auto pop : c.pop_range()) {
		auto const p = c.pop_location.province[pop];
		auto const t = c.pop.poptype[pop];
		auto const s = c.province.state_membership[p];
		auto const n = c.province_ownership.nation[p];
		float const size = c.pop.size[pop];
		float const employed = c.pop.employment[pop];
		for(auto [k, v] : {std::pair{demographics::key(demographics::total), size}, std::pair{demographics::to_key(ws, t), size},
				std::pair{demographics::to_employment_key(ws, t), employed}}) {
			c.province.demographics.get(p, k) += v;
			if(s)
				c.state_instance.demographics.get(s, k) += v;
			if(n)
				c.nation.demographics.get(n, k) += v;
		}
	}
}

// Nation 0 owns provinces 0-1 (state 0) and 2-3 (state 1); nation 1 owns 4-5 (state 2). Every nation
// is civilised; nations 0 and 1 rank first and second. Goods cost 1 (money), 2, 4, 10 and 8; only the
// cloth is locked (its key factory type 0 unlocks it). Province RGOs: 0, 2, 4 grain; 1, 3, 5 iron.
inline std::unique_ptr<sys::state> make_world() {
	auto ws = sys::make_state();
	auto& c = ws->container;
	for(int32_t i = 0; i < commodity_count; ++i)
		(void)c.create_commodity();
	for(int32_t i = 0; i < pop_type_count; ++i)
		(void)c.create_pop_type();
	(void)c.create_factory_type();
	for(int32_t i = 0; i < nation_count; ++i)
		(void)c.create_nation();
	for(int32_t i = 0; i < province_count; ++i)
		(void)c.create_province();
	for(int32_t i = 0; i < 3; ++i)
		(void)c.create_state_definition();
	for(int32_t i = 0; i < 3; ++i)
		(void)c.create_state_instance();
	(void)c.create_culture();
	dcon::size_all_arrays(*ws);

	float const costs[commodity_count] = {1.0f, 2.0f, 4.0f, 10.0f, 8.0f};
	for(int32_t i = 0; i < commodity_count; ++i) {
		c.commodity.cost[good(i)] = costs[i];
		c.commodity.current_price[good(i)] = costs[i];
		c.commodity.is_available_from_start.set(good(i), i != cloth);
	}
	c.commodity.money_rgo.set(good(money), true);
	c.commodity.is_mine.set(good(iron), true);
	auto const mill = nth<dcon::factory_type_id>(0);
	c.factory_type.output[mill] = good(cloth);
	c.factory_type.output_amount[mill] = 1.0f;

	ws->province_definitions.first_sea_province = prov(first_sea);
	auto& cd = ws->culture_definitions;
	cd.farmers = pop_type(farmers);
	cd.laborers = pop_type(laborers);
	cd.primary_factory_worker = pop_type(craftsmen);
	cd.secondary_factory_worker = pop_type(clerks);
	cd.capitalists = pop_type(capitalists);
	cd.rgo_owner = pop_type(aristocrats);
	cd.artisans = pop_type(artisans);
	cd.bureaucrats = pop_type(bureaucrats);
	cd.slaves = pop_type(slaves);
	uint8_t const strata[pop_type_count] = {0, 0, 0, 1, 2, 2, 1, 1, 0};
	for(int32_t t = 0; t < pop_type_count; ++t)
		c.pop_type.strata[pop_type(t)] = strata[t];
	c.pop_type.is_paid_rgo_worker.set(pop_type(farmers), true);
	c.pop_type.is_paid_rgo_worker.set(pop_type(laborers), true);
	c.pop_type.has_unemployment.set(pop_type(farmers), true);
	c.pop_type.has_unemployment.set(pop_type(craftsmen), true);
	c.pop_type.life_needs_income_type[pop_type(bureaucrats)] = 1;
	c.pop_type.everyday_needs_income_type[pop_type(bureaucrats)] = 1;
	cd.rgo_workers = {pop_type(farmers), pop_type(laborers)};

	ws->start_date = 0;
	ws->current_date = sys::date(uint32_t(365));

	int32_t const owner_of[6] = {0, 0, 0, 0, 1, 1};
	int32_t const state_of[6] = {0, 0, 1, 1, 2, 2};
	for(int32_t p = 0; p < first_sea; ++p) {
		auto const pid = prov(p);
		c.province_ownership_set_nation(pid, nation(owner_of[p]));
		c.province_control_set_nation(pid, nation(owner_of[p]));
		c.province_set_state(pid, nth<dcon::state_definition_id>(state_of[p]));
		c.province.state_membership[pid] = state(state_of[p]);
		c.province.rgo[pid] = good(p % 2 == 0 ? grain : iron);
	}
	for(int32_t s = 0; s < 3; ++s) {
		auto const sid = state(s);
		c.state_instance_set_nation(sid, nation(s == 2 ? 1 : 0));
		c.state_instance.definition[sid] = nth<dcon::state_definition_id>(s);
		c.state_instance.capital[sid] = prov(2 * s);
	}
	for(int32_t n = 0; n < nation_count; ++n) {
		c.nation.is_civilized.set(nation(n), true);
		c.nation.capital[nation(n)] = n < 2 ? prov(4 * n) : dcon::province_id{};
		c.nation.rank[nation(n)] = uint16_t(n + 1);
		c.nation.spending_level[nation(n)] = 1.0f;
	}
	ws->nations_by_rank = {nation(0), nation(1), nation(2)};
	return ws;
}

} // namespace market_test
