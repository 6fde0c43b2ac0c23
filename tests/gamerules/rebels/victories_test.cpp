// Rebel victories (who wins, what winning does, the demands' draw) and the defection of rebel-held
// provinces (delay, receiving nation, revival).
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/rng.hpp"
#include "gamerules/nations/nations.hpp"
#include "queries/nation_queries.hpp"
#include "gamerules/rebels/rebels.hpp"
#include "rebels_world.hpp"
#include "script/effect/codes.hpp"
#include "script/effect/store.hpp"
#include "script/trigger/codes.hpp"
#include "script/trigger/store.hpp"

namespace rebels_victories_test {

using namespace rebels_test;

namespace {

dcon::trigger_key constant_condition(sys::state& s, bool holds) {
	using namespace trigger;
	return sys::commit_trigger_data(s, {uint16_t(codes::always | no_payload | (holds ? association_eq : association_ne))});
}

struct rebels {
	dcon::rebel_type_id type;
	dcon::rebel_faction_id faction;
};

// A faction of a new type in nation 0 holding province 2, with `regiments` regiments in an army there.
rebels add_rebels(world& w, int32_t regiments, uint8_t defection = rebel::defection_none) {
	auto& c = w.con();
	auto const t = c.create_rebel_type();
	c.rebel_type.defection[t] = defection;
	dcon::size_all_arrays(w.s());
	auto const f = c.create_rebel_faction();
	c.rebel_faction.type[f] = t;
	(void)c.try_create_rebellion_within(f, nation(0));
	c.province_set_rebel_faction(prov(2), f);
	c.province_control_set_nation(prov(2), dcon::nation_id{});
	if(regiments > 0) {
		auto const a = movement_test::add_army(w.s(), dcon::nation_id{}, 2, {});
		for(int32_t i = 0; i < regiments; ++i)
			c.regiment_set_army(c.create_regiment(), a);
		c.army_rebel_control_set_controller(a, f);
	}
	return {t, f};
}

} // namespace

TEST(rebel_victories, only_rebels_with_armies_and_a_holding_condition_win) {
	struct win_case {
		char const* name;
		int32_t regiments;
		int32_t condition; // -1 none, 0 fails, 1 holds
		bool wins;
	};
	win_case const cases[] = {
		{"armies and a holding condition", 2, 1, true},
		{"no armies left", 0, 1, false},
		{"condition fails", 2, 0, false},
		{"no condition", 2, -1, false},
	};
	for(auto const& k : cases) {
		world w;
		auto& c = w.con();
		auto const r = add_rebels(w, k.regiments);
		if(k.condition >= 0)
			c.rebel_type.demands_enforced_trigger[r.type] = constant_condition(w.s(), k.condition == 1);
		rebel::execute_rebel_victories(w.s());
		EXPECT_EQ(c.rebel_faction_size() == 0, k.wins) << k.name;
	}
}

// No government change, no ideology: the pops calm down by 8 (not below 0), prestige falls by
// prestige x prestige_hit_on_break_country unscaled by the prestige modifier, alliances break, the
// provinces return to their owner's control and the faction goes.
TEST(rebel_victories, winning_rebels_calm_cost_prestige_and_dissolve) {
	world w;
	auto& c = w.con();
	w.s().defines.prestige_hit_on_break_country = -0.25f;
	auto const r = add_rebels(w, 1);
	c.rebel_type.demands_enforced_trigger[r.type] = constant_condition(w.s(), true);
	c.rebel_type.break_alliance_on_win.set(r.type, true);
	c.nation.prestige[nation(0)] = 100.0f;
	c.nation.modifier_values.get(nation(0), dcon::national_modifier_value_key(uint8_t(sys::national_mod_offsets::prestige))) =
		1.0f;
	nations::make_alliance(w.s(), nation(0), nation(1));
	ASSERT_TRUE(nations::are_allied(w.s(), nation(0), nation(1)));
	auto const angry = w.add_pop({.province = 2, .militancy = 10.0f});
	auto const fed_up = w.add_pop({.province = 2, .militancy = 5.0f});
	rebel::add_pop_to_faction(w.s(), angry, r.faction);
	rebel::add_pop_to_faction(w.s(), fed_up, r.faction);

	rebel::execute_rebel_victories(w.s());

	EXPECT_EQ(c.rebel_faction_size(), 0u);
	EXPECT_FLOAT_EQ(c.pop.militancy[angry], 2.0f);
	EXPECT_FLOAT_EQ(c.pop.militancy[fed_up], 0.0f);
	EXPECT_FLOAT_EQ(c.nation.prestige[nation(0)], 75.0f);
	EXPECT_FALSE(nations::are_allied(w.s(), nation(0), nation(1)));
	EXPECT_FALSE(c.province_get_rebel_faction(prov(2)));
	EXPECT_EQ(c.province_control.nation[prov(2)], nation(0));
	EXPECT_FALSE(c.pop_get_rebel_faction(angry));
}

// The demands effect runs with the date sixth and (nation index) ^ (16 x faction index) seventh: a
// random scope of chance 50 around prestige + 1 runs as the draw of those values says.
TEST(rebel_victories, the_demands_draw_by_date_nation_and_faction) {
	int32_t ran = 0;
	constexpr int32_t trials = 12;
	for(int32_t k = 0; k < trials; ++k) {
		world w;
		auto& c = w.con();
		w.s().defines.prestige_hit_on_break_country = 0.0f;
		w.s().current_date += 5 * k;
		for(int32_t i = 0; i < k % 3; ++i) {
			auto const extra = c.create_rebel_faction(); // a faction without armies never wins
			(void)c.try_create_rebellion_within(extra, nation(1));
		}
		auto const r = add_rebels(w, 1);
		c.rebel_type.demands_enforced_trigger[r.type] = constant_condition(w.s(), true);
		c.rebel_type.demands_enforced_effect[r.type] = sys::commit_effect_data(w.s(),
			{effect::random_scope, 5, 50, effect::prestige, 0x0000, 0x3F80});
		c.nation.prestige[nation(0)] = 10.0f;
		uint32_t const seventh = uint32_t(nation(0).index()) ^ (16u * uint32_t(r.faction.index()));
		bool const expected = rng::random64_with_counter(w.s(), seventh, w.s().current_date.value) % 100 < 50;

		rebel::execute_rebel_victories(w.s());

		bool const gained = c.nation.prestige[nation(0)] == 11.0f;
		EXPECT_EQ(gained, expected) << k;
		ran += gained ? 1 : 0;
	}
	EXPECT_GT(ran, 0);
	EXPECT_LT(ran, trials);
}

// The province has been rebel-held since `held_days` ago; the type's delay is 2 months (62 days).
TEST(province_defections, a_rebel_held_province_defects_after_its_delay) {
	struct delay_case {
		char const* name;
		uint8_t defection;
		uint8_t delay;
		int32_t held_days;
		bool defects;
	};
	delay_case const cases[] = {
		{"delay over", rebel::defection_culture, 2, 62, true},
		{"a day short", rebel::defection_culture, 2, 61, false},
		{"no delay: at once", rebel::defection_culture, 0, 0, true},
		{"any takes nothing", rebel::defection_any, 0, 100, false},
		{"none takes nothing", rebel::defection_none, 0, 100, false},
	};
	for(auto const& k : cases) {
		world w;
		auto& c = w.con();
		auto const r = add_rebels(w, 0, k.defection);
		c.rebel_type.defect_delay[r.type] = k.delay;
		c.rebel_faction.primary_culture[r.faction] = cult(1);
		c.province.last_control_change[prov(2)] = w.s().current_date + (-k.held_days);

		rebel::update_province_defections(w.s());

		// Identity 3 (culture 1) has a core on province 2 and its nation owns nothing: it is revived.
		EXPECT_EQ(c.province_ownership.nation[prov(2)], k.defects ? nation(3) : nation(0)) << k.name;
	}
}

TEST(province_defections, an_existing_nation_of_the_culture_comes_before_a_revived_one) {
	world w;
	auto& c = w.con();
	auto const r = add_rebels(w, 0, rebel::defection_culture);
	c.rebel_faction.primary_culture[r.faction] = cult(1);
	// Identity 2 (nation 2, which owns provinces) also has culture 1, with a core after identity 3's.
	c.national_identity.primary_culture[identity(2)] = cult(1);
	(void)c.create_core(prov(2), identity(2));
	EXPECT_EQ(rebel::get_defection_nation(w.s(), prov(2), r.faction), nation(2));

	// Culture group and religion look the same way; pan-nationalists only at their own target.
	c.rebel_type.defection[r.type] = rebel::defection_culture_group;
	c.rebel_faction.primary_culture_group[r.faction] = dcon::culture_group_id::from_index(0);
	EXPECT_EQ(rebel::get_defection_nation(w.s(), prov(2), r.faction), nation(0)); // identity 0 first, culture 0
	c.rebel_type.defection[r.type] = rebel::defection_religion;
	c.rebel_faction.religion[r.faction] = dcon::religion_id::from_index(1);
	c.nation.religion[nation(2)] = dcon::religion_id::from_index(1);
	EXPECT_EQ(rebel::get_defection_nation(w.s(), prov(2), r.faction), nation(2));
	c.rebel_type.defection[r.type] = rebel::defection_pan_nationalist;
	c.rebel_faction.defection_target[r.faction] = identity(3);
	EXPECT_EQ(rebel::get_defection_nation(w.s(), prov(2), r.faction), dcon::nation_id{}); // nation 3 owns nothing
	c.rebel_faction.defection_target[r.faction] = identity(2);
	EXPECT_EQ(rebel::get_defection_nation(w.s(), prov(2), r.faction), nation(2));
}

// An identity that may not be released is never revived.
TEST(province_defections, unreleasable_identities_are_not_revived) {
	world w;
	auto& c = w.con();
	auto const r = add_rebels(w, 0, rebel::defection_culture);
	c.rebel_faction.primary_culture[r.faction] = cult(1);
	c.national_identity.is_not_releasable.set(identity(3), true);
	c.province.last_control_change[prov(2)] = w.s().current_date;
	rebel::update_province_defections(w.s());
	EXPECT_EQ(c.province_ownership.nation[prov(2)], nation(0));
}

} // namespace rebels_victories_test
