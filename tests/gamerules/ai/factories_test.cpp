// The computer players' factories and province buildings: which factory types are worth building,
// what holds a nation's month back, its budget of construction points, the drawn factory type, the
// upgrades of good factories and the province buildings nearest the capital first.
#include <gtest/gtest.h>
#include <memory>

#include <cmath>
#include <vector>

#include "core/rng.hpp"
#include "gamerules/ai/factories.hpp"
#include "gamerules/culture/reforms.hpp"
#include "gamerules/economy/budget.hpp"
#include "commands/economy.hpp"
#include "tests/gamerules/economy/budget_fixture.hpp"

namespace ai_factories_test {

namespace {

using namespace budget_test;
using building = economy::province_building_type;
namespace rule = culture::issue_rule;

dcon::factory_type_id type(int32_t t) {
	return factory_type(t);
}

// The budget fixture's world with nation 0 run by the computer: its three factory types make steel,
// grain and tanks, each available from the start; every good is short (nothing satisfied yet).
// State 1 (provinces 4-5) is larger than state 0 (provinces 0-3, coastal capital 0).
struct factory_world {
	std::unique_ptr<sys::state> owned = make_world();
	sys::state& ws = *owned;
	dcon::data_container& c = ws.container;

	factory_world() {
		ws.game_seed = 0xFAC7u;
		c.factory_type.output[type(steel_mill)] = good(steel);
		c.factory_type.output[type(shipyard)] = good(grain);
		c.factory_type.output[type(tank_plant)] = good(tanks);
		for(int32_t t = 0; t < factory_type_count; ++t) {
			c.factory_type.is_available_from_start.set(type(t), true);
			c.factory_type.output_amount[type(t)] = 1.0f;
		}
		auto const total = demographics::key(demographics::total);
		c.state_instance.demographics.get(state(0), total) = 5000.0f;
		c.state_instance.demographics.get(state(1), total) = 8000.0f;
		c.nation.combined_issue_rules[nation(0)] = rule::build_factory | rule::expand_factory;
		for(int32_t p = 0; p < 8; ++p)
			c.province.mid_point_b[prov(p)] = glm::vec3(1.0f, 0.0f, 0.0f);
	}
	// Only these factory types remain available.
	void only(std::initializer_list<int32_t> types) {
		for(int32_t t = 0; t < factory_type_count; ++t)
			c.factory_type.is_available_from_start.set(type(t), false);
		for(int32_t t : types)
			c.factory_type.is_available_from_start.set(type(t), true);
	}
	dcon::factory_id factory(int32_t p, int32_t t, float employment, float scale = 1.0f) {
		auto const f = add_factory(ws, p, t, 1);
		c.factory.primary_employment[f] = employment;
		c.factory.production_scale[f] = scale;
		return f;
	}

	struct project {
		int32_t state;
		int32_t type;
		bool upgrade;
		bool operator==(project const&) const = default;
	};
	std::vector<project> state_projects() const {
		std::vector<project> out;
		for(auto sc : c.state_building_construction_range()) {
			EXPECT_FALSE(c.state_building_construction.is_pop_project.get(sc));
			EXPECT_EQ(c.state_building_construction.nation[sc], nation(0));
			out.push_back({c.state_building_construction.state[sc].index(), c.state_building_construction.type[sc].index(),
				c.state_building_construction.is_upgrade.get(sc)});
		}
		return out;
	}
	struct site {
		int32_t province;
		building type;
		bool operator==(site const&) const = default;
	};
	std::vector<site> province_projects() const {
		std::vector<site> out;
		for(auto bc : c.province_building_construction_range()) {
			EXPECT_FALSE(c.province_building_construction.is_pop_project.get(bc));
			out.push_back({c.province_building_construction.province[bc].index(),
				building(c.province_building_construction.type[bc])});
		}
		return out;
	}
};

using project = factory_world::project;
using site = factory_world::site;

TEST(ai_factories, desired_types_need_supplied_inputs_and_a_short_or_paying_output) {
	// The steel mill alone is looked at: it turns coal (price 2) into steel.
	struct desire_case {
		char const* name;
		float coal_satisfaction;
		float steel_satisfaction;
		float output_amount;
		float coal_amount;
		float input_modifier;  // added to the inputs base factor 1
		float output_modifier; // national, plus the same again as the nation's factory goods output
		bool desired;
	};
	desire_case const cases[] = {
		{"output short", 1.0f, 0.5f, 1.0f, 1.0f, 0.0f, 0.0f, true},
		{"an input short, even with the output short", 0.97f, 0.5f, 1.0f, 1.0f, 0.0f, 0.0f, false},
		{"an input at 98 % counts as supplied", 0.98f, 0.5f, 1.0f, 1.0f, 0.0f, 0.0f, true},
		{"output at 98 % is not short and 1.8 < 0.9 x 2 x 2", 1.0f, 0.98f, 1.8f, 2.0f, 0.0f, 0.0f, false},
		{"pays: 3.7 >= 0.9 x 2 x 2", 1.0f, 1.0f, 3.7f, 2.0f, 0.0f, 0.0f, true},
		// 1.8f lies just below 1.8: the comparison with 0.9 x 2 in double precision fails.
		{"pays only in float precision", 1.0f, 1.0f, 1.8f, 1.0f, 0.0f, 0.0f, false},
		{"the input modifier raises the bar: 2.5 < 0.9 x 1.5 x 2", 1.0f, 1.0f, 2.5f, 1.0f, 0.5f, 0.0f, false},
		{"the input factor is at least 0.1: 0.2 >= 0.9 x 0.1 x 2", 1.0f, 1.0f, 0.2f, 1.0f, -2.0f, 0.0f, true},
		{"output bonuses count: (1 + 0.25 + 0.25) x 1.2 >= 0.9 x 2", 1.0f, 1.0f, 1.2f, 1.0f, 0.0f, 0.25f, true},
		{"without them 1.2 < 0.9 x 2", 1.0f, 1.0f, 1.2f, 1.0f, 0.0f, 0.0f, false},
	};
	for(auto const& t : cases) {
		factory_world w;
		w.only({steel_mill});
		auto const n = nation(0);
		w.c.commodity.current_price[good(coal)] = 2.0f;
		w.c.factory_type.inputs[type(steel_mill)] = goods_set({{coal, t.coal_amount}});
		w.c.factory_type.output_amount[type(steel_mill)] = t.output_amount;
		w.c.nation.demand_satisfaction.get(n, good(coal)) = t.coal_satisfaction;
		w.c.nation.demand_satisfaction.get(n, good(steel)) = t.steel_satisfaction;
		national(w.ws, n, sys::national_mod_offsets::factory_input) = t.input_modifier;
		national(w.ws, n, sys::national_mod_offsets::factory_output) = t.output_modifier;
		w.c.nation.factory_goods_output.get(n, good(steel)) = t.output_modifier;
		std::vector<dcon::factory_type_id> list;
		ai::get_desired_factory_types(w.ws, n, list);
		EXPECT_EQ(list, t.desired ? std::vector{type(steel_mill)} : std::vector<dcon::factory_type_id>{}) << t.name;
	}
}

TEST(ai_factories, desired_types_are_those_the_nation_may_build_in_id_order_and_a_filled_list_stays) {
	factory_world w;
	auto const n = nation(0);
	w.only({tank_plant});
	w.c.nation.active_building.set(n, type(steel_mill), true);
	std::vector<dcon::factory_type_id> list;
	ai::get_desired_factory_types(w.ws, n, list);
	EXPECT_EQ(list, (std::vector{type(steel_mill), type(tank_plant)}));

	std::vector<dcon::factory_type_id> filled{type(shipyard)};
	ai::get_desired_factory_types(w.ws, n, filled);
	EXPECT_EQ(filled, std::vector{type(shipyard)});
}

TEST(ai_factories, drawn_types_become_new_factories_biggest_state_first) {
	factory_world w;
	w.ws.game_seed = 3;
	auto const n = nation(0);
	// Treasury 0: a budget of 8 points. State 1 draws with (0 + 8), state 0 with what is left.
	std::vector<dcon::factory_type_id> const desired{type(steel_mill), type(shipyard), type(tank_plant)};
	uint64_t const r1 = rng::random64(w.ws, 8);
	auto const first = desired[size_t(r1 % 3)];
	EXPECT_EQ(r1 % 3, 0u); // golden: this seed and date draw the steel mill for state 1
	uint32_t const left = first == type(shipyard) ? 8u : 7u;
	uint64_t const r0 = rng::random64(w.ws, left);
	auto const second = desired[size_t(r0 % 3)];
	EXPECT_EQ(r0 % 3, 1u); // golden: and the shipyard for coastal state 0

	std::vector<project> expected;
	if(first != type(shipyard)) // state 1 is inland
		expected.push_back({1, first.index(), false});
	expected.push_back({0, second.index(), false});
	for(auto const& e : expected)
		EXPECT_TRUE(command::can_begin_factory_building_construction(w.ws, n, { state(e.state), type(e.type), false }));

	ai::update_factory_construction(w.ws);
	EXPECT_EQ(w.state_projects(), expected);
}

TEST(ai_factories, a_coastal_type_drawn_for_an_inland_state_skips_that_state) {
	factory_world w;
	w.only({shipyard});
	ai::update_factory_construction(w.ws);
	EXPECT_EQ(w.state_projects(), (std::vector<project>{{0, shipyard, false}}));
}

TEST(ai_factories, existing_factories_are_upgraded_when_they_do_well) {
	struct upgrade_case {
		char const* name;
		uint32_t rules;
		float employment; // of the steel mill in state 1
		float scale;
		bool unprofitable;
		std::vector<project> expected;
	};
	// The steel mill is the only type; state 0 has none, so it always gets a new one.
	uint32_t const both = rule::build_factory | rule::expand_factory;
	upgrade_case const cases[] = {
		{"a busy mill is upgraded; the drawn mill then finds it under way", both, 0.95f, 0.95f, false,
			{{1, steel_mill, true}, {0, steel_mill, false}}},
		{"a mill short of workers gets nothing", both, 0.85f, 1.0f, false, {{0, steel_mill, false}}},
		{"an unprofitable busy mill is upgraded only when drawn", both, 0.95f, 0.95f, true,
			{{1, steel_mill, true}, {0, steel_mill, false}}},
		{"a drawn mill below 90 % production is not", both, 0.95f, 0.85f, true, {{0, steel_mill, false}}},
		{"without the right to expand the drawn mill is left alone", rule::build_factory, 0.95f, 0.95f, false,
			{{0, steel_mill, false}}},
		{"expanding only: upgrades, no new factories", rule::expand_factory, 0.95f, 0.95f, false, {{1, steel_mill, true}}},
	};
	for(auto const& t : cases) {
		factory_world w;
		w.only({steel_mill});
		w.c.nation.combined_issue_rules[nation(0)] = t.rules;
		w.c.factory.unprofitable.set(w.factory(4, steel_mill, t.employment, t.scale), t.unprofitable);
		ai::update_factory_construction(w.ws);
		EXPECT_EQ(w.state_projects(), t.expected) << t.name;
	}
}

TEST(ai_factories, expand_good_factories_upgrades_each_type_once_and_spends_a_point_each) {
	factory_world w;
	auto const n = nation(0);
	w.factory(5, steel_mill, 1.0f);
	w.factory(5, steel_mill, 0.9f);                           // the same type: one upgrade for the state
	w.factory(5, tank_plant, 0.9f);                           // upgraded
	w.c.factory.level[w.factory(5, shipyard, 1.0f)] = 255;    // at the top
	auto const idle = w.factory(4, tank_plant, 1.0f);         // another province of the same state
	w.c.factory.unprofitable.set(w.factory(4, steel_mill, 1.0f), true);
	w.c.factory.primary_employment[idle] = 0.89f;
	int32_t points = 3;
	ai::expand_good_factories(w.ws, prov(5), n, state(1), points);
	ai::expand_good_factories(w.ws, prov(4), n, state(1), points);
	EXPECT_EQ(w.state_projects(), (std::vector<project>{{1, steel_mill, true}, {1, tank_plant, true}}));
	EXPECT_EQ(points, 1);
}

// Railroads, banks and universities may rise one level in each of nation 0's six provinces: one
// point each, so the number started is the budget.
TEST(ai_factories, the_budget_grows_with_the_treasury_and_what_holds_a_nation_back) {
	struct budget_case {
		char const* name;
		float treasury;
		void (*setup)(factory_world&);
		size_t started;
	};
	budget_case const cases[] = {
		{"a small treasury gives 8 points", 575999.0f, nullptr, 8},
		{"576000 gives 9", 576000.0f, nullptr, 9},
		{"640000 gives 10", 640000.0f, nullptr, 10},
		{"a treasury in debt: construction spending above half the income", -365.0f, nullptr, 0},
		{"6 of 10 regiments raised", 0.0f,
			[](factory_world& w) {
				w.c.nation.recruitable_regiments[nation(0)] = 10;
				w.c.nation.active_regiments[nation(0)] = 6;
			},
			0},
		{"7 of 10 regiments raised is enough", 0.0f,
			[](factory_world& w) {
				w.c.nation.recruitable_regiments[nation(0)] = 10;
				w.c.nation.active_regiments[nation(0)] = 7;
			},
			8},
		{"a player's nation", 0.0f, [](factory_world& w) { w.c.nation.is_player_controlled.set(nation(0), true); }, 0},
		{"an uncivilised nation", 0.0f, [](factory_world& w) { w.c.nation.is_civilized.set(nation(0), false); }, 0},
	};
	for(auto const& t : cases) {
		factory_world w;
		auto const n = nation(0);
		w.c.nation.combined_issue_rules[n] = rule::build_railway | rule::build_university;
		for(auto b : {building::railroad, building::bank, building::university}) {
			max_building(w.ws, n, b) = 1;
			w.ws.economy_definitions.building_definitions[size_t(b)].defined = 1;
		}
		treasury(w.ws, n) = t.treasury;
		if(t.setup)
			t.setup(w);
		ai::update_factory_construction(w.ws);
		EXPECT_EQ(w.province_projects().size(), t.started) << t.name;
		EXPECT_TRUE(w.state_projects().empty()) << t.name;
	}
}

// Nation 0 builds no factories here. Its capital 0 lies at angle 0 on the globe's equator; the others
// at 4: 0.2, 2 and 5: 0.3 (equal: lower id first), 1: 0.5, 3: 0.9. Province 1 is held by nation 1,
// province 3 is besieged, province 0's railroad limit is lowered by its modifier. Provinces 0 and 4
// are coastal; state 0 already claims its naval base.
struct building_world : factory_world {
	building_world() {
		auto const n = nation(0);
		c.nation.combined_issue_rules[n] = rule::build_railway;
		float const angle[6] = {0.0f, 0.5f, 0.3f, 0.9f, 0.2f, 0.3f};
		for(int32_t p = 0; p < 6; ++p)
			c.province.mid_point_b[prov(p)] = glm::vec3(std::cos(angle[p]), std::sin(angle[p]), 0.0f);
		c.province_control_set_nation(prov(1), nation(1));
		c.province.siege_progress[prov(3)] = 0.5f;
		c.province.modifier_values.get(prov(0),
			dcon::provincial_modifier_value_key(uint8_t(sys::provincial_mod_offsets::min_build_railroad))) = 1.0f;
		c.province.is_coast.set(prov(4), true);
		c.state_instance.naval_base_is_taken.set(state(0), true);
		max_building(ws, n, building::railroad) = 1;
		max_building(ws, n, building::naval_base) = 1;
		max_building(ws, n, building::fort) = 1;
	}
};

TEST(ai_factories, province_buildings_go_to_the_nearest_provinces_within_the_budget) {
	building_world w;
	auto const n = nation(0);
	std::vector<site> const expected{
		{4, building::naval_base}, // 8 - 4 points
		{4, building::railroad},   // 3 left
		{2, building::railroad},   // 2
		{5, building::railroad},   // 1
		{0, building::fort},       // -1
	};
	for(auto const& e : expected)
		EXPECT_TRUE(command::can_begin_province_building_construction(w.ws, n, { prov(e.province), uint8_t(e.type) }))
			<< e.province;
	ai::update_factory_construction(w.ws);
	EXPECT_EQ(w.province_projects(), expected);
	EXPECT_TRUE(w.c.state_instance.naval_base_is_taken.get(state(1)));
}

TEST(ai_factories, constructions_under_way_take_their_points_first) {
	building_world w;
	auto const n = nation(0);
	auto const under_way = w.c.create_province_building_construction(prov(0), n);
	w.c.province_building_construction.type[under_way] = uint8_t(building::naval_base);
	ai::update_factory_construction(w.ws);
	// 8 - 4 for the naval base under way in province 0, - 4 for the new one: nothing more.
	EXPECT_EQ(w.province_projects(), (std::vector<site>{{0, building::naval_base}, {4, building::naval_base}}));

	building_world forts;
	forts.c.nation.combined_issue_rules[n] = 0;
	for(int32_t p : {2, 4, 5}) {
		auto const fort = forts.c.create_province_building_construction(prov(p), n);
		forts.c.province_building_construction.type[fort] = uint8_t(building::fort);
	}
	ai::update_factory_construction(forts.ws);
	// 8 - 4 for the naval base, - 3 x 2 for the forts under way: no new fort.
	EXPECT_EQ(forts.province_projects().size(), 4u);
}

// The pops' own projects draw their new factories from the same list of wanted types.
TEST(ai_factories, pops_that_build_factories_build_the_wanted_types) {
	for(uint32_t rules : {rule::pop_build_factory, rule::pop_expand_factory}) {
		factory_world w;
		auto const n = nation(0);
		w.only({tank_plant});
		w.c.nation.combined_issue_rules[n] = rules;
		w.c.nation.private_investment[n] = 1000.0f;
		economy::start_pop_projects(w.ws, n);
		std::vector<project> const expected = rules == rule::pop_build_factory
			? std::vector<project>{{1, tank_plant, false}, {0, tank_plant, false}}
			: std::vector<project>{};
		std::vector<project> got;
		for(auto sc : w.c.state_building_construction_range()) {
			EXPECT_TRUE(w.c.state_building_construction.is_pop_project.get(sc));
			got.push_back({w.c.state_building_construction.state[sc].index(), w.c.state_building_construction.type[sc].index(),
				w.c.state_building_construction.is_upgrade.get(sc)});
		}
		EXPECT_EQ(got, expected) << rules;
	}
}

TEST(ai_factories, a_full_construction_table_starts_no_factory_and_spends_no_point) {
	factory_world w;
	auto const n = nation(0);
	w.c.nation.combined_issue_rules[n] |= rule::build_railway | rule::build_university;
	for(auto b : {building::railroad, building::bank, building::university}) {
		max_building(w.ws, n, b) = 1;
		w.ws.economy_definitions.building_definitions[size_t(b)].defined = 1;
	}
	// Every state construction row is taken, by nation 1's state.
	while(w.c.state_building_construction_size() < dcon::detail::state_building_construction_kind::capacity)
		w.c.state_building_construction.type[w.c.create_state_building_construction(state(2), nation(1))] = type(steel_mill);
	ai::update_factory_construction(w.ws);
	EXPECT_EQ(w.c.state_building_construction_size(), dcon::detail::state_building_construction_kind::capacity);
	EXPECT_TRUE(w.c.state_building_construction_of_nation(n).empty());
	// All 8 points go to province buildings.
	EXPECT_EQ(w.province_projects().size(), 8u);
}

} // namespace

} // namespace ai_factories_test
