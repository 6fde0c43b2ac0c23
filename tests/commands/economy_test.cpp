// The economy commands run through the dispatch on the small war world (nation 0 owns provinces 0-2
// in its states A = {0, 1} and B = {2}; nation 1 owns 3-5), with a few goods, a factory type, a
// technology tree and a ship type added here.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "core/definitions/game_definitions.hpp"
#include "gamerules/culture/reforms.hpp"
#include "gamerules/nations/nations.hpp"
#include "commands/colonies.hpp"
#include "commands/economy.hpp"
#include "commands/event_choices.hpp"
#include "commands/politics.hpp"
#include "parsing/definitions/modifier_keys.hpp"
#include "tests/gamerules/military/war_world.hpp"

namespace economy_test {

namespace {

using namespace war_test;
using cmd = command::command_type;
namespace rule = culture::issue_rule;
using building = economy::province_building_type;

// Adds to the war world the few definitions that the economy commands look up, so that a test only
// has to set the one condition it is about. A typical test builds a fresh world, grants rules or
// changes a field, sends a payload through run, and then reads the data container to see whether
// the command took effect. Values set here are relied on further down: the costs give the
// investment sums, the folders give the research order, and the place of the frigate in the unit
// list fixes the index of unit types added later.
struct economy_world : world {
	dcon::commodity_id goods;       // base cost 2.5
	dcon::factory_type_id works;    // costs 10 goods
	dcon::technology_id tech[3];    // folders 0, 0, 1
	dcon::national_focus_id focus;
	dcon::unit_type_id ship = dcon::unit_type_id::from_index(0);

	economy_world() {
		auto& c = con();
		goods = c.create_commodity();
		c.commodity.cost[goods] = 2.5f;
		works = c.create_factory_type();
		// Lets the factory tests order this type without first giving a nation the technology or
		// activation for it.
		c.factory_type.is_available_from_start.set(works, true);
		// The set is filled once and used twice. With 10 goods at 2.5 a factory costs 25; the
		// amount is then lowered to 4, which makes a bank cost 10. Both copies keep the same
		// commodity in slot 0.
		economy::commodity_set cost{};
		cost.commodity_type[0] = goods.value;
		cost.commodity_amounts[0] = 10.0f;
		c.factory_type.construction_costs[works] = cost;
		cost.commodity_amounts[0] = 4.0f;
		state().economy_definitions.building_definitions[size_t(building::bank)].cost = cost;
		// Two technologies share folder 0, so tech[1] has tech[0] as its predecessor, while
		// tech[2] opens folder 1 and has none. The order of creation matters, since it decides
		// which of the two in folder 0 comes first.
		uint8_t const folders[3] = {0, 0, 1};
		for(int32_t i = 0; i < 3; ++i) {
			tech[i] = c.create_technology();
			c.technology.folder_index[tech[i]] = folders[i];
			// The current year is the latest that still allows research: a test that adds 1 to it
			// expects a refusal.
			c.technology.year[tech[i]] = int16_t(this_year());
		}
		focus = c.create_national_focus();
		military::unit_definition frigate;
		frigate.is_land = false;
		// One level of naval base is enough for this ship, so the naval test can go from refused
		// to accepted by raising the level from 0 to 1.
		frigate.min_port_level = 1;
		// Has to be the first entry, because the ship id above is fixed at index 0. Tests that
		// push a further unit type address it as index 1.
		state().military_definitions.unit_definitions.push_back(frigate);
		// Runs after the definitions above exist, so that arrays indexed by them have room. Tests
		// that add a unit type or pop type later call it again for the same reason.
		dcon::size_all_arrays(state());
		for(int32_t n = 0; n < nation_count; ++n)
			c.nation.is_civilized.set(nation(n), true);
		for(int32_t p = 0; p < land_count; ++p) {
			// Gives a state without a capital its lowest-numbered province: state A gets 0 and not
			// 1, because by the time province 1 is reached the capital is already set. Provinces
			// without a state are skipped.
			if(auto const st = c.province.state_membership[prov(p)]; st && !c.state_instance.capital[st])
				c.state_instance.capital[st] = prov(p);
		}
	}

	// Turns the stored date, which counts from the start date, into a calendar year that can be
	// compared with a technology's year.
	int32_t this_year() {
		return int32_t(state().current_date.to_ymd(state().start_date).year);
	}
	dcon::state_instance_id state_of(int32_t p) {
		return con().province.state_membership[prov(p)];
	}
	// Returns the stored value by reference, so that a test assigns straight to it. The value is
	// used as written; nothing here recomputes it from laws or technologies.
	float& modifier(dcon::nation_id n, sys::national_mod_offsets m) {
		return con().nation.modifier_values.get(n, dcon::national_modifier_value_key(uint8_t(m)));
	}
	// Replaces the whole set of rule bits and does not add to it. A test that wants to keep
	// earlier rules has to name them again, and one that leaves them out takes them away.
	void set_rules(dcon::nation_id n, uint32_t bits) {
		con().nation.combined_issue_rules[n] = bits;
	}
	template<typename P>
	void run(cmd type, dcon::nation_id source, P const& payload) {
		// Goes through the same execution path as a queued record and returns nothing. A refused
		// command therefore shows only as unchanged state, which is why the tests compare the data
		// after each call.
		command::execute_command(state(), command::make_record(type, source, payload));
	}
	// Nation 1 a great power, nation 0 a civilised minor that welcomes foreign money.
	void open_nation_0_to_nation_1() {
		con().nation.is_great_power.set(nation(1), true);
		// Joins the bit to the rules already present, unlike a plain call of set_rules, so nation
		// 0 keeps whatever it was allowed before.
		set_rules(nation(0), con().nation.combined_issue_rules[nation(0)] | rule::allow_foreign_investment);
	}
};

// Each row starts from a world of its own, so a technology or flag set by one row can't help the
// next. The second part then uses one world for two orders in a row, because the loss of points
// depends on what was under way before.
TEST(economy_commands, research_needs_the_previous_technology_of_its_folder_and_switching_loses_the_points) {
	struct research_case {
		char const* what;
		int32_t tech;
		// A plain function pointer, so the lambdas in the table can't capture anything and reach
		// the world only through their argument.
		void (*setup)(economy_world&);
		bool valid;
	};
	research_case const cases[] = {
		{"the first technology", 0, [](economy_world&) {}, true},
		{"its predecessor in the folder is unknown", 1, [](economy_world&) {}, false},
		{"its predecessor is known", 1, [](economy_world& w) { w.con().nation.active_technologies.set(nation(0), w.tech[0], true); }, true},
		{"the first of another folder", 2, [](economy_world&) {}, true},
		{"already known", 0, [](economy_world& w) { w.con().nation.active_technologies.set(nation(0), w.tech[0], true); }, false},
		{"already under way", 0, [](economy_world& w) { w.con().nation.current_research[nation(0)] = w.tech[0]; }, false},
		{"an uncivilised nation", 0, [](economy_world& w) { w.con().nation.is_civilized.set(nation(0), false); }, false},
		{"a year too early", 0, [](economy_world& w) { w.con().technology.year[w.tech[0]] = int16_t(w.this_year() + 1); }, false},
	};
	for(auto const& k : cases) {
		economy_world w;
		k.setup(w);
		// Taken after the setup and not assumed to be empty, since one row already has a research
		// under way. A refused order has to leave exactly this value.
		auto const before = w.con().nation.current_research[nation(0)];
		w.run(cmd::start_research, nation(0), command::start_research_data{w.tech[k.tech]});
		EXPECT_EQ(w.con().nation.current_research[nation(0)], k.valid ? w.tech[k.tech] : before) << k.what;
	}

	economy_world w;
	w.con().nation.research_points[nation(0)] = 50.0f;
	w.run(cmd::start_research, nation(0), command::start_research_data{w.tech[0]});
	EXPECT_EQ(w.con().nation.research_points[nation(0)], 50.0f); // nothing was under way
	// The first technology of folder 1 is a valid target even though tech[0] was never finished,
	// so this order is accepted and is a real switch: the 50 points drop to 0.
	w.run(cmd::start_research, nation(0), command::start_research_data{w.tech[2]});
	EXPECT_EQ(w.con().nation.current_research[nation(0)], w.tech[2]);
	EXPECT_EQ(w.con().nation.research_points[nation(0)], 0.0f);
}

// Sliders that a payload doesn't set keep their default, which means "leave alone". That is how
// one record can change some settings and not disturb the others.
TEST(economy_commands, budget_bytes_are_clamped_and_minus_127_leaves_a_slider_alone) {
	economy_world w;
	auto& n = w.con().nation;
	auto const us = nation(0);
	// The bounds are fractions while the sliders are percentages: -1.0 to 1.0 allows tariffs from
	// -100 to 100. A tariff of -5 therefore stands, while the same -5 for a tax is raised to 0.
	w.modifier(us, sys::national_mod_offsets::min_tariff) = -1.0f;
	w.modifier(us, sys::national_mod_offsets::max_tariff) = 1.0f;
	// These two get values that are neither 0 nor 100, so that a slider wrongly overwritten or
	// clamped would be noticed.
	n.military_spending[us] = 33;
	n.rich_tax[us] = 12;

	// Military spending and the rich tax are left out on purpose; the other four cover a value too
	// high, one too low, one in range and a legal negative one.
	command::budget_settings_data b;
	b.education_spending = 120;
	b.poor_tax = -5;
	b.middle_tax = 40;
	b.tariffs = -5;
	w.run(cmd::change_budget_settings, us, b);
	EXPECT_EQ(n.education_spending[us], 100);
	EXPECT_EQ(n.poor_tax[us], 0);
	EXPECT_EQ(n.middle_tax[us], 40);
	EXPECT_EQ(n.tariffs[us], -5);
	EXPECT_EQ(n.military_spending[us], 33);
	EXPECT_EQ(n.rich_tax[us], 12);

	// The nation's modifiers bound the result: a tax ceiling of 30 %.
	w.modifier(us, sys::national_mod_offsets::max_tax) = 0.3f;
	// A new payload, so that only the rich tax is sent. The 90 is within the ordinary 0 to 100 but
	// above the ceiling, and 0.3 as a percentage gives 30.
	command::budget_settings_data high;
	high.rich_tax = 90;
	w.run(cmd::change_budget_settings, us, high);
	EXPECT_EQ(n.rich_tax[us], 30);
}

// A payload carries both a priority and a subsidy, and a problem with either one stops the whole
// command. The two blocks give the nation one rule each and show that the other half is not
// applied by itself.
TEST(economy_commands, factory_priority_needs_its_rule_before_the_subsidy_is_looked_at) {
	auto make = [](economy_world& w) {
		auto& c = w.con();
		auto const f = c.create_factory();
		c.factory_set_province(f, prov(0));
		c.factory.building_type[f] = w.works;
		// Starts below 0.5, so that the rise caused by switching the subsidy on can be seen.
		c.factory.production_scale[f] = 0.2f;
		return f;
	};
	auto settings = [](economy_world& w, uint8_t priority, uint8_t subsidy) {
		return command::factory_settings_data{prov(0), w.works, priority, subsidy};
	};
	{
		economy_world w;
		auto const f = make(w);
		w.set_rules(nation(0), rule::can_subsidise);
		// Priority 2 differs from the priority 0 of a new factory and so needs the priority rule,
		// which the nation lacks. The subsidy would have been allowed, yet it is not set either.
		w.run(cmd::change_factory_settings, nation(0), settings(w, 2, 1));
		EXPECT_FALSE(w.con().factory.priority_high.get(f));
		EXPECT_FALSE(w.con().factory.subsidized.get(f)); // the command stopped at the priority
		EXPECT_EQ(w.con().factory.production_scale[f], 0.2f);

		// Asking for the priority the factory already has counts as no change and needs no rule.
		// Switching the subsidy on then also lifts the production scale from 0.2 to 0.5.
		w.run(cmd::change_factory_settings, nation(0), settings(w, 0, 1)); // same priority: the subsidy goes on
		EXPECT_TRUE(w.con().factory.subsidized.get(f));
		EXPECT_EQ(w.con().factory.production_scale[f], 0.5f);
	}
	{
		economy_world w;
		auto const f = make(w);
		w.set_rules(nation(0), rule::factory_priority);
		// The mirror image of the first block: the priority alone would be allowed, but the
		// subsidy bit makes the command fail before the priority is written.
		w.run(cmd::change_factory_settings, nation(0), settings(w, 3, 1)); // subsidy without its rule
		EXPECT_FALSE(w.con().factory.priority_high.get(f));
		w.run(cmd::change_factory_settings, nation(1), settings(w, 3, 0)); // not the owner
		EXPECT_FALSE(w.con().factory.priority_high.get(f));
		// Valid priorities run from 0 to 3, so 4 is the first value past the end.
		w.run(cmd::change_factory_settings, nation(0), settings(w, 4, 0)); // no such priority
		EXPECT_FALSE(w.con().factory.priority_high.get(f));
		w.run(cmd::change_factory_settings, nation(0), settings(w, 3, 0));
		// The priority is stored in two flags, and 3 sets both. Reading only one of them would not
		// tell it from a lower priority.
		EXPECT_TRUE(w.con().factory.priority_high.get(f));
		EXPECT_TRUE(w.con().factory.priority_low.get(f));
	}
}

// Walks one state through the life of a construction: order, duplicate, cancellation, and then the
// same for an upgrade. The steps share one world and depend on their order, since each starts from
// the constructions and rules the step before left behind.
TEST(economy_commands, new_factories_upgrades_and_their_cancellation) {
	economy_world w;
	auto& c = w.con();
	auto const a = w.state_of(0);
	// Counts by state and not by province, because a factory construction belongs to the state
	// instance. It is read afresh at each call, so it follows every order and cancellation.
	auto construction_count = [&] { return c.state_building_construction_of_state(a).size(); };
	// The last field tells a new factory (0) from an upgrade (1); the state and type are the same
	// in both orders.
	command::factory_building_data const build{a, w.works, 0};
	command::factory_building_data const upgrade{a, w.works, 1};

	w.run(cmd::begin_factory_building_construction, nation(0), build); // without the rule to build
	EXPECT_EQ(construction_count(), 0u);
	// Both rules are granted at once, so the upgrade that follows can't be refused for want of a
	// rule. What is missing is a factory to upgrade.
	w.set_rules(nation(0), rule::build_factory | rule::expand_factory);
	w.run(cmd::begin_factory_building_construction, nation(0), upgrade); // nothing to upgrade
	EXPECT_EQ(construction_count(), 0u);
	w.run(cmd::begin_factory_building_construction, nation(0), build);
	// An ASSERT, because the next line takes element 0 and must not do so from an empty range.
	ASSERT_EQ(construction_count(), 1u);
	auto const sc = c.state_building_construction_of_state(a)[0];
	EXPECT_EQ(c.state_building_construction.nation[sc], nation(0));
	EXPECT_EQ(c.state_building_construction.type[sc], w.works);
	EXPECT_FALSE(c.state_building_construction.is_upgrade.get(sc));
	EXPECT_FALSE(c.state_building_construction.is_pop_project.get(sc));
	w.run(cmd::begin_factory_building_construction, nation(0), build); // one at a time
	EXPECT_EQ(construction_count(), 1u);

	// A new factory's construction is cancelled only under the rule to destroy factories.
	w.run(cmd::cancel_factory_building_construction, nation(0), command::factory_in_state_data{a, w.works});
	EXPECT_EQ(construction_count(), 1u);
	// The call replaces all bits, so the two earlier rules are repeated beside the new one.
	w.set_rules(nation(0), rule::build_factory | rule::expand_factory | rule::destroy_factory);
	w.run(cmd::cancel_factory_building_construction, nation(1), command::factory_in_state_data{a, w.works});
	EXPECT_EQ(construction_count(), 1u); // not the builder
	w.run(cmd::cancel_factory_building_construction, nation(0), command::factory_in_state_data{a, w.works});
	EXPECT_EQ(construction_count(), 0u);

	// With the factory standing, a new one is refused and an upgrade needs a level below 255.
	auto const f = c.create_factory();
	// Stands in province 1, the other province of state A. The checks that follow thus have to
	// look through the whole state and not only at province 0.
	c.factory_set_province(f, prov(1));
	c.factory.building_type[f] = w.works;
	c.factory.level[f] = 255;
	// Both orders are refused for different reasons, the first because the type already stands in
	// the state and the second because 255 is the top level. One count after them covers the two.
	w.run(cmd::begin_factory_building_construction, nation(0), build);
	w.run(cmd::begin_factory_building_construction, nation(0), upgrade);
	EXPECT_EQ(construction_count(), 0u);
	c.factory.level[f] = 3;
	// Drops the rules to build and to destroy. The upgrade needs only the rule to expand, and its
	// cancellation at the end has to succeed without the rule to destroy.
	w.set_rules(nation(0), rule::expand_factory);
	w.run(cmd::begin_factory_building_construction, nation(0), upgrade);
	ASSERT_EQ(construction_count(), 1u);
	EXPECT_TRUE(c.state_building_construction.is_upgrade.get(c.state_building_construction_of_state(a)[0]));
	w.run(cmd::begin_factory_building_construction, nation(0), upgrade); // one in progress already
	EXPECT_EQ(construction_count(), 1u);
	// An upgrade may always be cancelled by its builder.
	w.run(cmd::cancel_factory_building_construction, nation(0), command::factory_in_state_data{a, w.works});
	EXPECT_EQ(construction_count(), 0u);
}

// Nation 1 builds in state B and province 2, both owned by nation 0. What it spends is recorded as
// its foreign investment at the price of the goods: 10 * 2.5 = 25 for the factory, then 4 * 2.5 =
// 10 more for the bank.
TEST(economy_commands, a_great_power_building_abroad_invests_the_construction_cost) {
	economy_world w;
	auto& c = w.con();
	auto const b = w.state_of(2);
	w.run(cmd::begin_factory_building_construction, nation(1), command::factory_building_data{b, w.works, 0});
	EXPECT_TRUE(c.state_building_construction_of_state(b).empty()); // not a great power yet

	w.open_nation_0_to_nation_1();
	w.run(cmd::begin_factory_building_construction, nation(1), command::factory_building_data{b, w.works, 0});
	ASSERT_EQ(c.state_building_construction_of_state(b).size(), 1u);
	EXPECT_EQ(nations::get_foreign_investment_made(w.state(), nation(1)), 25.0f); // 10 goods at 2.5

	// A bank in province 2: 4 goods at 2.5.
	c.nation.max_building_level.get(nation(1), dcon::province_building_type_key::from_index(int32_t(building::bank))) = 1;
	// The building level was raised for nation 1, the builder, and not for nation 0, the owner.
	// Type 3 is the bank, the one building that was given a cost and a level here.
	w.run(cmd::begin_province_building_construction, nation(1), command::province_building_data{prov(2), 3});
	ASSERT_EQ(c.province_building_construction_of_province(prov(2)).size(), 1u);
	// Investments add up: 25 from the factory plus 10 from the bank. Both constructions are only
	// under way at this point, so the amount counts from the order and not from completion.
	EXPECT_EQ(nations::get_foreign_investment_made(w.state(), nation(1)), 35.0f);
}

// Removes one obstacle after another until the same bank order is accepted. Each refusal is
// checked before the next obstacle is lifted, so a failure points at a single condition.
TEST(economy_commands, province_buildings_follow_rules_levels_and_the_railroad_under_way) {
	economy_world w;
	auto& c = w.con();
	auto const bank = dcon::province_building_type_key::from_index(int32_t(building::bank));
	c.nation.max_building_level.get(nation(0), bank) = 1;
	// Looks only at province 0, the target of the orders in this test.
	auto count = [&] { return c.province_building_construction_of_province(prov(0)).size(); };
	command::province_building_data const order{prov(0), uint8_t(building::bank)};

	w.run(cmd::begin_province_building_construction, nation(0), order); // without the rule
	EXPECT_EQ(count(), 0u);
	w.set_rules(nation(0), rule::build_bank);
	// With a maximum of 1 a standing level of 1 leaves no room, so the order is refused even
	// though the rule is now there. At level 0 the same maximum lets it through.
	c.province.building_level.get(prov(0), bank) = 1; // at the nation's level already
	w.run(cmd::begin_province_building_construction, nation(0), order);
	EXPECT_EQ(count(), 0u);
	c.province.building_level.get(prov(0), bank) = 0;
	// Any siege under way holds up building. It is set back to 0 before the next order, so that
	// the order for type 8 is refused for its type alone.
	c.province.siege_progress[prov(0)] = 0.5f;
	w.run(cmd::begin_province_building_construction, nation(0), order);
	EXPECT_EQ(count(), 0u);
	c.province.siege_progress[prov(0)] = 0.0f;
	w.run(cmd::begin_province_building_construction, nation(0), command::province_building_data{prov(0), 8});
	EXPECT_EQ(count(), 0u); // no building type 8

	w.run(cmd::begin_province_building_construction, nation(0), order);
	ASSERT_EQ(count(), 1u);
	auto const bc = c.province_building_construction_of_province(prov(0))[0];
	EXPECT_EQ(c.province_building_construction.type[bc], uint8_t(building::bank));
	EXPECT_EQ(c.province_building_construction.nation[bc], nation(0));
	// A nation that builds in its own province makes no foreign investment, even though the bank
	// has a cost.
	EXPECT_EQ(nations::get_foreign_investment_made(w.state(), nation(0)), 0.0f);

	// A railroad under way blocks the others in the province.
	c.province_building_construction.type[bc] = uint8_t(building::railroad);
	// The bank construction was just relabelled as a railroad, so no bank is under way any more.
	// Rule, level and siege still allow the order that was accepted above, which leaves the
	// railroad as the reason for the refusal. The check is asked directly and nothing is ordered.
	EXPECT_FALSE(command::can_begin_province_building_construction(w.state(), nation(0), { prov(0),
		uint8_t(building::bank) }));
}

TEST(economy_commands, deleting_a_factory_removes_it_and_its_states_first_construction_of_the_type) {
	economy_world w;
	auto& c = w.con();
	auto const f = c.create_factory();
	c.factory_set_province(f, prov(1));
	c.factory.building_type[f] = w.works;
	// Created directly and not by a command, so the test needs neither the rule to build nor a
	// state without the factory. It lies in the state of province 1, where the factory stands.
	auto const sc = c.create_state_building_construction(w.state_of(1), nation(0));
	c.state_building_construction.type[sc] = w.works;

	// Names the factory by province and type, while the construction it takes along is found
	// through the state of that province.
	command::factory_in_province_data const order{prov(1), w.works};
	w.run(cmd::delete_factory, nation(0), order); // without the rule
	EXPECT_EQ(c.factory_location_of_province(prov(1)).size(), 1u);
	w.set_rules(nation(0), rule::destroy_factory);
	w.run(cmd::delete_factory, nation(1), order); // not the owner
	EXPECT_EQ(c.factory_location_of_province(prov(1)).size(), 1u);
	// A sea province lies in no state.
	EXPECT_FALSE(command::can_perform_command(w.state(),
		command::make_record(cmd::delete_factory, nation(0), command::factory_in_province_data{prov(12), w.works})));
	// One order clears both: the factory in the province and the construction of the same type in
	// its state.
	w.run(cmd::delete_factory, nation(0), order);
	EXPECT_TRUE(c.factory_location_of_province(prov(1)).empty());
	EXPECT_TRUE(c.state_building_construction_of_state(w.state_of(1)).empty());
}

// Slots are counted over the nation's states. With a single slot, the focus in state A blocks one
// in state B until A's is cleared.
TEST(economy_commands, a_focus_needs_a_free_slot_unless_it_replaces_one) {
	economy_world w;
	auto& c = w.con();
	auto const a = w.state_of(0);
	auto const b = w.state_of(2);
	// Nation 0 has one focus: nations::max_national_focuses is at least 1 and here exactly 1.
	ASSERT_EQ(nations::max_national_focuses(w.state(), nation(0)), 1);
	w.run(cmd::set_national_focus, nation(0), command::national_focus_data{a, w.focus});
	EXPECT_EQ(c.state_instance.owner_focus[a], w.focus);
	w.run(cmd::set_national_focus, nation(0), command::national_focus_data{b, w.focus});
	EXPECT_FALSE(c.state_instance.owner_focus[b]);
	// The slot is full, but the order is for the state that already holds the focus, so it takes
	// no second slot.
	w.run(cmd::set_national_focus, nation(0), command::national_focus_data{a, w.focus}); // replaces its own
	EXPECT_EQ(c.state_instance.owner_focus[a], w.focus);
	// An empty focus id is a legal order that clears the state and frees the slot. Without it the
	// order for state B below would be refused like the one before.
	w.run(cmd::set_national_focus, nation(0), command::national_focus_data{a, dcon::national_focus_id{}});
	EXPECT_FALSE(c.state_instance.owner_focus[a]);
	w.run(cmd::set_national_focus, nation(0), command::national_focus_data{b, w.focus}); // the slot is free again
	EXPECT_EQ(c.state_instance.owner_focus[b], w.focus);
}

// Lifts the obstacles one at a time, as the bank test does, and then places two orders so that the
// cancellation has a choice to make.
TEST(economy_commands, ships_are_ordered_in_a_coastal_port_and_the_last_order_of_a_type_is_cancelled) {
	economy_world w;
	auto& c = w.con();
	auto const naval_base = dcon::province_building_type_key::from_index(int32_t(building::naval_base));
	command::naval_unit_construction_data order{prov(0), w.ship, 0, prov(1)};
	auto count = [&] { return c.province_naval_construction_of_province(prov(0)).size(); };

	// This refusal and the next are checked together by the count that follows the second order.
	w.run(cmd::start_naval_unit_construction, nation(0), order); // not on a coast
	c.province.is_coast.set(prov(0), true);
	w.run(cmd::start_naval_unit_construction, nation(0), order); // no naval base
	EXPECT_EQ(count(), 0u);
	c.province.building_level.get(prov(0), naval_base) = 1;
	c.nation.disarmed_until[nation(0)] = w.state().current_date + 1;
	w.run(cmd::start_naval_unit_construction, nation(0), order); // disarmed until tomorrow
	EXPECT_EQ(count(), 0u);
	// The date itself is no longer part of the ban: a nation disarmed until today may order today.
	c.nation.disarmed_until[nation(0)] = w.state().current_date;
	w.run(cmd::start_naval_unit_construction, nation(1), order); // not the owner
	EXPECT_EQ(count(), 0u);
	w.run(cmd::start_naval_unit_construction, nation(0), order);
	// A ship needs no template province. The second order leaves it empty and is accepted like the
	// first.
	order.template_province = dcon::province_id{};
	w.run(cmd::start_naval_unit_construction, nation(0), order);
	ASSERT_EQ(count(), 2u);
	// The first order's id is kept to tell the two apart after the cancellation, since they have
	// the same type, province and nation.
	auto const first = c.province_naval_construction_of_province(prov(0))[0];
	EXPECT_EQ(c.province_naval_construction.type[first], w.ship);
	EXPECT_EQ(c.province_naval_construction.template_province[first], prov(1));
	EXPECT_EQ(c.province_naval_construction.nation[first], nation(0));

	w.run(cmd::cancel_naval_unit_construction, nation(1), command::cancel_naval_unit_data{prov(0), w.ship});
	EXPECT_EQ(count(), 2u);
	w.run(cmd::cancel_naval_unit_construction, nation(0), command::cancel_naval_unit_data{prov(0), w.ship});
	ASSERT_EQ(count(), 1u);
	EXPECT_EQ(c.province_naval_construction_of_province(prov(0))[0], first); // the later order went
}

// The size of the pop limits how many regiments it can raise, and the definition limits which
// cultures may serve. Type, owner and culture are each wrong once before the valid orders follow.
TEST(economy_commands, regiments_are_raised_from_a_soldier_pop_whose_culture_the_unit_accepts) {
	economy_world w;
	auto& s = w.state();
	auto& c = w.con();
	military::unit_definition guard; // needs the primary or an accepted culture
	guard.is_land = true;
	guard.primary_culture = true;
	s.military_definitions.unit_definitions.push_back(guard);
	// Index 1 because the frigate already holds index 0.
	auto const guards = dcon::unit_type_id::from_index(1);
	auto const soldiers = c.create_pop_type();
	// Registers the new pop type as the soldier type, so that the pop created below is found as a
	// source of recruits.
	s.culture_definitions.soldiers = soldiers;
	dcon::size_all_arrays(s);
	auto const other_culture = dcon::culture_id::from_index(1);
	auto const pop = c.create_pop();
	c.pop_set_province(pop, prov(0));
	c.pop.poptype[pop] = soldiers;
	c.pop.culture[pop] = other_culture;
	c.pop.size[pop] = 4000.0f; // in a core province: 4000 / 3000 + 1, two regiments
	c.province.is_owner_core.set(prov(0), true);
	// Names the culture as well as the province, so the command can find the right soldier pop
	// there.
	command::land_unit_construction_data order{prov(0), other_culture, guards, 0, prov(1)};
	auto count = [&] { return c.province_land_construction_of_pop(pop).size(); };

	w.run(cmd::start_land_unit_construction, nation(0), order); // culture neither primary nor accepted
	EXPECT_EQ(count(), 0u);
	c.nation.accepted_cultures.set(nation(0), other_culture, true);
	w.run(cmd::start_land_unit_construction, nation(1), order); // not the owner
	EXPECT_EQ(count(), 0u);
	// The order is reused with only its type changed and gets the guards back before the loop.
	order.type = w.ship;
	w.run(cmd::start_land_unit_construction, nation(0), order); // a ship is no land unit
	EXPECT_EQ(count(), 0u);
	order.type = guards;
	for(int32_t i = 0; i < 3; ++i) // the third finds the pop used up
		w.run(cmd::start_land_unit_construction, nation(0), order);
	ASSERT_EQ(count(), 2u);
	auto const first = c.province_land_construction_of_pop(pop)[0];
	EXPECT_EQ(c.province_land_construction.type[first], guards);
	EXPECT_EQ(c.province_land_construction.template_province[first], prov(1));
	EXPECT_EQ(c.province_land_construction.nation[first], nation(0));

	// The culture is left empty, so the cancellation takes the last construction of the type in
	// the province, whatever the culture of its pop. The first order therefore survives.
	command::cancel_land_unit_data cancel;
	cancel.location = prov(0);
	cancel.type = guards;
	w.run(cmd::cancel_land_unit_construction, nation(1), cancel); // not the owner
	EXPECT_EQ(count(), 2u);
	w.run(cmd::cancel_land_unit_construction, nation(0), cancel);
	ASSERT_EQ(count(), 1u);
	EXPECT_EQ(c.province_land_construction_of_pop(pop)[0], first);
}

// Two constructions of one type by pops of two cultures in one province: the cancel removes the one
// of the culture it names, culture 0 the last of the type (as records without a culture always did).
TEST(economy_commands, a_land_unit_cancel_removes_the_construction_of_its_culture) {
	auto const culture_a = dcon::culture_id::from_index(0);
	auto const culture_b = dcon::culture_id::from_index(1);
	auto const culture_c = dcon::culture_id::from_index(2);
	// The numbers left belong to the pops of culture A and B. An empty culture takes B's, because
	// that one is created last; culture C matches neither pop and removes nothing, so it does not
	// fall back to the last of the type.
	struct row {
		dcon::culture_id cancelled;
		int32_t a_left, b_left;
	};
	row const rows[] = {
		{culture_a, 0, 1},
		{culture_b, 1, 0},
		{dcon::culture_id{}, 1, 0},
		{culture_c, 1, 1},
	};
	for(auto const& r : rows) {
		economy_world w;
		auto& s = w.state();
		auto& c = w.con();
		(void)c.create_culture();
		military::unit_definition infantry;
		infantry.is_land = true;
		s.military_definitions.unit_definitions.push_back(infantry);
		auto const type = dcon::unit_type_id::from_index(1);
		dcon::size_all_arrays(s);
		dcon::pop_id pops[2];
		dcon::culture_id const cultures[2] = {culture_a, culture_b};
		// The order matters: A's construction comes first and B's last, which is what the row with
		// the empty culture relies on.
		for(int32_t i = 0; i < 2; ++i) {
			pops[i] = c.create_pop();
			c.pop_set_province(pops[i], prov(0));
			c.pop.culture[pops[i]] = cultures[i];
			// Made directly, so the pops need neither a soldier type nor a size, as the checks for
			// recruiting are not run.
			auto const lc = c.create_province_land_construction(pops[i], nation(0));
			c.province_land_construction.type[lc] = type;
		}
		s.current_scene.id = ui::scene_id::in_game; // where posts are taken
		// Goes through the posting function and the queue, not straight to a record, so the test
		// also covers how the arguments are packed. Posting only queues the command; nothing is
		// cancelled until the popped record is run below.
		command::post::cancel_land_unit_construction(s, nation(0), prov(0), r.cancelled, type);
		command::command_record record;
		ASSERT_TRUE(s.command_queue.pop(record));
		// Pins the byte layout of the payload: two bytes of culture at offset 2 and the unit type
		// at offset 4. Moving a field would break readers of stored or sent records even if this
		// program still agreed with itself.
		EXPECT_EQ(std::memcmp(record.data.data() + 2, &r.cancelled, 2), 0); // the culture sits at +2
		EXPECT_EQ(uint8_t(record.data[4]), type.value);
		// Unpacks the payload from the popped record and does not rebuild it, so what is executed
		// is what was posted.
		w.run(cmd::cancel_land_unit_construction, nation(0), command::payload_of<command::cancel_land_unit_data>(record));
		EXPECT_EQ(int32_t(c.province_land_construction_of_pop(pops[0]).size()), r.a_left) << int(r.cancelled.value);
		EXPECT_EQ(int32_t(c.province_land_construction_of_pop(pops[1]).size()), r.b_left) << int(r.cancelled.value);
	}
}

TEST(economy_commands, stockpile_targets_and_rally_points) {
	economy_world w;
	auto& c = w.con();
	command::stockpile_settings_data s{12.5f, w.goods, 1};
	w.run(cmd::change_stockpile_settings, nation(0), s);
	EXPECT_EQ(c.nation.stockpile_targets.get(nation(0), w.goods), 12.5f);
	EXPECT_TRUE(c.nation.drawing_on_stockpiles.get(nation(0), w.goods));
	// The rest of the payload stays valid, so the amount is the only reason to drop it. The
	// earlier target of 12.5 has to survive.
	s.amount = std::numeric_limits<float>::quiet_NaN();
	w.run(cmd::change_stockpile_settings, nation(0), s); // not a number: dropped
	EXPECT_EQ(c.nation.stockpile_targets.get(nation(0), w.goods), 12.5f);

	// The second field chooses the land (0) or naval (1) rally point and the third switches it on.
	// Only the first of the three orders meets its conditions, and the checks after them read one
	// flag for each.
	w.run(cmd::set_rally_point, nation(0), command::rally_point_data{prov(0), 0, 1});
	w.run(cmd::set_rally_point, nation(0), command::rally_point_data{prov(0), 1, 1}); // no coast
	w.run(cmd::set_rally_point, nation(1), command::rally_point_data{prov(1), 0, 1}); // not its province
	EXPECT_TRUE(c.province.land_rally_point.get(prov(0)));
	EXPECT_FALSE(c.province.naval_rally_point.get(prov(0)));
	EXPECT_FALSE(c.province.land_rally_point.get(prov(1)));
}

// Hostile records of every domestic command type: each is refused before it runs and running it
// changes nothing and does not crash.
TEST(domestic_commands, malformed_records_are_dropped) {
	economy_world w;
	auto& s = w.state();
	auto& c = w.con();
	// Player control, all rules and a coast remove some ordinary grounds for refusal, so that more
	// of the records below fail for what they contain.
	c.nation.is_player_controlled.set(nation(0), true);
	w.set_rules(nation(0), ~0u);
	c.province.is_coast.set(prov(0), true);
	// Indices start at 0, so the count itself is the first index past the last province. The 65535
	// below tests the far end of the 16-bit range.
	auto const too_far = dcon::province_id::from_index(province_count);
	auto const max16 = dcon::province_id(uint16_t(65535));
	float const nan = std::numeric_limits<float>::quiet_NaN();
	float const inf = std::numeric_limits<float>::infinity();
	auto const a = w.state_of(0);

	// Mixes empty ids, ids beyond the end of their table, numbers out of range and amounts that
	// are not finite. Records near the end have a bad source nation instead of a bad payload.
	std::vector<command::command_record> hostile = {
		command::make_record(cmd::set_national_focus, nation(0), command::national_focus_data{dcon::state_instance_id{}, w.focus}),
		command::make_record(cmd::set_national_focus, nation(0),
			command::national_focus_data{a, dcon::national_focus_id(uint8_t(200))}),
		command::make_record(cmd::start_research, nation(0), command::start_research_data{dcon::technology_id{}}),
		command::make_record(cmd::start_research, nation(0), command::start_research_data{dcon::technology_id(uint16_t(999))}),
		command::make_record(cmd::begin_province_building_construction, nation(0), command::province_building_data{too_far, 3}),
		command::make_record(cmd::begin_province_building_construction, nation(0), command::province_building_data{prov(0), 8}),
		command::make_record(cmd::begin_province_building_construction, nation(0), command::province_building_data{prov(0), 255}),
		command::make_record(cmd::begin_factory_building_construction, nation(0),
			command::factory_building_data{a, dcon::factory_type_id(uint16_t(77)), 0}),
		command::make_record(cmd::start_naval_unit_construction, nation(0),
			command::naval_unit_construction_data{prov(0), dcon::unit_type_id(uint8_t(9)), 0, prov(1)}),
		command::make_record(cmd::start_naval_unit_construction, nation(0),
			command::naval_unit_construction_data{prov(0), w.ship, 0, max16}),
		command::make_record(cmd::cancel_naval_unit_construction, nation(0), command::cancel_naval_unit_data{max16, w.ship}),
		command::make_record(cmd::change_factory_settings, nation(0), command::factory_settings_data{prov(0), w.works, 4, 0}),
		command::make_record(cmd::change_factory_settings, nation(0),
			command::factory_settings_data{prov(0), dcon::factory_type_id{}, 1, 0}),
		command::make_record(cmd::delete_factory, nation(0), command::factory_in_province_data{prov(13), w.works}),
		command::make_record(cmd::release_and_make_vassal, nation(0), command::national_identity_data{}),
		command::make_record(cmd::release_and_play_as, nation(0),
			command::national_identity_data{dcon::national_identity_id(uint16_t(65535))}),
		command::make_record(cmd::start_land_unit_construction, nation(0),
			command::land_unit_construction_data{prov(0), dcon::culture_id(uint16_t(500)), w.ship, 0, prov(1)}),
		command::make_record(cmd::cancel_land_unit_construction, nation(0), [&] {
			// Fields are set by name, and the culture stays empty, which is legal for this
			// command. The province out of range is what makes it malformed.
			command::cancel_land_unit_data d;
			d.location = too_far;
			d.type = w.ship;
			return d;
		}()),
		command::make_record(cmd::change_stockpile_settings, nation(0), command::stockpile_settings_data{nan, w.goods, 1}),
		command::make_record(cmd::change_stockpile_settings, nation(0), command::stockpile_settings_data{inf, w.goods, 1}),
		command::make_record(cmd::change_stockpile_settings, nation(0),
			command::stockpile_settings_data{1.0f, dcon::commodity_id(uint8_t(99)), 1}),
		command::make_record(cmd::suppress_movement, nation(0),
			command::suppress_movement_data{dcon::issue_option_id(uint16_t(700)), dcon::national_identity_id{}}),
		command::make_record(cmd::appoint_ruling_party, nation(0), command::political_party_data{}),
		command::make_record(cmd::enact_issue, nation(0), command::issue_option_data{dcon::issue_option_id(uint16_t(60000))}),
		command::make_record(cmd::enact_reform, nation(0), command::reform_option_data{}),
		command::make_record(cmd::take_decision, nation(0), command::decision_data{dcon::decision_id(uint16_t(3))}),
		command::make_record(cmd::set_rally_point, nation(0), command::rally_point_data{dcon::province_id{}, 0, 1}),
		command::make_record(cmd::cancel_factory_building_construction, nation(0),
			command::factory_in_state_data{dcon::state_instance_id(uint16_t(4000)), w.works}),
		command::make_record(cmd::make_provincial_event_choice, nation(0), command::provincial_event_choice_data{}),
		command::make_record(cmd::make_free_provincial_event_choice, nation(0), command::free_provincial_event_choice_data{}),
		command::make_record(cmd::invest_in_colony, nation(0), command::colony_province_data{prov(12)}),
		// Every player action needs a source nation, or a valid one.
		command::make_record(cmd::start_election, dcon::nation_id{}),
		command::make_record(cmd::civilize_nation, dcon::nation_id(uint16_t(1999))),
		command::make_record(cmd::change_budget_settings, dcon::nation_id{}, command::budget_settings_data{}),
	};
	// The tariff is the one budget value compared at the end, against what it was before any
	// record ran.
	auto const budget_before = c.nation.tariffs[nation(0)];
	for(auto const& r : hostile) {
		// Asks first and then executes all the same, so both ways in are covered. A record
		// accepted by mistake is named by its type in the failure message.
		EXPECT_FALSE(command::can_perform_command(s, r)) << command::type_name(r.type);
		command::execute_command(s, r);
	}
	// These are the sizes of whole tables and not of one province or state, so a construction
	// added anywhere by any of the records would show.
	EXPECT_EQ(c.state_building_construction_size(), 0u);
	EXPECT_EQ(c.province_building_construction_size(), 0u);
	EXPECT_EQ(c.province_naval_construction_size(), 0u);
	EXPECT_EQ(c.colonization_size(), 0u);
	EXPECT_EQ(c.nation.tariffs[nation(0)], budget_before);
	EXPECT_FALSE(c.nation.current_research[nation(0)]);
	EXPECT_FALSE(c.state_instance.owner_focus[a]);
	EXPECT_FALSE(c.province.land_rally_point.get(prov(0)));

	// The zeros that are legal: no focus, no template province.
	EXPECT_TRUE(command::can_perform_command(s,
		command::make_record(cmd::set_national_focus, nation(0), command::national_focus_data{a, dcon::national_focus_id{}})));
	// Asks only whether the record is well formed. Province 0 has a coast here but no naval base,
	// so the full check would refuse the order for a reason that has nothing to do with the empty
	// template province.
	EXPECT_TRUE(command::well_formed(s, command::make_record(cmd::start_naval_unit_construction, nation(0),
		command::naval_unit_construction_data{prov(0), w.ship, 0, dcon::province_id{}})));
}

} // namespace

} // namespace economy_test
