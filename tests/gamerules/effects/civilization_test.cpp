// The effects that westernise a nation and take it back.
#include <gtest/gtest.h>

#include "gamerules/effects/interpreter.hpp"
#include "script/effect/store.hpp"
#include "tests/gamerules/culture/reforms_world.hpp"

namespace effects_civilization_test {

namespace {

using namespace reforms_test;

// Both effects consist of their code alone, hence the no_payload bit. The this and from slots stay
// empty (-1), so only the primary slot can name the nation.
uint32_t run(world& w, uint16_t code, int32_t primary) {
	return effect::execute(w.s, sys::commit_effect_data(w.s, {uint16_t(code | effect::no_payload)}), primary, -1, -1, 0, 0);
}

TEST(civilized_effects, change_the_status_of_the_primary_nation_and_its_options) {
	world w;
	auto& c = w.c;
	EXPECT_EQ(run(w, effect::civilized_yes, 2), 0u);
	EXPECT_TRUE(c.nation.is_civilized.get(nation(2)));
	// Becoming civilized also clears the nation's option in the military reform group.
	EXPECT_FALSE(c.nation.reforms.get(nation(2), w.military));
	EXPECT_EQ(run(w, effect::civilized_no, 0), 0u);
	EXPECT_FALSE(c.nation.is_civilized.get(nation(0)));
	// The way back does the opposite: the military group gets m[0], while the social issue is
	// cleared.
	EXPECT_EQ(c.nation.reforms.get(nation(0), w.military), w.m[0]);
	EXPECT_FALSE(c.nation.issues.get(nation(0), w.social));
	// No nation in the slot: nothing happens.
	EXPECT_EQ(run(w, effect::civilized_yes, -1), 0u);
	EXPECT_EQ(run(w, effect::civilized_no, 40), 0u);
	// Neither call may have touched another nation's status.
	EXPECT_TRUE(c.nation.is_civilized.get(nation(1)));
	EXPECT_FALSE(c.nation.is_civilized.get(nation(3)));
}

} // namespace

} // namespace effects_civilization_test
