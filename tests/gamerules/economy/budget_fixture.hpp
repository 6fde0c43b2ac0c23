// A small hand-filled world for the budget, debt, investment and construction services: three
// nations, eight land provinces in three states and two seas, money and four goods, the designated
// pop types, two factory types and four unit types. Every number a test reads is set here or in the test.
#pragma once
#include <cstdint>
#include "core/make_state.hpp"
#include <memory>

#include "core/container_sizing.hpp"
#include "core/state.hpp"
#include "queries/demographics.hpp"
#include "parsing/definitions/modifier_keys.hpp"
#include "tests/support/ids.hpp"

namespace budget_test {

using test_ids::nth;
using test_ids::nation;
using test_ids::prov;
using test_ids::state;
using test_ids::good;
using test_ids::pop_type;
using test_ids::factory_type;
using test_ids::unit;

inline constexpr int32_t nation_count = 3;    // nation 2 owns nothing
inline constexpr int32_t province_count = 10; // 0-7 land, 8-9 sea
// Provinces from this index on are sea; the ownership tables in make_world cover just the ones
// below it.
inline constexpr int32_t first_sea = 8;

// Commodities: money first.
inline constexpr int32_t money = 0;
inline constexpr int32_t grain = 1;
inline constexpr int32_t steel = 2;
inline constexpr int32_t coal = 3;   // carries the overseas penalty
inline constexpr int32_t tanks = 4;  // locked: unlocked by its key factory type
// These constants are creation indices. Loops over goods that start at 1 do so to leave out money.
inline constexpr int32_t commodity_count = 5;

// Pop types.
inline constexpr int32_t farmers = 0;
inline constexpr int32_t craftsmen = 1; // primary factory workers
inline constexpr int32_t clerks = 2;    // secondary factory workers
inline constexpr int32_t capitalists = 3;
inline constexpr int32_t aristocrats = 4;
inline constexpr int32_t soldiers = 5;
inline constexpr int32_t pop_type_count = 6;

// Factory types.
inline constexpr int32_t steel_mill = 0;
inline constexpr int32_t shipyard = 1; // coastal
inline constexpr int32_t tank_plant = 2;
inline constexpr int32_t factory_type_count = 3;

// Unit types.
inline constexpr int32_t army_base = 0;
inline constexpr int32_t navy_base = 1;
inline constexpr int32_t infantry = 2;
// Doubles as an index into unit_definitions, which make_world sizes to 4; a fifth unit type needs
// that size and the loop after it raised too.
inline constexpr int32_t frigate = 3;

// Gives a reference into the stored sum, so a test can set a modifier's total without creating a
// modifier. sys::recompute_national_modifiers works the sum out anew, and a value written here
// does not survive that.
inline float& national(sys::state& ws, dcon::nation_id n, sys::national_mod_offsets m) {
	return ws.container.nation.modifier_values.get(n, dcon::national_modifier_value_key(uint8_t(m)));
}
// Money is commodity 0 in the stockpiles, and debt is a negative amount of it.
inline float& treasury(sys::state& ws, dcon::nation_id n) {
	return ws.container.nation.stockpiles.get(n, good(money));
}
inline uint8_t& building(sys::state& ws, dcon::province_id p, economy::province_building_type b) {
	return ws.container.province.building_level.get(p, dcon::province_building_type_key::from_index(int32_t(b)));
}
// The nation's limit for a building type, kept apart from the level a province has; setting one
// leaves the other as it was.
inline uint8_t& max_building(sys::state& ws, dcon::nation_id n, economy::province_building_type b) {
	return ws.container.nation.max_building_level.get(n, dcon::province_building_type_key::from_index(int32_t(b)));
}
// A pop type's size (and employed count) in the nation's and the state's sums.
inline void set_population(sys::state& ws, dcon::nation_id n, int32_t type, float size, float employed = 0.0f) {
	// Writes the sums directly and creates no pops. With employed left at its default, the whole
	// type counts as out of work.
	ws.container.nation.demographics.get(n, demographics::to_key(ws, pop_type(type))) = size;
	ws.container.nation.demographics.get(n, demographics::to_employment_key(ws, pop_type(type))) = employed;
}
// Touches the state's sums alone. A test that needs the nation's figures to agree must set those
// through the other overload.
inline void set_population(sys::state& ws, dcon::state_instance_id s, int32_t type, float size, float employed = 0.0f) {
	ws.container.state_instance.demographics.get(s, demographics::to_key(ws, pop_type(type))) = size;
	ws.container.state_instance.demographics.get(s, demographics::to_employment_key(ws, pop_type(type))) = employed;
}

// Entries keep the order given, and that position is what purchased amounts are matched by. The
// caller must not pass more entries than a commodity_set holds, as nothing here checks it.
inline economy::commodity_set goods_set(std::initializer_list<std::pair<int32_t, float>> entries) {
	economy::commodity_set set;
	uint32_t i = 0;
	for(auto [g, amount] : entries) {
		// Stored as index plus one: steel, index 2, goes in as 3. Leaving out the + 1 would shift
		// each entry to the good before it.
		set.commodity_type[i] = uint8_t(g + 1);
		set.commodity_amounts[i++] = amount;
	}
	return set;
}

// Creates a real pop in a province but leaves the demographic sums alone, so code that reads those
// sums needs set_population as well.
inline dcon::pop_id add_pop(sys::state& ws, int32_t p, int32_t type, float size) {
	auto& c = ws.container;
	auto const pop = c.create_pop();
	c.pop_set_province(pop, prov(p));
	c.pop.poptype[pop] = pop_type(type);
	c.pop.size[pop] = size;
	return pop;
}

// The factory gets a level and full production scale, but no actual production; a test that needs
// output sets it on the returned id.
inline dcon::factory_id add_factory(sys::state& ws, int32_t p, int32_t type, uint8_t level) {
	auto& c = ws.container;
	auto const f = c.create_factory();
	c.factory.building_type[f] = factory_type(type);
	c.factory.level[f] = level;
	c.factory.production_scale[f] = 1.0f;
	c.factory_set_province(f, prov(p));
	return f;
}

// Nation 0 owns provinces 0-3 (state 0, capital 0) and 4-5 (state 1, capital 4); nation 1 owns 6-7
// (state 2, capital 6). Province 0 lies on sea 8. Every owner controls its provinces; both owners are
// civilised with administrative efficiency 1.
inline std::unique_ptr<sys::state> make_world() {
	auto ws = sys::make_state();
	auto& c = ws->container;
	// The index constants above hold because objects are created in order: the fifth commodity
	// made here is tanks. The counts have to grow together with the constants.
	for(int32_t i = 0; i < commodity_count; ++i)
		(void)c.create_commodity();
	for(int32_t i = 0; i < pop_type_count; ++i)
		(void)c.create_pop_type();
	for(int32_t i = 0; i < factory_type_count; ++i)
		(void)c.create_factory_type();
	for(int32_t i = 0; i < nation_count; ++i)
		(void)c.create_nation();
	for(int32_t i = 0; i < province_count; ++i)
		(void)c.create_province();
	for(int32_t i = 0; i < 3; ++i)
		(void)c.create_state_definition();
	// Instances pair with definitions by index, linked in the state loop further down.
	for(int32_t i = 0; i < 3; ++i)
		(void)c.create_state_instance();

	ws->province_definitions.first_sea_province = prov(first_sea);
	auto& cd = ws->culture_definitions;
	cd.capitalists = pop_type(capitalists);
	// Aristocrats stand in as the resource owners. Farmers get no role here, which leaves them an
	// ordinary type.
	cd.rgo_owner = pop_type(aristocrats);
	cd.primary_factory_worker = pop_type(craftsmen);
	cd.secondary_factory_worker = pop_type(clerks);
	cd.soldiers = pop_type(soldiers);

	for(int32_t g = 0; g < commodity_count; ++g) {
		// Everything but tanks can be bought at once. Costs and prices of 1 make amounts and
		// values equal until a test changes a price.
		c.commodity.is_available_from_start.set(good(g), g != tanks);
		c.commodity.cost[good(g)] = 1.0f;
		c.commodity.current_price[good(g)] = 1.0f;
	}
	c.commodity.overseas_penalty.set(good(coal), true);
	c.commodity.key_factory[good(tanks)] = factory_type(tank_plant);

	c.factory_type.construction_costs[factory_type(steel_mill)] = goods_set({{steel, 100.0f}});
	c.factory_type.construction_time[factory_type(steel_mill)] = 100;
	c.factory_type.construction_costs[factory_type(shipyard)] = goods_set({{steel, 50.0f}, {grain, 10.0f}});
	c.factory_type.construction_time[factory_type(shipyard)] = 50;
	c.factory_type.is_coastal.set(factory_type(shipyard), true);
	c.factory_type.construction_costs[factory_type(tank_plant)] = goods_set({{steel, 10.0f}});
	c.factory_type.construction_time[factory_type(tank_plant)] = 10;

	auto& md = ws->military_definitions;
	md.army_base_type = unit(army_base);
	md.navy_base_type = unit(navy_base);
	md.infantry = unit(infantry);
	// Sized before the loop and the cost lines below index into it.
	md.unit_definitions.resize(4);
	for(int32_t t = 0; t < 4; ++t) {
		auto& d = md.unit_definitions[size_t(t)];
		// The two base types and the two buildable ones split evenly: army base and infantry on
		// land, navy base and frigate at sea.
		d.is_land = t == army_base || t == infantry;
		d.supply_consumption = 1.0f;
	}
	md.unit_definitions[infantry].build_cost = goods_set({{grain, 10.0f}, {steel, 4.0f}});
	md.unit_definitions[infantry].supply_cost = goods_set({{grain, 2.0f}, {steel, 1.0f}});
	md.unit_definitions[infantry].build_time = 20;
	md.unit_definitions[frigate].build_cost = goods_set({{steel, 30.0f}});
	md.unit_definitions[frigate].supply_cost = goods_set({{coal, 3.0f}});
	md.unit_definitions[frigate].build_time = 60;

	ws->start_date = 0;
	// Day 1000 leaves room for dates before today, such as a ban that ended yesterday.
	ws->current_date = sys::date(uint32_t(1000));

	// Both tables are indexed by land province; the seas get neither owner nor state.
	int32_t const owner_of[8] = {0, 0, 0, 0, 0, 0, 1, 1};
	int32_t const state_of[8] = {0, 0, 0, 0, 1, 1, 2, 2};
	for(int32_t p = 0; p < 8; ++p) {
		auto const pid = prov(p);
		c.province_ownership_set_nation(pid, nation(owner_of[p]));
		c.province_control_set_nation(pid, nation(owner_of[p]));
		// A province is tied to its state twice, to the definition here and to the instance on the
		// next line. The two must agree, which they do as both use the same index.
		c.province_set_state(pid, nth<dcon::state_definition_id>(state_of[p]));
		c.province.state_membership[pid] = state(state_of[p]);
	}
	for(int32_t s = 0; s < 3; ++s) {
		auto const sid = state(s);
		// States 0 and 1 go to nation 0 and state 2 to nation 1, matching the owners of their
		// provinces above.
		c.state_instance_set_nation(sid, nation(s == 2 ? 1 : 0));
		c.state_instance.definition[sid] = nth<dcon::state_definition_id>(s);
		c.state_instance.capital[sid] = prov(s == 0 ? 0 : s == 1 ? 4 : 6);
	}
	// Province 0 is the one port and the one coastal province, so ships and coastal factories in
	// tests belong there.
	c.province.port_to[prov(0)] = prov(first_sea);
	c.province.is_coast.set(prov(0), true);
	c.nation.capital[nation(0)] = prov(0);
	c.nation.capital[nation(1)] = prov(6);
	// Placed after all the objects have been created and before the loop below writes nation
	// values by commodity.
	dcon::size_all_arrays(*ws);
	for(int32_t n = 0; n < nation_count; ++n) {
		auto const nid = nation(n);
		// Counted from the ownership links: 6, 2 and 0 provinces. A test that moves provinces
		// afterwards has to update the counts itself.
		c.nation.owned_province_count[nid] = uint16_t(c.province_ownership_of_nation(nid).size());
		// Equal counts mean no overseas provinces; a test creates some by lowering this one.
		c.nation.central_province_count[nid] = c.nation.owned_province_count[nid];
		c.nation.administrative_efficiency[nid] = 1.0f;
		// Nation 2, which owns nothing, is also the uncivilised one.
		c.nation.is_civilized.set(nid, n != 2);
		for(int32_t g = 1; g < commodity_count; ++g)
			c.nation.effective_prices.get(nid, good(g)) = 1.0f;
	}
	return ws;
}

} // namespace budget_test
