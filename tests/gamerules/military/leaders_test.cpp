// Leaders: creation with drawn traits, name and prestige; death of age; monthly leadership points
// and automatic recruitment.
#include <gtest/gtest.h>
#include <memory>

#include <limits>

#include "gamerules/military/units.hpp"
#include "queries/demographics.hpp"
#include "tests/gamerules/military/units_fixture.hpp"

namespace military_leaders_test {

namespace {

using namespace units_test;
using nmod = sys::national_mod_offsets;

constexpr uint32_t seed = 12345;

TEST(leaders, creation_draws_traits_name_and_prestige_from_the_leader_and_nation) {
	auto ws = make_world();
	auto& c = ws->container;
	ws->game_seed = seed;
	auto const culture = nth<dcon::culture_id>(0);
	for(uint16_t name : {7, 8, 9})
		(void)c.culture.last_names.push_back(culture, dcon::unit_name_id(name));
	c.nation.leadership_points[nation(0)] = 100.0f;
	c.nation.leadership_points[nation(1)] = 10.0f;

	// Golden words (seed 12345, date 10950) from an independent implementation of the generator:
	// the leader in row 0 for nation row 0 draws with g = 0 and 1, the one in row 1 for nation row 1
	// with g = 1 ^ 64 = 65 and 66.
	auto const general = military::create_leader(*ws, nation(0), true);
	auto const admiral = military::create_leader(*ws, nation(1), false);
	ASSERT_EQ(general.value, 1);
	ASSERT_EQ(admiral.value, 2);
	struct expected {
		dcon::leader_id l;
		uint16_t personality, background, name;
		float prestige;
		bool admiral;
		dcon::nation_id n;
	} const cases[] = {
		{general, 2, 5, 9, 0.62f * 0.05f, false, nation(0)},
		{admiral, 2, 6, 7, 0.82f * 0.05f, true, nation(1)},
	};
	for(auto const& e : cases) {
		EXPECT_EQ(c.leader.personality[e.l].value, e.personality);
		EXPECT_EQ(c.leader.background[e.l].value, e.background);
		EXPECT_EQ(c.leader.name[e.l].value, e.name);
		EXPECT_FLOAT_EQ(c.leader.prestige[e.l], e.prestige);
		EXPECT_EQ(c.leader.is_admiral.get(e.l), e.admiral);
		EXPECT_EQ(c.leader.since[e.l], ws->current_date);
		EXPECT_EQ(c.leader_get_nation(e.l), e.n);
	}
	EXPECT_FLOAT_EQ(c.nation.leadership_points[nation(0)], 80.0f);
	// The cost may take the points below zero.
	EXPECT_FLOAT_EQ(c.nation.leadership_points[nation(1)], -10.0f);

	// Later leaders of nation row 0 (g = 2..5) reach the second personality and both backgrounds;
	// the first trait of each group never comes up.
	uint16_t const personalities[] = {2, 3, 3, 3};
	uint16_t const backgrounds[] = {5, 5, 6, 6};
	for(int32_t i = 0; i < 4; ++i) {
		auto const l = military::create_leader(*ws, nation(0), true);
		ASSERT_EQ(l.index(), i + 2);
		EXPECT_EQ(c.leader.personality[l].value, personalities[i]);
		EXPECT_EQ(c.leader.background[l].value, backgrounds[i]);
	}
}

TEST(leaders, a_culture_without_names_leaves_the_name_empty_and_no_nation_pays_nothing) {
	auto ws = make_world();
	auto& c = ws->container;
	auto const l = military::create_leader(*ws, dcon::nation_id{}, true);
	ASSERT_TRUE(l);
	EXPECT_FALSE(c.leader.name[l]);
	EXPECT_FALSE(c.leader_get_nation(l));
	auto const m = military::create_leader(*ws, nation(0), false);
	EXPECT_FALSE(c.leader.name[m]);
}

TEST(leaders, a_full_leader_table_creates_nothing_and_costs_nothing) {
	auto ws = make_world();
	auto& c = ws->container;
	while(c.create_leader()) { }
	c.nation.leadership_points[nation(0)] = 100.0f;
	EXPECT_FALSE(military::create_leader(*ws, nation(0), true));
	EXPECT_FLOAT_EQ(c.nation.leadership_points[nation(0)], 100.0f);
	EXPECT_TRUE(c.leader_loyalty_of_nation(nation(0)).empty());
}

// Six leaders of nation 0 (rows 0-5) with the low words of their death draws (seed 12345, date
// 40000): 0.634, 0.442, 0.516, 0.022, 0.554, 0.562 of 2^32. With the age factor 0.00996 a leader of
// 20000 days dies below 0.5001 (idle) or 1.0003 (in battle); one of 9490 days would die below 0.2373.
struct death_world {
	std::unique_ptr<sys::state> ws = make_world();
	dcon::leader_id leaders[6];
	dcon::army_id fighting;
	death_world() {
		auto& c = ws->container;
		ws->game_seed = seed;
		ws->current_date = sys::date(40000u);
		int32_t const ages[6] = {20000, 20000, 20000, 9490, 20000, 20000};
		for(int32_t i = 0; i < 6; ++i) {
			leaders[i] = military::create_leader(*ws, nation(0), true);
			c.leader.since[leaders[i]] = ws->current_date + -ages[i];
		}
		fighting = add_army(*ws, nation(0), 1, 1);
		c.army_set_general(fighting, leaders[2]);
		c.army_set_battle(fighting, c.create_land_battle());
	}
	bool alive(int32_t i) const {
		return ws->container.leader_is_valid(leaders[i]);
	}
};

TEST(leaders, old_leaders_die_below_their_age_threshold_twice_as_often_in_battle) {
	death_world w;
	w.ws->defines.leader_age_death_factor = 0.00996f;
	military::update_leader_deaths(*w.ws);
	// 0: 0.634 lives; 1: 0.442 < 0.500 dies; 2: in battle, 0.516 < 1.000 dies (idle it would live);
	// 3: 9490 days is not old enough (0.022 would be below 0.237); 4 and 5 live.
	bool const expected[6] = {true, false, false, true, true, true};
	for(int32_t i = 0; i < 6; ++i)
		EXPECT_EQ(w.alive(i), expected[i]) << "leader " << i;
	EXPECT_FALSE(w.ws->container.army_get_general(w.fighting));
}

TEST(leaders, an_unusable_age_factor_kills_nobody_and_a_huge_threshold_saturates) {
	for(float factor : {0.0f, -3.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
		death_world w;
		w.ws->defines.leader_age_death_factor = factor;
		military::update_leader_deaths(*w.ws);
		for(int32_t i = 0; i < 6; ++i)
			EXPECT_TRUE(w.alive(i)) << factor;
	}
	// A tiny factor puts the threshold beyond 32 bits: it holds at the largest value, so every old
	// leader dies and the young one lives.
	death_world w;
	w.ws->defines.leader_age_death_factor = 1e-30f;
	military::update_leader_deaths(*w.ws);
	for(int32_t i = 0; i < 6; ++i)
		EXPECT_EQ(w.alive(i), i == 3) << i;
}

TEST(leaders, monthly_points_from_modifiers_and_officers) {
	auto ws = make_world();
	auto& c = ws->container;
	auto const total = demographics::key(demographics::total);
	auto const officer_key = demographics::to_key(*ws, pop_type(officers));
	// Nation 0: share 100 / 10000 = 0.01 of an optimum 0.2 gives 0.05 of the 2 officer points.
	c.nation.demographics.get(nation(0), total) = 10000.0f;
	c.nation.demographics.get(nation(0), officer_key) = 100.0f;
	national(*ws, nation(0), nmod::leadership) = 1.5f;
	national(*ws, nation(0), nmod::leadership_modifier) = 0.2f;
	c.nation.leadership_points[nation(0)] = 5.0f;
	// Nation 1: officers above the optimum count fully.
	c.nation.demographics.get(nation(1), total) = 1000.0f;
	c.nation.demographics.get(nation(1), officer_key) = 500.0f;
	c.nation.leadership_points[nation(1)] = 1.0f;
	// Nation 2 owns nothing: its points go.
	c.nation.leadership_points[nation(2)] = 50.0f;
	military::update_leaders(*ws);
	EXPECT_FLOAT_EQ(c.nation.leadership_points[nation(0)], 5.0f + (1.2f * 1.5f + 2.0f * 0.05f));
	EXPECT_FLOAT_EQ(c.nation.leadership_points[nation(1)], 3.0f);
	EXPECT_EQ(c.nation.leadership_points[nation(2)], 0.0f);

	// Without a positive optimum any officers count fully, none count nothing.
	c.pop_type.research_optimum[pop_type(officers)] = 0.0f;
	c.nation.demographics.get(nation(0), officer_key) = 0.0f;
	national(*ws, nation(0), nmod::leadership) = 0.0f;
	military::update_leaders(*ws);
	EXPECT_FLOAT_EQ(c.nation.leadership_points[nation(0)], 5.0f + (1.2f * 1.5f + 2.0f * 0.05f));
	EXPECT_FLOAT_EQ(c.nation.leadership_points[nation(1)], 5.0f);
}

struct recruit_case {
	int32_t generals, admirals, armies, navies;
	bool general;
};

TEST(leaders, computer_nations_recruit_the_kind_they_lack) {
	recruit_case const cases[] = {
		{0, 0, 1, 0, true},  // fewer generals than armies
		{1, 0, 1, 0, true},  // as many generals as armies and no navies
		{1, 0, 1, 1, false}, // a navy without admiral
		{2, 1, 2, 2, false}, // fewer admirals than navies
		{3, 1, 2, 1, false}, // 3 / 1 generals per admiral is above 2 / 1 armies per navy
		{2, 1, 2, 1, true},  // equal ratios
		{0, 0, 0, 0, true},
	};
	for(auto const& k : cases) {
		auto ws = make_world();
		auto& c = ws->container;
		for(int32_t i = 0; i < k.generals; ++i)
			c.leader_set_nation(c.create_leader(), nation(1));
		for(int32_t i = 0; i < k.admirals; ++i) {
			auto const l = c.create_leader();
			c.leader.is_admiral.set(l, true);
			c.leader_set_nation(l, nation(1));
		}
		for(int32_t i = 0; i < k.armies; ++i)
			(void)add_army(*ws, nation(1), 6, 1);
		for(int32_t i = 0; i < k.navies; ++i)
			(void)add_navy(*ws, nation(1), first_sea, {frigate});
		c.nation.leadership_points[nation(1)] = 61.0f; // no modifiers or officers: the month adds nothing
		military::update_leaders(*ws);
		auto const made = c.leader_loyalty_of_nation(nation(1));
		ASSERT_EQ(int32_t(made.size()), k.generals + k.admirals + 1);
		auto const l = made[made.size() - 1];
		EXPECT_EQ(c.leader.is_admiral.get(l), !k.general) << k.generals << k.admirals << k.armies << k.navies;
		EXPECT_FLOAT_EQ(c.nation.leadership_points[nation(1)], 41.0f);
	}
}

TEST(leaders, recruitment_needs_more_than_three_costs_and_places_the_leader) {
	auto ws = make_world();
	auto& c = ws->container;
	// No modifiers or officers: the month adds no points. Nation 0 at exactly 3 x 20 recruits nobody.
	c.nation.leadership_points[nation(0)] = 60.0f;
	// Nation 1: a computer nation with a led army and an unled one gets a general for the second.
	auto const led = add_army(*ws, nation(1), 6, 1);
	auto const idle = add_army(*ws, nation(1), 7, 1);
	auto const old = c.create_leader();
	c.leader_set_nation(old, nation(1));
	c.army_set_general(led, old);
	c.nation.leadership_points[nation(1)] = 60.5f;
	// Nation 2: player-controlled with auto_create_admirals gets an admiral, placed in its navy.
	c.nation.is_player_controlled.set(nation(2), true);
	c.nation.auto_create_admirals.set(nation(2), true);
	auto const navy = add_navy(*ws, nation(2), first_sea, {frigate});
	c.nation.leadership_points[nation(2)] = 0.0f;
	military::update_leaders(*ws); // nation 2 owns nothing: 0 points, no leader
	EXPECT_FALSE(c.navy_get_admiral(navy));
	EXPECT_TRUE(c.leader_loyalty_of_nation(nation(0)).empty());
	ASSERT_TRUE(c.army_get_general(idle));
	EXPECT_FALSE(c.leader.is_admiral.get(c.army_get_general(idle)));
	EXPECT_EQ(c.army_get_general(led), old);

	c.nation.owned_province_count[nation(2)] = 1;
	national(*ws, nation(2), nmod::leadership) = 61.0f;
	military::update_leaders(*ws);
	ASSERT_TRUE(c.navy_get_admiral(navy));
	EXPECT_TRUE(c.leader.is_admiral.get(c.navy_get_admiral(navy)));
}

} // namespace

namespace {

TEST(leaders, only_a_commanding_leader_of_the_local_player_is_announced) {
	auto ws = make_world();
	auto& c = ws->container;
	ws->local_player_nation = nation(0);
	auto const idle = military::create_leader(*ws, nation(0), true);
	auto const foreign = military::create_leader(*ws, nation(1), true);
	c.army_set_general(add_army(*ws, nation(1), 6, 1), foreign);
	auto const admiral = military::create_leader(*ws, nation(0), false);
	auto const navy = add_navy(*ws, nation(0), first_sea, {frigate});
	c.navy_set_admiral(navy, admiral);
	for(auto l : {idle, foreign, admiral})
		military::kill_leader(*ws, l);
	for(auto l : {idle, foreign, admiral})
		EXPECT_FALSE(c.leader_is_valid(l));
	EXPECT_FALSE(c.navy_get_admiral(navy));
	notification::message m;
	ASSERT_TRUE(ws->notification_queue.pop(m));
	EXPECT_EQ(m.type, 25);
	EXPECT_EQ(m.source, nation(0));
	EXPECT_STREQ(m.title, "msg_leader_died_title");
	EXPECT_FALSE(ws->notification_queue.pop(m));
	// A leader that is gone already changes nothing.
	military::kill_leader(*ws, admiral);
	EXPECT_FALSE(ws->notification_queue.pop(m));
}

} // namespace

TEST(leaders, idle_leaders_go_to_the_first_unit_their_player_may_give_them) {
	auto ws = make_world();
	auto& c = ws->container;
	auto const n = nation(1);
	c.nation.is_player_controlled.set(n, true);
	c.nation.auto_assign_leaders.set(n, true);
	auto add_leader = [&](bool admiral) {
		auto const l = c.create_leader();
		c.leader.is_admiral.set(l, admiral);
		c.leader_set_nation(l, n);
		return l;
	};
	auto const g1 = add_leader(false);
	auto const g2 = add_leader(false);
	auto const adm = add_leader(true);
	auto const retreating = add_army(*ws, n, 6, 1);
	c.army.is_retreating.set(retreating, true); // no order may reach it
	auto const usable = add_army(*ws, n, 7, 1);
	auto const at_sea = add_navy(*ws, n, first_sea, {frigate}); // leaders change only where it may dock
	auto const fleet = add_navy(*ws, n, 7, {frigate});
	military::update_leaders(*ws);
	EXPECT_FALSE(c.army_leadership.general[retreating]);
	EXPECT_EQ(c.army_leadership.general[usable], g1);
	EXPECT_FALSE(c.navy_leadership.admiral[at_sea]);
	EXPECT_EQ(c.navy_leadership.admiral[fleet], adm);
	// The second general finds no unit left and stays idle.
	EXPECT_FALSE(c.army_leadership_of_general(g2));

	// Without the setting, or for a computer-run nation, idle leaders stay idle.
	for(bool player : { true, false }) {
		auto other = make_world();
		auto& oc = other->container;
		oc.nation.is_player_controlled.set(n, player);
		oc.nation.auto_assign_leaders.set(n, !player);
		auto const l = oc.create_leader();
		oc.leader_set_nation(l, n);
		auto const a = add_army(*other, n, 7, 1);
		military::update_leaders(*other);
		EXPECT_FALSE(oc.army_leadership.general[a]) << player;
	}
}

} // namespace military_leaders_test
