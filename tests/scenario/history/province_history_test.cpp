// Province history files and CSV rows over a hand-filled world.
#include <gtest/gtest.h>

#include <string>

#include "tests/scenario/history/history_fixture.hpp"

namespace history_province_history_test {

namespace {

using history_test::world;
using namespace std::string_literals;

// Returns the error handler along with the changes made to w, so a test can check the exact
// messages beside the world state. The messages name the file f.txt.
parsers::error_handler read_province(world& w, uint16_t province, std::string_view text) {
	return history_test::read(text, [&](parsers::token_generator& gen, parsers::error_handler& err) {
		parsers::province_file_context ctx{w.context, dcon::province_id(province)};
		parsers::parse_province_history_file(gen, err, ctx);
	});
}

// The type is a raw index: in these tests fort levels are read with 1 and naval_base levels with
// 2.
uint8_t building(world& w, uint16_t province, int32_t type) {
	return w.c.province.building_level.get(dcon::province_id(province), dcon::province_building_type_key::from_index(type));
}

TEST(province_history, keys_and_dated_blocks_in_file_order) {
	world w;
	auto const err = read_province(w, 1,
		"owner = ENG\ncontroller = FRA\nadd_core = ENG add_core = ENG add_core = PRU\n"
		"trade_goods = grain terrain = plains life_rating = 256 colonial = 2 is_slave = yes\n"
		"fort = 300 Fort = 1 naval_base = 2\n"
		"party_loyalty = { ideology = liberal loyalty_value = 35 }\n"
		"state_building = { level = 3 building = textile_factory upgrade = yes }\n"
		"state_building = { level = 2 }\n"
		"rgo_distribution = { entry = { trade_good = grain max_employment = 20000 } entry = { max_employment = 5 } }\n"
		"1836.1.5 = { owner = PRU }\n"      // applies
		"1830.1.1 = { controller = PRU }\n" // before the start: date 1, applies, though it stands later
		"1836.1.12 = { remove_core = ENG 1800.1.1 = { life_rating = 9 } }\n" // after the current date: skipped whole
		"revolt = { type = x } set_province_flag = a\n"
		"remove_core = FRA\n");
	auto const p = dcon::province_id(1);
	EXPECT_EQ(w.c.province_ownership_get_nation(p), w.holder(3));
	EXPECT_EQ(w.c.province_control_get_nation(p), w.holder(3));
	// Without this, the two checks above could pass by comparing two empty ids.
	EXPECT_TRUE(w.holder(1) && w.holder(2) && w.holder(3));
	// The second add_core = ENG adds nothing, leaving ENG and PRU. The remove_core = ENG sits in
	// the skipped block and so has no effect.
	EXPECT_EQ(w.c.core_of_province(p).size(), 2u);
	EXPECT_EQ(w.c.province.rgo[p], dcon::commodity_id(2));
	EXPECT_EQ(w.c.province.terrain[p], dcon::modifier_id(3));
	// 256 keeps its low 8 bits, which are 0. A 9 here would mean the 1800.1.1 block had been
	// applied from inside the skipped one.
	EXPECT_EQ(w.c.province.life_rating[p], 0);
	EXPECT_TRUE(w.c.province.is_colonial.get(p));
	EXPECT_TRUE(w.c.province.is_slave.get(p));
	EXPECT_EQ(building(w, 1, 1), 44); // fort 300 keeps its low 8 bits
	EXPECT_EQ(building(w, 1, 2), 2);
	// The file gives a percentage: 35 / 100 = 0.35.
	EXPECT_FLOAT_EQ(w.c.province.party_loyalty.get(p, dcon::ideology_id(2)), 0.35f);
	// The second state_building names no building, so it makes no factory and raises no message.
	ASSERT_EQ(w.c.factory_location_of_province(p).size(), 1u);
	auto const f = w.c.factory_location_of_province(p)[0];
	EXPECT_EQ(w.c.factory.building_type[f], dcon::factory_type_id(1));
	EXPECT_EQ(w.c.factory.level[f], 3);
	// 20000 workers / 40000 per size = 0.5. The entry without a trade_good is dropped silently.
	EXPECT_FLOAT_EQ(w.c.province.rgo_max_size_per_good.get(p, dcon::commodity_id(2)), 0.5f);
	EXPECT_TRUE(w.c.province.rgo_was_set_during_scenario_creation.get(p));
	// Keys match by case, so Fort is unknown and does not overwrite the level from fort. The
	// revolt, set_province_flag and upgrade keys pass without a message.
	EXPECT_EQ(err.errors(), "unknown province history key Fort (f.txt line 5)\n");
	EXPECT_EQ(err.warnings(), "Removing a core of FRA that wasn't even there in the first place (f.txt line 14)\n");
}

TEST(province_history, bad_names_are_reported_and_change_nothing) {
	world w;
	auto const err = read_province(w, 2,
		"owner = XXX trade_goods = gold terrain = swamp\n"
		"party_loyalty = { ideology = anarchist loyalty_value = 10 }\n"
		"state_building = { building = mill }\n"
		"rgo_distribution = { entry = { trade_good = silk max_employment = 1 } grain = 5 }\n");
	auto const p = dcon::province_id(2);
	EXPECT_FALSE(w.c.province_ownership_get_nation(p));
	EXPECT_FALSE(w.c.province.rgo[p]);
	EXPECT_TRUE(w.c.factory_location_of_province(p).empty());
	// Messages stand in reading order. The last one arises because grain = 5 is a plain value
	// directly inside rgo_distribution, where entry groups are accepted.
	EXPECT_EQ(err.errors(),
		"Invalid tag XXX (f.txt line 1)\n"
		"gold is not a valid commodity name (f.txt line 1)\n"
		"Invalid terrain 'swamp' (f.txt line 1)\n"
		"anarchist is not a valid ideology name (f.txt line 2)\n"
		"mill is not a valid factory name (f.txt line 3)\n"
		"silk is not a valid commodity name (f.txt line 4)\n"
		"unexpected value key grain found on line 4 of file f.txt\n");
}

TEST(province_history, employment_define_not_above_zero_uses_the_default) {
	world w;
	// Must be set before the read, because sizes are worked out while parsing; a divisor of 0
	// would give no usable size.
	w.state->defines.bramo_rgo_per_size_employment = 0.0f;
	auto const err = read_province(w, 1, "rgo_distribution = { entry = { trade_good = grain max_employment = 80000 } }");
	// 80000 / 40000 = 2.
	EXPECT_FLOAT_EQ(w.c.province.rgo_max_size_per_good.get(dcon::province_id(1), dcon::commodity_id(2)), 2.0f);
	EXPECT_EQ(err.errors(),
		"The define bramo_rgo_per_size_employment is not above 0; 40000 is used in its place (f.txt line 1)\n");
}

TEST(province_history, file_names_give_province_numbers) {
	world w;
	struct {
		// The number must lead the name and is looked up in the table, so 5 gives province 4. An
		// expected 0 means no province: a gap, a number outside the table, one too large for 32
		// bits, or no leading number.
		std::string_view name;
		uint16_t province;
	} const cases[] = {{"1 - Arnholt.txt", 1}, {"12a.txt", 0}, {"5.txt", 4}, {"4 - gap.txt", 0}, {"0.txt", 0}, {"7.txt", 0},
		{"Arnholt 1.txt", 0}, {"99999999999.txt", 0}, {"", 0}};
	for(auto const& c : cases)
		EXPECT_EQ(parsers::province_history_file_province(w.context, c.name), dcon::province_id(c.province)) << c.name;
}

TEST(province_history, csv_rows) {
	world w;
	parsers::error_handler err("p.csv");
	// Columns are id, owner, controller, core, trade good, life rating, colonial and slave. The
	// rows also cover blanks around fields, a ninth field, a CRLF ending and a last row without a
	// line break.
	std::string_view const text = "5;ENG;;;grain;30;0;1\n"
								  "# a comment line\n"
								  " 2 ; FRA ; PRU ; FRA ; grain ; 300 ; 7 ; 0 ; ignored\r\n"
								  ";ENG;;;grain;1;1;1\n"
								  "3;ENG;;;;1;1;1\n"
								  "4;ENG;;;grain;1;1;1\n"
								  "9;ENG;;;grain;1;1;1\n"
								  "1;ENGL;;;grain;x;0;0";
	parsers::parse_province_history_csv(*w.state, text.data(), text.data() + text.size(), err, w.context);
	auto const p4 = dcon::province_id(4);
	EXPECT_EQ(w.c.province_ownership_get_nation(p4), w.holder(1));
	// An empty controller field stays empty and is not filled from the owner.
	EXPECT_FALSE(w.c.province_control_get_nation(p4));
	EXPECT_TRUE(w.c.core_of_province(p4).empty());
	EXPECT_EQ(w.c.province.life_rating[p4], 30);
	EXPECT_FALSE(w.c.province.is_colonial.get(p4));
	EXPECT_TRUE(w.c.province.is_slave.get(p4));
	auto const p2 = dcon::province_id(2);
	EXPECT_EQ(w.c.province_ownership_get_nation(p2), w.holder(2));
	EXPECT_EQ(w.c.province_control_get_nation(p2), w.holder(3));
	EXPECT_EQ(w.c.core_of_province(p2).size(), 1u);
	// 300 - 256 = 44, the same 8-bit cut as in the text files.
	EXPECT_EQ(w.c.province.life_rating[p2], 44);
	EXPECT_TRUE(w.c.province.is_colonial.get(p2));
	// Province 4 of the files is a gap and 9 lies outside the table: neither reaches province 0.
	EXPECT_FALSE(w.c.province.rgo[dcon::province_id{}]);
	// The s suffix is needed because the Invalid tag message holds zero bytes; a plain literal
	// would end at the first one. Messages that carry a line say 0, although their row is the
	// eighth.
	EXPECT_EQ(err.errors(),
		"Unspecified province id (p.csv)\n"
		"Unspecified trade_goods (p.csv)\n"
		"Province id 4 is invalid (p.csv)\n"
		"Province id 9 is invalid (p.csv)\n"
		"p.csv line 0: encountered a tag that was not three characters\n"
		"Invalid tag \0\0\0 (p.csv line 0)\n"
		"tried to parse  x as an integer on line 0 of file p.csv\n"s);
}

} // namespace

} // namespace history_province_history_test
