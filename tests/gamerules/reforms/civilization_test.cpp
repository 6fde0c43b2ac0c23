// Westernisation and its reverse: the options a nation keeps, its rules and its modifiers.
#include <gtest/gtest.h>

#include "gamerules/culture/reforms.hpp"
#include "gamerules/modifiers/modifiers.hpp"
#include "tests/gamerules/reforms/reforms_world.hpp"

namespace {

using namespace reforms_test;
namespace rule = culture::issue_rule;

// A modifier giving one national value.
dcon::modifier_id modifier_of(world& w, sys::national_value_slot slot, float value) {
	// Only entry 0 of the two parallel arrays is filled, so an offset and its value must keep the
	// same index.
	auto const m = w.c.create_modifier();
	w.c.modifier.national_values[m].offsets[0] = uint8_t(slot);
	w.c.modifier.national_values[m].values[0] = value;
	return m;
}
float national_value(world& w, int32_t n, sys::national_value_slot slot) {
	// This reads the nation's computed table, not the modifier itself, so a modifier shows up here
	// only once the rule under test has rebuilt the table.
	return w.c.nation.modifier_values.get(nation(n), dcon::national_modifier_value_key(uint32_t(slot)));
}

TEST(make_civilized, political_and_social_issues_at_their_first_option_and_no_reform_left) {
	world w;
	auto& c = w.c;
	auto const n = nation(2);
	// Both reforms are set, the social option is not the first and the political one is empty, so
	// each of the four has to change for the checks to pass.
	c.nation.reforms.get(n, w.military) = w.m[2];
	c.nation.reforms.get(n, w.economic) = w.e[1];
	c.nation.issues.get(n, w.party) = w.p[1];
	c.nation.issues.get(n, w.political) = dcon::issue_option_id{};
	c.nation.issues.get(n, w.social) = w.b[1];
	// One rule sits on the reform that is lost and another on the political option that is gained.
	// Expecting exactly dhont afterwards therefore shows both that the old bit was dropped and
	// that the new one was collected.
	c.reform_option.rules[w.m[2]] = rule::build_factory;
	c.issue_option.rules[w.a[0]] = rule::dhont;
	c.nation.combined_issue_rules[n] = rule::build_factory;
	// The first political option carries a modifier: the table is rebuilt with it.
	c.issue_option.modifier[w.a[0]] = modifier_of(w, sys::national_value_slot::research_points, 2.0f);
	dcon::size_all_arrays(w.s);

	culture::make_civilized(w.s, n);

	EXPECT_TRUE(c.nation.is_civilized.get(n));
	EXPECT_EQ(c.nation.issues.get(n, w.party), w.p[1]); // party issues stay
	EXPECT_EQ(c.nation.issues.get(n, w.political), w.a[0]);
	EXPECT_EQ(c.nation.issues.get(n, w.social), w.b[0]);
	EXPECT_FALSE(c.nation.reforms.get(n, w.military));
	EXPECT_FALSE(c.nation.reforms.get(n, w.economic));
	EXPECT_EQ(c.nation.combined_issue_rules[n], rule::dhont);
	// The nation began without a political option, so the 2.0 can only come from the option it has
	// just been given.
	EXPECT_FLOAT_EQ(national_value(w, 2, sys::national_value_slot::research_points), 2.0f);
}

TEST(make_uncivilized, reforms_at_their_first_option_and_no_political_or_social_issue_left) {
	world w;
	auto& c = w.c;
	auto const n = nation(1);
	// The mirror case: an empty reform and one past its first option must both end at the first.
	c.nation.reforms.get(n, w.military) = dcon::reform_option_id{};
	c.nation.reforms.get(n, w.economic) = w.e[1];
	c.nation.issues.get(n, w.party) = w.p[1];
	c.nation.issues.get(n, w.political) = w.a[3];
	// Slavery is allowed only through the political option about to be removed, while
	// can_subsidise comes with the military reform about to be gained. The combined rules must
	// swap one for the other.
	c.issue_option.rules[w.a[3]] = rule::slavery_allowed;
	c.reform_option.rules[w.m[0]] = rule::can_subsidise;
	c.nation.combined_issue_rules[n] = rule::slavery_allowed;
	c.reform_option.modifier[w.e[0]] = modifier_of(w, sys::national_value_slot::research_points, 3.0f);
	dcon::size_all_arrays(w.s);
	auto const q = w.add_pop(2, slave_type);

	culture::make_uncivilized(w.s, n);

	EXPECT_FALSE(c.nation.is_civilized.get(n));
	EXPECT_EQ(c.nation.reforms.get(n, w.military), w.m[0]);
	EXPECT_EQ(c.nation.reforms.get(n, w.economic), w.e[0]);
	EXPECT_EQ(c.nation.issues.get(n, w.party), w.p[1]);
	EXPECT_FALSE(c.nation.issues.get(n, w.political));
	EXPECT_FALSE(c.nation.issues.get(n, w.social));
	// Slavery went with the political option: the nation's slaves are freed.
	EXPECT_EQ(c.nation.combined_issue_rules[n], rule::can_subsidise);
	EXPECT_EQ(w.type_of(q), farm_workers);
	EXPECT_FLOAT_EQ(national_value(w, 1, sys::national_value_slot::research_points), 3.0f);
}

TEST(make_civilized, a_change_of_status_happens_once) {
	world w;
	auto& c = w.c;
	// Nation 0 is civilised already, nation 2 is not: neither call changes its options.
	c.nation.issues.get(nation(0), w.social) = w.b[1];
	// Option 1 is set beforehand because a repeated run would put the social issue back to option
	// 0 and clear the military reform.
	culture::make_civilized(w.s, nation(0));
	EXPECT_EQ(c.nation.issues.get(nation(0), w.social), w.b[1]);
	EXPECT_EQ(c.nation.reforms.get(nation(0), w.military), w.m[0]);
	// A second run would move this reform back to its first option, so option 1 makes an unwanted
	// change visible.
	c.nation.reforms.get(nation(2), w.military) = w.m[1];
	culture::make_uncivilized(w.s, nation(2));
	EXPECT_EQ(c.nation.reforms.get(nation(2), w.military), w.m[1]);
	EXPECT_EQ(c.nation.issues.get(nation(2), w.social), w.b[0]);
}

} // namespace
