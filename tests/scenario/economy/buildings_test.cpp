// Buildings: kinds, factory types, province buildings, marker buildings and their reports.
#include <gtest/gtest.h>

#include <string>

#include "scenario/economy/economy.hpp"
#include "tests/scenario/common_file_support.hpp"

namespace economy_buildings_test {

namespace {

using scenario_test::build_fixture;

// Checks building reading at three levels: the type word alone, one block read into a
// building_definition, and whole files written into the state. In a file the kind decides where a
// building goes. Factories become factory_type records, entered by name and by production type;
// province buildings fill building_definitions and may get a modifier; selector and immigrator
// reserve an empty modifier. An unknown kind is reported and treated as a factory. Modifier ids
// are handed out as the file is read, so reordering a text's buildings changes the numbers
// expected.
struct kind_case {
	std::string_view text;
	parsers::building_kind kind;
	bool reported;
};

TEST(building_kind, type_values) {
	using k = parsers::building_kind;
	// Some words match in any case, such as FACTORY and Infrastructure, but fort only in lower
	// case: Fort is reported and falls back to factory.
	for(auto c : {kind_case{"FACTORY", k::factory, false}, kind_case{"Province_Selector", k::province_selector, false},
			kind_case{"immigrator", k::immigrator, false}, kind_case{"immigrator_selector", k::immigrator, false},
			kind_case{"PROVINCE_IMMIGRATOR", k::immigrator, false}, kind_case{"Infrastructure", k::railroad, false},
			kind_case{"fort", k::fort, false}, kind_case{"urban_center", k::urban_center, false},
			kind_case{"Fort", k::factory, true}, kind_case{"railroads", k::factory, true}}) {
		parsers::error_handler err("b.txt");
		parsers::building_definition b;
		// The 7 is a line number passed in by the caller, since no text is parsed here; it only
		// shows up in the report.
		parsers::set_building_kind(b, c.text, err, 7);
		EXPECT_EQ(b.type, c.kind) << c.text;
		EXPECT_EQ(err.errors(), c.reported ? "Unknown building type " + std::string(c.text) + " in file b.txt line 7\n" : "") << c.text;
	}
}

TEST(building_block, fields_lists_and_accepted_keys) {
	build_fixture f;
	f.add_goods({"steel", "timber"});
	parsers::building_definition b;
	// The parser returns its definition, so a lambda stores it in b to fit the call that run
	// makes. The text starts inside the block, and its last brace ends it.
	f.run([&](auto& gen, auto& err, auto& ctx) { b = parsers::parse_building_type(gen, err, ctx); }, R"(
	time = 365 max_level = 4 colonial_range = 40 infrastructure = 0.2 default_enabled = yes
	production_type = Steel_Mill cost = 1000 naval_capacity = abc icon = 259
	colonial_points = { 30 x 70 } goods_cost = { timber = 20 steel = 10 }
	onmap = yes visibility = yes one_per_state = yes pop_build_factory = yes spawn_railway_track = yes
	onmap = { 1 }
	movement_cost = -0.05 movment_cost = 1 tax_efficiency = 5
})");
	// The text has no type key, so this is the default kind.
	EXPECT_EQ(b.type, parsers::building_kind::factory);
	EXPECT_EQ(b.time, 365);
	EXPECT_EQ(b.max_level, 4);
	EXPECT_EQ(b.colonial_range, 40);
	EXPECT_EQ(b.infrastructure, 0.2f);
	EXPECT_TRUE(b.default_enabled);
	EXPECT_EQ(b.production_type, "Steel_Mill");
	EXPECT_EQ(b.cost, 1000);
	EXPECT_EQ(b.naval_capacity, 0);
	// The icon keeps its low eight bits: 259 - 256 = 3.
	EXPECT_EQ(b.icon, 3);
	// The unreadable x is reported but holds its place as 0, so 70 stays third.
	EXPECT_EQ(b.colonial_points, (std::vector<int32_t>{30, 0, 70}));
	// The list is indexed by commodity id minus 1: the reserved commodity at 0, steel (id 2) at 1
	// and timber (id 3) at 2, whatever order the text gives.
	EXPECT_EQ(b.goods_cost, (std::vector<float>{0.0f, 10.0f, 20.0f}));
	// Modifier keys fill the modifier part; a misspelt one is reported.
	EXPECT_EQ(b.province_count, 1u);
	// Modifier keys are sorted into two lists by their kind, so movement_cost and tax_efficiency
	// each take the first slot of their own list.
	EXPECT_EQ(b.province_values.offsets[0], uint8_t(sys::provincial_mod_offsets::movement_cost));
	EXPECT_EQ(b.province_values.values[0], -0.05f);
	EXPECT_EQ(b.national_count, 1u);
	EXPECT_EQ(b.national_values.offsets[0], uint8_t(sys::national_mod_offsets::tax_efficiency));
	EXPECT_EQ(f.err.errors(), "tried to parse  abc as an integer on line 3 of file test.txt\n"
							  "tried to parse  x as an integer on line 4 of file test.txt\n"
							  "unexpected group key onmap found on line 6 of file test.txt\n"
							  "unexpected value key movment_cost found on line 7 of file test.txt\n");
}

TEST(buildings_file, factory_types_in_file_order_with_costs_in_commodity_order) {
	build_fixture f;
	f.add_goods({"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"});
	f.run(&parsers::parse_buildings_file, R"(
steel_mill = { time = 70000 default_enabled = yes production_type = steel_prod goods_cost = { c = 2 a = 1 b = 0 d = -1 } }
big_works = { production_type = steel_prod goods_cost = { a = 1 b = 1 c = 1 d = 1 e = 1 f = 1 g = 1 h = 1 i = 1 j = 1 } }
)");
	auto& ft = f.state->container.factory_type;
	ASSERT_EQ(f.state->container.factory_type_size(), 2u);
	dcon::factory_type_id const mill{uint16_t(1)};
	EXPECT_EQ(f.text_of(ft.name[mill]), "steel_mill");
	EXPECT_EQ(f.text_of(ft.description[mill]), "steel_mill_desc");
	// The time is cut to 16 bits: 70000 - 65536 = 4464.
	EXPECT_EQ(ft.construction_time[mill], int16_t(70000 & 0xFFFF));
	EXPECT_TRUE(ft.is_available_from_start.get(mill));
	auto const& costs = ft.construction_costs[mill];
	// The text lists c, a, b, d. Slots follow commodity ids, so a comes before c, and b = 0 and d
	// = -1 are left out because only positive amounts take a slot. Type 0 in the third slot marks
	// the end.
	EXPECT_EQ(costs.commodity_type[0], f.good("a").value);
	EXPECT_EQ(costs.commodity_amounts[0], 1.0f);
	EXPECT_EQ(costs.commodity_type[1], f.good("c").value);
	EXPECT_EQ(costs.commodity_type[2], 0);
	EXPECT_EQ(*f.ctx.map_of_factory_names.find("steel_mill"), mill);
	// The last building naming a production type owns it; goods past eight slots are reported one by one.
	EXPECT_EQ(f.ctx.map_of_production_types.find("steel_prod")->value, 2);
	// Ten goods meet eight slots: h takes the last one, and i and j each cause one of the two
	// reports below.
	EXPECT_EQ(ft.construction_costs[dcon::factory_type_id{uint16_t(2)}].commodity_type[7], f.good("h").value);
	EXPECT_EQ(f.err.errors(), "Too many factory cost goods in big_works (test.txt)\nToo many factory cost goods in big_works (test.txt)\n");
}

TEST(buildings_file, province_buildings_and_markers) {
	build_fixture f;
	f.add_goods({"a", "b", "c", "d", "e", "f", "g", "h", "i"});
	f.run(&parsers::parse_buildings_file, R"(
railroad = { type = infrastructure time = 730 max_level = 5 infrastructure = 0.2 colonial_points = { 10 20 }
	goods_cost = { a = 1 b = 1 c = 1 d = 1 e = 1 f = 1 g = 1 h = 1 i = 1 } movement_cost = -0.05 }
railway = { type = Railroad }
selector = { type = province_selector supply_limit = 2 }
fort = { type = fort tax_efficiency = 5 icon = 2 }
naval_base = { type = naval_base icon = 3 local_ship_build = -0.1 defense = 1 }
immigrator = { type = immigrator local_factory_owner_cost = 2 }
)");
	auto const& rail = f.state->economy_definitions.building_definitions[0];
	EXPECT_EQ(rail.defined, 1);
	EXPECT_EQ(f.text_of(rail.name), "railroad");
	EXPECT_EQ(rail.time, 730);
	EXPECT_EQ(rail.max_level, 5);
	EXPECT_EQ(rail.infrastructure, 0.2f);
	// The two values given replace the first two entries, and the other six keep their defaults.
	EXPECT_EQ(rail.colonial_points, (std::array<int32_t, 8>{10, 20, 70, 90, 110, 130, 150, 170}));
	EXPECT_EQ(rail.cost.commodity_type[7], f.good("h").value);
	// Nine goods leave one too many. For a province building this is a warning, while for a
	// factory type the same excess is an error.
	EXPECT_EQ(f.err.warnings(), "Too many special building cost goods in railroad (test.txt)\n");
	EXPECT_EQ(f.err.errors(), "Unknown building type Railroad in file test.txt line 4\n");
	// The capitalised name left a factory type; the markers reserved empty modifiers, values unread.
	auto const& defs = f.state->economy_definitions;
	auto const& m = f.state->container.modifier;
	EXPECT_EQ(f.state->container.factory_type_size(), 1u);
	// Ids follow the file: railroad takes modifier 1, selector 2, naval_base 3 and immigrator 4.
	// The fort takes none, so the total is 4.
	EXPECT_EQ(defs.selector_modifier.value, 2);
	EXPECT_EQ(defs.immigrator_modifier.value, 4);
	// Offset 0 in the first slot means an empty list, so supply_limit = 2 on the selector was not
	// stored.
	EXPECT_EQ(m.province_values[defs.selector_modifier].offsets[0], 0);
	EXPECT_EQ(f.state->container.modifier_size(), 4u);
	// Province buildings with a provincial value get a modifier named like them, with both lists and
	// the icon; a building with national values only (the fort) gets none.
	auto const rail_modifier = rail.province_modifier;
	ASSERT_EQ(rail_modifier.value, 1);
	EXPECT_EQ(m.name[rail_modifier], rail.name);
	EXPECT_EQ(m.province_values[rail_modifier].offsets[0], uint8_t(sys::provincial_mod_offsets::movement_cost));
	EXPECT_EQ(m.province_values[rail_modifier].values[0], -0.05f);
	// tax_efficiency is a national value, so the fort has no provincial one and its modifier id
	// stays null.
	EXPECT_FALSE(defs.building_definitions[1].province_modifier);
	auto const naval = defs.building_definitions[2].province_modifier;
	ASSERT_EQ(naval.value, 3);
	EXPECT_EQ(m.icon[naval], 3);
	EXPECT_EQ(m.province_values[naval].offsets[0], uint8_t(sys::provincial_mod_offsets::local_ship_build));
	// The key is written defense in the text and is stored under the defence offset, next to the
	// other provincial value.
	EXPECT_EQ(m.province_values[naval].offsets[1], uint8_t(sys::provincial_mod_offsets::defence));
}

TEST(buildings_file, factory_types_past_the_capacity_are_refused) {
	build_fixture f;
	std::string text;
	for(int i = 0; i < 257; ++i)
		text += "f" + std::to_string(i) + " = { }\n";
	f.run(&parsers::parse_buildings_file, text);
	EXPECT_EQ(f.state->container.factory_type_size(), 256u);
	EXPECT_EQ(f.err.errors(), "Too many factory types: f256 was not created (test.txt line 257)\n");
}

} // namespace

} // namespace economy_buildings_test
