// Full tables: without a free movement, faction, regiment or army row nothing is created and nothing
// is left half done.
#include <gtest/gtest.h>

#include <cstdint>

#include "core/rng.hpp"
#include "gamerules/rebels/rebels.hpp"
#include "rebels_world.hpp"

namespace rebels_capacity_test {

using namespace rebels_test;

TEST(rebel_capacity, no_movement_is_created_without_a_free_row) {
	world w;
	auto& c = w.con();
	// The create call returns an invalid id, which tests false, once the table has no free row, so
	// the loop ends with it full.
	while(c.create_movement()) {
	}
	uint32_t const full = c.movement_size();
	auto const p = w.add_pop({.province = 1, .consciousness = 2.0f, .literacy = 1.0f});
	w.share(p, 4) = 1.0f;
	rebel::update_pop_movement(w.s(), p);
	EXPECT_EQ(c.movement_size(), full);
	EXPECT_FALSE(c.pop_get_movement(p));
}

TEST(rebel_capacity, no_faction_is_founded_without_a_free_row) {
	world w;
	auto& c = w.con();
	auto const t = c.create_rebel_type();
	sys::value_modifier_description chance;
	chance.factor = 1.0f;
	w.s().value_modifiers.push_back(chance);
	// The size is read after the push, so the key is built from the new count, one more than the
	// modifier's index.
	c.rebel_type.spawn_chance[t] = dcon::value_modifier_key(uint16_t(w.s().value_modifiers.size()));
	dcon::size_all_arrays(w.s());
	// The filler factions all go to nation 1, so nation 0, which rules the pop's province, starts
	// with no rebellion of its own.
	while(auto const f = c.create_rebel_faction())
		(void)c.try_create_rebellion_within(f, nation(1));
	uint32_t const full = c.rebel_faction_size();
	// Militancy 9 is above the joining threshold of 8.
	auto const p = w.add_pop({.province = 1, .militancy = 9.0f});
	rebel::update_pop_rebel_membership(w.s(), p);
	EXPECT_EQ(c.rebel_faction_size(), full);
	EXPECT_FALSE(c.pop_get_rebel_faction(p));
	// A founding broken off halfway could show here as a leftover link to nation 0.
	EXPECT_TRUE(c.rebellion_within_of_ruler(nation(0)).empty());
}

// A rising faction whose regiment (or army) cannot be made raises nothing and leaves no row behind.
TEST(rebel_capacity, revolts_stop_raising_when_a_table_is_full) {
	for(bool armies_full : {false, true}) {
		world w;
		auto& c = w.con();
		auto const t = c.create_rebel_type();
		dcon::size_all_arrays(w.s());
		auto const f = c.create_rebel_faction();
		c.rebel_faction.type[f] = t;
		(void)c.try_create_rebellion_within(f, nation(0));
		rebel::add_pop_to_faction(w.s(), w.add_pop({.province = 1, .size = 50000.0f, .militancy = 10.0f}), f);
		// The sum is capped at 1 and the draw is at most 65535 / 65536, so the faction rises on
		// whatever day it is.
		c.rebel_faction.organization[f] = 1.0f; // chance 50 / 20: certain
		if(armies_full) {
			while(c.create_army()) {
			}
		} else {
			while(c.create_regiment()) {
			}
		}
		auto const live = [&](auto range) {
			uint32_t n = 0;
			for(auto r : range) {
				(void)r;
				++n;
			}
			return n;
		};
		// Counted after the filling, so an army left without its regiment, or a regiment without
		// its army, shows as one row too many.
		uint32_t const regiments = live(c.regiment_range());
		uint32_t const armies = live(c.army_range());
		rebel::trigger_revolts(w.s());
		EXPECT_EQ(live(c.regiment_range()), regiments) << armies_full;
		EXPECT_EQ(live(c.army_range()), armies) << armies_full;
		EXPECT_EQ(rebel::get_faction_active_regiments(w.s(), f), 0) << armies_full;
	}
}

} // namespace rebels_capacity_test
