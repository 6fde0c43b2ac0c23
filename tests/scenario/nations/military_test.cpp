// Unit types: the unit type block, commodity sets, roles, the +10 rule of land types and the id limit.
#include <gtest/gtest.h>

#include <string>

#include "scenario/economy/economy.hpp"
#include "scenario/nations/military.hpp"
#include "tests/scenario/common_file_support.hpp"

namespace nations_military_test {

namespace {

using scenario_test::build_fixture;

// Feeds unit type text to the military parsers and checks the resulting definitions, ids, roles
// and reports. The first tests run one block parser at a time on a plain build_fixture. The file
// tests use this fixture, whose constructor supplies goods and two leading definitions, so that
// types read from text start at id 3. All of them run text through the shared run helper, which
// leaves the reports in the fixture's err.
struct units_fixture : build_fixture {
	units_fixture() {
		add_goods({"a", "b", "c", "d", "e", "f", "g", "h", "i"});
		// The two base unit types come first.
		state->military_definitions.unit_definitions.resize(2);
	}
	void read(std::string_view text) {
		run(&parsers::parse_units_file, text);
	}
	// The name must have been read: the lookup result is used without a null check. index() counts
	// from 0, as the vector does.
	military::unit_definition const& unit(std::string_view name) {
		return state->military_definitions.unit_definitions[ctx.map_of_unit_types.find(name)->index()];
	}
	// The one-based value of the id: the first type read after the two base types gives 3 and sits
	// at position 2.
	uint8_t id(std::string_view name) {
		return ctx.map_of_unit_types.find(name)->value;
	}
};

TEST(commodity_set, eight_slots_in_line_order) {
	build_fixture f;
	f.add_goods({"a", "b", "c", "d", "e", "f", "g", "h", "i"});
	parsers::commodity_set_block s;
	// The text starts inside the block and ends with its closing brace, as the parser meets it
	// after a key and an opening brace.
	f.run([&](auto& gen, auto& err, auto& ctx) { s = parsers::parse_commodity_set(gen, err, ctx); },
		"i = 1 a = 2 a < 3 nothing = 4 b = 5 c = 6 d = 7 e = 8 f = 9 g = ten }");
	// Slots 0 to 7 go to i, a, a, b, c, d, e, f. The unknown name takes no slot, and g, the ninth
	// good, is reported and dropped.
	EXPECT_EQ(s.count, 8);
	EXPECT_EQ(s.set.commodity_type[0], f.good("i").value);
	// A repeated good takes a new slot instead of adding to the old one: a has 2 in slot 1 and 3
	// in slot 2. The entry written with < counts like one with =.
	EXPECT_EQ(s.set.commodity_type[2], f.good("a").value);
	EXPECT_EQ(s.set.commodity_amounts[2], 3.0f);
	EXPECT_EQ(s.set.commodity_type[7], f.good("f").value);
	EXPECT_EQ(f.err.errors(), "Unknown commodity nothing in file test.txt line 1\n"
							  "Too many items in a commodity set, in file test.txt line 1\n");
}

TEST(unit_type_block, defaults_aliases_and_the_closing_rule) {
	build_fixture f;
	f.add_goods({"steel"});
	military::unit_definition cav;
	f.run([&](auto& gen, auto& err, auto& ctx) { cav = parsers::parse_unit_type(gen, err, ctx); }, "unit_type = cavalry }");
	// With no type key the unit is a land type, active, and can be built overseas.
	EXPECT_TRUE(cav.is_land && cav.active && cav.can_build_overseas);
	EXPECT_EQ(cav.type, military::unit_type::cavalry);
	// No discipline was given; a land type then gets 1 as its default.
	EXPECT_EQ(cav.discipline_or_evasion, 1.0f);

	military::unit_definition ship;
	f.run([&](auto& gen, auto& err, auto& ctx) { ship = parsers::parse_unit_type(gen, err, ctx); }, R"(
	discipline = 0 type = NAVAL hull = 20 gun_power = 8 defence = 3 torpedo_attack = 2 fire_range = 0.5 sprite = Frigate
	build_cost = { steel = 10 } supply_cost = { steel = 0.5 } build_time = 180 icon = x max_strength = 3
	type = river unit_type = dragon sail = yes
})");
	EXPECT_FALSE(ship.is_land);
	EXPECT_EQ(ship.discipline_or_evasion, 0.0f);
	EXPECT_EQ(ship.defence_or_hull, 3.0f); // the later of two keys of one field
	EXPECT_EQ(ship.attack_or_gun_power, 8.0f);
	EXPECT_EQ(ship.siege_or_torpedo_attack, 2.0f);
	EXPECT_EQ(ship.build_time, 180);
	EXPECT_EQ(ship.build_cost.commodity_type[0], f.good("steel").value);
	EXPECT_EQ(ship.supply_cost.commodity_amounts[0], 0.5f);
	EXPECT_EQ(f.text_of(ship.sprite), "Frigate");
	// A refused value leaves the field alone: dragon keeps the default infantry, and river above
	// keeps the ship naval.
	EXPECT_EQ(ship.type, military::unit_type::infantry);
	// Only these three values are reported; max_strength and sail pass without a report.
	EXPECT_EQ(f.err.errors(), "tried to parse  x as an integer on line 3 of file test.txt\n"
							  "river is not a valid land/naval type (test.txt line 4)\n"
							  "dragon is not a valid unit type (test.txt line 4)\n");
}

// Every number key of a unit type, aliases included, lands in its own field and nowhere else.
TEST(unit_type_block, each_stat_key_fills_its_field) {
	using ud = military::unit_definition;
	using field = double (*)(ud const&);
	// One row per key. The getters return double so that fields of different number types can all
	// be compared with 7.
	struct case_t {
		std::string_view key;
		int field_no; // aliases share one field
		field get;
	};
	case_t const cases[] = {
		{"build_time", 0, [](ud const& u) { return double(u.build_time); }},
		{"default_organisation", 1, [](ud const& u) { return double(u.default_organisation); }},
		{"maximum_speed", 2, [](ud const& u) { return double(u.maximum_speed); }},
		{"defence", 3, [](ud const& u) { return double(u.defence_or_hull); }},
		{"defense", 3, [](ud const& u) { return double(u.defence_or_hull); }},
		{"hull", 3, [](ud const& u) { return double(u.defence_or_hull); }},
		{"attack", 4, [](ud const& u) { return double(u.attack_or_gun_power); }},
		{"gun_power", 4, [](ud const& u) { return double(u.attack_or_gun_power); }},
		{"supply_consumption", 5, [](ud const& u) { return double(u.supply_consumption); }},
		{"support", 6, [](ud const& u) { return double(u.support); }},
		{"siege", 7, [](ud const& u) { return double(u.siege_or_torpedo_attack); }},
		{"torpedo_attack", 7, [](ud const& u) { return double(u.siege_or_torpedo_attack); }},
		{"reconnaissance", 8, [](ud const& u) { return double(u.reconnaissance_or_fire_range); }},
		{"fire_range", 8, [](ud const& u) { return double(u.reconnaissance_or_fire_range); }},
		{"discipline", 9, [](ud const& u) { return double(u.discipline_or_evasion); }},
		{"evasion", 9, [](ud const& u) { return double(u.discipline_or_evasion); }},
		{"maneuver", 10, [](ud const& u) { return double(u.maneuver); }},
		{"colonial_points", 11, [](ud const& u) { return double(u.colonial_points); }},
		{"min_port_level", 12, [](ud const& u) { return double(u.min_port_level); }},
		{"supply_consumption_score", 13, [](ud const& u) { return double(u.supply_consumption_score); }},
		{"icon", 14, [](ud const& u) { return double(u.icon); }},
		{"naval_icon", 15, [](ud const& u) { return double(u.naval_icon); }},
	};
	build_fixture f;
	// The baseline has the same naval type and no stat key, so a difference from it can only come
	// from the key under test.
	ud const blank = [&] {
		ud u;
		f.run([&](auto& gen, auto& err, auto& ctx) { u = parsers::parse_unit_type(gen, err, ctx); }, "type = naval }");
		return u;
	}();
	for(auto const& t : cases) {
		SCOPED_TRACE(t.key);
		ud u;
		// A naval type, so that no discipline default is filled in.
		std::string const text = "type = naval " + std::string(t.key) + " = 7 }";
		f.run([&](auto& gen, auto& err, auto& ctx) { u = parsers::parse_unit_type(gen, err, ctx); }, text);
		EXPECT_EQ(t.get(u), 7.0);
		// Checks each key against the fields of all the others. Rows with the same field_no are
		// skipped, as hull and defence read the same field.
		for(auto const& other : cases) {
			if(other.field_no != t.field_no) {
				EXPECT_EQ(other.get(u), other.get(blank)) << other.key;
			}
		}
	}
	EXPECT_EQ(f.err.errors(), "");
}

TEST(units_file, ids_after_the_base_types_roles_and_the_land_bonus) {
	units_fixture f;
	// Order matters here: irregular and artillery come before militia and big_guns, so the choice
	// by name is made first and then replaced.
	f.read(R"(
irregular = { unit_type = infantry primary_culture = yes attack = 1 }
artillery = { unit_type = support active = no attack = 2 defence = 1 }
infantry = { unit_type = infantry active = no primary_culture = yes }
militia = { unit_type = infantry attack = 2 defence = 1 }
frigate = { type = naval unit_type = light_ship gun_power = 8 hull = 20 }
guns = { unit_type = special }
big_guns = { unit_type = support }
)");
	auto const& md = f.state->military_definitions;
	EXPECT_EQ(f.id("irregular"), 3);
	EXPECT_EQ(f.text_of(f.unit("irregular").name), "irregular");
	// An inactive infantry type still takes the infantry role.
	EXPECT_EQ(md.infantry.value, f.id("infantry"));
	// The fallback by name chose irregular and artillery; qualifying types read later replace them.
	EXPECT_EQ(md.irregular.value, f.id("militia"));
	// guns, of type special, is not taken for artillery although it comes before big_guns.
	EXPECT_EQ(md.artillery.value, f.id("big_guns"));
	EXPECT_EQ(f.err.warnings(), "Fallbacking to detecting an irregular from name test.txt\n"
								"Fallbacking to detecting an artillery from name test.txt\n");
	// Land types get 10 added to attack and defence: 2 + 10 = 12 and 1 + 10 = 11. The naval
	// frigate below keeps 8 and 20.
	EXPECT_EQ(f.unit("militia").attack_or_gun_power, 12.0f);
	EXPECT_EQ(f.unit("militia").defence_or_hull, 11.0f);
	EXPECT_EQ(f.unit("frigate").attack_or_gun_power, 8.0f);
	EXPECT_EQ(f.unit("frigate").defence_or_hull, 20.0f);
	EXPECT_EQ(f.err.errors(), "");
}

TEST(units_file, a_repeated_name_makes_a_second_type) {
	units_fixture f;
	f.read("a = { attack = 1 }\na = { attack = 2 }\n");
	// Two base types and two rows named a. The map points to the later one, id 4, whose attack is
	// 2 + 10.
	EXPECT_EQ(f.state->military_definitions.unit_definitions.size(), 4u);
	EXPECT_EQ(f.id("a"), 4);
	EXPECT_EQ(f.unit("a").attack_or_gun_power, 12.0f);
}

TEST(units_file, unit_type_ids_stop_at_255) {
	units_fixture f;
	std::string text;
	// 254 types after the two base types would need id 256. u0 gets 3 and u252 gets 255, so only
	// u253 is refused.
	for(int i = 0; i < 254; ++i)
		text += "u" + std::to_string(i) + " = { attack = 1 }\n";
	f.read(text);
	EXPECT_EQ(f.state->military_definitions.unit_definitions.size(), 255u);
	EXPECT_EQ(f.id("u252"), 255);
	// The refused name must not be in the map, or later lookups would find a type that has no
	// definition.
	EXPECT_FALSE(f.ctx.map_of_unit_types.contains("u253"));
	EXPECT_EQ(f.err.errors(), "Too many unit types: u253 was not created (test.txt line 254)\n");
}

} // namespace

} // namespace nations_military_test
