// A nation coming back to life takes over the affairs of the nation it emerges from; the daily sweep
// removes marked nations that own nothing.
#include <gtest/gtest.h>

#include "gamerules/nations/nations.hpp"
#include "tests/gamerules/nations/nations_fixture.hpp"

namespace nations_revival_test {

namespace {

using namespace nations_test;

// Checks what a nation takes over when it is copied from another, and what the daily sweep does to
// marked nations. SetUp makes nation 0 the source and gives nation 1, the usual target, values of
// its own, so a test can tell copied, reset and untouched fields apart. Three tests run
// copy_nation_attributes on these nations or on nation 4 and read the target's row. The last runs
// cleanup_dead_nations and follows prestige, marks, rebel factions and the province they hold.
struct revival : ::testing::Test {
	world w;
	dcon::issue_option_id option;
	void SetUp() override {
		auto& c = w.c;
		(void)c.create_reform();
		option = c.create_issue_option();
		(void)c.create_reform_option();
		// Sized after the reform and the options exist, and before the per-nation issue and reform
		// slots are written below.
		dcon::size_all_arrays(w.s);
		auto const src = nation(0);
		c.nation.national_value[src] = dcon::modifier_id(3);
		c.nation.plurality[src] = 12.0f;
		// The target starts with nonzero values here, so the zeros expected later can only come
		// from the copy.
		c.nation.prestige[nation(1)] = 30.0f;
		c.nation.infamy[nation(1)] = 4.0f;
		c.nation.revanchism[nation(1)] = 0.5f;
		// Source and target each know a technology the other lacks. A copy that merged the two
		// sets instead of replacing the target's would leave technology 0 active on nation 1.
		c.nation.active_technologies.set(src, nth<dcon::technology_id>(1), true);
		c.nation.active_technologies.set(nation(1), nth<dcon::technology_id>(0), true);
		c.nation.issues.get(src, nth<dcon::issue_id>(0)) = option;
		c.nation.reforms.get(src, nth<dcon::reform_id>(0)) = nth<dcon::reform_option_id>(0);
		c.nation.upper_house.get(src, nth<dcon::ideology_id>(1)) = 75.0f;
		c.nation.rgo_size.get(src, nth<dcon::commodity_id>(1)) = 2.5f;
		c.nation.max_building_level.get(src, dcon::province_building_type_key(3)) = 4;
		// Of these three target values the substate flag and the change date must be cleared by
		// the copy, while the 33 must survive it.
		c.nation.is_substate.set(nation(1), true);
		c.nation.last_issue_or_reform_change[nation(1)] = sys::date(50);
		c.nation.domestic_investment_spending[nation(1)] = 33;
	}
};

TEST_F(revival, ARevivedNationStartsFromItsSource) {
	auto& c = w.c;
	auto const t = nation(1);
	// The target comes first and the source second; swapping them would overwrite the living
	// nation.
	nations::copy_nation_attributes(w.s, t, nation(0));
	EXPECT_EQ(c.nation.national_value[t], dcon::modifier_id(3));
	EXPECT_EQ(c.nation.plurality[t], 12.0f);
	EXPECT_EQ(c.nation.prestige[t], 0.0f);
	EXPECT_EQ(c.nation.infamy[t], 0.0f);
	EXPECT_EQ(c.nation.revanchism[t], 0.0f);
	EXPECT_TRUE(c.nation.active_technologies.get(t, nth<dcon::technology_id>(1)));
	EXPECT_FALSE(c.nation.active_technologies.get(t, nth<dcon::technology_id>(0)));
	EXPECT_EQ(c.nation.issues.get(t, nth<dcon::issue_id>(0)), option);
	// An uncivilised source hands over its reforms.
	EXPECT_EQ(c.nation.reforms.get(t, nth<dcon::reform_id>(0)), nth<dcon::reform_option_id>(0));
	EXPECT_EQ(c.nation.upper_house.get(t, nth<dcon::ideology_id>(1)), 75.0f);
	EXPECT_EQ(c.nation.rgo_size.get(t, nth<dcon::commodity_id>(1)), 2.5f);
	EXPECT_EQ(c.nation.max_building_level.get(t, dcon::province_building_type_key(3)), 4);
	EXPECT_FALSE(c.nation.is_substate.get(t));
	EXPECT_FALSE(c.nation.last_issue_or_reform_change[t]);
	EXPECT_EQ(c.nation.election_ends[t], sys::date(1));
	// SetUp writes none of these sliders, so the 100 is a starting value set by the copy and not
	// one taken from the source.
	for(auto v : {c.nation.education_spending[t], c.nation.military_spending[t], c.nation.administrative_spending[t],
			c.nation.social_spending[t], c.nation.land_spending[t], c.nation.naval_spending[t],
			c.nation.construction_spending[t]})
		EXPECT_EQ(v, 100);
	// Domestic investment is left out of the reset to 100: the target's own 33 stays.
	EXPECT_EQ(c.nation.domestic_investment_spending[t], 33);
	EXPECT_EQ(c.nation.effective_land_spending[t], 1.0f);
	EXPECT_EQ(c.nation.spending_level[t], 1.0f);
	for(auto v : {c.nation.poor_tax[t], c.nation.middle_tax[t], c.nation.rich_tax[t]})
		EXPECT_EQ(v, 50);
	EXPECT_EQ(c.nation.tariffs[t], 0);
	// Culture, religion and colour from its own identity.
	EXPECT_EQ(c.nation.primary_culture[t], c.national_identity.primary_culture[nth<dcon::national_identity_id>(1)]);
	EXPECT_EQ(c.nation.color[t], 0x101u);
}

// SetUp gives a reform option to the source only. The target's slot is empty before the copy and
// must still be empty after it, although the civilised flag itself is copied.
TEST_F(revival, ACivilisedSourceKeepsTheRevivedNationsReforms) {
	auto& c = w.c;
	c.nation.is_civilized.set(nation(0), true);
	nations::copy_nation_attributes(w.s, nation(1), nation(0));
	EXPECT_TRUE(c.nation.is_civilized.get(nation(1)));
	EXPECT_FALSE(c.nation.reforms.get(nation(1), nth<dcon::reform_id>(0)));
}

TEST_F(revival, ACulturalUnionAcceptsItsWholeGroup) {
	auto& c = w.c;
	// Nation 4 takes the union identity 5 of group 0 (cultures 0 and 1).
	auto const union_identity = nth<dcon::national_identity_id>(5);
	c.national_identity.primary_culture[union_identity] = nth<dcon::culture_id>(0);
	// Nation 4 lets go of identity 4 before it takes identity 5, so it holds one identity when the
	// copy looks up its culture.
	c.identity_holder_set_nation(nth<dcon::national_identity_id>(4), dcon::nation_id{});
	c.identity_holder_set_nation(union_identity, nation(4));
	nations::copy_nation_attributes(w.s, nation(4), nation(0));
	EXPECT_EQ(c.nation.primary_culture[nation(4)], nth<dcon::culture_id>(0));
	// The primary culture is not listed among the accepted ones. Culture 1 shares its group and is
	// accepted; culture 2 lies outside the group and is not.
	EXPECT_FALSE(c.nation.accepted_cultures.get(nation(4), nth<dcon::culture_id>(0)));
	EXPECT_TRUE(c.nation.accepted_cultures.get(nation(4), nth<dcon::culture_id>(1)));
	EXPECT_FALSE(c.nation.accepted_cultures.get(nation(4), nth<dcon::culture_id>(2)));
}

TEST_F(revival, TheSweepRemovesOnlyMarkedNationsThatOwnNothing) {
	auto& c = w.c;
	// Nation 2 is marked but owns province 0, nation 3 is marked and owns nothing, and nation 4 is
	// unmarked and owns nothing. Only nation 3 meets both conditions for removal.
	w.give(0, 2);
	c.nation.marked_for_gc.set(nation(2), true);
	c.nation.marked_for_gc.set(nation(3), true);
	c.nation.prestige[nation(2)] = 7.0f;
	c.nation.prestige[nation(3)] = 7.0f;
	c.nation.prestige[nation(4)] = 7.0f; // owns nothing, not marked
	// Rebels of the removed nation go with it, also one holding a province; those of a living nation
	// stay.
	auto const doomed = c.create_rebel_faction();
	auto const kept = c.create_rebel_faction();
	auto const holder = c.create_rebel_faction();
	c.rebel_faction_set_ruler(doomed, nation(3));
	c.rebel_faction_set_ruler(kept, nation(2));
	c.rebel_faction_set_ruler(holder, nation(3));
	auto const held = dcon::province_id::from_index(5);
	c.province_set_rebel_faction(held, holder);
	nations::cleanup_dead_nations(w.s);
	// The sweep deletes the factions itself and leaves no cleanup pending.
	EXPECT_EQ(w.s.rebel_factions_dirty, 0);
	ASSERT_EQ(c.rebel_faction_size(), 1u);
	// The survivor was created second, at index 1, and moved to index 0 when the others were
	// deleted. The id in kept is therefore stale, and the test looks the row up by index.
	EXPECT_EQ(c.rebel_faction_get_ruler(dcon::rebel_faction_id::from_index(0)), nation(2));
	EXPECT_FALSE(c.province_rebel_control.rebel_faction[held]);
	EXPECT_FALSE(c.province_control.nation[held]); // not handed back to anyone
	// The mark is taken off a nation that still owns land, so it does not linger until the day
	// that nation loses its last province.
	EXPECT_FALSE(c.nation.marked_for_gc.get(nation(2)));
	EXPECT_EQ(c.nation.prestige[nation(2)], 7.0f);
	EXPECT_FALSE(c.nation.marked_for_gc.get(nation(3)));
	EXPECT_EQ(c.nation.prestige[nation(3)], 0.0f); // removed and re-created empty
	// The slot is filled again under the same index and gets its identity back.
	EXPECT_EQ(c.identity_holder_of_nation(nation(3)), nth<dcon::national_identity_id>(3));
	EXPECT_EQ(c.nation.prestige[nation(4)], 7.0f);
}

} // namespace

} // namespace nations_revival_test
