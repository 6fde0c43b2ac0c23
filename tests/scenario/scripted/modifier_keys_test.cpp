// The modifier vocabulary and the plain modifier block: every key to its list and offset, aliases,
// scalings, the 22-slot limit with its report, icon, ignored keys and the frame's reports.
#include "parsing/definitions/modifier_block.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace scripted_modifier_keys_test {

namespace {

// The plain modifier block asks nothing of its context, so an empty type is enough to satisfy the
// parser's template argument.
struct no_context { };

// The generator only views the text, which must therefore stay alive until the parse ends. Tests
// may pass a temporary string, because it lives until the end of the calling expression.
parsers::modifier_base read(std::string const& text, parsers::error_handler& err) {
	parsers::token_generator gen{std::string_view(text)};
	no_context ctx;
	return parsers::parse_modifier_base(gen, err, ctx);
}

struct slot {
	parsers::modifier_list list;
	uint8_t offset;
	float value;
	// Floats are compared exactly, so an expected value has to come from the same float arithmetic
	// as the parsed one.
	bool operator==(slot const&) const = default;
};

// National entries come first and provincial ones after them, each list in stored order. Expected
// lists must follow that grouping, whatever order the keys have in the text.
std::vector<slot> slots_of(parsers::modifier_base const& m) {
	std::vector<slot> out;
	for(uint32_t i = 0; i < m.national_count; ++i)
		out.push_back({parsers::modifier_list::national, m.national_values.offsets[i], m.national_values.values[i]});
	for(uint32_t i = 0; i < m.province_count; ++i)
		out.push_back({parsers::modifier_list::provincial, m.province_values.offsets[i], m.province_values.values[i]});
	return out;
}

constexpr auto N = parsers::modifier_list::national;
constexpr auto P = parsers::modifier_list::provincial;

TEST(modifier_keys, every_key_reaches_its_offset_in_any_letter_case) {
	// The loop runs over the parser's own table, so a key added there is covered without a change
	// here.
	for(auto const& key : parsers::modifier_key_table) {
		std::string upper(key.key);
		for(auto& c : upper)
			c = char(std::toupper(static_cast<unsigned char>(c)));
		for(std::string const& written : {std::string(key.key), upper}) {
			parsers::error_handler err("t.txt");
			auto const m = read(written + " = 2", err);
			// A second_offset of 0 means that the key fills one slot; any other value adds a
			// second slot in the same list with the same scaled value.
			std::vector<slot> expected{{key.list, key.offset, 2.0f * key.scale}};
			if(key.second_offset)
				expected.push_back({key.list, key.second_offset, 2.0f * key.scale});
			EXPECT_EQ(slots_of(m), expected) << written;
			EXPECT_EQ(err.errors(), "") << written;
		}
	}
}

TEST(modifier_keys, aliases_and_misspellings_land_where_the_game_files_expect) {
	struct {
		char const* key;
		parsers::modifier_list list;
		uint8_t offset;
	} const cases[] = {
		{"morale", N, 6}, {"org_regain", N, 6}, {"army_organization", N, 8}, {"increase_research", N, 11}, {"tax_eff", N, 15},
		{"minimum_wage", N, 29}, {"badboy", N, 52}, {"diplomatic_influence", N, 69}, {"cb_creation_speed", N, 78},
		{"mobilization_economy_impact", N, 79}, {"education", N, 81}, {"admin_efficiency", N, 83},
		{"naval_defence_modifier", N, 87}, {"influence", N, 106}, {"global_population_growth", N, 115},
		{"colonial_life_rating", N, 116}, {"flavor_tech_research_bonus", N, 125}, {"seperatism", N, 126},
		{"supply_limit", P, 1}, {"low_income_modifier", P, 36}, {"immigration", P, 38}, {"defender", P, 43}, {"defense", P, 43},
		{"attacker", P, 44}, {"min_build_university", P, 50}, {"conversion_rate", P, 51},
	};
	for(auto const& c : cases) {
		parsers::error_handler err("t.txt");
		auto const m = read(std::string(c.key) + " = 1", err);
		// The written value is 1, but only list and offset are compared, so an alias with a scale
		// would pass here too.
		auto const s = slots_of(m);
		ASSERT_EQ(s.size(), 1u) << c.key;
		EXPECT_EQ(s[0].list, c.list) << c.key;
		EXPECT_EQ(s[0].offset, c.offset) << c.key;
	}
	// Near misses are not corrected: the table knows "seperatism", while "separatism" is reported
	// as an unknown key, with its own line number.
	parsers::error_handler err("t.txt");
	(void)read("separatism = 1\nattackers = 1\nicons = 1", err);
	EXPECT_EQ(err.errors(), "unexpected value key separatism found on line 1 of file t.txt\n"
		"unexpected value key attackers found on line 2 of file t.txt\n"
		"unexpected value key icons found on line 3 of file t.txt\n");
}

TEST(modifier_keys, national_values_without_keys_are_exactly_the_provincial_counterparts) {
	std::set<int> reached;
	for(auto const& k : parsers::modifier_key_table) {
		// Provincial keys are left out because both lists number their offsets from 1, and mixing
		// them would hide national gaps.
		if(k.list == N) {
			reached.insert(k.offset);
			if(k.second_offset)
				reached.insert(k.second_offset);
		}
	}
	std::set<int> unreached;
	// Offset 0 marks an empty slot, so the search for gaps starts at 1.
	for(int o = 1; o <= 126; ++o) {
		if(!reached.contains(o))
			unreached.insert(o);
	}
	EXPECT_EQ(unreached, (std::set<int>{31, 32, 33, 34, 35, 36, 37, 38, 39, 51, 56, 57, 58, 59, 64, 65, 66, 101, 108}));
	std::set<int> counterparts;
	// The array is indexed by provincial offset; entries without a national counterpart hold none
	// and are skipped.
	for(auto c : sys::provincial_to_national) {
		if(c != sys::national_mod_offsets::none)
			counterparts.insert(int(c));
	}
	// The 23 counterparts: those without keys, plus four national values that also have keys of their own.
	EXPECT_EQ(counterparts.size(), 23u);
	// With 19 offsets unreached and 23 counterparts, finding each unreached one among the
	// counterparts leaves exactly four that also have a key.
	for(int o : unreached)
		EXPECT_TRUE(counterparts.contains(o)) << o;
	EXPECT_EQ(sys::provincial_to_national[1], sys::national_mod_offsets::supply_limit);
	EXPECT_EQ(int(sys::provincial_to_national[1]), 101);
	EXPECT_EQ(int(sys::provincial_to_national[26]), 53);
	EXPECT_EQ(int(sys::provincial_to_national[51]), 119);
	EXPECT_EQ(sys::provincial_to_national[2], sys::national_mod_offsets::none);
	EXPECT_EQ(sys::national_mod_display_keys[67], "modifier_immigant_attract");
	EXPECT_EQ(sys::provincial_mod_display_keys[43], "defence");
}

TEST(modifier_keys, scaled_and_doubled_keys) {
	parsers::error_handler err("t.txt");
	// The scales show in the results: tax_efficiency is multiplied by 0.01 and pop_growth by 10,
	// while global_population_growth keeps its 0.1. The "<" after war_exhaustion is read like "=".
	auto const m = read("tax_efficiency = 5 pop_growth = 0.1 global_pop_growth = 0.1 global_population_growth = 0.1\n"
		"rgo_size = 0.5 unit_start_experience = 10 war_exhaustion < 2",
		err);
	// rgo_size stands before war_exhaustion in the text but comes last here, since it is
	// provincial. It fills offsets 30 and 31, as unit_start_experience fills 84 and 85.
	EXPECT_EQ(slots_of(m), (std::vector<slot>{{N, 15, 0.049999997f}, {N, 115, 1.0f}, {N, 115, 1.0f}, {N, 115, 0.1f}, {N, 84, 10.0f},
		{N, 85, 10.0f}, {N, 1, 2.0f}, {P, 30, 0.5f}, {P, 31, 0.5f}}));
	// 5.0f * 0.01f rounds to the float just below 0.05f, so writing 0.05f as the expected value
	// would fail.
	EXPECT_EQ(m.national_values.values[0], 5.0f * 0.01f);
	EXPECT_EQ(err.errors(), "");
}

TEST(modifier_keys, zero_values_ignored_keys_and_icon) {
	parsers::error_handler err("t.txt");
	// A value of 0 or -0 takes no slot, and the savings, recruitment and factory owner keys are
	// accepted without a report. The later icon replaces the earlier one and keeps its low eight
	// bits: 300 - 256 = 44.
	auto const m = read("attack = 0 war_exhaustion = -0 rich_savings_modifier = 5 unit_recruitment_time = 3\n"
		"middle_savings_modifier = 1 local_factory_owner_cost = 1 icon = 3 icon = 300",
		err);
	EXPECT_TRUE(slots_of(m).empty());
	EXPECT_EQ(m.icon, 44);
	EXPECT_EQ(err.errors(), "");

	parsers::error_handler bad("t.txt");
	// A negative icon is reported and ends as 0; the 3 read before it does not survive.
	auto const b = read("icon = 3\nicon = -1", bad);
	EXPECT_EQ(b.icon, 0);
	EXPECT_NE(bad.errors(), "");
}

TEST(modifier_keys, the_twenty_third_value_of_a_list_is_reported_with_its_line) {
	std::string text;
	// A repeated key is not merged: each line takes a slot of its own, so value 22 sits in slot 21
	// and value 23 finds no room.
	for(int i = 1; i <= 23; ++i)
		text += "war_exhaustion = " + std::to_string(i) + "\n";
	text += "attack = 1\n";
	parsers::error_handler err("common/x.txt");
	auto const m = read(text, err);
	EXPECT_EQ(m.national_count, 22u);
	EXPECT_EQ(m.national_values.values[21], 22.0f);
	// The lists have separate limits, so attack is still stored after the national list has
	// overflowed, and the overflow is not fatal.
	EXPECT_EQ(m.province_count, 1u);
	EXPECT_EQ(err.errors(), "Too many modifier values; common/x.txt line 23\n");
	EXPECT_FALSE(err.fatal);
}

TEST(modifier_keys, rgo_size_near_a_full_list_reports_each_entry_that_does_not_fit) {
	std::string text;
	for(int i = 0; i < 21; ++i)
		text += "attack = 1\n";
	text += "rgo_size = 0.5\nrgo_size = 0.5\n";
	parsers::error_handler err("m.txt");
	auto const m = read(text, err);
	EXPECT_EQ(m.province_count, 22u);
	EXPECT_EQ(m.province_values.offsets[21], 30);
	EXPECT_EQ(err.errors(), "Too many modifier values; m.txt line 22\n"
		"Too many modifier values; m.txt line 23\n"
		"Too many modifier values; m.txt line 23\n");
}

TEST(modifier_keys, groups_and_free_values_are_reported_and_skipped) {
	parsers::error_handler err("t.txt");
	// A skipped group is consumed with its braces, so reading goes on behind it. The lone "}"
	// after defence closes the modifier block, which is why the last attack is neither stored nor
	// reported.
	auto const m = read("attack = { 1 2 }\nstray\n{ x = 1 }\ndefence = 2 }\nattack = 5", err);
	EXPECT_EQ(slots_of(m), (std::vector<slot>{{P, 43, 2.0f}}));
	EXPECT_EQ(err.errors(), "unexpected group key attack found on line 1 of file t.txt\n"
		"unexpected free value stray found on line 2 of file t.txt\n"
		"unhandled free set beginning with  { found on line 3 of file t.txt\n");
}

TEST(modifier_keys, national_definition_appends_counterparts_while_room_is_left) {
	parsers::error_handler err("t.txt");
	auto m = read("prestige = 1 supply_limit = 2 attack = 3 mine_rgo_size = 4", err);
	// The block's own national values come first, then the counterparts: supply_limit becomes 101
	// and mine_rgo_size 59. attack has no counterpart and is dropped, and offset 0 ends the list.
	auto const d = m.to_national_definition();
	EXPECT_EQ(d.offsets[0], 54);
	EXPECT_EQ(d.offsets[1], 101);
	EXPECT_EQ(d.values[1], 2.0f);
	EXPECT_EQ(d.offsets[2], 59);
	EXPECT_EQ(d.values[2], 4.0f);
	EXPECT_EQ(d.offsets[3], 0);

	std::string full;
	for(int i = 0; i < 22; ++i)
		full += "prestige = 1\n";
	auto f = read(full + "supply_limit = 2", err);
	// All 22 national slots are taken, so the counterpart of supply_limit finds no place and must
	// not overwrite an entry.
	auto const fd = f.to_national_definition();
	for(int i = 0; i < 22; ++i)
		EXPECT_EQ(fd.offsets[i], 54);
}

} // namespace

} // namespace scripted_modifier_keys_test
