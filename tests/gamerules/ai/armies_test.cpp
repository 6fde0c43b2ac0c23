// The computer players' army strengths, readiness, the threat to nearby provinces, the posts of idle
// armies and the march of nearby armies to a new battle.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gamerules/ai/armies.hpp"
#include "gamerules/military/land_battles.hpp"
#include "gamerules/military/movement.hpp"
#include "gamerules/provinces/paths.hpp"
#include "gamerules/rebels/rebels.hpp"
#include "tests/gamerules/ai/army_world.hpp"

namespace ai_armies_test {

namespace {

using namespace army_test;
using nmod = sys::national_mod_offsets;
using pmod = sys::provincial_mod_offsets;

TEST(ai_armies_strength, composition_weighs_strength_times_organisation_and_the_balance_of_arms) {
	float const fs = provinces::fast_sine(0.25f);
	struct row {
		std::string name;
		std::vector<int32_t> types;
		float strength;
		float org;
		float expected;
	};
	std::vector<row> const rows = {
		{"no regiments", {}, 1.0f, 1.0f, 0.0f},
		{"no organisation", {infantry, infantry}, 1.0f, 0.0f, 0.0f},
		// Infantry alone: x = |min(1, 0) - 4 min(1, 0) / 4| = 0.
		{"infantry only", {infantry, infantry, infantry, infantry}, 1.0f, 1.0f, (1.0f - provinces::fast_sine(0.0f)) * 4.0f},
		// w = 0.5 each: S 2, I 1, P 0.5, V 0.5; x = |0.25 - 4 x 0.25 / 2| = 0.25.
		{"mixed", {infantry, infantry, artillery, cavalry}, 1.0f, 0.5f, (1.0f - fs) * 2.0f},
		// Engineers count with the support: the same as above.
		{"special as support", {infantry, infantry, engineers, cavalry}, 1.0f, 0.5f, (1.0f - fs) * 2.0f},
		// S 2, I 1, V 1: x = |0 - 4 x 0.25 / 2| = 0.5.
		{"too much cavalry", {infantry, cavalry}, 1.0f, 1.0f, (1.0f - provinces::fast_sine(0.5f)) * 2.0f},
	};
	for(auto const& r : rows) {
		world w;
		auto const a = w.army(0, 1, {}, r.strength, r.org);
		for(int32_t t : r.types) {
			auto const reg = w.c.create_regiment();
			w.c.regiment.type[reg] = unit(t);
			w.c.regiment.strength[reg] = r.strength;
			w.c.regiment.org[reg] = r.org;
			w.c.regiment_set_army(reg, a);
		}
		EXPECT_FLOAT_EQ(ai::army_composition(w.ws, a), r.expected) << r.name;
	}
}

// A general with traits, the nation's modifiers, terrain, fort and gas, worked through by hand.
TEST(ai_armies_strength, defensive_and_offensive_strength_by_hand) {
	world w;
	auto const a = w.army(0, 1, {infantry, infantry, artillery, cavalry}, 1.0f, 0.5f);
	float const composition = (1.0f - provinces::fast_sine(0.25f)) * 2.0f;
	ASSERT_FLOAT_EQ(ai::army_composition(w.ws, a), composition);

	// Without a general b is 1; no terrain, fort 0, no gas.
	EXPECT_FLOAT_EQ(ai::army_defensive_strength(w.ws, a), (1.0f + 0.0f + 1.0f) * composition);
	EXPECT_FLOAT_EQ(ai::army_offensive_strength(w.ws, a), 1.0f * composition);

	auto& traits = w.c.leader_trait;
	traits.morale[trait(bold)] = 0.1f;
	traits.attack[trait(bold)] = 1.0f;
	traits.defense[trait(bold)] = 2.0f;
	traits.organisation[trait(bold)] = 0.2f;
	traits.morale[trait(veteran)] = 0.05f;
	traits.attack[trait(veteran)] = 0.5f;
	traits.organisation[trait(veteran)] = 0.1f;
	(void)w.general(0, a, bold, veteran);
	w.national(0, nmod::org_regain) = 0.1f;
	w.national(0, nmod::land_attack_modifier) = 0.2f;
	w.national(0, nmod::land_defense_modifier) = 0.3f;
	w.national(0, nmod::land_organisation) = 0.4f;
	w.provincial(1, pmod::defence) = 0.25f;
	w.fort(1) = 2;
	w.c.nation.has_gas_defense.set(nation(0), true);
	w.c.nation.has_gas_attack.set(nation(0), true);

	float const morale = 0.1f + 0.05f + 0.1f + 1.0f;
	float const organisation = 0.2f + 0.1f + 0.4f + 1.0f;
	float const b_attack = 1.0f + morale * (1.0f + 0.5f + 0.2f + 1.0f) * organisation;
	float const b_defence = 1.0f + morale * (2.0f + 0.0f + 0.3f + 1.0f) * organisation;
	EXPECT_FLOAT_EQ(ai::army_defensive_strength(w.ws, a), (b_defence + 0.25f + 1.2f + 10.0f) * composition);
	EXPECT_FLOAT_EQ(ai::army_offensive_strength(w.ws, a), (b_attack + 10.0f) * composition);

	// A weak composition counts as 0.75.
	w.c.nation.has_gas_attack.set(nation(0), false);
	auto const empty = w.army(0, 1, {});
	EXPECT_FLOAT_EQ(ai::army_offensive_strength(w.ws, empty), 0.75f);
	// A leader that ruins the army's morale: the result never drops below 0.1.
	traits.morale[trait(no_personality)] = -3.0f;
	(void)w.general(0, empty, no_personality, no_background);
	EXPECT_FLOAT_EQ(ai::army_offensive_strength(w.ws, empty), 0.1f);
}

// Rebels count for the holder of the rebel identity (its gas, its modifiers) and start at half.
TEST(ai_armies_strength, a_rebel_army_counts_for_the_rebel_identity_holder_at_half) {
	world w;
	auto const r = w.army(-1, 1, {infantry, infantry});
	float const composition = ai::army_composition(w.ws, r);
	EXPECT_FLOAT_EQ(ai::army_offensive_strength(w.ws, r), 0.5f * composition);
	EXPECT_FLOAT_EQ(ai::army_defensive_strength(w.ws, r), (0.5f + 1.0f) * composition);

	w.ws.national_definitions.rebel_id = dcon::national_identity_id::from_index(3);
	w.c.nation.has_gas_attack.set(nation(3), true);
	w.c.nation.has_gas_attack.set(nation(0), true); // the faction's own nation does not count
	EXPECT_FLOAT_EQ(ai::army_offensive_strength(w.ws, r), (0.5f + 10.0f) * composition);
}

TEST(ai_armies_strength, enemies_near_a_province_at_war_and_rebels_in_it_at_peace) {
	world w;
	w.ws.defines.bramo_ai_offensive_strength_overestimate = 2.0f;
	w.ws.defines.bramo_ai_threat_radius = -0.996f; // one grid step
	auto const rebel_here = w.army(-1, 2, {infantry});
	auto const rebel_too = w.army(-1, 2, {infantry, infantry});
	auto const rebel_next = w.army(-1, 3, {infantry});
	auto const enemy_here = w.army(1, 2, {infantry, cavalry});
	auto const enemy_next = w.army(1, 3, {infantry});
	(void)w.army(1, 4, {infantry}); // two steps away
	(void)w.army(2, 3, {infantry}); // not at war with nation 0
	(void)w.army(0, 2, {infantry}); // its own
	auto const retreating = w.army(1, 1, {infantry});
	w.c.army.is_retreating.set(retreating, true);
	auto const fighting = w.army(1, 1, {infantry});
	w.c.army_set_battle(fighting, w.c.create_land_battle());

	auto const d = [&](dcon::army_id a) { return ai::army_defensive_strength(w.ws, a); };
	EXPECT_FLOAT_EQ(ai::enemy_strength_near(w.ws, prov(2), nation(0)), (d(rebel_here) + d(rebel_too)) * 2.0f * 0.55f);
	EXPECT_FLOAT_EQ(ai::enemy_strength_near(w.ws, prov(0), nation(0)), 0.0f);

	(void)w.war(0, 1);
	float const at_war = d(rebel_here) + d(rebel_too) + d(rebel_next) + d(enemy_here) + d(enemy_next);
	EXPECT_FLOAT_EQ(ai::enemy_strength_near(w.ws, prov(2), nation(0)), at_war * 2.0f * 0.55f);
}

TEST(ai_armies_strength, an_army_is_ready_when_its_first_regiment_has_recovered_enough) {
	struct row {
		float spending;
		float first_org;
		float second_org;
		bool ready;
	};
	// The threshold is 0.7 x (0.25 + 0.75 x spending): 0.7 at full spending, 0.175 at none.
	std::vector<row> const rows = {
		{1.0f, 0.7f, 1.0f, false},
		{1.0f, 0.71f, 0.0f, true},
		{0.0f, 0.18f, 0.0f, true},
		{0.0f, 0.17f, 1.0f, false},
	};
	for(auto const& r : rows) {
		world w;
		w.c.nation.effective_land_spending[nation(0)] = r.spending;
		auto const a = w.army(0, 1, {infantry, infantry});
		w.c.regiment.org[w.c.army_membership_of_army(a)[0]] = r.first_org;
		w.c.regiment.org[w.c.army_membership_of_army(a)[1]] = r.second_org;
		EXPECT_EQ(ai::army_ready(w.ws, nation(0), a), r.ready) << r.spending << " " << r.first_org;
	}
	world w;
	EXPECT_FALSE(ai::army_ready(w.ws, nation(0), w.army(0, 1, {})));
}

// The rebel hunters' targets carry the rebels' defensive strength.
TEST(ai_armies_strength, rebel_targets_carry_the_strength_of_the_rebel_armies) {
	world w;
	auto const a = w.army(-1, 1, {infantry, infantry});
	auto const b = w.army(-1, 1, {infantry});
	std::vector<rebel::rebel_target> targets;
	rebel::get_rebel_targets(w.ws, nation(0), targets);
	ASSERT_EQ(targets.size(), 1u);
	EXPECT_EQ(targets[0].province, prov(1));
	// b = 0.5, fort factor 1: 1.5 x composition (2 and 1).
	float const zero = provinces::fast_sine(0.0f);
	EXPECT_FLOAT_EQ(targets[0].strength, 1.5f * (1.0f - zero) * 2.0f + 1.5f * (1.0f - zero) * 1.0f);
	EXPECT_FLOAT_EQ(targets[0].strength, ai::army_defensive_strength(w.ws, a) + ai::army_defensive_strength(w.ws, b));
}

// ---- posts ----

// Supply modifier values that give the province a regiment capacity of 25, 15 or about 8 for its
// owner: trunc((1 + s) x 2.5) / 3.
inline constexpr float capacity_25 = 29.0f;
inline constexpr float capacity_15 = 17.0f;
inline constexpr float capacity_8 = 9.0f;

// Nation 0 at war with nation 1: province 2 borders the enemy (level 5), the capital 0 is level 3,
// the coasts 1 and 6 level 1, the inland island province 7 level 0.
TEST(ai_armies_posts, levels_are_filled_from_the_highest_in_passes_by_capacity) {
	world w;
	(void)w.war(0, 1);
	w.provincial(2, pmod::supply_limit) = capacity_25;
	w.provincial(0, pmod::supply_limit) = capacity_8;
	for(int32_t p : {1, island_a, island_b})
		w.provincial(p, pmod::supply_limit) = capacity_15;
	int32_t const at[] = {2, 1, 0, island_a, island_b, 0};
	std::vector<dcon::army_id> armies;
	for(int32_t p : at) {
		armies.push_back(w.army(0, p, {infantry}));
		w.c.army.ai_province[armies.back()] = prov(5);
	}
	auto const elsewhere = w.army(0, 1, {infantry});
	w.c.army.ai_activity[elsewhere] = ai::army_activity::gathering;
	w.c.army.ai_province[elsewhere] = prov(4);

	ai::evaluate_province_threats(w.ws, nation(0));

	// Province 2 takes two armies (capacity 25: passes 0 and 1), the capital none (below 10), the
	// coasts one each (1 before 6, nearer the capital), province 7 one. Of the two armies in the capital
	// province 1 takes the one scanned first from the back of the list after the swaps.
	std::vector<int32_t> const expected = {2, 2, 1, island_a, island_b, 5};
	for(size_t i = 0; i < armies.size(); ++i)
		EXPECT_EQ(w.c.army.ai_province[armies[i]].index(), expected[i]) << "army " << i;
	EXPECT_EQ(w.c.army.ai_province[elsewhere], prov(4));
}

TEST(ai_armies_posts, no_army_is_posted_where_it_would_waste_away) {
	world w;
	(void)w.war(0, 1);
	w.provincial(2, pmod::supply_limit) = capacity_25;
	w.provincial(1, pmod::supply_limit) = capacity_15;
	w.c.province.siege_progress[prov(2)] = 0.5f;
	w.ws.defines.siege_attrition = 300.0f;
	auto const a = w.army(0, 2, {infantry});
	auto const b = w.army(0, 1, {infantry});
	ai::evaluate_province_threats(w.ws, nation(0));
	// Province 2 (level 5) takes no one; the coast 1 takes the army standing there.
	EXPECT_EQ(w.c.army.ai_province[a], dcon::province_id{});
	EXPECT_EQ(w.c.army.ai_province[b], prov(1));
}

// One army and two provinces that can feed it, the capital (level 3) and province 2 on the border
// with nation 1: the border wins only when its level is 4 or more.
TEST(ai_armies_posts, the_border_outranks_the_capital_when_the_neighbour_is_hostile) {
	struct row {
		std::string name;
		std::function<void(world&)> setup;
		int32_t post;
	};
	std::vector<row> const rows = {
		{"a neutral neighbour is level 3: the capital is nearer", [](world&) {}, 0},
		{"at war", [](world& w) { (void)w.war(1, 0); }, 2},
		{"rebels hold the neighbour", [](world& w) { w.c.province_set_rebel_faction(prov(3), w.rebels); }, 2},
		{"allied", [](world& w) { w.ally(0, 1); }, 0},
		{"its rival is us", [](world& w) { w.c.nation.ai_rival[nation(1)] = nation(0); }, 2},
		{"our rival", [](world& w) { w.c.nation.ai_rival[nation(0)] = nation(1); }, 2},
		{"it fabricates against us", [](world& w) { w.c.nation.constructing_cb_target[nation(1)] = nation(0); }, 2},
		{"it holds a cb against us",
			[](world& w) { (void)w.c.nation.available_cbs.push_back(nation(1), military::available_cb{sys::date{}, nation(0).value, 1}); },
			2},
		{"a subject's own cb does not count",
			[](world& w) {
				w.c.nation_set_ruler(nation(1), nation(2));
				w.c.nation.constructing_cb_target[nation(1)] = nation(0);
			},
			0},
		{"its overlord fabricates against us",
			[](world& w) {
				w.c.nation_set_ruler(nation(1), nation(2));
				w.c.nation.constructing_cb_target[nation(2)] = nation(0);
			},
			2},
		{"its overlord is our rival",
			[](world& w) {
				w.c.nation_set_ruler(nation(1), nation(2));
				w.c.nation.ai_rival[nation(0)] = nation(2);
			},
			2},
		{"allied with its overlord",
			[](world& w) {
				w.c.nation_set_ruler(nation(1), nation(2));
				w.c.nation.ai_rival[nation(2)] = nation(0);
				w.ally(0, 2);
			},
			0},
	};
	for(auto const& r : rows) {
		world w;
		w.provincial(0, pmod::supply_limit) = capacity_15;
		w.provincial(2, pmod::supply_limit) = capacity_15;
		r.setup(w);
		auto const a = w.army(0, 1, {infantry});
		ai::evaluate_province_threats(w.ws, nation(0));
		EXPECT_EQ(w.c.army.ai_province[a].index(), r.post) << r.name;
	}
}

// ---- battles ----

TEST(ai_armies_battle, ready_armies_nearby_march_to_the_battle_and_back) {
	world w;
	w.ws.defines.bramo_ai_gather_radius = -0.99f; // two grid steps
	auto const next = w.army(0, 1, {infantry});
	auto const two_away = w.army(0, 0, {infantry});
	w.c.army.ai_activity[two_away] = ai::army_activity::attacking;

	struct row {
		std::string name;
		std::function<void(world&, dcon::army_id)> setup;
	};
	std::vector<row> const skipped = {
		{"in a battle", [](world& w, dcon::army_id a) { w.c.army_set_battle(a, w.c.create_land_battle()); }},
		{"aboard", [](world& w, dcon::army_id a) { w.c.army_set_navy(a, w.navy(0, sea_west, {transport})); }},
		{"black-flagged", [](world& w, dcon::army_id a) { w.c.army.black_flag.set(a, true); }},
		{"moving", [](world& w, dcon::army_id a) { w.c.army.arrival_time[a] = w.ws.current_date + 3; }},
		{"unassigned", [](world& w, dcon::army_id a) { w.c.army.ai_activity[a] = ai::army_activity::unassigned; }},
		{"merging", [](world& w, dcon::army_id a) { w.c.army.ai_activity[a] = ai::army_activity::merging; }},
		{"shipped", [](world& w, dcon::army_id a) { w.c.army.ai_activity[a] = ai::army_activity::shipped_to_target; }},
		{"not ready", [](world& w, dcon::army_id a) { w.c.regiment.org[w.c.army_membership_of_army(a)[0]] = 0.5f; }},
		{"at the battle", [](world& w, dcon::army_id a) { w.c.army_set_location(a, prov(2)); }},
		{"too far", [](world& w, dcon::army_id a) { w.c.army_set_location(a, prov(5)); }},
	};
	std::vector<dcon::army_id> others;
	for(auto const& r : skipped) {
		others.push_back(w.army(0, 3, {infantry}));
		r.setup(w, others.back());
	}
	auto const foreign = w.army(1, 3, {infantry});

	ai::gather_to_battle(w.ws, nation(0), prov(2));

	EXPECT_EQ(w.path_of(next), (std::vector<int32_t>{2, 1}));
	EXPECT_EQ(w.path_of(two_away), (std::vector<int32_t>{1, 2, 1, 0}));
	EXPECT_EQ(w.c.army.arrival_time[next], military::army_arrival_time(w.ws, next, prov(2)));
	EXPECT_EQ(w.c.army.ai_activity[two_away], ai::army_activity::attacking);
	EXPECT_EQ(w.c.army.ai_province[next], dcon::province_id{});
	for(size_t i = 0; i < skipped.size(); ++i) {
		EXPECT_TRUE(w.c.army.path.get(others[i]).empty()) << skipped[i].name;
	}
	EXPECT_TRUE(w.c.army.path.get(foreign).empty());
}

// A battle that an arrival starts calls the computer-run participants of the war to it.
TEST(ai_armies_battle, an_arrival_that_starts_a_battle_calls_the_computer_participants) {
	for(bool defender_played : {false, true}) {
		world w;
		(void)w.war(0, 1);
		w.c.nation.is_player_controlled.set(nation(1), defender_played);
		auto const defender = w.army(1, 3, {infantry});
		auto const arriving = w.army(0, 2, {infantry});
		w.c.army.arrival_time[arriving] = w.ws.current_date;
		auto const ours = w.army(0, 2, {infantry});
		auto const theirs = w.army(1, 4, {infantry});
		military::army_arrives_in_province(w.ws, arriving, prov(3), military::crossing_type::none);
		ASSERT_TRUE(w.c.army_get_battle(defender));
		EXPECT_EQ(w.path_of(ours), (std::vector<int32_t>{3, 2}));
		if(defender_played)
			EXPECT_TRUE(w.c.army.path.get(theirs).empty());
		else
			EXPECT_EQ(w.path_of(theirs), (std::vector<int32_t>{3, 4}));
	}
}

} // namespace

} // namespace ai_armies_test
