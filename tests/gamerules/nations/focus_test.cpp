// National focuses: how many a nation may use and uses, where the flashpoint focus may go, and the
// limits of promotion focuses.
#include <gtest/gtest.h>

#include "gamerules/nations/nations.hpp"
#include "tests/gamerules/nations/nations_fixture.hpp"

namespace nations_focus_test {

namespace {

using namespace nations_test;

// Four states of three provinces each, owned two and two by nations 0 and 1, plus a flashpoint
// focus and a promotion focus. States 0 and 1 are home to nation 0 and states 2 and 3 are abroad.
struct focus : ::testing::Test {
	world w;
	dcon::national_focus_id flashpoint;
	dcon::national_focus_id promote;
	dcon::state_instance_id states[4];
	void SetUp() override {
		auto& c = w.c;
		flashpoint = c.create_national_focus();
		promote = c.create_national_focus();
		// This entry is what makes the first focus the flashpoint one. The focus object itself has
		// nothing set on it.
		w.s.national_definitions.flashpoint_focus = flashpoint;
		// Rank 16 is still a secondary power and rank 17 is past it, so the tests use these two
		// values on either side of the boundary.
		w.s.defines.colonial_rank = 16.0f;
		w.s.defines.national_focus_divider = 1000.0f;
		// Nation 0 owns definitions 0 and 1, nation 1 definitions 2 and 3.
		for(int32_t p = 0; p < 12; ++p)
			w.give(p, p < 6 ? 0 : 1);
		for(int32_t d = 0; d < 4; ++d) {
			states[d] = c.create_state_instance();
			c.state_instance.definition[states[d]] = nth<dcon::state_definition_id>(d);
			c.state_instance.capital[states[d]] = prov(d * 3);
			c.state_ownership_set_nation(states[d], nation(d < 2 ? 0 : 1));
		}
	}
};

TEST_F(focus, HowManyFocusesANationMayUseAndUses) {
	auto& c = w.c;
	auto const n = nation(0);
	c.nation.primary_culture[n] = nth<dcon::culture_id>(0);
	c.nation.accepted_cultures.set(n, nth<dcon::culture_id>(1), true);
	c.nation.demographics.get(n, demographics::to_key(w.s, nth<dcon::culture_id>(0))) = 2500.0f;
	c.nation.demographics.get(n, demographics::to_key(w.s, nth<dcon::culture_id>(1))) = 1600.0f;
	// Counting these people too would give (4100 + 9000) / 1000 = 13 focuses from population, and
	// the limit of 4 checked below would not hold.
	c.nation.demographics.get(n, demographics::to_key(w.s, nth<dcon::culture_id>(2))) = 9000.0f; // not accepted
	w.modifier(0, sys::national_mod_offsets::max_national_focus) = 2.9f;
	EXPECT_EQ(nations::max_national_focuses(w.s, n), 3); // int(3.9), int(4.1)
	// The modifier side is now 1 + 9 = 10, so the smaller limit comes from the 4100 accepted
	// people.
	w.modifier(0, sys::national_mod_offsets::max_national_focus) = 9.0f;
	EXPECT_EQ(nations::max_national_focuses(w.s, n), 4);
	// 10 / 1000 truncates to 0, which is raised to 1.
	c.nation.demographics.get(n, demographics::to_key(w.s, nth<dcon::culture_id>(0))) = 10.0f;
	c.nation.demographics.get(n, demographics::to_key(w.s, nth<dcon::culture_id>(1))) = 0.0f;
	EXPECT_EQ(nations::max_national_focuses(w.s, n), 1); // too few people: still one
	// A divider of 0 takes the population limit out instead of dividing by it, which leaves int(1
	// + 9) = 10.
	w.s.defines.national_focus_divider = 0.0f;
	EXPECT_EQ(nations::max_national_focuses(w.s, n), 10);

	EXPECT_EQ(nations::national_focuses_in_use(w.s, n), 0);
	c.state_instance.owner_focus[states[0]] = promote;
	c.state_instance.owner_focus[states[1]] = promote;
	// The focus abroad is stored on the nation and not as the state's owner_focus, so the count
	// has to add it to the two at home.
	c.nation_set_state(n, states[2]);
	EXPECT_EQ(nations::national_focuses_in_use(w.s, n), 3);
}

TEST_F(focus, TheFlashpointFocusAbroad) {
	auto& c = w.c;
	auto const me = nation(0);
	auto const target = states[2];
	(void)c.create_core_if_absent(prov(7), nth<dcon::national_identity_id>(0));
	c.nation.primary_culture[me] = nth<dcon::culture_id>(0);
	// The owner of the target has another primary culture and does not accept culture 0, which the
	// flashpoint focus needs.
	c.nation.primary_culture[nation(1)] = nth<dcon::culture_id>(2);
	// From here on each block breaks one condition and then restores it, so each refusal has a
	// single cause.
	c.nation.rank[me] = 17;
	EXPECT_TRUE(nations::can_set_national_focus(w.s, me, target, flashpoint));
	// The null focus stands for taking a focus away, and this is allowed abroad too.
	EXPECT_TRUE(nations::can_set_national_focus(w.s, me, target, dcon::national_focus_id{}));
	EXPECT_FALSE(nations::can_set_national_focus(w.s, me, target, promote)); // only the flashpoint abroad
	EXPECT_FALSE(nations::can_set_national_focus(w.s, me, states[3], flashpoint)); // no core there

	c.nation.rank[me] = 16; // a secondary power
	EXPECT_FALSE(nations::can_set_national_focus(w.s, me, target, flashpoint));
	c.nation.rank[me] = 17;

	c.nation.accepted_cultures.set(nation(1), nth<dcon::culture_id>(0), true);
	EXPECT_FALSE(nations::can_set_national_focus(w.s, me, target, flashpoint));
	c.nation.accepted_cultures.set(nation(1), nth<dcon::culture_id>(0), false);

	c.national_identity.is_not_releasable.set(nth<dcon::national_identity_id>(0), true);
	EXPECT_FALSE(nations::can_set_national_focus(w.s, me, target, flashpoint));
	c.national_identity.is_not_releasable.set(nth<dcon::national_identity_id>(0), false);

	c.nation_set_state(nation(2), target); // someone else's flashpoint is there
	EXPECT_FALSE(nations::can_set_national_focus(w.s, me, target, flashpoint));
	// Setting the null state removes nation 2's focus and frees the target again.
	c.nation_set_state(nation(2), dcon::state_instance_id{});

	// At home the flashpoint focus is never allowed; a focus without conditions is.
	EXPECT_FALSE(nations::can_set_national_focus(w.s, me, states[0], flashpoint));
	EXPECT_TRUE(nations::can_set_national_focus(w.s, me, states[0], promote));
	auto const ideology = nth<dcon::ideology_id>(0);
	// Until now the focus named no ideology and was allowed at home. Naming one adds the
	// conditions checked next.
	c.national_focus.ideology[promote] = ideology;
	EXPECT_FALSE(nations::can_set_national_focus(w.s, me, states[0], promote)); // not enabled
	c.ideology.enabled.set(ideology, true);
	// The ideology is enabled by now, so the refusal that follows comes from nation 0 not being
	// civilised.
	c.ideology.is_civilized_only.set(ideology, true);
	EXPECT_FALSE(nations::can_set_national_focus(w.s, me, states[0], promote));
	c.nation.is_civilized.set(me, true);
	EXPECT_TRUE(nations::can_set_national_focus(w.s, me, states[0], promote));
}

TEST_F(focus, PromotionLimits) {
	auto& c = w.c;
	auto const st = states[0];
	auto const clergy = nth<dcon::pop_type_id>(0);
	auto const soldiers = nth<dcon::pop_type_id>(1);
	w.s.culture_definitions.clergy = clergy;
	w.s.culture_definitions.soldiers = soldiers;
	// 0.04 x 1000 people gives a limit of 40 clergy. The soldiers' limit of 50 in the table is 5
	// percent and does not come from this define.
	w.s.defines.max_clergy_for_literacy = 0.04f;
	c.state_instance.demographics.get(st, demographics::key(demographics::total)) = 1000.0f;
	struct {
		dcon::pop_type_id type;
		float size;
		bool over;
	} const cases[] = {
		{clergy, 40.0f, false}, // exactly the limit is not over it
		{clergy, 41.0f, true},
		{soldiers, 50.0f, false},
		{soldiers, 51.0f, true},
		{nth<dcon::pop_type_id>(2), 999.0f, false}, // any other type never
	};
	for(auto const& k : cases) {
		c.national_focus.promotion_type[promote] = k.type;
		// The size is stored under the same type that the focus promotes, so each row tests its
		// own type whatever earlier rows left behind.
		c.state_instance.demographics.get(st, demographics::to_key(w.s, k.type)) = k.size;
		EXPECT_EQ(nations::promotion_focus_over_limit(w.s, st, promote), k.over) << k.type.index() << " " << k.size;
	}
	// An empty state is over no limit.
	c.state_instance.demographics.get(st, demographics::key(demographics::total)) = 0.0f;
	c.national_focus.promotion_type[promote] = soldiers;
	EXPECT_FALSE(nations::promotion_focus_over_limit(w.s, st, promote));
}

} // namespace

} // namespace nations_focus_test
