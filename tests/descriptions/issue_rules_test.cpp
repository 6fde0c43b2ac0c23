// The rules tooltip: which sections and lines a set of rule bits writes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "descriptions/descriptions.hpp"
#include "tests/descriptions/effects/effect_world.hpp"
#include "tests/support/layout_lines.hpp"

namespace descriptions_issue_rules_test {

namespace {

using effect_world_support::effect_world;

// Feeds sets of rule bits to the tooltip writer and compares the complete list of written lines
// with an expected one. lines() runs the writer on a fresh layout and returns what it wrote as
// "indent|text", while special() builds the matching expectation. The building flags live in the
// fixture's state, so each test calls define_buildings before lines() and has to pass the same two
// flags to special().
class issue_rules : public effect_world {
protected:
	std::vector<std::string> lines(uint32_t rules) {
		text::layout l;
		test_support::layout_lines w(*state, l, params());
		ui::issue_rules_description(*state, w, rules);
		return w.lines;
	}
	void define_buildings(bool bank, bool university) {
		auto& b = state->economy_definitions.building_definitions;
		b[size_t(economy::province_building_type::bank)].defined = bank ? 1 : 0;
		b[size_t(economy::province_building_type::university)].defined = university ? 1 : 0;
	}
};

// The special section in its order (the program's English texts of its keys, "rule_build_factory"
// to "rule_build_university"), each line met or not by the bit.
std::vector<std::string> special(std::vector<bool> const& met, bool bank, bool university) {
	// A text's position is its index into met, which is read unchecked and so needs 17 entries.
	// The loop below names positions 15 and 16, so a text inserted before them shifts both.
	std::vector<std::string> const texts = {"The state builds factories", "The state expands factories",
		"The state reopens factories", "The state deletes factories", "The state sets factory priorities",
		"The state subsidises factories", "Capitalists build factories", "Capitalists expand factories",
		"Capitalists reopen factories", "Factories without inputs are deleted", "Foreign investment is allowed",
		"Foreigners may build factories", "Foreigners may build railroads", "Slavery is allowed", "Railroads may be built",
		"Banks may be built", "Universities may be built"};
	std::vector<std::string> out = {"0|Special rules:"};
	for(size_t i = 0; i < texts.size(); ++i) {
		if((i == 15 && !bank) || (i == 16 && !university))
			continue;
		out.push_back(std::string("0|") + (met[i] ? "[met] " : "[unmet] ") + texts[i]);
	}
	return out;
}

TEST_F(issue_rules, sections_appear_only_for_their_bits) {
	define_buildings(true, true);
	std::vector<bool> none(17, false);
	EXPECT_TRUE(lines(0).empty());
	// The investment bits alone are outside the special section's mask; the hidden bits never show.
	EXPECT_TRUE(lines(0x400u).empty());
	EXPECT_TRUE(lines(0x2000u | 0x800u | 0x1000u | 0x4000u | 0x3C000u).empty());

	// 0x1 opens the section and meets entry 0; 0x400, which wrote nothing alone, now meets entry
	// 11. Entry 10 stays unmet.
	auto met = none;
	met[0] = met[11] = true;
	EXPECT_EQ(lines(0x401u), special(met, true, true));

	// One bit: railways and banks.
	met = none;
	met[14] = met[15] = true;
	EXPECT_EQ(lines(0x40000000u), special(met, true, true));
	define_buildings(false, true);
	met = none;
	met[14] = true;
	EXPECT_EQ(lines(0x40000000u), special(met, false, true));
	define_buildings(false, false);
	// The bit still opens the section although its own line is dropped for the undefined building:
	// 15 lines remain, all unmet.
	met = none;
	met[16] = true;
	EXPECT_EQ(lines(0x80000000u), special(met, false, false));
}

TEST_F(issue_rules, voting_bits_list_lowest_first_before_the_special_rules) {
	define_buildings(false, false);
	// 0x80000 is the lower voting bit, so its line precedes that of 0x100000; 0x20000000 meets
	// special entry 13.
	auto const got = lines(0x20000000u | 0x100000u | 0x80000u);
	ASSERT_GE(got.size(), 3u);
	EXPECT_EQ(got[0], "0|Voting rules:");
	EXPECT_EQ(got[1], "0|Only the primary culture votes");
	EXPECT_EQ(got[2], "0|Votes are weighed by population");
	std::vector<bool> met(17, false);
	met[13] = true;
	auto const rest = std::vector<std::string>(got.begin() + 3, got.end());
	EXPECT_EQ(rest, special(met, false, false));
}

} // namespace

} // namespace descriptions_issue_rules_test
