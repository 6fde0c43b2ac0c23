// Westernisation and its reverse: the options a nation keeps, its rules and its modifiers.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "gamerules/culture/reforms.hpp"
#include "gamerules/modifiers/modifiers.hpp"
#include "tests/gamerules/culture/reforms_world.hpp"

namespace culture_civilization_test {

namespace {

using namespace reforms_test;
namespace rule = culture::issue_rule;

// A modifier giving one national value.
dcon::modifier_id modifier_of(world& w, sys::national_value_slot slot, float value) {
	auto const m = w.c.create_modifier();
	w.c.modifier.national_values[m].offsets[0] = uint8_t(slot);
	w.c.modifier.national_values[m].values[0] = value;
	return m;
}
float national_value(world& w, int32_t n, sys::national_value_slot slot) {
	return w.c.nation.modifier_values.get(nation(n), dcon::national_modifier_value_key(uint32_t(slot)));
}

TEST(make_civilized, political_and_social_issues_at_their_first_option_and_no_reform_left) {
	world w;
	auto& c = w.c;
	auto const n = nation(2);
	c.nation.reforms.get(n, w.military) = w.m[2];
	c.nation.reforms.get(n, w.economic) = w.e[1];
	c.nation.issues.get(n, w.party) = w.p[1];
	c.nation.issues.get(n, w.political) = dcon::issue_option_id{};
	c.nation.issues.get(n, w.social) = w.b[1];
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
	EXPECT_FLOAT_EQ(national_value(w, 2, sys::national_value_slot::research_points), 2.0f);
}

TEST(make_uncivilized, reforms_at_their_first_option_and_no_political_or_social_issue_left) {
	world w;
	auto& c = w.c;
	auto const n = nation(1);
	c.nation.reforms.get(n, w.military) = dcon::reform_option_id{};
	c.nation.reforms.get(n, w.economic) = w.e[1];
	c.nation.issues.get(n, w.party) = w.p[1];
	c.nation.issues.get(n, w.political) = w.a[3];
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
	culture::make_civilized(w.s, nation(0));
	EXPECT_EQ(c.nation.issues.get(nation(0), w.social), w.b[1]);
	EXPECT_EQ(c.nation.reforms.get(nation(0), w.military), w.m[0]);
	c.nation.reforms.get(nation(2), w.military) = w.m[1];
	culture::make_uncivilized(w.s, nation(2));
	EXPECT_EQ(c.nation.reforms.get(nation(2), w.military), w.m[1]);
	EXPECT_EQ(c.nation.issues.get(nation(2), w.social), w.b[0]);
}

// Twelve technologies: ten in an army folder (ids 0-9), two in a commerce folder (10, 11). Nation 2
// westernises; the teacher holds the technologies listed. Military progress: the fixture's military
// reform (3 options, current slot 1) and one more with a single option, 1 / 4 = 0.25; economic
// progress: 0 / 2, raised to the lower bound 0.01.
TEST(make_civilized, technologies_learnt_by_the_teachers_lead_and_the_reform_progress) {
	struct teach_case {
		char const* name;
		std::vector<int32_t> teacher;
		std::vector<int32_t> already; // held by nation 2 before
		bool sphere;                   // the teacher is the sphere leader rather than the first of the ranking
		bool economic_options;         // false: no economic reform option exists
		std::vector<int32_t> after;    // held by nation 2 afterwards
	};
	std::vector<int32_t> const all_army{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
	teach_case const cases[] = {
		// A = 10 x 0.25 = 2.5, 1.5, 0.5: three granted; commerce A = 2 x 0.01: one.
		{"a lead of ten at a quarter", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {}, false, true, {0, 1, 2, 10}},
		{"the sphere leader teaches", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {}, true, true, {0, 1, 2, 10}},
		{"a technology already held uses up its place", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {1, 5}, false, true, {0, 1, 2, 5}},
		{"the lead ends at the first gap", {0, 1, 2, 3, 5, 6, 7, 8, 9, 11}, {}, false, true, {0}},
		{"a teacher without the folder's first technology", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {}, false, true, {10}},
		{"no economic options: nothing of commerce", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {}, false, false, {0, 1, 2}},
	};
	for(auto const& k : cases) {
		SCOPED_TRACE(k.name);
		world w;
		auto& c = w.c;
		w.s.defines.unciv_tech_spread_min = 0.01f;
		w.s.defines.unciv_tech_spread_max = 1.0f;
		w.s.culture_definitions.tech_folders.push_back({dcon::text_key{}, culture::tech_category::army});
		w.s.culture_definitions.tech_folders.push_back({dcon::text_key{}, culture::tech_category::commerce});
		for(int32_t t = 0; t < 12; ++t) {
			auto const id = c.create_technology();
			c.technology.folder_index[id] = uint8_t(t < 10 ? 0 : 1);
		}
		std::vector<dcon::reform_option_id> single;
		auto const extra = w.add_reform(culture::issue_category::military, 1, single);
		w.s.culture_definitions.military_issues.push_back(extra);
		if(!k.economic_options)
			c.reform.reform_type[w.economic] = uint8_t(5); // neither kind
		dcon::size_all_arrays(w.s);
		c.nation.reforms.get(nation(2), w.military) = w.m[1];
		c.nation.reforms.get(nation(2), extra) = single[0];
		// The first of the ranking is nation 1; a sphere leader (nation 0) goes first.
		int32_t const teacher = k.sphere ? 0 : 1;
		w.s.nations_by_rank = {nation(1), nation(0)};
		if(k.sphere)
			c.nation.in_sphere_of[nation(2)] = nation(0);
		for(int32_t t : k.teacher)
			c.nation.active_technologies.set(nation(teacher), nth<dcon::technology_id>(t), true);
		for(int32_t t : k.already)
			c.nation.active_technologies.set(nation(2), nth<dcon::technology_id>(t), true);

		culture::make_civilized(w.s, nation(2));

		for(int32_t t = 0; t < 12; ++t) {
			bool const expected = std::find(k.after.begin(), k.after.end(), t) != k.after.end();
			EXPECT_EQ(c.nation.active_technologies.get(nation(2), nth<dcon::technology_id>(t)), expected) << t;
		}
	}
}

} // namespace

} // namespace culture_civilization_test
