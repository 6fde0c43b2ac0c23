// Finished constructions: a regiment in a new army, a ship in a new navy, a building level, a new or
// larger factory; the console's instant switches; waiting when no row is free; factory upgrades and
// the factories an effect creates at once.
#include <gtest/gtest.h>

#include "gamerules/economy/budget.hpp"
#include "gamerules/notifications/notifications.hpp"
#include "tests/gamerules/economy/budget_fixture.hpp"

#include <algorithm>
#include <vector>

namespace economy_construction_completion_test {

namespace {

using namespace budget_test;
using nmod = sys::national_mod_offsets;
using building_type = economy::province_building_type;

std::vector<uint8_t> drain_types(sys::state& ws) {
	std::vector<uint8_t> out;
	notification::message m;
	while(ws.notification_queue.pop(m))
		out.push_back(m.type);
	return out;
}

economy::commodity_set scaled(economy::commodity_set set, float f) {
	for(auto& a : set.commodity_amounts)
		a *= f;
	return set;
}

TEST(ConstructionCompletion, PaidConstructionsBecomeUnitsBuildingsAndFactories) {
	auto ws = make_world();
	auto& c = ws->container;
	auto const n = nation(0);
	ws->local_player_nation = n;
	c.nation.administrative_efficiency[n] = 0.5f; // costs × 1.5
	national(*ws, n, nmod::regular_experience_level) = 50.0f;
	national(*ws, n, nmod::naval_unit_start_experience) = 20.0f;
	auto& defs = ws->economy_definitions.building_definitions;
	defs[size_t(building_type::fort)].cost = goods_set({{steel, 20.0f}});
	defs[size_t(building_type::railroad)].cost = goods_set({{grain, 8.0f}});
	max_building(*ws, n, building_type::fort) = 2;
	max_building(*ws, n, building_type::railroad) = 1;
	building(*ws, prov(1), building_type::fort) = 2;
	auto const& md = ws->military_definitions;

	// An infantry paid exactly 1.5 times its cost, and one short of it.
	auto const soldiers_1 = add_pop(*ws, 1, soldiers, 3000.0f);
	auto const done = c.create_province_land_construction(soldiers_1, n);
	c.province_land_construction.type[done] = unit(infantry);
	c.province_land_construction.purchased_goods[done] = scaled(md.unit_definitions[infantry].build_cost, 1.5f);
	auto const short_one = c.create_province_land_construction(soldiers_1, n);
	c.province_land_construction.type[short_one] = unit(infantry);
	c.province_land_construction.purchased_goods[short_one] = scaled(md.unit_definitions[infantry].build_cost, 1.4f);
	// A paid frigate in province 0.
	auto const ship_order = c.create_province_naval_construction(prov(0), n);
	c.province_naval_construction.type[ship_order] = unit(frigate);
	c.province_naval_construction.purchased_goods[ship_order] = scaled(md.unit_definitions[frigate].build_cost, 1.5f);
	// Paid forts in provinces 2 (level 0) and 1 (already at the highest level); a paid railroad pop project.
	auto building_order = [&](int32_t p, building_type t, bool pop_project, float f) {
		auto const bc = c.create_province_building_construction(prov(p), n);
		c.province_building_construction.type[bc] = uint8_t(t);
		c.province_building_construction.is_pop_project.set(bc, pop_project);
		c.province_building_construction.purchased_goods[bc] = scaled(defs[size_t(t)].cost, f);
	};
	building_order(2, building_type::fort, false, 1.5f);
	building_order(1, building_type::fort, false, 1.5f);
	building_order(5, building_type::railroad, true, 1.0f);
	ws->railroads_changed = 0;
	// A paid government steel mill in state 0 and a paid pop-project upgrade of the tank plant in state 1.
	auto const plant = add_factory(*ws, 5, tank_plant, 1);
	auto factory_order = [&](int32_t s, int32_t type, bool pop_project, bool upgrade, float f) {
		auto const sc = c.create_state_building_construction(state(s), n);
		c.state_building_construction.type[sc] = factory_type(type);
		c.state_building_construction.is_pop_project.set(sc, pop_project);
		c.state_building_construction.is_upgrade.set(sc, upgrade);
		c.state_building_construction.purchased_goods[sc] = scaled(c.factory_type.construction_costs[factory_type(type)], f);
	};
	factory_order(0, steel_mill, false, false, 1.5f);
	factory_order(1, tank_plant, true, true, 0.1f); // pop projects pay owner cost 0.1 × factory cost 1

	economy::resolve_constructions(*ws);

	// The regiment: its own army, in province 1, raised from the construction's pop.
	ASSERT_EQ(c.province_land_construction_size(), 1u);
	EXPECT_EQ(c.province_land_construction.type[dcon::province_land_construction_id::from_index(0)], unit(infantry));
	ASSERT_EQ(c.regiment_size(), 1u);
	auto const r = dcon::regiment_id::from_index(0);
	EXPECT_EQ(c.regiment.type[r], unit(infantry));
	EXPECT_EQ(c.regiment_get_pop(r), soldiers_1);
	auto const army = c.regiment_get_army(r);
	EXPECT_EQ(c.army_control.controller[army], n);
	EXPECT_EQ(c.army_get_location(army), prov(1));
	// The ship: strength and organisation 1, experience (50 + 20) %, its own navy in province 0.
	EXPECT_EQ(c.province_naval_construction_size(), 0u);
	ASSERT_EQ(c.ship_size(), 1u);
	auto const ship = dcon::ship_id::from_index(0);
	EXPECT_EQ(c.ship.type[ship], unit(frigate));
	EXPECT_FLOAT_EQ(c.ship.strength[ship], 1.0f);
	EXPECT_FLOAT_EQ(c.ship.org[ship], 1.0f);
	EXPECT_FLOAT_EQ(c.ship.experience[ship], 0.7f);
	EXPECT_EQ(c.navy_get_controller(c.ship_get_navy(ship)), n);
	EXPECT_EQ(c.navy_get_location(c.ship_get_navy(ship)), prov(0));
	// Buildings: the fort rises, the one at its highest level vanishes, the railroad raises the flag.
	EXPECT_EQ(c.province_building_construction_size(), 0u);
	EXPECT_EQ(building(*ws, prov(2), building_type::fort), 1);
	EXPECT_EQ(building(*ws, prov(1), building_type::fort), 2);
	EXPECT_EQ(building(*ws, prov(5), building_type::railroad), 1);
	EXPECT_EQ(ws->railroads_changed.load(), 1);
	// Factories: a new mill at the capital of state 0; the plant rises to level 2.
	EXPECT_EQ(c.state_building_construction_size(), 0u);
	ASSERT_EQ(c.factory_size(), 2u);
	auto const mill = dcon::factory_id::from_index(1);
	EXPECT_EQ(c.factory.building_type[mill], factory_type(steel_mill));
	EXPECT_EQ(c.factory.level[mill], 1);
	EXPECT_FLOAT_EQ(c.factory.production_scale[mill], 1.0f);
	EXPECT_EQ(c.factory_get_province(mill), prov(0));
	EXPECT_EQ(c.factory.level[plant], 2);
	// Messages for the local player: army, navy, fort, railroad, and only the pop project's factory.
	using t = notification::message_type;
	EXPECT_EQ(drain_types(*ws), (std::vector<uint8_t>{uint8_t(t::army_built), uint8_t(t::navy_built),
								   uint8_t(t::rr_complete), uint8_t(t::fort_complete), uint8_t(t::factory_complete)}));
}

// Each land province's first naval construction is resolved, the provinces in id order, as a look at
// every land province's list resolves them: the ships come in that order, whatever order the
// constructions were made in, and a province's second construction and the unpaid ones wait.
TEST(ConstructionCompletion, ShipsComeInProvinceOrderAsEveryProvinceLooked) {
	struct order {
		int32_t province;
		float paid; // times the frigate's cost
	};
	auto make = [](std::vector<order> const& orders) {
		auto ws = make_world();
		auto& c = ws->container;
		for(auto const& o : orders) {
			auto const nc = c.create_province_naval_construction(prov(o.province), nation(0));
			c.province_naval_construction.type[nc] = unit(frigate);
			c.province_naval_construction.purchased_goods[nc] =
				scaled(ws->military_definitions.unit_definitions[frigate].build_cost, o.paid);
		}
		return ws;
	};
	auto outcome = [](sys::state const& ws) {
		auto const& c = ws.container;
		std::vector<int32_t> out;
		for(auto ship : c.ship_range())
			out.push_back(c.navy_get_location(c.ship_get_navy(ship)).index());
		out.push_back(-1);
		for(uint32_t i = 0; i < c.province_naval_construction_size(); ++i)
			out.push_back(c.province_naval_construction.province[dcon::province_naval_construction_id::from_index(int32_t(i))].index());
		return out;
	};
	std::vector<order> const orders{{5, 2.0f}, {1, 2.0f}, {3, 0.5f}, {2, 2.0f}, {2, 2.0f}, {7, 2.0f}, {1, 2.0f}};
	auto plain = make(orders);
	auto day = make(orders);
	for(int32_t p = 0; p < first_sea; ++p)
		economy::resolve_naval_construction(*plain, prov(p));
	economy::resolve_constructions(*day);
	auto const expected = outcome(*plain);
	EXPECT_EQ(outcome(*day), expected);
	// Four ships, from provinces 1, 2, 5 and 7; a construction of 1, 2 and 3 waits.
	EXPECT_EQ(std::count(expected.begin(), expected.end(), -1), 1);
	EXPECT_EQ(std::find(expected.begin(), expected.end(), -1) - expected.begin(), 4);
}

TEST(ConstructionCompletion, InstantSwitchesServeEveryPlayersNation) {
	// Nation 1 is played but not on this machine: the switches finish its constructions all the same.
	struct switch_case {
		bool played;
		bool on;
		size_t left;
	};
	switch_case const cases[] = {{true, true, 0}, {true, false, 3}, {false, true, 3}};
	for(auto const& t : cases) {
		auto ws = make_world();
		auto& c = ws->container;
		auto const n = nation(1);
		ws->local_player_nation = nation(0);
		c.nation.is_player_controlled.set(n, t.played);
		ws->console_cheats.instant_army = t.on;
		ws->console_cheats.instant_navy = t.on;
		ws->console_cheats.instant_industry = t.on;
		c.province.port_to[prov(6)] = prov(9);
		c.province_land_construction.type[c.create_province_land_construction(add_pop(*ws, 6, soldiers, 3000.0f), n)] =
			unit(infantry);
		c.province_naval_construction.type[c.create_province_naval_construction(prov(6), n)] = unit(frigate);
		c.state_building_construction.type[c.create_state_building_construction(state(2), n)] = factory_type(steel_mill);
		economy::resolve_constructions(*ws);
		EXPECT_EQ(c.province_land_construction_size() + c.province_naval_construction_size() +
					  c.state_building_construction_size(),
			t.left)
			<< t.played << t.on;
		EXPECT_EQ(c.factory_size(), t.left == 0 ? 1u : 0u);
	}
}

TEST(ConstructionCompletion, WaitsWhileNoRowIsFree) {
	auto ws = make_world();
	auto& c = ws->container;
	auto const n = nation(0);
	ws->console_cheats.instant_industry = 1;
	c.nation.is_player_controlled.set(n, true);
	c.state_building_construction.type[c.create_state_building_construction(state(0), n)] = factory_type(steel_mill);
	ASSERT_TRUE(c.factory_resize(dcon::detail::factory_kind::capacity));
	economy::resolve_constructions(*ws);
	EXPECT_EQ(c.state_building_construction_size(), 1u);
	ASSERT_TRUE(c.factory_resize(0));
	economy::resolve_constructions(*ws);
	EXPECT_EQ(c.state_building_construction_size(), 0u);
	EXPECT_EQ(c.factory_size(), 1u);
}

TEST(ConstructionFactories, UpgradeAddsAboutHalfTheRootOfTheLevel) {
	struct upgrade_case {
		uint8_t from;
		uint8_t to;
	};
	// The approximate root of a square falls just below the whole number.
	upgrade_case const cases[] = {{1, 2}, {2, 3}, {4, 5}, {9, 11}, {16, 18}, {254, 255}, {255, 255}};
	for(auto const& t : cases) {
		auto ws = make_world();
		auto const f = add_factory(*ws, 2, steel_mill, t.from);
		ASSERT_TRUE(economy::add_factory_to_state(*ws, state(0), factory_type(steel_mill), true));
		EXPECT_EQ(ws->container.factory.level[f], t.to) << int32_t(t.from);
		EXPECT_EQ(ws->container.factory_size(), 1u);
	}
	// An upgrade without such a factory builds a new one at the state capital.
	auto ws = make_world();
	ASSERT_TRUE(economy::add_factory_to_state(*ws, state(1), factory_type(tank_plant), true));
	EXPECT_EQ(ws->container.factory_get_province(dcon::factory_id::from_index(0)), prov(4));
	EXPECT_EQ(ws->container.factory.level[dcon::factory_id::from_index(0)], 1);
}

TEST(ConstructionFactories, EffectFactoryOnlyWhereTheStateAllowsIt) {
	struct create_case {
		char const* name;
		int32_t state;
		int32_t type;
		void (*change)(sys::state&);
		bool built;
	};
	create_case const cases[] = {
		{"allowed", 0, steel_mill, [](sys::state&) {}, true},
		{"coastal type in a coastal state", 0, shipyard, [](sys::state&) {}, true},
		{"coastal type inland", 1, shipyard, [](sys::state&) {}, false},
		{"a construction of the type", 0, steel_mill,
			[](sys::state& ws) {
				ws.container.state_building_construction.type[ws.container.create_state_building_construction(state(0),
					nation(0))] = factory_type(steel_mill);
			},
			false},
		{"a factory of the type", 0, steel_mill, [](sys::state& ws) { (void)add_factory(ws, 3, steel_mill, 1); }, false},
		{"the state is full", 0, steel_mill,
			[](sys::state& ws) {
				ws.defines.factories_per_state = 2.0f;
				(void)add_factory(ws, 1, tank_plant, 1);
				ws.container.state_building_construction.type[ws.container.create_state_building_construction(state(0),
					nation(0))] = factory_type(shipyard);
			},
			false},
		{"a state without a capital", 0, steel_mill,
			[](sys::state& ws) { ws.container.state_instance.capital[state(0)] = dcon::province_id{}; }, false},
		{"an upgrade under way does not count", 0, steel_mill,
			[](sys::state& ws) {
				ws.defines.factories_per_state = 2.0f;
				(void)add_factory(ws, 1, tank_plant, 1);
				auto const sc = ws.container.create_state_building_construction(state(0), nation(0));
				ws.container.state_building_construction.type[sc] = factory_type(tank_plant);
				ws.container.state_building_construction.is_upgrade.set(sc, true);
			},
			true},
	};
	for(auto const& t : cases) {
		auto ws = make_world();
		t.change(*ws);
		uint32_t const before = ws->container.factory_size();
		EXPECT_EQ(economy::try_create_factory_in_state(*ws, state(t.state), factory_type(t.type)), t.built) << t.name;
		EXPECT_EQ(ws->container.factory_size(), before + (t.built ? 1u : 0u)) << t.name;
		if(t.built) {
			auto const f = dcon::factory_id::from_index(int32_t(before));
			EXPECT_EQ(ws->container.factory_get_province(f), ws->container.state_instance.capital[state(t.state)]) << t.name;
			EXPECT_EQ(ws->container.factory.level[f], 1) << t.name;
		}
	}
}

} // namespace

} // namespace economy_construction_completion_test
