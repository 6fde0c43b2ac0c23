// Rebel factions: membership (fitting, founding, spawn weights), regiment worths, removal of invalid
// factions, organisation against hand values at 1 and 4 workers, revolt chances, and revolts with
// their draw and their regiment limits.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "core/rng.hpp"
#include "gamerules/rebels/rebels.hpp"
#include "platform/parallel.hpp"
#include "rebels_world.hpp"
#include "script/trigger/codes.hpp"
#include "script/trigger/store.hpp"

namespace rebels_factions_test {

using namespace rebels_test;

namespace {

// A spawn chance of a constant factor (no segments).
dcon::value_modifier_key constant_chance(sys::state& s, float factor) {
	sys::value_modifier_description d;
	d.factor = factor;
	d.first_segment_offset = uint16_t(s.value_modifier_segments.size());
	d.segments_count = 0;
	s.value_modifiers.push_back(d);
	return dcon::value_modifier_key(uint16_t(s.value_modifiers.size()));
}

dcon::rebel_type_id add_type(world& w, float chance, uint8_t defection = rebel::defection_none,
	uint8_t independence = rebel::independence_none) {
	auto& c = w.con();
	auto const t = c.create_rebel_type();
	c.rebel_type.spawn_chance[t] = constant_chance(w.s(), chance);
	c.rebel_type.defection[t] = defection;
	c.rebel_type.independence[t] = independence;
	dcon::size_all_arrays(w.s());
	return t;
}

dcon::rebel_faction_id add_faction(world& w, dcon::rebel_type_id t, int32_t n) {
	auto& c = w.con();
	auto const f = c.create_rebel_faction();
	c.rebel_faction.type[f] = t;
	(void)c.try_create_rebellion_within(f, nation(n));
	return f;
}

// Moves the date on to a day on which the faction's roll lies below its chance.
void pick_rising_day(world& w, dcon::rebel_faction_id f) {
	float const chance = rebel::get_faction_revolt_chance(w.s(), f);
	ASSERT_GT(chance, 0.0f);
	for(;;) {
		auto const bits = rng::random64_with_counter(w.s(), w.s().current_date.value, uint32_t(f.value));
		if(chance > float(bits & 0xFFFF) / 65536.0f)
			return;
		w.s().current_date += 1;
	}
}

} // namespace

// pop_size_per_regiment is 1000: a pop of 2600 is worth 2 regiments, computed from its size when it
// joins and again when it leaves.
TEST(factions, a_pop_adds_and_takes_its_regiment_worth) {
	world w;
	auto& c = w.con();
	auto const t = add_type(w, 1.0f);
	auto const f = add_faction(w, t, 0);
	auto const g = add_faction(w, t, 0);
	auto const p = w.add_pop({.province = 1, .size = 2600.0f});
	rebel::add_pop_to_faction(w.s(), p, f);
	EXPECT_EQ(c.rebel_faction.possible_regiments[f], 2);
	rebel::add_pop_to_faction(w.s(), p, g); // moves, taking its worth along
	EXPECT_EQ(c.rebel_faction.possible_regiments[f], 0);
	EXPECT_EQ(c.rebel_faction.possible_regiments[g], 2);
	c.pop.size[p] = 1900.0f;
	rebel::remove_pop_from_faction(w.s(), p);
	EXPECT_EQ(c.rebel_faction.possible_regiments[g], 1);
	EXPECT_FALSE(c.pop_get_rebel_faction(p));
}

TEST(factions, militant_pops_found_join_or_leave_factions) {
	world w;
	auto& c = w.con();
	auto const plain = add_type(w, 1.0f);
	// Culture independence: only pops not of an accepted culture, with a core of their culture.
	auto const separatist = add_type(w, 2.0f, rebel::defection_none, rebel::independence_culture);

	auto const loyal = w.add_pop({.province = 1, .militancy = 8.0f});
	auto const calm = w.add_pop({.province = 1, .militancy = 7.99f});
	auto const minority = w.add_pop({.province = 2, .culture = 1, .militancy = 9.0f, .accepted = false});
	auto const second = w.add_pop({.province = 1, .militancy = 9.0f});
	for(auto p : {loyal, calm, minority, second})
		rebel::update_pop_rebel_membership(w.s(), p);

	ASSERT_EQ(c.rebel_faction_size(), 2u);
	auto const f = c.pop_get_rebel_faction(loyal);
	ASSERT_TRUE(f);
	EXPECT_EQ(c.rebel_faction.type[f], plain);
	EXPECT_EQ(c.rebel_faction_get_ruler(f), nation(0));
	EXPECT_FALSE(c.pop_get_rebel_faction(calm));
	// The second pop finds the existing faction as good as a new one: it joins the existing one.
	EXPECT_EQ(c.pop_get_rebel_faction(second), f);
	auto const g = c.pop_get_rebel_faction(minority);
	ASSERT_TRUE(g);
	EXPECT_EQ(c.rebel_faction.type[g], separatist);
	EXPECT_EQ(c.rebel_faction.defection_target[g], identity(3));
	EXPECT_EQ(c.rebel_faction.primary_culture[g], cult(1));
	EXPECT_FALSE(rebel::pop_fits_faction(w.s(), loyal, g));
	EXPECT_FALSE(rebel::pop_can_form_faction(w.s(), minority, plain));

	// Militancy just below the threshold: the pop leaves.
	c.pop.militancy[loyal] = 7.99f;
	rebel::update_pop_rebel_membership(w.s(), loyal);
	EXPECT_FALSE(c.pop_get_rebel_faction(loyal));
}

// The day's walk over every pop ends as each pop's own update taken in row order does, with pops
// below the joining militancy inside and outside factions, a NaN militancy and a removed row.
TEST(factions, the_walk_over_all_pops_matches_each_pops_update_in_order) {
	auto build = [](world& w) {
		auto& c = w.con();
		auto const plain = add_type(w, 1.0f);
		(void)add_type(w, 2.0f, rebel::defection_none, rebel::independence_culture);
		auto const old = add_faction(w, plain, 0);
		float const militancy[] = {9.0f, 7.99f, 9.0f, 0.0f, std::numeric_limits<float>::quiet_NaN(), 8.0f, 2.0f, 9.0f};
		for(int32_t k = 0; k < int32_t(std::size(militancy)); ++k) {
			auto const p = w.add_pop({.province = k % 6, .culture = k % 3 == 2 ? 1 : 0, .size = 1000.0f + 500.0f * float(k),
				.militancy = militancy[k], .accepted = k % 3 != 2});
			if(k == 3 || k == 6 || k == 7)
				rebel::add_pop_to_faction(w.s(), p, old); // 3 and 6 are calm by now and leave
		}
		c.delete_pop(dcon::pop_id::from_index(1));
	};
	world walked;
	build(walked);
	rebel::update_all_pop_rebel_memberships(walked.s());
	world one_by_one;
	build(one_by_one);
	for(uint32_t i = 0; i < one_by_one.con().pop_size(); ++i)
		rebel::update_pop_rebel_membership(one_by_one.s(), dcon::pop_id::from_index(i));

	auto& a = walked.con();
	auto& b = one_by_one.con();
	ASSERT_EQ(a.pop_size(), b.pop_size());
	for(uint32_t i = 0; i < a.pop_size(); ++i) {
		auto const p = dcon::pop_id::from_index(i);
		EXPECT_EQ(a.pop_get_rebel_faction(p), b.pop_get_rebel_faction(p)) << "pop " << i;
	}
	ASSERT_EQ(a.rebel_faction_size(), b.rebel_faction_size());
	for(uint32_t i = 0; i < a.rebel_faction_size(); ++i) {
		auto const f = dcon::rebel_faction_id::from_index(i);
		EXPECT_EQ(a.rebel_faction.type[f], b.rebel_faction.type[f]) << "faction " << i;
		EXPECT_EQ(a.rebel_faction.possible_regiments[f], b.rebel_faction.possible_regiments[f]) << "faction " << i;
	}
	// The fixture means something only when pops joined (at the threshold too), stayed and left (the
	// last pop took the removed row 1).
	EXPECT_TRUE(a.pop_get_rebel_faction(dcon::pop_id::from_index(0)));
	EXPECT_TRUE(a.pop_get_rebel_faction(dcon::pop_id::from_index(5)));
	EXPECT_EQ(a.pop_get_rebel_faction(dcon::pop_id::from_index(1)), a.pop_get_rebel_faction(dcon::pop_id::from_index(0)));
	EXPECT_FALSE(a.pop_get_rebel_faction(dcon::pop_id::from_index(3)));
	EXPECT_FALSE(a.pop_get_rebel_faction(dcon::pop_id::from_index(6)));
}

TEST(factions, with_every_spawn_chance_zero_no_faction_row_survives) {
	world w;
	(void)add_type(w, 0.0f);
	(void)add_type(w, 0.0f, rebel::defection_culture, rebel::independence_culture);
	auto const p = w.add_pop({.province = 2, .culture = 1, .militancy = 9.0f, .accepted = false});
	auto const q = w.add_pop({.province = 1, .militancy = 9.0f});
	rebel::update_pop_rebel_membership(w.s(), p);
	rebel::update_pop_rebel_membership(w.s(), q);
	EXPECT_EQ(w.con().rebel_faction_size(), 0u);
	EXPECT_FALSE(w.con().pop_get_rebel_faction(p));
}

// A pop joins the faction that holds its province when it fits it.
TEST(factions, a_pop_joins_the_faction_holding_its_province) {
	world w;
	auto& c = w.con();
	auto const t = add_type(w, 1.0f);
	auto const other = add_type(w, 5.0f);
	auto const holder = add_faction(w, t, 0);
	c.province_set_rebel_faction(prov(1), holder);
	auto const p = w.add_pop({.province = 1, .militancy = 9.0f});
	rebel::update_pop_rebel_membership(w.s(), p);
	EXPECT_EQ(c.pop_get_rebel_faction(p), holder);
	(void)other;
}

// Day 5: a faction without pops goes and its province returns to its owner's control; a faction that
// fights for its own nation's identity calms its pops and goes.
TEST(factions, invalid_factions_are_removed) {
	world w;
	auto& c = w.con();
	auto const t = add_type(w, 1.0f, rebel::defection_culture);
	auto const empty = add_faction(w, t, 0);
	c.province_set_rebel_faction(prov(2), empty);
	c.province_control_set_nation(prov(2), dcon::nation_id{});
	auto const own = add_faction(w, t, 1);
	c.rebel_faction.defection_target[own] = identity(1);
	auto const p = w.add_pop({.province = 4, .militancy = 9.0f});
	rebel::add_pop_to_faction(w.s(), p, own);
	auto const kept = add_faction(w, t, 2);
	c.rebel_faction.defection_target[kept] = identity(3);
	auto const q = w.add_pop({.province = 6, .militancy = 9.0f});
	rebel::add_pop_to_faction(w.s(), q, kept);

	rebel::remove_invalid_factions(w.s());

	ASSERT_EQ(c.rebel_faction_size(), 1u);
	EXPECT_EQ(c.pop_get_rebel_faction(q), dcon::rebel_faction_id::from_index(0));
	EXPECT_EQ(c.rebel_faction.defection_target[dcon::rebel_faction_id::from_index(0)], identity(3));
	EXPECT_FLOAT_EQ(c.pop.militancy[p], 0.0f);
	EXPECT_FALSE(c.province_get_rebel_faction(prov(2)));
	EXPECT_EQ(c.province_control.nation[prov(2)], nation(0));
}

// S = sum of savings x literacy x m x 0.4 (m = 10 above mil_to_autorise, 5 above mil_to_join_rising);
// organisation += (1 + org modifier) x S x 0.001 / (1 + admin efficiency) / P, at most 1.
TEST(factions, organisation_grows_from_the_pops_savings) {
	world w;
	auto& c = w.con();
	w.s().defines.mil_to_autorise = 9.0f;
	w.s().defines.mil_to_join_rising = 7.0f;
	auto const t = add_type(w, 1.0f);
	auto const f = add_faction(w, t, 0);
	auto const a = w.add_pop({.province = 1, .size = 3000.0f, .militancy = 9.5f, .literacy = 0.5f});
	auto const b = w.add_pop({.province = 2, .size = 2000.0f, .militancy = 8.0f, .literacy = 0.2f});
	auto const d = w.add_pop({.province = 3, .size = 999.0f, .militancy = 6.0f, .literacy = 1.0f});
	c.pop.savings[a] = 100.0f;
	c.pop.savings[b] = 50.0f;
	c.pop.savings[d] = 10.0f;
	for(auto p : {a, b, d})
		c.pop_set_rebel_faction(p, f);
	c.nation.rebel_org_modifier.get(nation(0), t) = 0.5f;
	c.nation.administrative_efficiency[nation(0)] = 0.25f;
	c.rebel_faction.organization[f] = 0.1f;
	auto const full = add_faction(w, t, 0);
	c.pop_set_rebel_faction(w.add_pop({.province = 1, .size = 1000.0f, .militancy = 9.5f, .literacy = 1.0f}), full);
	c.pop.savings[c.pop_rebellion_membership_of_rebel_faction(full)[0]] = 1.0e6f;
	c.rebel_faction.organization[full] = 0.99f;
	auto const none = add_faction(w, t, 0); // no regiments: unchanged
	c.rebel_faction.organization[none] = 0.3f;
	c.pop_set_rebel_faction(w.add_pop({.province = 1, .size = 999.0f, .militancy = 9.5f, .literacy = 1.0f}), none);

	rebel::update_factions(w.s());

	EXPECT_EQ(c.rebel_faction.possible_regiments[f], 5);
	// S = 100 x 0.5 x 10 x 0.4 + 50 x 0.2 x 5 x 0.4 + 10 x 1 x 1 x 0.4 = 200 + 20 + 4
	float const expected = 0.1f + (1.0f + 0.5f) * 224.0f * 0.001f / (1.0f + 0.25f) / 5.0f;
	EXPECT_FLOAT_EQ(c.rebel_faction.organization[f], expected);
	EXPECT_FLOAT_EQ(c.rebel_faction.organization[full], 1.0f);
	EXPECT_EQ(c.rebel_faction.possible_regiments[none], 0);
	EXPECT_FLOAT_EQ(c.rebel_faction.organization[none], 0.3f);
}

TEST(factions, organisation_is_the_same_at_one_and_four_workers) {
	auto run = [](uint32_t workers) {
		world w;
		auto& c = w.con();
		auto const t = add_type(w, 1.0f);
		for(int32_t i = 0; i < 40; ++i) {
			auto const f = add_faction(w, t, i % 3);
			for(int32_t j = 0; j < 3; ++j) {
				auto const p = w.add_pop({.province = (i + j) % 8, .size = 700.0f + 310.0f * float(j + i),
					.militancy = float((i * 7 + j) % 11), .literacy = 0.1f * float(j + 1)});
				c.pop.savings[p] = 13.7f * float(i + 1) + 0.3f * float(j);
				c.pop_set_rebel_faction(p, f);
			}
		}
		c.nation.administrative_efficiency[nation(1)] = 0.7f;
		parallel::set_worker_count(workers);
		for(int32_t day = 0; day < 5; ++day)
			rebel::update_factions(w.s());
		parallel::set_worker_count(0);
		std::vector<float> org;
		for(auto f : c.rebel_faction_range())
			org.push_back(c.rebel_faction.organization[f]);
		return org;
	};
	auto const one = run(1);
	auto const four = run(4);
	ASSERT_EQ(one.size(), four.size());
	EXPECT_EQ(std::memcmp(one.data(), four.data(), one.size() * sizeof(float)), 0);
	EXPECT_GT(one[5], 0.0f);
}

// chance = clamp(D x org / (max(1, own regiments) x 20) + org x 0.05 + 0.02, 0, 1), 0 when D <= 0.
TEST(factions, revolt_chance_table) {
	struct chance_case {
		char const* name;
		int32_t possible;
		int32_t active; // regiments in the faction's armies
		uint16_t own;   // the nation's active regiments
		float org;
		float expected;
	};
	chance_case const cases[] = {
		{"no spare regiments", 3, 3, 10, 1.0f, 0.0f},
		{"a nation without regiments divides by 20", 10, 0, 0, 0.5f, 10.0f * 0.5f / 20.0f + 0.5f * 0.05f + 0.02f},
		{"own regiments", 12, 2, 50, 0.5f, 10.0f * 0.5f / 1000.0f + 0.5f * 0.05f + 0.02f},
		{"at most 1", 1000, 0, 1, 1.0f, 1.0f},
		{"no organisation", 10, 0, 1, 0.0f, 0.02f},
	};
	for(auto const& k : cases) {
		world w;
		auto& c = w.con();
		auto const f = add_faction(w, add_type(w, 1.0f), 0);
		c.rebel_faction.possible_regiments[f] = k.possible;
		c.rebel_faction.organization[f] = k.org;
		c.nation.active_regiments[nation(0)] = k.own;
		if(k.active > 0) {
			auto const a = movement_test::add_army(w.s(), dcon::nation_id{}, 1, {});
			for(int32_t i = 0; i < k.active; ++i) {
				auto const r = c.create_regiment();
				c.regiment_set_army(r, a);
			}
			c.army_rebel_control_set_controller(a, f);
		}
		EXPECT_EQ(rebel::get_faction_active_regiments(w.s(), f), k.active) << k.name;
		EXPECT_FLOAT_EQ(rebel::get_faction_revolt_chance(w.s(), f), k.expected) << k.name;
	}
}

// A rising faction raises int(spare x 0.2) regiments from pops at least mil_to_join_rising militant,
// each up to int(size x 0.2 / divisor) regiments; with 4 spare regiments it raises nothing and keeps its
// organisation.
TEST(factions, risen_factions_raise_regiments_within_their_limits) {
	struct revolt_case {
		char const* name;
		std::vector<float> sizes;      // of militant pops (militancy 10)
		float idle_size;               // a member too calm to rise (militancy 8.5), 0 for none
		bool overseas;                 // the pops live away from the capital's continent and region
		int32_t raised;
		float organisation_after;
	};
	revolt_case const cases[] = {
		{"four spare regiments", {4000.0f}, 0.0f, false, 0, 1.0f},
		{"five spare regiments raise one", {5000.0f}, 0.0f, false, 1, 0.0f},
		// P = 7 + 7 + 5 = 19: k = 3, but each militant pop raises only int(7500 x 0.2 / 1000) = 1
		{"two pops for three regiments", {7500.0f, 7500.0f}, 5000.0f, false, 2, 0.0f},
		// the divisor doubles overseas: int(7500 x 0.2 / 2000) = 0
		{"overseas pops raise nothing", {7500.0f, 7500.0f}, 5000.0f, true, 0, 0.0f},
	};
	for(auto const& k : cases) {
		world w;
		auto& c = w.con();
		auto const f = add_faction(w, add_type(w, 1.0f), 0);
		c.province.continent[prov(0)] = dcon::modifier_id::from_index(0);
		c.province.connected_region_id[prov(0)] = 1;
		c.province.continent[prov(1)] = dcon::modifier_id::from_index(k.overseas ? 1 : 0);
		c.province.connected_region_id[prov(1)] = k.overseas ? 2 : 1;
		std::vector<dcon::pop_id> militant;
		for(float size : k.sizes) {
			auto const p = w.add_pop({.province = 1, .size = size, .militancy = 10.0f});
			rebel::add_pop_to_faction(w.s(), p, f);
			militant.push_back(p);
		}
		if(k.idle_size > 0.0f)
			rebel::add_pop_to_faction(w.s(), w.add_pop({.province = 1, .size = k.idle_size, .militancy = 8.5f}), f);
		c.rebel_faction.organization[f] = 1.0f;
		c.nation.active_regiments[nation(0)] = 1;
		pick_rising_day(w, f);

		rebel::trigger_revolts(w.s());

		EXPECT_EQ(rebel::get_faction_active_regiments(w.s(), f), k.raised) << k.name;
		EXPECT_FLOAT_EQ(c.rebel_faction.organization[f], k.organisation_after) << k.name;
		for(auto p : militant)
			EXPECT_LE(c.regiment_source_of_pop(p).size(), 1u) << k.name;
		if(k.raised > 0) {
			auto const armies = c.army_rebel_control_of_controller(f);
			ASSERT_EQ(armies.size(), 1u) << k.name;
			EXPECT_EQ(c.army_get_location(armies[0]), prov(1));
			auto const r = c.army_membership_of_army(armies[0])[0];
			EXPECT_EQ(c.regiment.type[r], movement_test::unit(movement_test::infantry));
			EXPECT_FLOAT_EQ(c.regiment.strength[r], 1.0f);
		}
	}
}

// Each faction draws with its own id today: it rises when its chance is strictly greater than the low
// 16 bits / 65536.
TEST(factions, the_revolt_draw_uses_the_faction_id) {
	world w;
	auto& c = w.con();
	auto const t = add_type(w, 1.0f);
	std::vector<dcon::rebel_faction_id> factions;
	std::vector<bool> expected;
	for(int32_t i = 0; i < 16; ++i) {
		auto const f = add_faction(w, t, i % 3);
		// P = 10 (one pop of 10000, which can raise 2): chance 0.55 x org + 0.02 = 0.5
		rebel::add_pop_to_faction(w.s(), w.add_pop({.province = (i % 3) * 2 + 1, .size = 10000.0f, .militancy = 10.0f}), f);
		c.rebel_faction.organization[f] = 0.48f / 0.55f;
		factions.push_back(f);
	}
	for(auto f : factions) {
		float const chance = rebel::get_faction_revolt_chance(w.s(), f);
		auto const bits = rng::random64_with_counter(w.s(), w.s().current_date.value, uint32_t(f.value));
		expected.push_back(chance > float(bits & 0xFFFF) / 65536.0f);
	}
	rebel::trigger_revolts(w.s());
	int32_t risen = 0;
	for(size_t i = 0; i < factions.size(); ++i) {
		bool const rose = rebel::get_faction_active_regiments(w.s(), factions[i]) > 0;
		EXPECT_EQ(rose, bool(expected[i])) << i;
		EXPECT_EQ(c.rebel_faction.organization[factions[i]] == 0.0f, bool(expected[i])) << i;
		risen += rose ? 1 : 0;
	}
	EXPECT_GT(risen, 0);
	EXPECT_LT(risen, 16);
}

// Rebels rising where a national army stands start a battle with it.
TEST(factions, rebels_rising_beside_a_national_army_fight_it) {
	world w;
	auto& c = w.con();
	auto const f = add_faction(w, add_type(w, 1.0f), 0);
	rebel::add_pop_to_faction(w.s(), w.add_pop({.province = 1, .size = 5000.0f, .militancy = 10.0f}), f);
	c.rebel_faction.organization[f] = 1.0f;
	auto const guard = movement_test::add_army(w.s(), nation(0), 1, {movement_test::infantry});
	pick_rising_day(w, f);
	rebel::trigger_revolts(w.s());
	auto const armies = c.army_rebel_control_of_controller(f);
	ASSERT_EQ(armies.size(), 1u);
	EXPECT_TRUE(c.army_get_battle(armies[0]));
	EXPECT_EQ(c.army_get_battle(armies[0]), c.army_get_battle(guard));
}

// The name substitutes the government's adjective only when it has a localised text, the faction's
// culture (else the nation's primary one), the target's adjective, and the union's adjective when the
// faction has no target; a variable without a value shows "???".
TEST(factions, the_rebel_name_substitutes_its_variables) {
	world w;
	auto& c = w.con();
	auto& s = w.s();
	auto const t = c.create_rebel_type();
	c.rebel_type.name[t] = s.add_key_utf8("$COUNTRY$ $culture$ rebels for $indep$ ($union_adj$, $religion$)");
	auto const government = c.create_government_type();
	dcon::size_all_arrays(s);
	c.nation.government_type[nation(0)] = government;
	c.national_identity.adjective[identity(0)] = s.add_key_utf8("Ruritanian");
	c.national_identity.government_adjective.get(identity(0), government) = s.add_key_utf8("REP_ADJ");
	c.national_identity.adjective[identity(3)] = s.add_key_utf8("Kurlandish");
	c.national_identity.adjective[identity(2)] = s.add_key_utf8("Greater");
	c.culture.name[cult(0)] = s.add_key_utf8("Rurish");
	c.culture.name[cult(1)] = s.add_key_utf8("Kurl");
	c.culture_group_set_identity(dcon::culture_group_id::from_index(0), identity(2));
	auto const f = c.create_rebel_faction();
	c.rebel_faction.type[f] = t;
	(void)c.try_create_rebellion_within(f, nation(0));

	EXPECT_EQ(rebel::rebel_name(s, f), "Ruritanian Rurish rebels for \?\?\? (Greater, \?\?\?)");

	// Localised: the government's adjective, and the texts of the keys.
	auto const localise = [&](dcon::text_key key, std::string_view text) {
		sys::locale_text_position pos;
		pos.offset = uint32_t(s.locale_text_buffer.size());
		pos.length = uint32_t(text.size());
		s.locale_text_buffer.insert(s.locale_text_buffer.end(), text.begin(), text.end());
		s.localised_text_index.insert_or_assign(key, pos);
	};
	localise(c.national_identity.government_adjective.get(identity(0), government), "Republican");
	c.rebel_faction.primary_culture[f] = cult(1);
	c.rebel_faction.defection_target[f] = identity(3);
	c.rebel_faction.religion[f] = dcon::religion_id::from_index(1);
	c.religion.name[dcon::religion_id::from_index(1)] = s.add_key_utf8("Old Faith");
	EXPECT_EQ(rebel::rebel_name(s, f), "Republican Kurl rebels for Kurlandish (Kurlandish, Old Faith)");
}

} // namespace rebels_factions_test
