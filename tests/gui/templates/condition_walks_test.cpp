// The two technology walks over hand-written condition bytecode.
#include "gui/templates/condition_walks.hpp"

#include <vector>

#include <gtest/gtest.h>

#include "script/trigger/codes.hpp"

namespace templates_condition_walks_test {

namespace {

namespace codes = trigger::codes;
constexpr uint16_t tech = codes::invention_technology_nation; // one payload word: the technology
constexpr uint16_t scope = codes::generic_scope;
constexpr uint16_t param_scope = codes::x_provinces_in_variable_region; // a parameter word after the size

struct walk_case {
	char const* name;
	std::vector<uint16_t> words;
	uint16_t last;      // the technology the first walk leaves, 0 for none
	uint16_t sought;    // the technology the second walk looks for
	bool found;
};

TEST(condition_walks, both_walks_step_over_whole_elements_and_see_every_technology_test) {
	uint16_t const other = codes::rank_nation;
	static_assert(trigger::data_sizes[codes::rank_nation] == 1);
	walk_case const cases[] = {
		{"a single test of the technology", {tech, 3}, 3, 3, true},
		{"a test of another technology", {tech, 4}, 4, 3, false},
		{"the not-equal comparison counts", {uint16_t(tech | trigger::association_ne), 3}, 3, 3, true},
		{"no technology test", {other, 3}, 0, 3, false},
		// A second technology inside an or-scope after the first: it is the last one.
		{"the last test wins", {scope, 7, tech, 2, uint16_t(scope | trigger::is_disjunctive_scope), 3, tech, 7}, 7, 2, true},
		// The parameter word 5 is never read as a code word: the test inside is of technology 9.
		{"a parameter word equal to the test code", {scope, 6, param_scope, 4, tech, tech, 9}, 9, 5, false},
		{"nested in a parameter scope", {scope, 6, param_scope, 4, 1, tech, 9}, 9, 9, true},
		{"empty scopes are stepped over", {scope, 6, scope, 1, param_scope, 2, 5}, 0, 5, false},
	};
	for(auto const& tc : cases) {
		SCOPED_TRACE(tc.name);
		uint16_t const* const end = tc.words.data() + tc.words.size();
		dcon::technology_id last;
		EXPECT_EQ(ui::last_technology_in_trigger(tc.words.data(), {&last}), end);
		EXPECT_EQ(last.value, tc.last);
		dcon::technology_id const sought{tc.sought};
		uint8_t found = 0;
		EXPECT_EQ(ui::scan_trigger_for_technology(tc.words.data(), {&sought, &found}), end);
		EXPECT_EQ(found != 0, tc.found);
	}
}

TEST(condition_walks, a_walk_returns_the_word_after_its_element_only) {
	// Two conditions one after the other: walking the first stops at the second.
	std::vector<uint16_t> const words{scope, 3, tech, 2, tech, 8};
	dcon::technology_id last;
	EXPECT_EQ(ui::last_technology_in_trigger(words.data(), {&last}), words.data() + 4);
	EXPECT_EQ(last.value, 2);
}

} // namespace

} // namespace templates_condition_walks_test
