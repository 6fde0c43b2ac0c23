// Invention texts: each kind of change an invention brings, in its order, with its sign rule.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "descriptions/explanations/invention_texts.hpp"
#include "descriptions/explanations/technology_texts.hpp"
#include "script/trigger/contains_technology.hpp"
#include "tests/descriptions/effects/effect_world.hpp"

namespace descriptions_invention_texts_test {

namespace {

using effect_world_support::effect_world;

// Prepares a world with three named unit types, two named goods and one invention without any
// changes, which each test then fills in as it needs.
class invention_texts : public effect_world {
protected:
	dcon::invention_id inv;
	void SetUp() override {
		effect_world::SetUp();
		auto& s = *state;
		// Unit types 1 and 2 are the army and navy bases, 3 a land unit.
		for(auto name : {"army_base", "navy_base", "hussar"}) {
			military::unit_definition d;
			d.name = s.add_key_win1252(name);
			// Only the navy base is not a land unit. This flag separates the two kinds of unit
			// whose stats carry different labels in the expected lines.
			d.is_land = std::string_view(name) != "navy_base";
			s.military_definitions.unit_definitions.push_back(d);
		}
		s.military_definitions.army_base_type = dcon::unit_type_id(1);
		s.military_definitions.navy_base_type = dcon::unit_type_id(2);
		inv = s.container.create_invention();
		// Must follow the new unit types and the new invention, so that arrays sized by them cover
		// the ids the tests write to.
		dcon::size_all_arrays(s);
		auto& c = s.container;
		c.commodity.name[dcon::commodity_id::from_index(0)] = s.add_key_win1252("coal");
		// Coal is a mine good and grain is left as it is, which gives one good for each wording,
		// "Mine output" and "Farm output".
		c.commodity.is_mine.set(dcon::commodity_id::from_index(0), true);
		c.commodity.name[dcon::commodity_id::from_index(1)] = s.add_key_win1252("grain");
	}
	std::vector<std::string> lines(int32_t indentation) {
		test_support::layout_lines w(*state, l, params());
		ui::invention_description(*state, w, inv, indentation);
		return w.lines;
	}
};

TEST_F(invention_texts, an_empty_invention_writes_nothing) {
	EXPECT_TRUE(lines(0).empty());
	EXPECT_TRUE(lines(30).empty());
	test_support::layout_lines w(*state, l, params());
	// A null id and an id far past the table must both leave the writer empty, just like an
	// invention that changes nothing.
	ui::invention_description(*state, w, dcon::invention_id{}, 0);
	ui::invention_description(*state, w, dcon::invention_id(dcon::invention_id::value_base_t(900)), 0);
	EXPECT_TRUE(w.lines.empty());
}

TEST_F(invention_texts, every_kind_of_change_in_its_order) {
	auto& c = state->container;
	auto& in = c.invention;
	in.enable_gas_attack.set(inv, true);
	in.increase_building.set(inv, dcon::province_building_type_key::from_index(1), true); // fort
	// The amount is split among the nations that hold the invention and the one about to get it:
	// 20 / (3 + 1) = 5.0.
	in.shared_prestige[inv] = 20.0f;
	for(int32_t n : {0, 2, 3})
		c.nation.active_inventions.set(dcon::nation_id::from_index(n), inv, true);
	in.plurality[inv] = -0.05f;
	in.activate_unit.set(inv, dcon::unit_type_id(3), true);
	// The second member names the good by its id value, which starts at 1: 1 is coal at index 0
	// and 2 is grain at index 1.
	in.rgo_goods_output.push_back(inv, sys::commodity_modifier{0.25f, 1});
	in.rgo_goods_output.push_back(inv, sys::commodity_modifier{-0.1f, 2});
	in.colonial_points[inv] = 3;
	// The record's type is the navy base, so it is headed "Navies" instead of a unit's name. Two
	// of its fields serve both kinds of unit and are read here as gun power and evasion. Fields
	// left at zero write no line.
	sys::unit_modifier navy;
	navy.type = dcon::unit_type_id(2);
	navy.build_time = -5;
	navy.attack_or_gun_power = 0.5f;
	navy.discipline_or_evasion = -0.25f;
	in.modified_units.push_back(inv, navy);
	in.rebel_org.push_back(inv, sys::rebel_org_modifier{0.1f, 0});
	EXPECT_EQ(lines(30), (std::vector<std::string>{
		"30|May attack with gas",
		"30|Fort max level: +1",
		"30|Prestige shared among the inventors: +5.0", // three holders and the new one
		"15|Plurality: -5%",        // at 15 whatever the indentation
		"30|Enables the unit: hussar",
		"30|coal Mine output: +25.0%",
		"30|grain Farm output: -10.0%",
		"30|Colonial points: +3",
		"30|Navies",
		"45|Build time: -5",
		"45|Gun power: +0.50",
		"45|Evasion: -0.25",
		"30|Rebel organisation gained: +10%",
	}));
}

// The field written as "Gun power" for navies reads "Attack" for a land unit, and the lines come
// in a fixed order, not in the order the fields were set. A record whose stats are all zero still
// writes its heading, as the army one shows.
TEST_F(invention_texts, unit_records_show_the_stats_of_their_kind) {
	sys::unit_modifier land;
	land.type = dcon::unit_type_id(3);
	land.attack_or_gun_power = 1.0f;
	land.build_time = 5;
	land.supply_consumption = -0.1f;
	test_support::layout_lines w(*state, l, params());
	ui::unit_modifier_lines(*state, w, land, 0);
	EXPECT_EQ(w.lines, (std::vector<std::string>{"0|hussar", "15|Build time: +5", "15|Supply consumption: -10%",
		"15|Attack: +1.00"}));
	sys::unit_modifier army;
	army.type = dcon::unit_type_id(1);
	// The writer still holds the hussar's lines, which would otherwise stand before "Armies".
	w.lines.clear();
	ui::unit_modifier_lines(*state, w, army, 0);
	EXPECT_EQ(w.lines, (std::vector<std::string>{"0|Armies"}));
}

// A technology's own lines, then the inventions whose limit tests it, each once, in id order.
TEST_F(invention_texts, a_technology_lists_the_inventions_its_research_allows) {
	auto& s = *state;
	auto& c = s.container;
	auto const tech = dcon::technology_id::from_index(1);
	using namespace trigger;
	// The payload of a technology test is the id's value, which starts at 1, so the technology at
	// index 1 is stored as 2.
	auto const has = [&](dcon::technology_id t) { return uint16_t(t.value); };
	uint16_t const tests = uint16_t(codes::invention_technology_nation | association_eq);
	uint16_t const scope = scope_code::generic_scope;
	// Inventions: inv (none), then one testing it inside a negated alternative, one testing another
	// technology, one testing it twice, one without a limit.
	auto const inside = c.create_invention();
	auto const other = c.create_invention();
	auto const twice = c.create_invention();
	auto const none = c.create_invention();
	(void)none;
	// The inventions created above need their rows in the invention arrays before limits, names
	// and points are written to them.
	dcon::size_all_arrays(s);
	c.invention.limit[inside] = sys::commit_trigger_data(s, {uint16_t(scope | is_disjunctive_scope | association_ne), 5,
		uint16_t(codes::always | no_payload | association_ne), tests, has(tech), tests, has(dcon::technology_id::from_index(0))});
	c.invention.limit[other] = sys::commit_trigger_data(s, {tests, has(dcon::technology_id::from_index(2))});
	c.invention.limit[twice] = sys::commit_trigger_data(s, {scope, 5, tests, has(tech), tests, has(tech)});
	for(auto [i, name] : {std::pair{inside, "Steam"}, {other, "Gears"}, {twice, "Rails"}})
		c.invention.name[i] = s.add_key_win1252(name);
	// Gives one listed invention a change of its own, so the expected lines show names at 0 and
	// what the invention brings at 15. Steam changes nothing and is listed by name alone.
	c.invention.colonial_points[twice] = -2;
	c.technology.colonial_points[tech] = 4;
	c.technology.plurality[tech] = 0.1f;
	// The search asks whether the technology is named in the limit, not whether the limit would
	// hold, so a test under a negated scope counts. A null key and a key past the stored triggers
	// both answer false.
	EXPECT_TRUE(trigger::contains_technology_test(s, c.invention.limit[inside], tech));
	EXPECT_FALSE(trigger::contains_technology_test(s, c.invention.limit[other], tech));
	EXPECT_FALSE(trigger::contains_technology_test(s, dcon::trigger_key{}, tech));
	EXPECT_FALSE(trigger::contains_technology_test(s, dcon::trigger_key(uint16_t(60000)), tech));

	test_support::layout_lines w(s, l, params());
	ui::technology_description(s, w, tech);
	EXPECT_EQ(w.lines, (std::vector<std::string>{"15|Plurality: +10%", "0|Colonial points: +4",
		"0|Chance of invention:", "0|Steam", "0|Rails", "15|Colonial points: -2"}));
	// Nothing to say: no lines, no heading.
	w.lines.clear();
	// This technology has no changes and no limit names it, so the "Chance of invention:" heading
	// has to be left out too.
	ui::technology_description(s, w, dcon::technology_id::from_index(3));
	EXPECT_TRUE(w.lines.empty());
}

} // namespace

} // namespace descriptions_invention_texts_test
