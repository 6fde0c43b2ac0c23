// The payload size table against the lists of leaf codes as the bytecode's definition writes them.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "script/trigger/codes.hpp"

namespace trigger_codes_test {

namespace {

// "a–b" and "c" items separated by ", "; the dash is the en dash of the written lists.
std::vector<int> expand(std::string_view list) {
	// An empty list never enters the loop and gives no codes; an item that does not begin with a
	// number makes std::stoi throw, which fails the test.
	std::vector<int> codes;
	size_t pos = 0;
	while(pos < list.size()) {
		size_t const comma = list.find(", ", pos);
		std::string item(list.substr(pos, comma == std::string_view::npos ? std::string_view::npos : comma - pos));
		// The en dash is three bytes in UTF-8, so the second number starts at dash + 3: "26–35"
		// gives 26 to 35, both ends included. An item without a dash, such as "59", runs from 59
		// to 59.
		size_t const dash = item.find("\xE2\x80\x93");
		int const first = std::stoi(item.substr(0, dash));
		int const last = dash == std::string::npos ? first : std::stoi(item.substr(dash + 3));
		for(int c = first; c <= last; ++c)
			codes.push_back(c);
		if(comma == std::string_view::npos)
			break;
		pos = comma + 2;
	}
	return codes;
}

// Each piece of a split literal ends with ", " because adjacent literals join directly: without it
// "152" and "158–161" would read as 152158–161.
constexpr std::string_view one_word =
	"1–2, 4–5, 7–8, 11–12, 26–35, 45–46, 59, 66–68, 71–72, 81–85, 91–93, 100–101, 103, 109–112, 119–124, 133, 139, 152, "
	"158–161, 166, 169, 175, 182, 186–187, 189, 194, 223, 229–232, 239–240, 245, 248, 256, 258, 268–271, 276–278, 284, "
	"301, 307, 310, 312–313, 319, 331–336, 338–347, 348–351, 367, 382–384, 387, 396–397, 403, 413, 419, 423–424, 426, "
	"431, 440–443, 448–451, 467–480, 526–529, 538–541, 574–576, 600–601, 604–608, 619, 622, 625–626, 632, 638, 643–644, "
	"663–665, 668, 671, 674–678, 684, 693–697, 703, 705, 711, 717, 719–720, 723–726, 728–729, 734, 736–738";
constexpr std::string_view two_words =
	"13–17, 89–90, 102, 145, 151, 183–184, 188, 190–193, 195–196, 233–238, 241–243, 264–267, 273, 292, 297, 328, "
	"352–363, 380–381, 385–386, 394–395, 420, 429–430, 452–466, 482, 486, 489–525, 534–537, 552–553, 586–589, 597, 602, "
	"615, 621, 627–630, 645–646, 672, 691, 704";
constexpr std::string_view three_words = "530–533, 542–551, 578–585, 590–594";

TEST(trigger_codes, payload_sizes_match_the_written_lists) {
	// Starts as all zeros, so a code that none of the lists names is expected to carry no payload.
	std::array<int, 739> expected{};
	auto const ones = expand(one_word);
	auto const twos = expand(two_words);
	auto const threes = expand(three_words);
	EXPECT_EQ(ones.size(), 201u);
	EXPECT_EQ(twos.size(), 134u);
	EXPECT_EQ(threes.size(), 27u);
	for(int c : ones)
		expected[c] = 1;
	for(int c : twos)
		expected[c] = 2;
	for(int c : threes)
		expected[c] = 3;
	// Asserted rather than expected, since the loop below indexes the table up to 738 and would
	// read past the end of a shorter one.
	ASSERT_EQ(trigger::data_sizes.size(), 739u);
	int no_payload = 0;
	for(int c = 0; c < 739; ++c) {
		EXPECT_EQ(int(trigger::data_sizes[c]), expected[c]) << "code " << c;
		no_payload += expected[c] == 0 ? 1 : 0;
	}
	// The lists hold 201 + 134 + 27 = 362 codes and 739 - 362 = 377, so this also shows that no
	// code is listed twice: one repeat would leave 378.
	EXPECT_EQ(no_payload, 377);
	EXPECT_EQ(trigger::data_sizes[0], 0);
	EXPECT_EQ(trigger::data_sizes[trigger::codes::always], 0);
}

// Ties the two tables together: a code of size 2 must have a kind for words 0 and 1 and none for
// word 2.
TEST(trigger_codes, payload_kinds_cover_each_payload_word_and_nothing_more) {
	for(int c = 0; c < 739; ++c) {
		for(int i = 0; i < 3; ++i) {
			bool const used = trigger::payload_kinds[c][i] != trigger::payload_kind::none;
			EXPECT_EQ(used, i < trigger::data_sizes[c]) << "code " << c << " word " << i;
		}
	}
	using k = trigger::payload_kind;
	// A float payload spans two words, low half first: 1.0f, 0x3F800000, is stored as 0x0000 and
	// then 0x3F80.
	EXPECT_EQ(trigger::payload_kinds[trigger::codes::badboy_nation][0], k::float_low);
	EXPECT_EQ(trigger::payload_kinds[trigger::codes::badboy_nation][1], k::float_high);
	EXPECT_EQ(trigger::payload_kinds[trigger::codes::test][0], k::stored_trigger_id);
	EXPECT_EQ(trigger::payload_kinds[trigger::codes::has_province_flag_province][0], k::provincial_flag_id);
	EXPECT_EQ(trigger::payload_kinds[trigger::codes::pop_majority_issue_nation][0], k::issue_option_id);
}

TEST(trigger_codes, scope_parameters_and_iteration) {
	// Scope codes start at 739, just after the last leaf code.
	for(uint16_t c = 739; c <= 790; ++c) {
		bool const param = c == 756 || c == 781 || c == 782 || c == 790;
		EXPECT_EQ(trigger::scope_has_parameter(c), param) << c;
		// The two properties are independent: 756 and 790 iterate and take a parameter, while 781
		// and 782 take one without iterating.
		bool const iterates = (c >= 740 && c <= 756) || c >= 788;
		EXPECT_EQ(trigger::scope_iterates(c), iterates) << c;
	}
}

} // namespace

} // namespace trigger_codes_test
