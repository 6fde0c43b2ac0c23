// A revolt from start to end in the small world: militant pops found a faction on day 5, its
// organisation grows day by day from their savings, the faction rises, its army besieges and takes
// the province, and its demands are enforced: the pops calm down and control returns to the owner.
#include <gtest/gtest.h>

#include <cstdint>

#include "core/rng.hpp"
#include "gamerules/military/movement.hpp"
#include "gamerules/rebels/rebels.hpp"
#include "rebels_world.hpp"
#include "script/trigger/codes.hpp"
#include "script/trigger/store.hpp"

namespace rebels_revolt_test {

using namespace rebels_test;

TEST(revolt, a_faction_forms_rises_takes_a_province_and_enforces_its_demands) {
	world w;
	auto& c = w.con();
	auto& s = w.s();
	s.defines.mil_to_autorise = 8.0f;
	s.defines.mil_to_join_rising = 9.0f;
	s.defines.prestige_hit_on_break_country = 0.0f;

	// Rebels of the nation: no target, spawn chance 1, demands enforced unconditionally.
	auto const t = c.create_rebel_type();
	c.rebel_type.area[t] = rebel::area_nation;
	sys::value_modifier_description chance;
	chance.factor = 1.0f;
	chance.first_segment_offset = uint16_t(s.value_modifier_segments.size());
	s.value_modifiers.push_back(chance);
	c.rebel_type.spawn_chance[t] = dcon::value_modifier_key(uint16_t(s.value_modifiers.size()));
	using namespace trigger;
	c.rebel_type.demands_enforced_trigger[t] = sys::commit_trigger_data(s, {uint16_t(codes::always | no_payload | association_eq)});
	dcon::size_all_arrays(s);

	auto const p = w.add_pop({.province = 1, .size = 10000.0f, .militancy = 10.0f, .literacy = 0.5f});
	c.pop.savings[p] = 1000.0f;
	(void)w.add_pop({.province = 3, .size = 5000.0f, .militancy = 2.0f});

	// Day 5: movements, memberships, removal.
	rebel::update_movements(s);
	for(auto q : c.pop_range())
		rebel::update_pop_rebel_membership(s, q);
	rebel::remove_invalid_factions(s);
	ASSERT_EQ(c.rebel_faction_size(), 1u);
	auto const f = c.pop_get_rebel_faction(p);
	ASSERT_TRUE(f);
	EXPECT_EQ(c.rebel_faction_get_ruler(f), nation(0));

	// Daily organisation: S = 1000 x 0.5 x 10 x 0.4 = 2000; + 2000 x 0.001 / 10 = 0.2 a day.
	for(int32_t day = 0; day < 3; ++day)
		rebel::update_factions(s);
	EXPECT_EQ(c.rebel_faction.possible_regiments[f], 10);
	EXPECT_FLOAT_EQ(c.rebel_faction.organization[f], 0.6f);
	rebel::update_factions(s);
	rebel::update_factions(s);
	EXPECT_FLOAT_EQ(c.rebel_faction.organization[f], 1.0f);

	// Day 28: chance 10 / 20 + 0.05 + 0.02 = 0.57; rises on a day its draw is below that.
	float const chance_today = rebel::get_faction_revolt_chance(s, f);
	EXPECT_FLOAT_EQ(chance_today, 0.57f);
	while(!(chance_today > float(rng::random64_with_counter(s, s.current_date.value, uint32_t(f.value)) & 0xFFFF) / 65536.0f))
		s.current_date += 1;
	rebel::trigger_revolts(s);
	// k = int(10 x 0.2) = 2, but a pop raises one regiment per rising (of its int(10000 x 0.2 / 1000) = 2).
	EXPECT_EQ(rebel::get_faction_active_regiments(s, f), 1);
	EXPECT_FLOAT_EQ(c.rebel_faction.organization[f], 0.0f);
	ASSERT_EQ(c.army_rebel_control_of_controller(f).size(), 1u);

	// The rebel army besieges province 1 until it takes it.
	int32_t days = 0;
	while(c.province_get_rebel_faction(prov(1)) != f && days < 400) {
		s.current_date += 1;
		military::update_sieges(s);
		++days;
	}
	ASSERT_EQ(c.province_get_rebel_faction(prov(1)), f) << days;
	EXPECT_FALSE(c.province_control.nation[prov(1)]);

	// Day 24: the demands are enforced.
	rebel::execute_rebel_victories(s);
	EXPECT_EQ(c.rebel_faction_size(), 0u);
	EXPECT_FLOAT_EQ(c.pop.militancy[p], 2.0f);
	EXPECT_FALSE(c.province_get_rebel_faction(prov(1)));
	EXPECT_EQ(c.province_control.nation[prov(1)], nation(0));
}

} // namespace rebels_revolt_test
