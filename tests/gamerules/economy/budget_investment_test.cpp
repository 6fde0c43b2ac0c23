// Private investment: the pool paying the pop projects' goods, and the projects the day's remainder
// starts (factory upgrades, new factories with their draw, one railroad), then discards.
#include <gtest/gtest.h>
#include <memory>

#include "core/rng.hpp"
#include "gamerules/culture/reforms.hpp"
#include "gamerules/economy/budget.hpp"
#include "tests/gamerules/economy/budget_fixture.hpp"

#include <vector>

namespace economy_budget_investment_test {

namespace {

using namespace budget_test;
using rail = economy::province_building_type;

TEST(BudgetInvestment, PoolPaysThePopProjectsGoods) {
	struct pool_case {
		float pool;
		float wanted; // steel at price 2
		float share;
		float left;
	};
	pool_case const cases[] = {
		{25.0f, 5.0f, 1.0f, 15.0f},
		{5.0f, 5.0f, 0.5f, 0.0f},
		{0.0f, 5.0f, 0.0f, 0.0f},
		{3.0f, 0.0f, 1.0f, 3.0f},
	};
	for(auto const& t : cases) {
		auto ws = make_world();
		auto& c = ws->container;
		c.nation.effective_prices.get(nation(0), good(steel)) = 2.0f;
		c.nation.private_construction_demand.get(nation(0), good(steel)) = t.wanted;
		c.nation.private_investment[nation(0)] = t.pool;
		EXPECT_FLOAT_EQ(economy::spend_private_investment(*ws, nation(0)), t.share) << t.pool << " " << t.wanted;
		EXPECT_FLOAT_EQ(c.nation.private_investment_effective_fraction[nation(0)], t.share);
		EXPECT_FLOAT_EQ(c.nation.private_investment[nation(0)], t.left);
	}
}

// Nation 0 may build and expand. State 1 (8000 people) has a steel mill of level 2 earning 5 a level
// in province 4 and a tank plant earning 4 in province 5; state 0 (5000 people) a shipyard earning
// 0.5 in its coastal capital 0. Railroads may rise to level 2 everywhere.
struct project_world {
	std::unique_ptr<sys::state> ws = make_world();
	dcon::factory_id mill;
	dcon::factory_id plant;
	dcon::factory_id yard;

	project_world() {
		auto& c = ws->container;
		auto const n = nation(0);
		ws->game_seed = 20261217;
		c.nation.combined_issue_rules[n] = culture::issue_rule::pop_build_factory | culture::issue_rule::pop_expand_factory;
		c.nation.private_investment[n] = 1000.0f;
		auto const total = demographics::key(demographics::total);
		c.state_instance.demographics.get(state(0), total) = 5000.0f;
		c.state_instance.demographics.get(state(1), total) = 8000.0f;
		mill = add_factory(*ws, 4, steel_mill, 2);
		plant = add_factory(*ws, 5, tank_plant, 1);
		yard = add_factory(*ws, 0, shipyard, 1);
		for(auto [f, profit] : {std::pair{mill, 10.0f}, std::pair{plant, 4.0f}, std::pair{yard, 0.5f}}) {
			c.factory.primary_employment[f] = 1.0f;
			c.factory.full_profit[f] = profit;
		}
		max_building(*ws, n, rail::railroad) = 2;
	}

	struct project {
		int32_t state;
		int32_t type;
		bool upgrade;
		bool operator==(project const&) const = default;
	};
	std::vector<project> state_projects() const {
		auto const& c = ws->container;
		std::vector<project> out;
		for(auto sc : c.state_building_construction_range())
			out.push_back({c.state_building_construction.state[sc].index(), c.state_building_construction.type[sc].index(),
				c.state_building_construction.is_upgrade.get(sc)});
		return out;
	}
	std::vector<int32_t> railroads() const {
		auto const& c = ws->container;
		std::vector<int32_t> out;
		for(auto bc : c.province_building_construction_range()) {
			EXPECT_TRUE(c.province_building_construction.is_pop_project.get(bc));
			EXPECT_EQ(c.province_building_construction.type[bc], uint8_t(rail::railroad));
			out.push_back(c.province_building_construction.province[bc].index());
		}
		return out;
	}
};

TEST(BudgetInvestment, ProjectsUpgradeTheBestFactoryDrawNewOnesAndLayARailroad) {
	project_world w;
	auto& c = w.ws->container;
	dcon::factory_type_id const wanted[] = {factory_type(steel_mill), factory_type(tank_plant), factory_type(steel_mill)};
	// The draw for nation 0 and state 0: value (0 × 64) ^ 0 with today's date.
	uint64_t const r = rng::random64(*w.ws, 0);
	EXPECT_EQ(r % 3, 1u); // golden: this seed and date pick the tank plant
	economy::start_pop_projects(*w.ws, nation(0), wanted);

	// State 1 first (more people): the mill (5 a level) beats the plant (4); a state that got an
	// upgrade gets no new factory. State 0: the yard earns too little; the drawn type is built new.
	using project = project_world::project;
	EXPECT_EQ(w.state_projects(), (std::vector<project>{{1, steel_mill, true}, {0, tank_plant, false}}));
	for(auto sc : c.state_building_construction_range()) {
		EXPECT_TRUE(c.state_building_construction.is_pop_project.get(sc));
		EXPECT_EQ(c.state_building_construction.nation[sc], nation(0));
	}
	// Three factory levels in state 1 beat one in state 0: the last province there with factories.
	EXPECT_EQ(w.railroads(), std::vector<int32_t>{5});
	EXPECT_FLOAT_EQ(c.nation.private_investment[nation(0)], 0.0f);
}

TEST(BudgetInvestment, WhatHoldsProjectsBack) {
	struct hold_case {
		char const* name;
		void (*change)(project_world&);
		std::vector<project_world::project> projects;
		std::vector<int32_t> railroads;
	};
	using rule = uint32_t;
	hold_case const cases[] = {
		{"pool below the goods' value", [](project_world& w) {
			 w.ws->container.nation.private_construction_demand.get(nation(0), good(grain)) = 1000.0f;
		 },
			{}, {}},
		{"uncivilised", [](project_world& w) { w.ws->container.nation.is_civilized.set(nation(0), false); }, {}, {}},
		{"expansion only: no wanted types asked, no railroad", [](project_world& w) {
			 w.ws->container.nation.combined_issue_rules[nation(0)] = rule(culture::issue_rule::pop_expand_factory);
		 },
			{{1, steel_mill, true}}, {}},
		{"building only: no upgrades", [](project_world& w) {
			 w.ws->container.nation.combined_issue_rules[nation(0)] = rule(culture::issue_rule::pop_build_factory);
		 },
			{{0, tank_plant, false}}, {5}}, // state 1 already has a tank plant
		{"full employment of craftsmen skips the state", [](project_world& w) {
			 set_population(*w.ws, state(1), craftsmen, 100.0f, 100.0f);
		 },
			{{0, tank_plant, false}}, {5}},
		{"a besieged province takes no railroad", [](project_world& w) {
			 w.ws->container.province.siege_progress[prov(5)] = 0.5f;
		 },
			{{1, steel_mill, true}, {0, tank_plant, false}}, {4}},
		{"railroads at their highest level", [](project_world& w) {
			 for(int32_t p = 0; p < 8; ++p)
				 building(*w.ws, prov(p), rail::railroad) = 2;
		 },
			{{1, steel_mill, true}, {0, tank_plant, false}}, {}},
		{"a half-idle factory is no upgrade", [](project_world& w) {
			 w.ws->container.factory.production_scale[w.mill] = 0.5f;
		 },
			{{1, tank_plant, true}, {0, tank_plant, false}}, {5}},
	};
	dcon::factory_type_id const wanted[] = {factory_type(tank_plant)};
	for(auto const& t : cases) {
		project_world w;
		t.change(w);
		if(w.ws->container.nation.combined_issue_rules[nation(0)] & culture::issue_rule::pop_build_factory)
			economy::start_pop_projects(*w.ws, nation(0), wanted);
		else
			economy::start_pop_projects(*w.ws, nation(0));
		EXPECT_EQ(w.state_projects(), t.projects) << t.name;
		EXPECT_EQ(w.railroads(), t.railroads) << t.name;
		EXPECT_FLOAT_EQ(w.ws->container.nation.private_investment[nation(0)], 0.0f) << t.name;
	}
}

TEST(BudgetInvestment, NoProjectWithoutAFreeConstructionRow) {
	project_world w;
	auto& c = w.ws->container;
	uint32_t const full_states = dcon::detail::state_building_construction_kind::capacity;
	uint32_t const full_provinces = dcon::detail::province_building_construction_kind::capacity;
	ASSERT_TRUE(c.state_building_construction_resize(full_states));
	ASSERT_TRUE(c.province_building_construction_resize(full_provinces));
	dcon::factory_type_id const wanted[] = {factory_type(tank_plant)};
	economy::start_pop_projects(*w.ws, nation(0), wanted);
	EXPECT_EQ(c.state_building_construction_size(), full_states);
	EXPECT_EQ(c.province_building_construction_size(), full_provinces);
	EXPECT_FLOAT_EQ(c.nation.private_investment[nation(0)], 0.0f);
}

} // namespace

} // namespace economy_budget_investment_test
