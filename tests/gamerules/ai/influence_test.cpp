// The computer great powers' influence: the ranking of the nations they court with the priorities it
// sets, and what they spend their influence on. Built on the small war world, whose nations 0 and 1
// become the great powers.
#include <gtest/gtest.h>

#include <vector>

#include "commands/ai_orders/orders.hpp"
#include "core/container_sizing.hpp"
#include "gamerules/ai/influence.hpp"
#include "gamerules/military/wars.hpp"
#include "gamerules/nations/nations.hpp"
#include "queries/demographics.hpp"
#include "commands/commands.hpp"
#include "commands/influence.hpp"
#include "tests/gamerules/military/war_world.hpp"

namespace ai_influence_test {

namespace {

using namespace war_test;
namespace inf = nations::influence;

constexpr int32_t extra_nations = 7; // nations 6 to 12

uint8_t priority_of(sys::state const& s, dcon::nation_id gp, dcon::nation_id target) {
	auto const r = s.container.find_gp_relationship(target, gp);
	return r ? inf::get_priority(s.container.gp_relationship.status[r]) : uint8_t(0xFF);
}

struct influence_world : world {
	dcon::commodity_id good;
	dcon::nation_id gp = nation(0);
	dcon::nation_id rival = nation(1);

	influence_world() {
		auto& c = con();
		auto& s = state();
		for(int32_t i = 0; i < extra_nations; ++i)
			(void)c.create_nation();
		good = c.create_commodity();
		auto const culture_2 = c.create_culture();
		c.culture_set_group(culture_2, dcon::culture_group_id::from_index(0));
		dcon::size_all_arrays(s);
		for(auto n : c.nation_range()) {
			if(n.index() >= nation_count)
				c.nation.owned_province_count[n] = 1;
			c.nation.primary_culture[n] = dcon::culture_id::from_index(1); // no group
			c.nation.central_ports[n] = 1;
			c.nation.demographics.get(n, demographics::key(demographics::total)) = 1000.0f;
		}
		c.nation.primary_culture[gp] = dcon::culture_id::from_index(0);
		for(auto g : {gp, rival}) {
			c.nation.is_great_power.set(g, true);
			s.great_powers.push_back(sys::great_nation{s.current_date, g, 0});
		}
		c.nation.real_demand.get(gp, good) = 10.0f;
		c.nation.demand_satisfaction.get(gp, good) = 0.5f;
	}
	dcon::gp_relationship_id row(dcon::nation_id g, dcon::nation_id t, float influence, uint8_t status) {
		auto& c = con();
		auto r = c.find_gp_relationship(t, g);
		if(!r)
			r = c.create_gp_relationship(t, g);
		c.gp_relationship.influence[r] = influence;
		c.gp_relationship.status[r] = status;
		return r;
	}
	// The share of the great power's unmet demand that the nation's market could fill: 5 of 10 wanted
	// gives 0.25, 10 or more gives 0.5.
	void pool(dcon::nation_id n, float amount) {
		con().nation.domestic_market_pool.get(n, good) = amount;
	}
};

TEST(ai_influence, targets_are_ranked_and_the_six_best_get_priorities_three_to_one) {
	influence_world w;
	auto& c = w.con();
	auto& s = w.state();
	// Named by their expected scores for great power 0.
	auto const h = nation(2);  // 0.25: no port, but it borders k, in 0's sphere
	auto const b = nation(3);  // (0 + 1) x 400: 0's culture
	auto const cg = nation(4); // 0.125 x 4: a culture of 0's group
	auto const d = nation(6);  // 6 x 50: cordial with the other great power
	auto const e = nation(7);  // 0.25 x 10: borders 0
	auto const f = nation(8);  // (4 x 1 x 0.25 + 1) x 100: in 1's sphere, 0 holds a usable cb
	auto const a = nation(9);  // 0.25: ties h, whose id is lower
	auto const i = nation(10); // 0.5 x 0.25: no port and no neighbour in 0's sphere
	auto const j = nation(11); // too populous
	auto const k = nation(12); // already in 0's sphere
	// Never candidates either: the other great power (nation 1) and nation 5, which owns nothing; both
	// share 0's culture, so they would lead the list if counted.
	c.nation.primary_culture[nation(1)] = c.nation.primary_culture[nation(5)] = c.nation.primary_culture[w.gp];
	c.nation.primary_culture[b] = c.nation.primary_culture[w.gp];
	c.nation.primary_culture[j] = c.nation.primary_culture[w.gp];
	c.nation.primary_culture[cg] = dcon::culture_id::from_index(2);
	for(auto n : {h, e, a})
		w.pool(n, 5.0f);
	w.pool(cg, 2.5f);
	w.pool(i, 20.0f);
	c.nation.central_ports[h] = c.nation.central_ports[i] = 0;
	(void)c.create_nation_adjacency(h, k);
	(void)c.create_nation_adjacency(i, a);
	(void)c.create_nation_adjacency(e, w.gp);
	(void)w.row(w.rival, d, 6.0f, inf::level_cordial);
	(void)w.row(w.rival, f, 4.0f, inf::level_in_sphere);
	c.nation.in_sphere_of[f] = w.rival;
	ASSERT_TRUE(military::has_usable_cb_against(s, w.gp, f));
	c.nation.demographics.get(j, demographics::key(demographics::total)) = s.defines.large_population_limit * 2.0f;
	c.nation.in_sphere_of[k] = w.gp;
	(void)w.row(w.gp, k, 0.0f, inf::level_in_sphere);
	(void)w.row(w.gp, i, 5.0f, uint8_t(inf::level_cordial | (3 << inf::priority_shift))); // last ranking's favourite
	// The other great power is played by a person: its rows keep their priorities and it ranks nobody.
	c.nation.is_player_controlled.set(w.rival, true);
	(void)w.row(w.rival, a, 1.0f, uint8_t(2 << inf::priority_shift));

	ai::update_influence_targets(s);

	struct expectation {
		dcon::nation_id target;
		uint8_t priority; // 0xFF: no row
	};
	expectation const expected[] = {
		{b, 3}, {d, 3}, {f, 2}, {e, 2}, {cg, 1}, {h, 1}, {a, 0xFF}, {i, 0}, {j, 0xFF}, {k, 1}, {nation(1), 0xFF},
		{nation(5), 0xFF},
	};
	for(auto const& x : expected)
		EXPECT_EQ(priority_of(s, w.gp, x.target), x.priority) << "nation " << x.target.index();
	EXPECT_EQ(priority_of(s, w.rival, a), 2);
	EXPECT_EQ(priority_of(s, w.rival, d), 0);
	// Levels and influence stay as they were.
	EXPECT_EQ(c.gp_relationship.status[c.find_gp_relationship(i, w.gp)] & inf::level_mask, inf::level_cordial);
	EXPECT_EQ(c.gp_relationship.influence[c.find_gp_relationship(i, w.gp)], 5.0f);
}

TEST(ai_influence, a_great_power_with_few_candidates_gives_each_a_priority_and_keeps_its_sphere_at_one) {
	influence_world w;
	auto& c = w.con();
	auto& s = w.state();
	for(auto n : c.nation_range()) {
		if(n != w.gp && n != w.rival && n != nation(2) && n != nation(3) && n != nation(4))
			c.nation.owned_province_count[n] = 0;
	}
	c.nation.in_sphere_of[nation(6)] = w.gp; // owns nothing now, but stays in the sphere
	(void)w.row(w.gp, nation(6), 0.0f, uint8_t(inf::level_in_sphere | (3 << inf::priority_shift)));
	// For great power 0: nation 2, in the other's sphere, (0 + 1) x 100 for the usable cb; nation 4 0.5;
	// nation 3 0.25.
	c.nation.in_sphere_of[nation(2)] = w.rival;
	(void)w.row(w.rival, nation(2), 0.0f, inf::level_in_sphere);
	w.pool(nation(3), 5.0f);
	w.pool(nation(4), 10.0f);
	ASSERT_TRUE(military::has_usable_cb_against(s, w.gp, nation(2)));
	ai::update_influence_targets(s);
	EXPECT_EQ(priority_of(s, w.gp, nation(2)), 3);
	EXPECT_EQ(priority_of(s, w.gp, nation(4)), 3);
	EXPECT_EQ(priority_of(s, w.gp, nation(3)), 2);
	EXPECT_EQ(priority_of(s, w.gp, nation(6)), 1);
	// The other great power, which wants no goods, shares the culture of both others: (0 + 1) x 400 each,
	// the lower id first. Its own sphere member is no candidate and keeps priority 1.
	EXPECT_EQ(priority_of(s, w.rival, nation(3)), 3);
	EXPECT_EQ(priority_of(s, w.rival, nation(4)), 3);
	EXPECT_EQ(priority_of(s, w.rival, nation(2)), 1);
}

// What a computer great power does with one relationship: the level and influence it holds, whether the
// target is in another's sphere, and what blocks it.
TEST(ai_influence, influence_is_spent_raising_opinion_then_on_spheres) {
	enum class block { none, player, banned, war };
	struct action_case {
		char const* what;
		uint8_t level;
		float influence;
		bool in_rivals_sphere;
		block blocked;
		uint8_t level_after;
		float influence_after;
		int32_t sphere_after; // 0 none, 1 the great power, 2 the rival
	};
	action_case const cases[] = {
		{"neutral: raise opinion", inf::level_neutral, 60.0f, false, block::none, inf::level_cordial, 10.0f, 0},
		{"hostile: raise opinion", inf::level_hostile, 50.0f, false, block::none, inf::level_opposed, 0.0f, 0},
		{"cordial, short of adding: raise opinion", inf::level_cordial, 99.0f, false, block::none, inf::level_friendly,
			49.0f, 0},
		{"friendly, short of adding", inf::level_friendly, 99.0f, false, block::none, inf::level_friendly, 99.0f, 0},
		{"friendly: add to sphere", inf::level_friendly, 100.0f, false, block::none, inf::level_in_sphere, 0.0f, 1},
		{"friendly, in the rival's sphere: remove", inf::level_friendly, 50.0f, true, block::none, inf::level_friendly,
			0.0f, 0},
		{"friendly, in the rival's sphere, short", inf::level_friendly, 49.0f, true, block::none, inf::level_friendly,
			49.0f, 2},
		{"cordial in the rival's sphere: raise opinion first", inf::level_cordial, 60.0f, true, block::none,
			inf::level_friendly, 10.0f, 2},
		{"short of raising", inf::level_neutral, 49.0f, false, block::none, inf::level_neutral, 49.0f, 0},
		{"played by a person", inf::level_neutral, 60.0f, false, block::player, inf::level_neutral, 60.0f, 0},
		{"embassy banned", inf::level_neutral, 60.0f, false, block::banned, inf::level_neutral, 60.0f, 0},
		{"at war with the target", inf::level_neutral, 60.0f, false, block::war, inf::level_neutral, 60.0f, 0},
	};
	for(auto const& k : cases) {
		influence_world w;
		auto& c = w.con();
		auto& s = w.state();
		auto const t = nation(2);
		uint8_t const ban = k.blocked == block::banned ? inf::is_banned : uint8_t(0);
		auto const r = w.row(w.gp, t, k.influence, uint8_t(k.level | ban));
		if(k.in_rivals_sphere) {
			c.nation.in_sphere_of[t] = w.rival;
			(void)w.row(w.rival, t, 0.0f, inf::level_in_sphere);
		}
		if(k.blocked == block::player)
			c.nation.is_player_controlled.set(w.gp, true);
		if(k.blocked == block::war) {
			auto const war = c.create_war();
			c.war_participant.is_attacker.set(c.create_war_participant(war, w.gp), true);
			(void)c.create_war_participant(war, t);
		}
		// Where the step acts, the command it runs would have been accepted from the great power.
		bool const acts = k.influence_after != k.influence;
		if(acts) {
			bool const valid = k.level_after == inf::level_in_sphere ? command::can_add_to_sphere(s, w.gp, { t })
				: k.sphere_after == 0 && k.in_rivals_sphere && k.level == inf::level_friendly
					? command::can_remove_from_sphere(s, w.gp, { t, w.rival })
					: command::can_increase_opinion(s, w.gp, { t });
			EXPECT_TRUE(valid) << k.what;
		}

		ai::perform_influence_actions(s);

		EXPECT_EQ(c.gp_relationship.status[r] & inf::level_mask, k.level_after) << k.what;
		EXPECT_EQ(c.gp_relationship.influence[r], k.influence_after) << k.what;
		dcon::nation_id const sphere[] = {{}, w.gp, w.rival};
		EXPECT_EQ(c.nation.in_sphere_of[t], sphere[k.sphere_after]) << k.what;
	}
}

TEST(ai_influence, in_its_sphere_a_great_power_posts_a_decrease_of_opinion_for_rivals_with_influence_there) {
	struct posting_case {
		char const* what;
		sys::network_mode_type mode;
		float own_influence;
		float rival_influence;
		bool posted;
	};
	posting_case const cases[] = {
		{"single player", sys::network_mode_type::single_player, 50.0f, 37.5f, true},
		{"the host", sys::network_mode_type::host, 50.0f, 40.0f, true},
		{"a client leaves it to the host", sys::network_mode_type::client, 50.0f, 40.0f, false},
		{"the rival's influence is below three quarters of a removal", sys::network_mode_type::single_player, 50.0f,
			37.0f, false},
		{"the great power cannot pay for it", sys::network_mode_type::single_player, 49.0f, 40.0f, false},
	};
	for(auto const& k : cases) {
		influence_world w;
		auto& c = w.con();
		auto& s = w.state();
		s.network_mode = k.mode;
		s.current_scene.id = ui::scene_id::in_game;
		auto const t = nation(2);
		auto const mine = w.row(w.gp, t, k.own_influence, inf::level_in_sphere);
		c.nation.in_sphere_of[t] = w.gp;
		(void)w.row(w.rival, t, k.rival_influence, inf::level_cordial);

		ai::perform_influence_actions(s);

		ASSERT_EQ(s.game_thread_commands.size(), k.posted ? 1u : 0u) << k.what;
		// Nothing is spent until the command runs.
		EXPECT_EQ(c.gp_relationship.influence[mine], k.own_influence) << k.what;
		EXPECT_EQ(c.nation.in_sphere_of[t], w.gp) << k.what;
		if(!k.posted)
			continue;
		auto const& r = s.game_thread_commands.front().record;
		EXPECT_EQ(r.type, uint8_t(command::command_type::decrease_opinion)) << k.what;
		EXPECT_EQ(r.source, w.gp) << k.what;
		auto const d = command::payload_of<command::influence_action_data>(r);
		EXPECT_EQ(d.target, t) << k.what;
		EXPECT_EQ(d.rival, w.rival) << k.what;
		EXPECT_TRUE(command::can_perform_command(s, r)) << k.what;
	}
}

} // namespace

} // namespace ai_influence_test
