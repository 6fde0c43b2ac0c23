// Religions, culture groups with nested cultures and names lists, and colour blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "parsing/definitions/colours.hpp"
#include "scenario/culture/culture.hpp"
#include "tests/scenario/common_file_support.hpp"

namespace culture_culture_test {

namespace {

using scenario_test::build_fixture;

// Runs the colour, religion and culture parsers over short inline texts and compares the records,
// the name maps and the exact report text. The colour test drives its parsers directly, while the
// file tests go through build_fixture, which supplies the state, the collector and the building
// context. Whatever a text refers to, such as a national tag or a leader type, is put in the
// context's maps before the run. Ids count from 1 in order of creation, which lets the checks
// address records by number.
struct colour_case {
	std::string_view text;
	uint32_t integer;
	uint32_t fractional;
};

TEST(colour_blocks, pack_the_last_three_values) {
	// The texts start after the opening brace. Missing values count as zeros in front, so a lone 7
	// lands in the third place. The integer form keeps the low byte of each value: 300 becomes 300
	// - 256 = 44 and -1 becomes 255. The fractional form multiplies by 255 first, so 0.5 gives 127
	// with the rest of 127.5 dropped.
	for(auto c : {colour_case{"255 0 128 }", 255u | 128u << 16, 255u * 255u | 128u * 255u << 16},
			colour_case{"}", 0u, 0u}, colour_case{"7 }", 7u << 16, 1785u << 16},
			colour_case{"1 2 3 4 }", 2u | 3u << 8 | 4u << 16, 510u | 765u << 8 | 1020u << 16},
			colour_case{"300 -1 0 }", 44u | 255u << 8, 16722900u}, colour_case{"0.5 0.2 0.4 }", 0u, 127u | 51u << 8 | 102u << 16},
			colour_case{"r = 9 1 0 0 }", 1u, 255u},
			// A value written with a trailing point reads as its integer part.
			colour_case{"223. 40 10 }", 223u | 40u << 8 | 10u << 16, 56865u | 10200u << 8 | 2550u << 16},
			// A product past the 32-bit range saturates instead of converting out of range.
			colour_case{"0 0 99999999999999999999999999999999999999999 }", 0u, 0xFFFF0000u}}) {
		parsers::error_handler err;
		parsers::token_generator a(c.text);
		EXPECT_EQ(parsers::parse_color(a, err), c.integer) << c.text;
		// Parsing uses up a generator's tokens, so the second parser needs a fresh one over the
		// same text.
		parsers::token_generator b(c.text);
		EXPECT_EQ(parsers::parse_fractional_color(b, err), c.fractional) << c.text;
	}
}

TEST(religion_file, religions_of_every_group_with_colour_icon_and_pagan) {
	build_fixture f;
	f.run(&parsers::parse_religion_file, R"(
solar = { sunward = { icon = 3 color = { 1 0 0 } } stray = 1 }
tidal = { tidekeeper = { pagan = yes icon = 256 } sunward = { pagan = no } }
empty = { }
)");
	auto& religion = f.state->container.religion;
	// The repeated sunward makes a second record, so the ids are sunward 1, tidekeeper 2 and
	// sunward 3; the empty group adds none.
	ASSERT_EQ(f.state->container.religion_size(), 3u);
	dcon::religion_id const first{uint8_t(1)};
	EXPECT_EQ(f.text_of(religion.name[first]), "sunward");
	EXPECT_EQ(religion.icon[first], 3);
	// Religion colours take the fractional form: 1 0 0 gives 255, where the integer form would
	// give 1.
	EXPECT_EQ(religion.color[first], 255u);
	auto const tidekeeper = *f.ctx.map_of_religion_names.find("tidekeeper");
	EXPECT_TRUE(religion.is_pagan.get(tidekeeper));
	// The icon keeps its low eight bits, so 256 is stored as 0.
	EXPECT_EQ(religion.icon[tidekeeper], 0);
	EXPECT_EQ(f.ctx.map_of_religion_names.find("sunward")->value, 3);
	EXPECT_EQ(f.err.errors(), "unexpected value key stray found on line 2 of file test.txt\n");
}

TEST(cultures_file, groups_cultures_nested_cultures_and_names) {
	build_fixture f;
	// These are the first identity and the first leader set of a fresh state, hence the id 1
	// expected for both further down.
	f.ctx.map_of_national_tags.insert_or_assign(nations::tag_to_identifying_int('C', 'O', 'R'), f.state->container.create_national_identity());
	f.ctx.map_of_leader_graphics.insert_or_assign("northern", f.state->container.create_leader_images());
	f.run(&parsers::parse_cultures_file, R"(
group_a = {
	leader = northern
	union = COR
	unit = northern
	c1 = {
		color = { 1 2 3 }
		radicalism = 300
		primary = COR
		first_names = { Aldo "Bren Tor" }
		c2 = { color = { 4 5 6 } last_names = { Dulm } }
		first_names = { Cale }
	}
}
group_b = {
	is_overseas = no
	leader = southern
	union = XYZ
	c1 = { last_names = { a = b } }
}
)");
	auto& c = f.state->container;
	EXPECT_EQ(f.err.errors(), "Unknown leader type southern in file test.txt line 17\n"
							  "Unknown national tag in file test.txt line 18\n"
							  "unexpected value key a found on line 19 of file test.txt\n");
	auto const group_a = *f.ctx.map_of_culture_group_names.find("group_a");
	auto const group_b = *f.ctx.map_of_culture_group_names.find("group_b");
	// group_a has no is_overseas key, so this pins the default as true; only a written no clears
	// it.
	EXPECT_TRUE(c.culture_group.is_overseas.get(group_a));
	EXPECT_FALSE(c.culture_group.is_overseas.get(group_b));
	EXPECT_EQ(c.culture_group.leader[group_a].value, 1);
	EXPECT_EQ(c.culture_group_get_identity(group_a).value, 1);
	// A culture gets its id before the ones nested in it: c1 is 1, c2 is 2, and the c1 of group_b
	// is 3.
	ASSERT_EQ(c.culture_size(), 3u);
	dcon::culture_id const c1{uint16_t(1)};
	dcon::culture_id const c2{uint16_t(2)};
	EXPECT_EQ(c.culture.color[c1], 1u | 2u << 8 | 3u << 16);
	EXPECT_EQ(c.culture.radicalism[c1], 44);
	EXPECT_EQ(c.culture.color[c2], 4u | 5u << 8 | 6u << 16);
	EXPECT_EQ(c.culture_get_group(c2), group_a);
	// The name map gives the later culture of a repeated name.
	EXPECT_EQ(f.ctx.map_of_culture_names.find("c1")->value, 3);
	EXPECT_EQ(c.culture_get_group(dcon::culture_id{uint16_t(3)}), group_b);
	// Names lists: the nested culture's names are its own; a second list appends.
	auto name_of = [&](dcon::unit_name_id id) {
		// Name ids count from 1 while offsets counts from 0, hence the - 1. The view is built from
		// a bare pointer, so each name has to end in a zero byte.
		return std::string_view(f.state->unit_names.text.data() + f.state->unit_names.offsets[id.value - 1]);
	};
	auto first = c.culture.first_names.get(c1);
	ASSERT_EQ(first.size(), 3u);
	EXPECT_EQ(name_of(first[1]), "Bren Tor");
	EXPECT_EQ(name_of(first[2]), "Cale");
	EXPECT_EQ(c.culture.last_names.size(c1), 0u);
	ASSERT_EQ(c.culture.last_names.size(c2), 1u);
	EXPECT_EQ(name_of(c.culture.last_names.get(c2)[0]), "Dulm");
}

TEST(cultures_file, cultures_past_the_capacity_are_refused) {
	build_fixture f;
	std::string text = "g = {\n";
	for(int i = 0; i < 2801; ++i)
		text += "c" + std::to_string(i) + " = { }\n";
	f.run(&parsers::parse_cultures_file, text + "}\n");
	EXPECT_EQ(f.state->container.culture_size(), 2800u);
	EXPECT_EQ(f.err.errors(), "Too many cultures: c2800 was not created (test.txt line 2802)\n");
}

TEST(cultures_file, cultures_nested_past_the_depth_limit_are_skipped_whole) {
	build_fixture f;
	std::string text = "g = {\n";
	for(int i = 0; i < 300; ++i)
		text += "c" + std::to_string(i) + " = { ";
	// Closes the 300 cultures, then the group. The skip has to match braces exactly, or h would
	// not be read as a group of its own and d would be missing.
	text += std::string(300, '}') + "\n}\nh = { d = { } }\n";
	f.run(&parsers::parse_cultures_file, text);
	// The group and the cultures above the limit are read; the rest is one report, and reading goes on.
	EXPECT_GT(f.state->container.culture_size(), 200u);
	// The bounds are loose on purpose of scope: they show that a limit lies between 200 and 300
	// without fixing its value.
	EXPECT_LT(f.state->container.culture_size(), 300u);
	EXPECT_TRUE(f.ctx.map_of_culture_names.contains("d"));
	EXPECT_EQ(std::count(f.err.errors().begin(), f.err.errors().end(), '\n'), 1) << f.err.errors();
}

} // namespace

} // namespace culture_culture_test
